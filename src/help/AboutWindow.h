#pragma once

#include <QDialog>

class QLabel;

/// "关于" (F2): a small fixed-size window that shows the program's picture.
/// It has no buttons and closes with its close box.
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    /// The created handler: puts the picture into 图片框1.
    void showAbout();

private:
    QLabel *图片框1 = nullptr;
};

/// Builds a new AboutWindow and runs it modally; returns when it is closed.
void openAboutWindow(QWidget *parent);
