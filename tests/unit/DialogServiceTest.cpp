#include "components/DialogService.h"

#include <gtest/gtest.h>

TEST(DialogService, ConvertsPipeFiltersToQtFilters)
{
    EXPECT_EQ(qtFileFilter(QStringLiteral("数据文件(*.txt)|*.txt|数据文件(*.dat)|*.dat")),
              QStringLiteral("数据文件(*.txt) (*.txt);;数据文件(*.dat) (*.dat)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("文本文件|*.txt")), QStringLiteral("文本文件 (*.txt)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("表格|*.xlsx;*.xls")),
              QStringLiteral("表格 (*.xlsx *.xls)"));
    EXPECT_EQ(qtFileFilter(QString()), QString());
}
