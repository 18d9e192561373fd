/*
 * Holds the main window's command table, the per-item help texts and icon keys, and the toolbar
 * buttons as static arrays, with lookups over them. Each command names its parent menu, so
 * Children rebuilds the tree in table order, and top-level menus have an empty parent. Find, Dress
 * and Children scan linearly by ASCII name, so a duplicated name resolves to its first row.
 * PlainCaption turns a menu caption into display text, and NeverOffered tells which commands the
 * menu leaves unavailable.
 */
#include "shell/MainCommands.h"

#include <QRegularExpression>

namespace maincmd {

namespace {

using O = Opens;

// Depth first: a menu's row comes before its entries.
const Command kCommands[] = {
    // clang-format off
    {"", "mnuSetting", "设置(&S)", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuSetting", "mnuSetIn", "导入数据(&I)", nullptr, "权限设置", nullptr, O::Dialog, "打开要导入备份数据文件", 0, true},
    {"mnuSetting", "mnua1", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuSetting", "mnuSetQiYiDaiMa", "区域代码(&Q)", nullptr, "区域设置", nullptr, O::Grid, "区域代码", 0, false},
    {"mnuSetting", "mnuSetXiaoQiDaiMa", "小区代码(&X)", nullptr, "区域设置", nullptr, O::Grid, "小区代码", 0, false},
    {"mnuSetting", "mnua", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuSetting", "mnuSetDianShiFeiYong", "电视费用(&F)", nullptr, "费用设置", nullptr, O::Grid, "电视费用", 0, false},
    {"mnuSetting", "mnuSetKuanDaiFeiYong", "宽带费用(&O)", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuSetting", "mnuSetYeWuFeiYong", "业务费用(&W)", nullptr, "费用设置", nullptr, O::Grid, "业务费用", 0, false},
    {"mnuSetting", "am", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuSetting", "mnuSetKDYouHuESheZhi", "电视滞纳金设置(&Y)", nullptr, "费用设置", nullptr, O::Dialog, "优惠与滞纳金额", 0, false},
    {"mnuSetting", "mnuSetDSYouHuESheZhi", "宽带优惠金额(&J)", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuSetting", "mnuSetShouQian", "授权优惠(&S)", nullptr, "优惠金设置", nullptr, O::Window, "授权优惠", 0, false},
    {"mnuSetting", "mnuShiDuanYouHui", "时段优惠(&H)", nullptr, "优惠金设置", nullptr, O::Window, "时段优惠", 0, false},
    {"mnuSetting", "mnuE", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuSetting", "mnuSetQianXianSheZhi", "权限设置(&M)", nullptr, "权限设置", nullptr, O::Grid, "权限设置", 0, false},
    {"mnuSetting", "mnuSetRenYuanSheZhi", "人员设置(&R)", nullptr, "人员设置", nullptr, O::Grid, "人员设置", 0, false},
    {"mnuSetting", "mnuSetMiMaSheZhi", "密码设置(&A)", nullptr, nullptr, nullptr, O::Dialog, "密码设置", 0, false},
    {"mnuSetting", "mnuc", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuSetting", "mnuSetPrintSheZhi", "打印设置(&P)", nullptr, nullptr, nullptr, O::Dialog, "打印设置", 0, false},
    {"mnuSetting", "mnuSetOptions", "系统设置(&U)", nullptr, "权限设置", nullptr, O::Dialog, "系统设置", 0, false},
    {"mnuSetting", "mnuBackUp", "备份数据(&B)", nullptr, nullptr, nullptr, O::Dialog, "数据备份", 0, false},
    {"mnuSetting", "mnuu", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuSetting", "mnuExitSystem", "退出系统(&E)", nullptr, nullptr, nullptr, O::Exit, nullptr, 0, false},

    {"", "mnuGuanLi", "查看(&V)", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuGuanLi", "mnuGLDSjiBueDaiMaBiao", "电视级别代码(&D)", nullptr, "业务查询", nullptr, O::List, "电视级别费用", 0, true},
    {"mnuGuanLi", "mnuGLKDjiBueDaiMaBiao", "宽带级别代码(&K)", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuGuanLi", "mnuGLQiYidaiMaBiao", "区域代码表(&Q)", nullptr, "业务查询", nullptr, O::List, "区域代码", 0, true},
    {"mnuGuanLi", "mnuGLxiaoQiDaiMaBiao", "小区代码表(&X)", nullptr, "业务查询", nullptr, O::List, "小区代码", 0, true},
    {"mnuGuanLi", "mnug1", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuGuanLi", "mnuGLcaozuoyuanBiao", "操作员列表(&C)", nullptr, "业务查询", nullptr, O::List, "操作员列表", 0, true},

    {"", "mnuYeWu", "业务(&Y)", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuYeWu", "mnuDianShi", "电视业务", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuDianShi", "mnuYWDianShiKaiHu", "电视开户", "Shift+F1", "开户业务", nullptr, O::Tab, "开户", 1, true},
    {"mnuDianShi", "mnuYWDianShiShouFei", "电视收费", "Shift+F2", "缴费业务", nullptr, O::Tab, "缴费", 2, true},
    {"mnuDianShi", "mnuYWDianShiBaoTing", "电视报停", "Shift+F3", "报停业务", nullptr, O::Tab, "报停", 3, true},
    {"mnuDianShi", "mnuYWDianShiFuJi", "电视复机", "Shift+F4", "复机业务", nullptr, O::Tab, "复机", 4, true},
    {"mnuDianShi", "mnuYWDianShiQianYi", "电视迁移", "Shift+F5", "迁移业务", nullptr, O::Tab, "迁移", 5, true},
    {"mnuDianShi", "mnuYWDianShiGeHu", "电视过户", "Shift+F6", "过户业务", nullptr, O::Tab, "过户", 6, true},
    {"mnuDianShi", "mnuYWDianShiBianGeng", "电视变更", "Shift+F7", "变更业务", nullptr, O::Tab, "变更", 7, true},
    {"mnuDianShi", "mnuYWDianShiZenJi", "电视增机", "Shift+F8", "增机业务", nullptr, O::Tab, "增机", 8, true},
    {"mnuDianShi", "mnuYWdianShiKaZheng", "电视补卡", "Shift+F9", "补卡业务", nullptr, O::Tab, "补卡", 9, true},
    {"mnuDianShi", "mnuYWDianShiXiaoHu", "电视销户", "Shift+F11", "销户业务", nullptr, O::Tab, "销户", 10, true},
    {"mnuDianShi", "mnuYWDianShiDangAn", "电视档案", "Shift+F12", "报停业务", nullptr, O::Tab, "强停", 11, true},
    {"mnuYeWu", "mnuD", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuYeWu", "mnuKuanDai", "宽带业务", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWKuanDaiKaiHu", "宽带开户", "Ctrl+F1", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWkuanDaiShoufei", "宽带收费", "Ctrl+F2", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWkuanDaiBaoTing", "宽带报停", "Ctrl+F3", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWKuanDaiFuJi", "宽带复机", "Ctrl+F4", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWkuanDaiQianYi", "宽带迁移", "Ctrl+F5", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWkuanDaiGeHu", "宽带过户", "Ctrl+F6", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWKuandaibianGeng", "宽带变更", "Ctrl+F7", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWKuandaiZengJi", "宽带增机", "Ctrl+F8", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWKuanDaiKaZheng", "宽带补卡", "Ctrl+F9", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWkuanDaiXiaoHu", "宽带销户", "Ctrl+F11", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuKuanDai", "mnuYWkuandaidangan", "宽带档案", "Ctrl+F12", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuYeWu", "c", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuYeWu", "mnuYWqita", "其它业务", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuYWqita", "mnuYeWuKaiHu", "业务开户", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},

    {"", "mnuTongJi", "统计(&T)", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuTongJi", "mnuTJDianShiXingZhangF", "电视新装户查询", nullptr, "业务查询", nullptr, O::Dialog, "新装用户查询", 0, false},
    {"mnuTongJi", "mnuTJKandaiXinZhangF", "宽带新装户查询", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuTongJi", "mnujj", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuTJDianShibaoTingChaXun", "电视报停户查询", "Ctrl+T", "报停查询", nullptr, O::Dialog, "报停用户查询", 0, false},
    {"mnuTongJi", "mnuTJKuanDaibaoTingChaXun", "宽带报停户查询", "Ctrl+K", nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuTongJi", "mnuj", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuTJDianShiQianHuF", "电视迁移户查询", nullptr, "业务查询", nullptr, O::Dialog, "电视迁移用户查询", 0, false},
    {"mnuTongJi", "mnuo", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuTJDianShiQiangTingF", "电视强停户查询", nullptr, "报停查询", nullptr, O::Dialog, "强停用户查询", 0, false},
    {"mnuTongJi", "mnuTJKandaiQiangTingF", "宽带强停户查询", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuTongJi", "mnuB", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuTJDSqianFeichaXun", "电视未停用户欠费查询(&Q)", nullptr, "欠费查询", nullptr, O::Dialog, "未停用户欠费查询", 0, false},
    {"mnuTongJi", "mnuTJKDSqianFeichaXun", "宽带未停用户欠费查询(&W)", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuTongJi", "mnui", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuXiaoHuFind", "电视已销户查询", nullptr, "业务查询", nullptr, O::Dialog, "注销用户查询", 0, false},
    {"mnuTongJi", "mnuXiaoHukdFind", "宽带已销户查询", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuTongJi", "mnug", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuUserQuery", "用户查询", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuUserQuery", "mnuTjUserDSFind", "电视用户查询(&D)", nullptr, "业务查询", nullptr, O::Dialog, "用户查询", 0, false},
    {"mnuUserQuery", "mnuTjUserKDFind", "宽带用户查询(&K)", nullptr, nullptr, nullptr, O::Nothing, nullptr, 0, false},
    {"mnuUserQuery", "mnuTjUserFind", "用户身份查询(&O)", nullptr, "业务查询", nullptr, O::Window, "简易查询", 0, true},
    {"mnuTongJi", "mnuTjXiaoYiChaXun", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuTjQiYiShouFei", "收费统计(&Y)", nullptr, "业务查询", nullptr, O::Dialog, "收费查询", 0, false},
    {"mnuTongJi", "mnuTjRiBao", "每日收费记录(&R)", nullptr, "收费统计", nullptr, O::Window, "每日统计", 0, false},
    {"mnuTongJi", "mnuTjShouFei", "按时间,人员统计收费(&T)", nullptr, "收费统计", nullptr, O::Dialog, "收费记录表", 0, false},
    {"mnuTongJi", "mnuh", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuTjYouHui", "优惠授权查询(&U)", nullptr, "优惠金设置", "业务查询", O::List, "优惠授权查询", 0, false},
    {"mnuTongJi", "mnuKongHaoChaXun", "空号查询(&H)", nullptr, "空号查询", nullptr, O::Window, "空缺用户编号查询", 0, false},
    {"mnuTongJi", "mnuQuery", "自定义查询(&Z)", nullptr, "业务查询", nullptr, O::Window, "查询报表", 0, false},
    {"mnuTongJi", "mnuf", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuTongJi", "mnuRptJingYingZhuangTai", "运营状态表(&J)", nullptr, nullptr, nullptr, O::Dialog, "运营状态表", 0, false},

    {"", "mnuWindow", "窗口(&W)", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuWindow", "mnuWindowCascade", "重叠(&C)", nullptr, nullptr, nullptr, O::Arrange, nullptr, 0, false},
    {"mnuWindow", "mnuWindowTileHorizontal", "水平排列(&H)", nullptr, nullptr, nullptr, O::Arrange, nullptr, 0, false},
    {"mnuWindow", "mnuWindowTileVertical", "垂直排列(&V)", nullptr, nullptr, nullptr, O::Arrange, nullptr, 0, false},

    {"", "mnuHelp", "帮助(&H)", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"mnuHelp", "mnuHelpContents", "目录(&C)", nullptr, nullptr, nullptr, O::Help, "帮助", 0, false},
    {"mnuHelp", "mnuHelpSearch", "搜索帮助在(&S)...", nullptr, nullptr, nullptr, O::Help, "帮助", 0, false},
    {"mnuHelp", "mnuHelpBar1", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"mnuHelp", "mnuHelpAbout", "关于Kestrune(&A)...", nullptr, nullptr, nullptr, O::Dialog, "关于Kestrune", 0, false},

    // The list pop-up menu: never in the bar; the list windows pop it up.
    {"", "MnuPopMenu", "", nullptr, nullptr, nullptr, O::Menu, nullptr, 0, false},
    {"MnuPopMenu", "mnuForeColor", "前景色 &F", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "nnuBackColor", "背景色 &B", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuFont", "字体 &N", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "a", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"MnuPopMenu", "mnuLargeView", "大图标(&G)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuSmallView", "小图标(&S)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuList", "列表(&L)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuReport", "报表(&R)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuMulicSel", "多行选择(&M)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuPopFullRow", "整行选择(&W)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuPopGrid", "网格行(&G)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "av", "-", nullptr, nullptr, nullptr, O::Separator, nullptr, 0, false},
    {"MnuPopMenu", "mnuPreView", "预览(&V)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuPrint", "打印(&P)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    {"MnuPopMenu", "mnuOut", "输出(&O)", nullptr, nullptr, nullptr, O::ListTool, nullptr, 0, false},
    // clang-format on
};

// Help texts for the status line and the icons of the menu items.
struct ItemDress {
    // Matches a command's name exactly.
    const char* name;
    // Status-line text, or nullptr for none. Some texts start with a blank, which HelpPages trims.
    const char* help;
    // Icon key, or nullptr when the item has no icon.
    const char* icon;
};
// Entries need not follow the command table's order. A command missing here gets an empty help
// text and icon key.
const ItemDress kItemDress[] = {
    {"mnuBackUp", "将数据备份起来，以防范数据万一丢掉后可以恢复", "备份"},
    {"mnuSetXiaoQiDaiMa", "对不同的用户群实行分区以方便管理", "区域"},
    {"mnuSetYeWuFeiYong", " 设置开户、报停、迁移等各项业务的收费标准", nullptr},
    {"mnuSetKuanDaiFeiYong", " 对不同级别的宽带用户执行不同的月租费收费标准", nullptr},
    {"mnuSetDianShiFeiYong", " 对不同级别的电视用户执行不同的月租费收费标准", nullptr},
    {"mnuSetQiYiDaiMa", " 对不同地域的用户执行不同的建设费收费标准", nullptr},
    {"mnuSetDSYouHuESheZhi", "设定电视优惠金额,以鼓励有线用户积极交费", nullptr},
    {"mnuSetKDYouHuESheZhi", "设定电视优惠金额,以鼓励有线用户积极交费", nullptr},
    {"mnuSetShouQian", "设定特殊人员，关系户，特困户的优惠。此权限建议不应由收费员操作", "优惠"},
    {"mnuSetQianXianSheZhi", "设定操作人员对本系统的操作权限", "权限"},
    {"mnuSetRenYuanSheZhi", "设定本系统的操作人员", nullptr},
    {"mnuSetMiMaSheZhi", "设置各操作人员的登录密码及登录密码修改", nullptr},
    {"mnuSetOptions", "设置系统运行参数", "设置"},
    {"mnuExitSystem", nullptr, "退出"},
    {"mnuGLQiYidaiMaBiao", nullptr, "列表3"},
    {"mnuGLxiaoQiDaiMaBiao", nullptr, "列表2"},
    {"mnuYWDianShiKaiHu", "电视用户入网开户并设置电视资料,缴交初装费和维护费", "开户"},
    {"mnuYWDianShiShouFei", "电视用户缴纳月租费", "缴费"},
    {"mnuYWDianShiDangAn", nullptr, "变更"},
    {"mnuYWdianShiKaZheng", nullptr, "补卡"},
    {"mnuYWDianShiQianYi", nullptr, "迁移"},
    {"mnuYWDianShiBaoTing", nullptr, "报停"},
    {"mnuPopGrid", nullptr, "列表"},
    {"mnuPreView", nullptr, "预览"},
    {"mnuLargeView", nullptr, "大图"},
    {"mnuSmallView", nullptr, "小图"},
    {"mnuList", nullptr, "列表"},
    {"mnuPrint", nullptr, "打印"},
    {"mnuQuery", nullptr, "查看"},
    {"mnuPopFullRow", nullptr, "整行"},
    {"mnuTjRiBao", nullptr, "记录"},
    {"mnuTjShouFei", nullptr, "统计"},
    {"mnuHelpContents", nullptr, "帮助"},
};

// Fields in order: index, caption, tip, the name of the menu command the button repeats, and, for
// buttons that repeat none, the kind and window. A null caption marks a separator. Each index must
// equal its position plus one, which FindButton relies on.
const Button kButtons[] = {
    {1, "授权", "操作员授权", "mnuSetQianXianSheZhi"},
    {2, " 交接班 ", "更换操作员,或锁定系统", nullptr, O::Dialog, "更换操作员"},
    {3, "备份", "备份系统数据", "mnuBackUp"},
    {4, nullptr, nullptr},
    {5, "设置", "系统参数设置", "mnuSetOptions"},
    {6, "区域", nullptr, "mnuSetQiYiDaiMa"},
    {7, "小区", nullptr, "mnuSetXiaoQiDaiMa"},
    {8, "空号", nullptr, "mnuKongHaoChaXun"},
    {9, nullptr, nullptr},
    {10, "电视", "电视开户，缴费等业务", "mnuYWDianShiKaiHu"},
    {11, "宽带", "宽带业务", nullptr, O::Nothing, "该功能尚待扩展!"},
    {12, "其它", "其它业务", nullptr, O::Nothing, "该功能尚待扩展!"},
    {13, nullptr, nullptr},
    {14, "用户", "查看所有已登记的有线用户", "mnuTjUserDSFind"},
    {15, "查询", "自定义查询", "mnuQuery"},
    {16, nullptr, nullptr},
    {17, "记录", "查看缴费记录", "mnuTjRiBao"},
    {18, "统计", "统计收费记录", "mnuTjShouFei"},
};

// Names are compared as Latin-1, so they must stay ASCII.
const ItemDress* Dress(const QString& name)
{
    for (const ItemDress& d : kItemDress)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

}  // namespace

std::span<const Command> Commands()
{
    // A view of the static array, valid for the whole run.
    return kCommands;
}

const Command* Find(const QString& name)
{
    // Returns the first row with that name. No row has an empty name, so looking up a top-level
    // menu's parent returns nullptr.
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

std::vector<const Command*> Children(const QString& menu)
{
    std::vector<const Command*> out;
    // A null QString equals the empty parent, so Children(QString()) yields the top-level menus,
    // the pop-up menu among them. Separators are included in their places.
    for (const Command& c : kCommands)
        if (menu == QLatin1String(c.parent))
            out.push_back(&c);
    return out;
}

QString HelpText(const QString& name)
{
    const ItemDress* d = Dress(name);
    // No entry, or an entry without help text, gives an empty string.
    return d && d->help ? QString::fromUtf8(d->help) : QString();
}

QString IconKey(const QString& name)
{
    const ItemDress* d = Dress(name);
    // Same lookup as HelpText, reading the icon field.
    return d && d->icon ? QString::fromUtf8(d->icon) : QString();
}

std::span<const Button> Buttons()
{
    return kButtons;
}

const Button* FindButton(int index)
{
    // Indexes are 1-based. FindButton(4) gives a separator entry, while 0 or 19 gives nullptr.
    return index >= 1 && index <= int(std::size(kButtons)) ? &kButtons[index - 1] : nullptr;
}

// Examples: "设置(&S)" becomes "设置", "字体 &N" becomes "字体", "&File" becomes "File", and "A && B"
// becomes "A & B".
QString PlainCaption(const QString& caption)
{
    // "&&" is a plain "&"; it is set aside while the key letters go.
    QString out = caption;
    // The \x01 placeholder is assumed absent from captions, so it can hold escaped ampersands
    // through the removals below.
    out.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Removes a parenthesised key letter anywhere, so "关于X(&A)..." keeps its "...".
    out.remove(QRegularExpression(QStringLiteral("\\(&[^\x01]\\)")));
    // A key letter after a blank at the end ("字体 &N") goes with its blank.
    out.remove(QRegularExpression(QStringLiteral("\\s+&[^\x01]$")));
    // Any remaining single & was a key marker in the middle of the text.
    out.remove(QLatin1Char('&'));
    // The escaped ampersands are restored only after all the markers are gone.
    out.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return out.trimmed();
}

// Items under mnuKuanDai and mnuYWqita are themselves Opens::Nothing in the table. This function
// does not look at a command's parent, so an item added there with another kind would not count as
// unavailable.
bool NeverOffered(const Command& c)
{
    // The two submenus of the lines of business that are not built yet are
    // disabled whole; their items with them.
    if (c.opens == Opens::Nothing)
        return true;
    // Command names are ASCII, so Latin-1 conversion keeps them intact.
    const QString name = QString::fromLatin1(c.name);
    return name == QLatin1String("mnuKuanDai") || name == QLatin1String("mnuYWqita");
}

}  // namespace maincmd
