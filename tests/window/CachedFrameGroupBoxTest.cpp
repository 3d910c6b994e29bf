#include "ui/CachedFrameGroupBox.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace {

// What a window with a group box and one field shows after the field's text
// and then the box's size changed, with a box of type Box.
template <typename Box>
QImage shown(QSize resized)
{
    QWidget window;
    window.resize(300, 200);
    auto *box = new Box(&window);
    box->setGeometry(10, 10, 200, 100);
    auto *field = new QLineEdit(box);
    field->setGeometry(20, 30, 60, 20);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    field->setText(QStringLiteral("12.5"));
    QTest::qWait(20);
    box->resize(resized);
    QTest::qWait(20);
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour channel between two images.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

}  // namespace

// The copied frame looks like the style's own (up to rounding in the last
// bit), before and after the box is resized.
TEST(CachedFrameGroupBox, LooksLikeAPlainGroupBox)
{
    for (const QSize size : {QSize(200, 100), QSize(260, 150), QSize(120, 60)}) {
        const QImage cached = shown<CachedFrameGroupBox>(size);
        const QImage plain = shown<QGroupBox>(size);
        ASSERT_EQ(cached.size(), plain.size());
        EXPECT_LE(largestDifference(cached, plain), 2) << size.width() << "x" << size.height();
    }
}
