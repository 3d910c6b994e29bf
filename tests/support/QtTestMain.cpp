// Test entry for window tests: one QApplication on the offscreen platform.
#include "ui/ChineseUi.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows are tested as the program shows them: Qt's texts in
    // Chinese, the shipped font.
    applyChineseUi(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
