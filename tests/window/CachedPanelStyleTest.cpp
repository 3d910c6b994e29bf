#include "ui/CachedPanelStyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A field drawn through the cached panel looks, pixel for pixel, as the
// style draws it, in every state it is seen in, and the panel is drawn by the
// style once per look, not once per text.
TEST(CachedPanelStyle, FieldsLookAsTheStyleDrawsThemAndPanelsAreDrawnOncePerLook)
{
    QWidget window;
    window.resize(200, 60);
    CachedPanelStyle style;
    auto *plain = new QLineEdit(&window);
    auto *cached = new QLineEdit(&window);
    plain->setGeometry(10, 10, 55, 20);
    cached->setGeometry(100, 10, 55, 20);
    for (QLineEdit *field : {plain, cached}) field->setReadOnly(true);
    cached->setStyle(&style);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::focusWidget()->clearFocus();  // the first field took it; both start alike

    const auto same = [&](const char *what) {
        SCOPED_TRACE(what);
        const QImage shot = window.grab().toImage();
        EXPECT_TRUE(shot.copy(plain->geometry()) == shot.copy(cached->geometry()));
    };
    const QString texts[] = {QStringLiteral("3000"), QStringLiteral("12.4"), QString(),
                             QStringLiteral("14：05")};
    for (const QString &text : texts) {
        plain->setText(text);
        cached->setText(text);
        same("text");
    }
    const int drawn = style.drawnPanels();
    EXPECT_GE(drawn, 1);
    plain->setText(QStringLiteral("88"));
    cached->setText(QStringLiteral("88"));
    same("again");
    EXPECT_EQ(style.drawnPanels(), drawn);  // the copy, not the style

    cached->setFocus();
    QTest::qWait(20);
    const QImage focused = window.grab().toImage().copy(cached->geometry());
    plain->setFocus();
    QTest::qWait(20);
    EXPECT_TRUE(window.grab().toImage().copy(plain->geometry()) == focused);

    for (QLineEdit *field : {plain, cached}) field->setEnabled(false);
    same("disabled");
    for (QLineEdit *field : {plain, cached}) {
        field->setEnabled(true);
        field->resize(80, 24);
    }
    same("resized");
}
