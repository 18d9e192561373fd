// The help pages written from the command table: every command on the
// contents page with what the table says of it, links that lead somewhere,
// escaped texts, and the repository's help/ folder holding these very pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "shell/HelpPages.h"
#include "shell/HelpSearch.h"
#include "shell/MainCommands.h"
#include "support/TestEnv.h"

namespace {

QString PageOf(const QString& file)
{
    static const std::vector<helppages::Page> pages = helppages::Pages();
    for (const helppages::Page& p : pages)
        if (p.file == file)
            return p.html;
    ADD_FAILURE() << "no page " << file.toStdString();
    return QString();
}

// The text of the table row that holds `marker`.
QString RowWith(const QString& html, const QString& marker)
{
    const qsizetype at = html.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype start = html.lastIndexOf(QStringLiteral("<tr>"), at);
    const qsizetype end = html.indexOf(QStringLiteral("</tr>"), at);
    return helppages::PageText(html.mid(start, end - start));
}

// … and the row of the anchor `name`.
QString RowOf(const QString& html, const QString& name)
{
    return RowWith(html, QStringLiteral("name=\"%1\"").arg(name));
}

}  // namespace

TEST(HelpPages, TheContentsPageComesFirstAndEveryCommandHasOneAnchor)
{
    const std::vector<helppages::Page> pages = helppages::Pages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].file, QStringLiteral("index.html"));
    EXPECT_EQ(helppages::PageTitle(pages[0].html).toStdString(), "目录");
    EXPECT_EQ(helppages::PageTitle(pages[1].html).toStdString(), "工具栏");
    EXPECT_EQ(helppages::PageTitle(pages[2].html).toStdString(), "权限");
    EXPECT_EQ(helppages::PageTitle(pages[3].html).toStdString(), "备份与恢复");
    // The restore is told where a new office looks for it: the login's options.
    const QString backup = helppages::PageText(pages[3].html);
    for (const char* step : {"∨", "从备份数据中恢复数据；", "恢复数据", "tvdata.dat", "重新启动系统"})
        EXPECT_TRUE(backup.contains(QString::fromUtf8(step))) << step;
    EXPECT_TRUE(pages[0].html.contains(QStringLiteral("备份与恢复")));
    for (const helppages::Page& p : pages)
        EXPECT_TRUE(p.html.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << p.file.toStdString();

    const QString index = pages[0].html;
    for (const maincmd::Command& c : maincmd::Commands()) {
        const QString anchor = QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(c.name));
        EXPECT_EQ(index.count(anchor), c.opens == maincmd::Opens::Separator ? 0 : 1) << c.name;
    }
    // The menus in the order of the bar, the list pop-up menu last.
    qsizetype last = -1;
    for (const char* menu : {"mnuSetting", "mnuGuanLi", "mnuYeWu", "mnuDianShi", "mnuKuanDai", "mnuYWqita", "mnuTongJi",
                             "mnuUserQuery", "mnuWindow", "mnuHelp", "MnuPopMenu"}) {
        const qsizetype at = index.indexOf(QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(menu)));
        EXPECT_GT(at, last) << menu;
        last = at;
    }
    EXPECT_TRUE(index.contains(QStringLiteral("<a name=\"MnuPopMenu\">列表弹出菜单</a>")));
    // No access key shows: every "&" of a caption is gone or escaped.
    EXPECT_FALSE(helppages::PageText(index).contains(QLatin1Char('&')));
}

