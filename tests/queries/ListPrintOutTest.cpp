// Lists on paper: what the result list's 预览 and 打印 hand to the list
// printer, whose administrator mode follows the right 权限设置, what an empty
// list and a failure show, and the preview window itself. The print dialog
// and the preview are stand-ins except where the real preview is the point.
// With TUNVEX_SHOTS set to a folder, the preview is saved there as a picture
// and the printed list as list.pdf, for a person to look at.
#include "QueriesTestSupport.h"

#include <QDir>
#include <QHeaderView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

#include "platform/listprint/ListPrint.h"
#include "platform/printer/PdfWords.h"
#include "printing/modPrintOut.h"
#include "support/Notices.h"

using querytest::ConnectedDb;
using platform::ListPrint;

namespace {

const QString kPaid = QStringLiteral(
    "SELECT \"收费编号\", \"用户编号\", \"用户区域\", \"业务类型\", \"实缴合计\", \"收费日期\", \"操作员\" "
    "FROM \"收费资料\" ORDER BY \"收费编号\"");
const QString kTitle = QStringLiteral("电视收费记录");

class ListPrintOut : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        bPrintSetup = true;
        core::SetTodayForTests(QDate(2024, 5, 10));
        ListPrint::SetDialogs({[this](QPrinter& p) {
                                   ++prints;
                                   p.setOutputFormat(QPrinter::PdfFormat);
                                   p.setOutputFileName(pdf);
                                   if (change)
                                       change(p);
                                   return true;
                               },
                               [this](QPrinter& p, const std::function<void(QPrinter*)>&) {
                                   ++previews;
                                   if (change)
                                       change(p);
                               }});
        pdf = QDir(testenv::NewFolder(QStringLiteral("out"))).filePath(QStringLiteral("list.pdf"));
    }
    void TearDown() override
    {
        ListPrint::SetDialogs({});
        ListPrint::SetProgress(nullptr);
        rPrintSetup.reset();
        bPrintSetup = false;
        ConnectedDb::TearDown();
    }

    // Charges 1..n by three operators in two areas.
    void addPaid(int n)
    {
        for (int i = 1; i <= n; ++i)
            dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"用户区域\", \"业务类型\", "
                                           "\"实缴合计\", \"收费日期\", \"操作员\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {i, QStringLiteral("A%1").arg(1000 + i), i % 2 ? QStringLiteral("城东新区") : QStringLiteral("河西片区"),
                             i % 5 ? QStringLiteral("缴费") : QStringLiteral("开户"), 20.0 * (1 + i % 4),
                             QDate(2024, 4, 1).addDays(i % 30), i % 3 ? QStringLiteral("管理员") : QStringLiteral("李小红")});
    }

    // The operator `name` logged in on level `level`; levels 主管 (with the
    // right 权限设置) and 收费员 (without) exist.
    void logIn(const QString& name, const QString& level)
    {
        dbMain->Execute(QStringLiteral("DELETE FROM \"权限设置\" WHERE \"权限级别\" IN ('主管', '收费员')"));
        dbMain->Execute(QStringLiteral("INSERT INTO \"权限设置\" (\"编号\", \"权限级别\", \"权限设置\") "
                                       "VALUES ('08', '主管', 1), ('09', '收费员', 0)"));
        dbMain->Execute(QStringLiteral("DELETE FROM \"SysUser\" WHERE \"编号\" = '02'"));
        if (name == QStringLiteral("管理员")) {
            dbMain->Execute(QStringLiteral("UPDATE \"SysUser\" SET \"权限级别\" = ? WHERE \"姓名\" = '管理员'"), {level});
        } else {
            dbMain->Execute(QStringLiteral("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\") VALUES ('02', ?, ?)"),
                            {level, name});
        }
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
        rSysUser = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {name});
        sCaoZuoYuan = name;
    }

    QString pdf;
    std::function<void(QPrinter&)> change;
    int prints = 0;
    int previews = 0;
};

