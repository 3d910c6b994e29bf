#pragma once

#include <QGroupBox>
#include <QPixmap>

/// A group box without a title that draws its frame once per size and copies
/// it from then on. The fields inside it change with every reading; without
/// the copy, each of their repaints has the style draw the whole frame behind
/// them again.
class CachedFrameGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPixmap m_frame;
};
