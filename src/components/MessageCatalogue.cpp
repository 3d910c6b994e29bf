#include "components/MessageCatalogue.h"

#include <QRegularExpression>

namespace {

using enum MessageIcon;
using enum MessageButtons;

// clang-format off
constexpr MessageEntry kCatalogue[] = {
    {Msg::SecondCopy, u"警告", u"对不起，您不能重复运行本程序！", Exclamation, Ok,
     u"程序已在运行时再次启动", u"使用已经打开的那一份"},
    {Msg::UserDataFolderFailed, u"警告",
     u"无法建立用户数据文件夹：\r\n%1\r\n\r\n设置、记录和加油记录可能无法保存。", Exclamation, Ok,
     u"安装版首次启动时无法在用户文件夹中建立数据文件夹", u"检查用户主目录是否可写、磁盘是否已满"},
    {Msg::ConfirmExit, u"提示", u"您确定离开吗？", Question, YesNo,
     u"点窗口的关闭按钮", u"是：退出；否：继续"},
    {Msg::DiscardForReception, u"友情提示",
     u"您是否放弃当前行车电脑数据并启动数据接收功能？\r\n\r\n（若需保存请点击“取消”按钮返回）",
     Exclamation, OkCancel,
     u"已有数据时开始接收", u"确定：清空后接收；取消：先<a href=\"#save\">保存</a>"},
    {Msg::PortStartFailed, u"错误",
     u"启动失败\r\n\r\n端口：%1\r\n原因：%2\r\n\r\n"
     u"请在“串口”页的 COM 框中填写行车电脑所接的端口号（如 1 或 /dev/ttyUSB0），"
     u"默认端口号在“功能”菜单的“参数设置”中设置。",
     Critical, Ok,
     u"串口打不开；提示中写明试过的端口和原因",
     u"检查端口号、接线、端口是否被占用、权限（Linux 的 dialout 组），见<a href=\"#connect\">连接</a>"},
    {Msg::PortLost, u"警告",
     u"串口连接已断开，数据接收已停止。\r\n已收到的数据仍然保留，可以保存。", Exclamation, Ok,
     u"接收中串口消失（例如拔下了 USB 转串口线）", u"接好后重新点“启动”；已收到的数据可以先保存"},
    {Msg::AdapterNoAnswer, u"错误",
     u"适配器无应答\r\n\r\n端口：%1\r\n试过的波特率：%2\r\n\r\n"
     u"请检查OBD-II适配器是否已插好、端口是否选对；适配器的端口和波特率"
     u"在“设置”窗口（“功能”菜单的“参数设置”）中更改。",
     Critical, Ok,
     u"OBD-II适配器在所选端口上以试过的波特率都没有应答",
     u"检查适配器的连接和端口；在“设置”窗口中改选端口或波特率（或选“自动”）"},
    {Msg::AdapterCannotConnect, u"提示",
     u"OBD-II适配器无法连接车辆（%1）。\r\n\r\n"
     u"点火开关可能没有打开：请打开点火开关（或起动发动机）后重试。\r\n\r\n是否重试？",
     Exclamation, YesNo,
     u"适配器找不到与车辆通信的协议（UNABLE TO CONNECT），多半是点火开关没有打开",
     u"打开点火开关后点“是”重试；“否”：停止接收"},
    {Msg::NothingToSave, u"友情提示", u"对不起，没有接收到行车电脑数据！\r\n无法完成保存！",
     Critical, Ok, u"没有数据时保存", u"先接收或回放"},
    {Msg::SaveFailed, u"错误", u"保存文件失败！", Critical, Ok,
     u"数据文件无法写入", u"换一个位置或文件名再保存"},
    {Msg::CurveFilesNotSaved, u"错误",
     u"曲线文件没有全部保存！\r\n\r\n数据文件已保存：\r\n%1\r\n\r\n曲线文件夹：\r\n%2\r\n\r\n"
     u"已保存的曲线文件：\r\n%3\r\n\r\n未能保存的曲线文件：\r\n%4\r\n\r\n"
     u"图表和接收的数据仍然保留，腾出磁盘空间后可以再次保存。",
     Critical, Ok, u"数据文件已保存，但有曲线文件写不进去（例如磁盘已满）",
     u"腾出磁盘空间后再保存一次"},
    {Msg::ReplayWhileReceiving, u"载入历史数据",
     u"正在接收行车电脑数据，请先关闭串口再载入历史数据！", Exclamation, Ok,
     u"接收中点了“读取数据文件”", u"先点“关闭”停止接收（需要时先保存），再回放"},
    {Msg::DiscardForReplay, u"载入历史数据",
     u"您是否放弃当前行车电脑数据？\r\n\r\n提示：若需保存请点击“取消”按钮返回", Exclamation,
     OkCancel, u"已有数据时回放", u"确定：清空后回放；取消：先保存"},
    {Msg::DataFileBusy, u"友情提示", u"正在读取另一个数据文件，请稍候再试！", Exclamation, Ok,
     u"回放或载入列表时又要读取另一个数据文件", u"等当前的读取结束，或先停止回放"},
    {Msg::DataFileCannotOpen, u"错误", u"无法打开所选的数据文件！\r\n%1", Critical, Ok,
     u"所选的数据文件无法读取", u"检查文件是否存在、是否有读取权限"},
    {Msg::InvalidDataFile, u"无效文件", u"文件选择错误，请检查！", Critical, Ok,
     u"所选文件不是数据文件，或其中有损坏的行", u"选择正确的 .DAT 文件"},
    {Msg::DataLineTooLong, u"无效文件",
     u"文件第%1行过长（超过%2个字符），不是行车电脑数据，请检查！", Critical, Ok,
     u"数据文件中有一行长得不像行车电脑数据", u"选择正确的 .DAT 文件"},
    {Msg::NoStatisticsRows, u"嘿嘿", u"您还没有载入过记录哦！", Information, Ok,
     u"统计列表为空时导出或要行程报告", u"先载入数据"},
    {Msg::FaultNotFound, u"友情提示", u"在“%1”中没有找到与“%2”相符的故障码。", Information, Ok,
     u"查询故障码没有结果", u"检查故障代码，或换另一个故障码表再查"},
    {Msg::FaultDatabaseDamaged, u"提示信息！", u"OBD数据库已损坏！\r\n\r\n按取消键退出本系统",
     Exclamation, OkCancel, u"查询故障码、保存加油记录时数据库打不开",
     u"恢复 <code>OBD.db</code> 和 <code>database.ini</code>；取消：退出程序"},
    {Msg::DatabaseLocked, u"提示信息！",
     u"OBD数据库正被另一个程序占用，现在无法读取！\r\n\r\n请关闭占用它的程序后再试。",
     Exclamation, Ok, u"数据库被另一个程序（例如另一份本程序或数据库工具）占用",
     u"关闭占用它的程序后再试"},
    {Msg::ConfirmClearFaultHistory, u"提示信息！ ",
     u"您确定清除全部故障历史记录吗？！\r\n\r\n点击“ 否 ”  返回！", Exclamation, YesNo,
     u"点“清除历史”", u"是：清除；否：返回"},
    {Msg::ClearFaultHistoryFailed, u"提示信息！ ", u"清除失败！数据库无法打开或无法写入。",
     Critical, Ok, u"故障历史无法清除", u"检查 <code>OBD.db</code> 是否可写"},
    {Msg::RefuelDatabaseDamaged, u"提示信息！", u"数据库已损坏！\r\n\r\n按取消键退出本系统",
     Exclamation, OkCancel, u"删除加油记录时数据库打不开", u"同上"},
    {Msg::NothingSelectedToChange, u"提示信息！ ", u"对不起，您没有选中需要修改的数据！",
     Question, Ok, u"修改加油记录时没有选中记录", u"先在列表中选中一条"},
    {Msg::RefuelFieldMissing, u"提示信息！ ", u"请填写%1！", Exclamation, Ok,
     u"增加或修改记录时漏填", u"补填后再确认"},
    {Msg::RefuelFieldOutOfRange, u"提示信息！ ", u"%1应在%2至%3之间，请检查！", Exclamation, Ok,
     u"增加或修改记录时某个数字框填的不是数字，或超出了可能的范围（提示中写明范围）",
     u"改正该数字框后再确认"},
    {Msg::OdometerNotAboveNewest, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n最近一次加油：%1，里程表 %2 公里；\r\n"
     u"本次填写：%3，里程表 %4 公里。\r\n同一天或之后的加油，里程表数应大于%2公里。",
     Exclamation, Ok, u"增加与最近一条记录同一天或更晚的记录，里程表数却不大于它的",
     u"检查日期和里程表，见<a href=\"#refuel\">加油记录</a>"},
    {Msg::OdometerNotBelowNewest, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n最近一次加油：%1，里程表 %2 公里；\r\n"
     u"本次填写：%3，里程表 %4 公里。\r\n之前日期的加油，里程表数应小于%2公里。",
     Exclamation, Ok, u"补录比最近一条记录更早的加油，里程表数却不小于它的",
     u"检查日期和里程表"},
    {Msg::ChangedOdometerBelowEarlier, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n最近一次加油：%1，里程表 %2 公里；\r\n"
     u"本次填写：%3，里程表 %4 公里。\r\n之后日期的记录，里程表数不应小于%2公里。",
     Exclamation, Ok, u"把记录改到其他记录中最新一条之后的日期，里程表数却比它小",
     u"检查日期和里程表"},
    {Msg::ChangedOdometerAboveLater, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n最近一次加油：%1，里程表 %2 公里；\r\n"
     u"本次填写：%3，里程表 %4 公里。\r\n之前日期的记录，里程表数不应大于%2公里。",
     Exclamation, Ok, u"把记录改到其他记录中最新一条之前的日期，里程表数却比它大",
     u"检查日期和里程表"},
    {Msg::FirstOdometerNotPositive, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n本次填写：%1，里程表 %2 公里。\r\n"
     u"里程表数应大于0公里。",
     Exclamation, Ok, u"加油记录为空时第一条记录的里程表数为 0", u"填写加油时里程表的读数"},
    {Msg::OdometerNotAboveEarlier, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n较早的一次加油：%1，里程表 %2 公里；\r\n"
     u"本次填写：%3，里程表 %4 公里。\r\n之后日期的加油，里程表数应大于%2公里。",
     Exclamation, Ok, u"补录或修改的记录，里程表数不大于更早日期的某条记录",
     u"检查日期和里程表"},
    {Msg::OdometerNotBelowLater, u"提示信息！ ",
     u"您的里程表是不是坏了，呵呵！\r\n\r\n较晚的一次加油：%1，里程表 %2 公里；\r\n"
     u"本次填写：%3，里程表 %4 公里。\r\n之前日期的加油，里程表数应小于%2公里。",
     Exclamation, Ok, u"补录或修改的记录，里程表数不小于更晚日期的某条记录",
     u"检查日期和里程表"},
    {Msg::RecordAdded, u"提示信息！ ", u"添加成功！\r\n\r\n是否继续添加？", Information, YesNo,
     u"记录已保存", u"是：继续录入；否：关闭窗口"},
    {Msg::AddFailed, u"提示信息！ ", u"添加失败！", Critical, Ok,
     u"记录无法保存", u"检查各数字框是否填写了数字"},
    {Msg::ConfirmChange, u"提示信息！ ", u"您确定修改本数据吗？", Question, YesNo,
     u"修改记录", u"是：保存修改"},
    {Msg::Changed, u"提示信息！ ", u"修改成功！", Information, Ok, u"修改已保存", u"—"},
    {Msg::ChangeFailed, u"提示信息！ ", u"修改失败！", Critical, Ok,
     u"修改无法保存", u"检查各数字框"},
    {Msg::ConfirmDiscardRecord, u"提示信息！ ", u"您确定放弃本次记录吗？", Question, OkCancel,
     u"填写了加油量后点取消", u"确定：放弃并关闭"},
    {Msg::ConfirmDelete, u"提示信息！ ", u"您确定删除本行记录吗？！\r\n\r\n点击“ 否 ”  返回！",
     Exclamation, YesNo, u"删除记录", u"是：删除；否：返回"},
    {Msg::DeleteFailed, u"提示信息！ ", u"删除失败！%1", Critical, Ok,
     u"记录无法删除（提示后接记录编号）", u"重新打开程序后再试"},
    {Msg::NoRefuelRecords, u"嘿嘿", u"您还没有输入过记录哦！", Information, Ok,
     u"没有加油记录时导出", u"先增加记录"},
    {Msg::TextExportFailed, u"错误", u"导出文本失败！\r\n\r\n%1", Critical, Ok,
     u"文本文件无法写入", u"换一个位置或文件名再导出"},
    {Msg::TextExported, u"导出成功",
     u"导出文本成功！%1\r\n\r\n文件保存在：\r\n%2\r\n\r\n是否打开文件所在的文件夹？",
     Information, YesNo, u"文本导出完成", u"是：打开文件所在的文件夹"},
    {Msg::WorkbookFailed, u"错误",
     u"无法写入Excel文件！\r\n\r\n%1\r\n\r\n请检查该文件夹和临时文件夹%2是否可写、空间是否足够。",
     Critical, Ok, u"电子表格无法生成", u"检查磁盘空间和写入权限后再试"},
    {Msg::WorkbookExported, u"导出成功",
     u"导出Excel成功！%1\r\n\r\n文件保存在：\r\n%2\r\n\r\n是否打开文件所在的文件夹？",
     Information, YesNo,
     u"电子表格导出完成（提示中还会说明写入了几张表格、有没有能打开它的表格程序）",
     u"是：打开文件所在的文件夹"},
    {Msg::NoFolderViewer, u"友情提示", u"系统中没有可以打开文件夹的程序。\r\n\r\n文件夹在：\r\n%1",
     Information, Ok, u"导出后要打开文件夹，系统却无法打开", u"在文件管理器中打开提示中的文件夹"},
    {Msg::SettingsNotSaved, u"错误", u"保存设置失败！\r\n\r\n%1", Critical, Ok,
     u"参数设置无法写入 <code>setup.ini</code>", u"检查程序文件夹是否可写"},
    {Msg::ManualMissing, u"友情提示", u"找不到使用说明，它应在：\r\n%1\r\n\r\n请重新安装本程序。",
     Information, Ok, u"按 <kbd>F1</kbd> 时使用说明文件不在程序文件夹中", u"重新安装本程序"},
    {Msg::NoManualViewer, u"友情提示",
     u"系统中没有可以打开使用说明的程序。\r\n\r\n使用说明在：\r\n%1\r\n\r\n请用网页浏览器打开它。",
     Information, Ok, u"按 <kbd>F1</kbd> 时系统无法打开使用说明",
     u"用网页浏览器打开提示中的文件 <code>manual/index.html</code>"},
    {Msg::AdapterNeeded, u"友情提示",
     u"读取和清除车辆故障码要通过OBD-II适配器。\r\n\r\n"
     u"请在“功能”菜单的“参数设置”中把数据来源选为“OBD-II适配器”，再点“启动”开始接收。",
     Information, Ok, u"没有从OBD-II适配器接收时读取或清除车辆故障码",
     u"在设置中选择适配器并开始接收，见<a href=\"#adapter\">连接 OBD-II 适配器</a>"},
    {Msg::VehicleCodesNotRead, u"错误",
     u"读取车辆故障码失败：适配器或车辆没有回答。\r\n\r\n这不表示车辆没有故障码，请稍后再试。",
     Exclamation, Ok, u"读取车辆故障码时适配器或车辆没有回答",
     u"稍后再读；检查适配器是否插好、点火开关是否打开"},
    {Msg::ConfirmClearVehicleCodes, u"提示信息！",
     u"确定要清除车辆存储的故障码吗？\r\n\r\n"
     u"清除故障码同时会复位车辆的就绪监测（排放自检）状态，要行驶一段时间后才能重新完成。"
     u"故障的原因没有排除时，故障码还会再出现。",
     Question, YesNo, u"选择“清除车辆故障码”", u"是：清除；否：不清除"},
    {Msg::VehicleCodesCleared, u"友情提示", u"车辆的故障码已清除。", Information, Ok,
     u"车辆确认了清除故障码", u"清除后程序会再读一次故障码"},
    {Msg::VehicleCodesNotCleared, u"错误",
     u"清除车辆故障码失败：车辆没有确认清除。\r\n\r\n"
     u"有的车辆只在点火开关打开、发动机熄火时才允许清除故障码。",
     Exclamation, Ok, u"车辆没有确认清除故障码", u"熄火、打开点火开关后再试"},
};
// clang-format on

QString htmlText(const char16_t *text)
{
    QString html = QString::fromUtf16(text).toHtmlEscaped();
    html.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral("……"));
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return html;
}

}  // namespace