// 预览 and 打印 hand over the rows on show, the subtotal row included, with
// the list's headings and title, the day of printing and the operator.
TEST_F(ListPrintOut, PreviewAndPrintHandOverTheListAsShown)
{
    addPaid(5);
    fPView* w = list(kPaid, kTitle);
    w->TongJi();
    ASSERT_EQ(w->Lvw->RowCount(), 6);

    w->cmdPrV->click();
    ListPrint* lp = modPrintOut::objListPrint;
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(prints, 0);
    EXPECT_TRUE(lp->Preview());
    EXPECT_EQ(lp->Title(), kTitle);
    EXPECT_EQ(lp->Heads(), headers(w->Lvw));
    QStringList cells;
    for (int r = 0; r < w->Lvw->RowCount(); ++r)
        cells << row(w->Lvw, r);
    EXPECT_EQ(lp->Cells(), cells);
    EXPECT_EQ(cells.mid(5 * 7, 2), (QStringList{"小计:", ""}));
    EXPECT_EQ(lp->PageHead(), QStringLiteral("打印日期:2024-05-10"));
    EXPECT_EQ(lp->PageFoot(), QStringLiteral("备注:"));
    EXPECT_EQ(lp->Operator(), QStringLiteral("管理员"));
    EXPECT_EQ(lp->Count(), 1);

    // Printed the next day: the new date; the same printer, now printing.
    core::SetTodayForTests(QDate(2024, 5, 11));
    w->cmdPrint->click();
    EXPECT_EQ(modPrintOut::objListPrint, lp);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(lp->Preview());
    const QString text = [&] {
        QStringList words;
        for (const auto& word : pdfwords::Read(pdf))
            words << word.text;
        return words.join(QLatin1Char(' '));
    }();
    for (const QString& expected : {kTitle, QStringLiteral("打印日期:2024-05-11"), QStringLiteral("A1003 城东新区"),
                                    QStringLiteral("小计:"), QStringLiteral("第 1 页 共 1 页")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
}

// Only the columns on show, in the order shown.
TEST_F(ListPrintOut, HiddenAndMovedColumns)
{
    addPaid(2);
    fPView* w = list(kPaid, kTitle);
    w->Lvw->setColumnHidden(2, true);
    w->Lvw->header()->moveSection(4, 0);
    EXPECT_EQ(modPrintOut::ListHeads(w->Lvw),
              (QStringList{"实缴合计", "收费编号", "用户编号", "业务类型", "收费日期", "操作员"}));
    EXPECT_EQ(modPrintOut::ListCells(w->Lvw).mid(0, 3), (QStringList{"40", "1", "A1001"}));
}

// The administrator mode, and with it whether changed page settings are
// kept, goes by the operator's right 权限设置, whatever the operator's name,
// also from one operator to the next in the same run.
TEST_F(ListPrintOut, AdministratorModeFollowsTheRight)
{
    addPaid(3);
    const struct {
        const char* name;
        const char* level;
        bool admin;
    } cases[] = {
        {"管理员", "管理员", true},
        {"管理员", "收费员", false},
        {"张三", "主管", true},
        {"张三", "收费员", false},
        {"管理员 ", "主管", true},
    };
    change = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QString::fromUtf8(c.name), QString::fromUtf8(c.level)).toStdString());
        dbMain->Execute(QStringLiteral("DELETE FROM \"PrintSetup\""));
        logIn(QString::fromUtf8(c.name), QString::fromUtf8(c.level));
        fPView* w = list(kPaid, kTitle);
        w->cmdPrV->click();
        ASSERT_NE(modPrintOut::objListPrint, nullptr);
        EXPECT_EQ(modPrintOut::objListPrint->AdminMode(), c.admin);
        EXPECT_EQ(platform::ReadListPageSettings(*rPrintSetup, kTitle).has_value(), c.admin);
    }
}