TEST(HelpPages, EachRowSaysWhatTheTableSays)
{
    struct Case {
        const char* name;
        std::vector<const char*> shows;
    };
    const Case cases[] = {
        {"mnuBackUp", {"备份数据", "将数据备份起来，以防范数据万一丢掉后可以恢复", "对话框「数据备份」"}},
        {"mnuSetKDYouHuESheZhi", {"电视滞纳金设置", "费用设置", "对话框「优惠与滞纳金额」"}},
        {"mnuTjYouHui", {"优惠授权查询", "优惠金设置、业务查询", "结果列表「优惠授权查询」"}},
        {"mnuSetKuanDaiFeiYong", {"宽带费用", "对不同级别的宽带用户执行不同的月租费收费标准", "不可用"}},
        {"mnuYWkuanDaiShoufei", {"宽带收费", "Ctrl+F2", "不可用"}},
        {"mnuYWDianShiDangAn", {"电视档案", "Shift+F12", "报停业务（由打开的窗口检查）", "业务窗口「强停」页"}},
        {"mnuSetQiYiDaiMa", {"区域代码", "区域设置", "代码表「区域代码」"}},
        {"mnuTjUserFind", {"用户身份查询", "业务查询（由打开的窗口检查）", "窗口「简易查询」"}},
        {"mnuWindowTileVertical", {"垂直排列", "排列子窗口"}},
        {"mnuHelpSearch", {"搜索帮助在...", "帮助窗口"}},
        {"mnuExitSystem", {"退出系统"}},
        {"mnuOut", {"输出", "当前列表"}},
    };
    const QString index = PageOf(QStringLiteral("index.html"));
    for (const Case& c : cases) {
        const QString row = RowOf(index, QString::fromLatin1(c.name));
        ASSERT_FALSE(row.isEmpty()) << c.name;
        for (const char* text : c.shows)
            EXPECT_TRUE(row.contains(QString::fromUtf8(text))) << c.name << ": " << text << " in " << row.toStdString();
    }
    // What is never offered says so, and only that.
    for (const maincmd::Command& c : maincmd::Commands()) {
        if (c.opens != maincmd::Opens::Separator && c.opens != maincmd::Opens::Menu) {
            EXPECT_EQ(RowOf(index, QString::fromLatin1(c.name)).endsWith(QStringLiteral(" 不可用")), maincmd::NeverOffered(c))
                << c.name;
        }
    }
    // A submenu's row leads to its section.
    EXPECT_TRUE(index.contains(QStringLiteral("子菜单「<a href=\"#mnuKuanDai\">宽带业务</a>」，不可用")));
}

TEST(HelpPages, TheToolbarAndRightsPagesLeadToTheCommands)
{
    const QString toolbar = PageOf(QStringLiteral("toolbar.html"));
    const QString rights = PageOf(QStringLiteral("rights.html"));
    const QString toolbarText = helppages::PageText(toolbar);
    EXPECT_TRUE(toolbar.contains(QStringLiteral("<a href=\"index.html#mnuSetQianXianSheZhi\">权限设置</a>")));
    EXPECT_TRUE(toolbarText.contains(QStringLiteral("2 交接班 更换操作员,或锁定系统 对话框「更换操作员」")));
    EXPECT_TRUE(toolbarText.contains(QStringLiteral("11 宽带 宽带业务 提示“该功能尚待扩展!”")));
    EXPECT_TRUE(toolbarText.contains(QStringLiteral("18 统计 统计收费记录 同菜单命令“按时间,人员统计收费”")));

    // Each right once, in the order the menus first ask for it, with the
    // commands that need it.
    const QString rightsText = helppages::PageText(rights);
    qsizetype last = -1;
    for (const char* right : {"权限设置 ", "区域设置 ", "费用设置 ", "优惠金设置 ", "人员设置 ", "业务查询 ", "开户业务 ",
                              "报停查询 ", "欠费查询 ", "收费统计 ", "空号查询 "}) {
        const qsizetype at = rightsText.indexOf(QString::fromUtf8(right), last + 1);
        EXPECT_GT(at, last) << right;
        last = at;
    }
    EXPECT_EQ(RowWith(rights, QStringLiteral("<td>优惠金设置</td>")).toStdString(),
              "优惠金设置 授权优惠（设置） 时段优惠（设置） 优惠授权查询（统计）");
    EXPECT_EQ(RowWith(rights, QStringLiteral("<td>报停业务</td>")).toStdString(),
              "报停业务 电视报停（电视业务），由打开的窗口检查 电视档案（电视业务），由打开的窗口检查");

    // Every link of every page leads to a page there is, and an anchor of it
    // to a place on that page.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    for (const helppages::Page& p : helppages::Pages()) {
        for (auto it = href.globalMatch(p.html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString target = m.captured(1).isEmpty() ? p.html : PageOf(m.captured(1));
            if (!m.captured(2).isEmpty()) {
                EXPECT_TRUE(target.contains(QStringLiteral("name=\"%1\"").arg(m.captured(2))))
                    << p.file.toStdString() << " → " << m.captured(0).toStdString();
            }
        }
    }
}

