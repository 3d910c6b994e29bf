#pragma once

#include <QPushButton>

/// A push button that shows a caption too wide for one line over several
/// lines, broken between characters (Chinese captions have no spaces), at a
/// line pitch tight enough for two lines in a button of 36 pixels. text()
/// stays the whole caption.
class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    explicit WrappingButton(QWidget *parent = nullptr);

    /// The caption's lines when at most @p width pixels are free per line.
    static QStringList captionLines(const QFontMetrics &metrics, const QString &text, int width);
    /// The height of @p lines drawn with @p metrics.
    static int linesHeight(const QFontMetrics &metrics, qsizetype lines);
    /// The room the caption has inside the button.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