// Nothing to print: the notice, and nothing reaches the printer.
TEST_F(ListPrintOut, AnEmptyListShowsNothingToPrint)
{
    fPView* w = list(kPaid, kTitle);
    ASSERT_EQ(w->Lvw->RowCount(), 0);
    const struct {
        const char* name;
        std::function<void()> print;
    } cases[] = {
        {"预览", [&] { w->cmdPrV->click(); }},
        {"打印", [&] { w->cmdPrint->click(); }},
        {"no list", [] { modPrintOut::PrintListView(true, nullptr, kTitle); }},
        {"table without cells",
         [] { modPrintOut::PrintCollections(true, {QStringLiteral("编号")}, {}, kTitle, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::Notices notices;
        c.print();
        EXPECT_EQ(notices.Texts(), QStringList{QStringLiteral("没有打印内容!")});
        EXPECT_TRUE(notices.Has(QStringLiteral("没有打印内容!"), sndWarning));
        EXPECT_EQ(prints + previews, 0);
    }
}

// A failure while talking to the printer, before or after its dialog, goes
// to ShowErr; a cancelled preparation ends quietly with nothing sent on.
TEST_F(ListPrintOut, FailuresGoToShowErrAndACancelEndsQuietly)
{
    addPaid(3);
    fPView* w = list(kPaid, kTitle);
    const QString unwritable = QDir(testenv::NewFolder()).filePath(QStringLiteral("none/list.pdf"));
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool reported;
    } cases[] = {
        {"page settings unreadable", [] { rPrintSetup->Close(); }, true},
        {"print cannot be written", [&] { change = [&](QPrinter& p) { p.setOutputFileName(unwritable); }; }, true},
        {"preparation cancelled", [] { ListPrint::SetProgress([](int, int) { return false; }); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        change = nullptr;
        ListPrint::SetProgress(nullptr);
        prints = 0;
        c.arrange();
        testenv::Notices notices;
        w->cmdPrint->click();
        if (c.reported) {
            ASSERT_EQ(notices.list.size(), 1u);
            EXPECT_TRUE(notices.list[0].text.endsWith(QStringLiteral("如有问题，请与程序供应商联系!")))
                << notices.list[0].text.toStdString();
            EXPECT_EQ(notices.list[0].sound, sndWarning);
        } else {
            EXPECT_TRUE(notices.list.empty());
            EXPECT_EQ(prints, 0);
        }
        EXPECT_FALSE(QFile::exists(unwritable));
    }
}

// The count of a table goes over with 0 as 1.
TEST_F(ListPrintOut, TableCountZeroGoesAsOne)
{
    for (int count : {0, 2}) {
        modPrintOut::PrintCollections(true, {QStringLiteral("编号"), QStringLiteral("名称")},
                                      {QStringLiteral("1"), QStringLiteral("甲")}, QStringLiteral("空缺编号"), count);
        ASSERT_NE(modPrintOut::objListPrint, nullptr);
        EXPECT_EQ(modPrintOut::objListPrint->Count(), count == 0 ? 1 : count);
    }
}

// The real preview over the result list: modal, showing the list's pages;
// closed, it is gone. The list also goes to a PDF through the print path.
TEST_F(ListPrintOut, ThePreviewWindowShowsTheListsPages)
{
    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        pdf = QDir(shots).filePath(QStringLiteral("list.pdf"));
    }
    addPaid(80);
    fPView* w = list(kPaid, kTitle);
    w->resize(1000, 700);
    w->show();
    w->TongJi();
    w->cmdPrint->click();
    ASSERT_EQ(prints, 1);
    const int pages = pdfwords::Pages(pdf);
    EXPECT_GE(pages, 2);

    ListPrint::SetDialogs({});
    w->cmdPrV->click();
    QPointer<QDialog> preview = modPrintOut::objListPrint->OpenDialog();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(preview->isModal());
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->pageCount() == pages; }, 5000)) << widget->pageCount();
    if (!shots.isEmpty()) {
        QTest::qWait(300);
        preview->grab().save(QDir(shots).filePath(QStringLiteral("list-preview.png")));
    }
    preview->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
}

}  // namespace