TEST(HelpPages, TextsAreEscapedAndCaptionsLoseTheirKeys)
{
    // A caption holding markup characters shows as typed and makes no markup.
    const QString odd = QStringLiteral("<b>列表</b> & \"费用\"");
    EXPECT_EQ(helppages::Escape(odd).toStdString(), "&lt;b&gt;列表&lt;/b&gt; &amp; &quot;费用&quot;");
    EXPECT_EQ(helppages::PageText(QStringLiteral("<td>%1</td>").arg(helppages::Escape(odd))), odd);

    const std::pair<const char*, const char*> captions[] = {
        {"备份数据(&B)", "备份数据"},
        {"搜索帮助在(&S)...", "搜索帮助在..."},
        {"关于Kestrune(&A)...", "关于Kestrune..."},
        {"前景色 &F", "前景色"},
        {"电视开户", "电视开户"},
        {"A && B(&C)", "A & B"},
        {"&Kestrune...", "Kestrune..."},
    };
    for (const auto& [caption, plain] : captions)
        EXPECT_EQ(maincmd::PlainCaption(QString::fromUtf8(caption)).toStdString(), plain) << caption;
}

TEST(HelpPages, TheRepositoryHelpFolderHoldsThesePages)
{
    const QDir help(QStringLiteral(TUNVEX_SOURCE_DIR "/help"));
    const char* fix = "the help pages are out of date: run `build/bin/tunvex-helppages --out help` and commit help/";
    QSet<QString> written;
    for (const helppages::Page& p : helppages::Pages()) {
        written.insert(p.file);
        QFile f(help.filePath(p.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString() << " is missing; " << fix;
        EXPECT_TRUE(f.readAll() == p.html.toUtf8()) << p.file.toStdString() << " differs; " << fix;
    }
    const QStringList there = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    EXPECT_EQ(QSet<QString>(there.begin(), there.end()), written) << fix;
}

// The help page and the README walk an administrator through the restore
// with the login's button as it reads ("∨", no button says 选项) and the
// question the restore asks before it replaces the database.
TEST(HelpPages, TheRestoreIsToldWithTheButtonAndTheQuestionAsTheyShow)
{
    QFile readme(QStringLiteral(TUNVEX_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString readmeText = QString::fromUtf8(readme.readAll());
    const qsizetype from = readmeText.indexOf(QStringLiteral("**Restore a backup**"));
    ASSERT_GE(from, 0);
    const QString paragraph = readmeText.mid(from, readmeText.indexOf(QStringLiteral("\n\n"), from) - from);
    const QString page = helppages::PageText(PageOf(QStringLiteral("backup.html")));
    const QString steps = page.mid(page.indexOf(QStringLiteral("从备份恢复数据")));
    for (const auto& [where, text] : {std::pair{"README", paragraph}, std::pair{"backup.html", steps}}) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(text.contains(QStringLiteral("“∨”")) || text.contains(QStringLiteral("\"∨\"")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("选项"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("已存在，要替换吗？"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("从备份数据中恢复数据；"))) << text.toStdString();
    }
}

TEST(HelpPages, WritePagesWritesEveryPageOrSaysWhyNot)
{
    const QString folder = testenv::NewFolder(QStringLiteral("helpout")) + QStringLiteral("/a/help");
    QString error;
    ASSERT_TRUE(helppages::WritePages(folder, &error)) << error.toStdString();
    for (const helppages::Page& p : helppages::Pages()) {
        QFile f(QDir(folder).filePath(p.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == p.html.toUtf8()) << p.file.toStdString();
    }
    // A folder that cannot be made: a file stands where it would be.
    const QString blocked = testenv::NewFolder(QStringLiteral("helpblock")) + QStringLiteral("/file");
    QFile block(blocked);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    EXPECT_FALSE(helppages::WritePages(blocked + QStringLiteral("/help"), &error));
    EXPECT_TRUE(error.contains(blocked)) << error.toStdString();
}