std::span<const MessageEntry> messageCatalogue()
{
    return kCatalogue;
}

const MessageEntry &messageEntry(Msg id)
{
    return kCatalogue[static_cast<std::size_t>(id)];
}

MessageBoxRequest messageBox(Msg id, const QStringList &args)
{
    const MessageEntry &e = messageEntry(id);
    const QString pattern = QString::fromUtf16(e.text);
    // One pass over the text, so that a % inside an argument (a path) stays
    // as it is.
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const int place = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (c == u'%' && place >= 1 && place <= args.size()) {
            text += args.at(place - 1);
            ++i;
        } else {
            text += c;
        }
    }
    return {text, QString::fromUtf16(e.title), e.buttons, e.icon};
}

QString messageTableHtml()
{
    QString html = QStringLiteral(
        "<table>\n  <tr><th>提示</th><th>标题</th><th>按钮</th>"
        "<th>何时出现</th><th>怎么办</th></tr>\n");
    for (const MessageEntry &e : kCatalogue) {
        const QString buttons = e.buttons == Ok         ? QStringLiteral("确定")
                                : e.buttons == OkCancel ? QStringLiteral("确定、取消")
                                                        : QStringLiteral("是、否");
        html +=
            QStringLiteral("  <tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                .arg(htmlText(e.text), QString::fromUtf16(e.title).toHtmlEscaped(), buttons,
                     QString::fromUtf16(e.when), QString::fromUtf16(e.remedy));
    }
    return html + QStringLiteral("</table>");
}
