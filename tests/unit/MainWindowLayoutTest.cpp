#include "ui/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace {

struct PlaceCase {
    const char16_t *name;
    std::optional<int> left, top, width, height;
};

void expectPlacements(const MainWindowLayout &layout, std::initializer_list<PlaceCase> cases)
{
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(layout.placementOf(name), (Placement{name, c.left, c.top, c.width, c.height}))
            << name.toStdString();
    }
}

TEST(MainWindowLayout, CompactUpTo790)
{
    const MainWindowLayout l = computeMainWindowLayout(790, 460);
    EXPECT_FALSE(l.wide);
    EXPECT_EQ(l.refuelNoteColumnWidth, 125);
    const int plotHeight = 460 - 148 - 20 - 5;
    expectPlacements(l, {
                            {u"选择夹1", 660, {}, 120, 141},
                            {u"分组框_数据显示", {}, {}, 790 - 120 - 17, 148},
                            {u"选择夹2", {}, 144, 785, plotHeight},
                            {u"进度条1", {}, 437, 784, {}},
                            {u"分组框_历史数据", {}, {}, 105, 110},
                            {u"分组框_串口操作", {}, {}, 105, 110},
                            {u"分组框_加油记录", 4, 4, 105, 110},
                            {u"按钮_读取数据", 57, 22, 45, {}},
                            {u"按钮_串口", 9, 74, {}, {}},
                            {u"选择框_瞬时油耗", 22, 84, {}, {}},
                            {u"图片框_背景", 0, 0, 790, 460},
                            {u"分组框_单次数据", 445, {}, {}, {}},
                            {u"iPlotX1", 3, {}, 785, plotHeight},
                            {u"表格_故障码", 3, {}, 785, plotHeight},
                            {u"超级列表框_列表统计", 3, {}, 775, plotHeight - 5},
                            {u"超级列表框1", 3, {}, 785, plotHeight - 64},
                            {u"分组框_油费统计", 3, plotHeight - 64 + 5, 780, {}},
                        });
}

TEST(MainWindowLayout, WideFrom791)
{
    const MainWindowLayout l = computeMainWindowLayout(791, 600);
    EXPECT_TRUE(l.wide);
    EXPECT_EQ(l.refuelNoteColumnWidth, 520);
    const int plotHeight = 600 - 197 - 20 - 5;
    expectPlacements(l, {
                            {u"选择夹1", 526, {}, 262, 192},
                            {u"分组框_数据显示", {}, {}, 791 - 262 - 17, 197},
                            {u"选择夹2", {}, 193, 786, plotHeight},
                            {u"分组框_波形显示", {}, {}, 247, 160},
                            {u"分组框_加油记录", 4, 4, 247, 160},
                            {u"按钮_保存数据", 127, 103, 80, {}},
                            {u"选择框_转速", 138, 43, {}, {}},
                            {u"组合框_故障码", 108, 80, {}, {}},
                            {u"iPlotX1", 3, {}, 786, plotHeight},
                        });
}

}  // namespace
