#pragma once

#include <QAbstractScrollArea>

class ReceiveText;

/// Shows the receive text. Paints only the lines in view, so its cost does
/// not grow with the recording; follows the newest line while the view is
/// scrolled to the end. Call refresh() after the text changed (the window
/// does so on its display tick).
class ReceiveTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ReceiveTextView(const ReceiveText &text, QWidget *parent = nullptr);

    /// The whole text, as an edit box would return it.
    QString toPlainText() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollBars();
    int lineHeight() const;

    const ReceiveText &m_text;
    qsizetype m_shownLines = 0;
};
