// The list printer as a checker sees it: its pages read back from a PDF, the
// page settings it keeps per title, the copies, and what Cancel does. The
// print dialog and the preview are the test's stand-ins.
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "platform/Error.h"
#include "platform/dao/Dao.h"
#include "platform/listprint/ListPrint.h"
#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"

namespace {

using platform::ListDocument;
using platform::ListPageSettings;
using platform::ListPrint;

const QStringList kHeads{"用户编号", "用户名称", "用户地址", "实缴合计"};
const QVariantList kHead{QStringLiteral("打印日期:"), QDate(2024, 5, 10)};
const QVariantList kFoot{QStringLiteral("备注:")};

QStringList rowTexts(int i)
{
    return {QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("张建国%1").arg(i),
            QStringLiteral("幸福路%1号").arg(i), QStringLiteral("%1.50").arg(i * 3)};
}

QStringList cellsOf(int rows)
{
    QStringList cells;
    for (int i = 1; i <= rows; ++i)
        cells << rowTexts(i);
    return cells;
}

// The rows that fill exactly `pages` pages and half of one more page's
// worth short of it, on the default settings.
int rowsForPages(int pages, const QString& dir)
{
    ListDocument doc;
    doc.heads = kHeads;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(dir).filePath(QStringLiteral("measure.pdf")));
    ListPageSettings().ApplyTo(printer);
    int n = 1;
    for (;; ++n) {
        doc.cells = cellsOf(n);
        platform::MeasureColumns(doc, nullptr);
        if (platform::ListPageCount(doc, &printer) == 2)
            break;
    }
    const int perPage = n - 1;
    return perPage * (pages - 1) + perPage / 2;
}

QStringList words(const QString& pdf, int page)
{
    QStringList out;
    for (const pdfwords::Word& w : pdfwords::Read(pdf, page))
        out << w.text;
    return out;
}

class ListPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("listprint"));
        db = dao::CreateDatabase(ws, QDir(dir).filePath(QStringLiteral("setup.db")), QString());
        db->Execute(QStringLiteral(R"(CREATE TABLE "PrintSetup" ("Title" TEXT(100) NOT NULL COLLATE NOCASE,
                                                                   "Settings" LONGTEXT))"));
        db->Execute(QStringLiteral(R"(CREATE UNIQUE INDEX "PrintSetup__Title" ON "PrintSetup"("Title"))"));
        rs = db->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        lp.SetErrorHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const platform::NumberedError& n) {
                errors << n.Number();
            } catch (...) {
                errors << -1;
            }
        });
    }
    void TearDown() override
    {
        ListPrint::SetDialogs({});
        ListPrint::SetProgress(nullptr);
        rs.reset();
        db->Close();
    }

    QString file(const QString& name) const { return QDir(dir).filePath(name); }

    // Hands a list over in the program's order.
    void handOver(const QString& title, const QStringList& cells, bool admin, int count = 1, bool preview = false)
    {
        lp.SetCount(count);
        lp.SetPreview(preview);
        lp.SetTitle(title);
        lp.SetOperator(QStringLiteral("张三"));
        lp.SetPageHeadFoot(kHead, kFoot);
        lp.SetAdminMode(admin);
        ASSERT_TRUE(lp.LoadTable(kHeads, cells));
    }

    // The print dialog stands in: the job goes to `pdf` after `change` did
    // what the operator does in the dialog; answers `print`.
    void printDialog(const QString& pdf, const std::function<void(QPrinter&)>& change = {}, bool print = true)
    {
        ListPrint::SetDialogs({[=, this](QPrinter& p) {
                                   seen = ListPageSettings::FromPrinter(p, 0);
                                   copies = p.copyCount();
                                   p.setOutputFormat(QPrinter::PdfFormat);
                                   p.setOutputFileName(pdf);
                                   if (change)
                                       change(p);
                                   return print;
                               },
                               {}});
    }

    // The title printed as an operator (or administrator) would, through the
    // print dialog: what the dialog showed is in `seen`.
    void printTitle(const QString& title, bool admin, const std::function<void(QPrinter&)>& change = {})
    {
        handOver(title, cellsOf(3), admin);
        printDialog(file(title + QStringLiteral(".pdf")), change);
        lp.PageSettings(true, rs, title);
        lp.PrintRequest();
    }

    dao::Workspace ws;
    dao::DatabasePtr db;
    dao::RecordsetPtr rs;
    ListPrint lp;
    QString dir;
    QList<int> errors;
    ListPageSettings seen;
    int copies = 0;
};

// Three pages: each carries the title, the head with the date and the
// operator, the headings, its share of the rows and the foot with its number;
// every cell is printed once, and a text too long for the page wraps in its
// column inside the right margin, every character of it printed.
TEST_F(ListPrintTest, ThreePagesCarryEveryCellOnceUnderTheirHeadings)
{
    const int rows = rowsForPages(3, dir);
    QStringList cells = cellsOf(rows);
    const QString longAddress = QStringLiteral("城东新区幸福路") + QString(120, QChar(u'号'));
    cells[2 * 4 + 2] = longAddress;   // row 3's address
    handOver(QStringLiteral("电视用户资料一览"), cells, false);
    const QString pdf = file(QStringLiteral("list.pdf"));
    printDialog(pdf);
    lp.PageSettings(true, rs, QStringLiteral("电视用户资料一览"));
    lp.PrintRequest();
    ASSERT_TRUE(errors.isEmpty());
    ASSERT_EQ(pdfwords::Pages(pdf), 3);

    std::map<QString, int> printed;
    const double rightEdge = (210 - 15) * pdfwords::kPtPerMm + 0.5;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QStringList ws = words(pdf, page);
        const QString text = ws.join(QLatin1Char(' '));
        EXPECT_EQ(ws.count(QStringLiteral("电视用户资料一览")), 1);
        EXPECT_EQ(ws.count(QStringLiteral("打印日期:2024-05-10")), 1) << text.toStdString();
        EXPECT_EQ(ws.count(QStringLiteral("操作员:张三")), 1) << text.toStdString();
        for (const QString& h : kHeads)
            EXPECT_EQ(ws.count(h), 1) << h.toStdString();
        EXPECT_EQ(ws.count(QStringLiteral("备注:")), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页 共 3 页").arg(page))) << text.toStdString();
        for (const QString& w : ws)
            ++printed[w];
        for (const pdfwords::Word& w : pdfwords::Read(pdf, page))
            EXPECT_LE(w.x1, rightEdge) << w.text.toStdString();
    }
    for (int i = 0; i < cells.size(); ++i) {
        if (i == 2 * 4 + 2)
            continue;
        EXPECT_EQ(printed[cells[i]], 1) << cells[i].toStdString();
    }
    // The long address: its lines one under another in its column, read in
    // order, nothing left out.
    const auto page1 = pdfwords::Read(pdf, 1);
    QString address;
    double x0 = -1, below = 0;
    for (const pdfwords::Word& w : page1) {
        if (x0 < 0 && w.text.startsWith(QStringLiteral("城东新区幸福路"))) {
            x0 = w.x0;
        } else if (x0 < 0 || std::abs(w.x0 - x0) > 1 || w.y0 < below) {
            continue;
        }
        if (w.text == QStringLiteral("幸福路4号"))
            break;
        address += w.text;
        below = w.y1 - 1;
    }
    EXPECT_EQ(address, longAddress);
    for (const auto& [w, n] : printed)
        EXPECT_FALSE(w.endsWith(QStringLiteral("…")) || w.endsWith(QStringLiteral("..."))) << w.toStdString();
}

// The list's text read back whole is the text printed: headings, cells, the
// title and the operator full of ideographs whose glyphs the CJK radicals
// share, and not one radical or compatibility ideograph among them.
TEST_F(ListPrintTest, TheListReadsAsTheCharactersPrinted)
{
    const QStringList cells = {"A00001", "用户金日月", "黄龙路门牌长车页", "12.50",
                               "A00002", "马鸟鱼见角", "龙门镇一二三号", "7.00"};
    handOver(QStringLiteral("电视用户资料一览"), cells, false);
    const QString pdf = file(QStringLiteral("look-alikes.pdf"));
    printDialog(pdf);
    lp.PageSettings(true, rs, QStringLiteral("电视用户资料一览"));
    lp.PrintRequest();
    ASSERT_TRUE(errors.isEmpty());

    const QString text = pdfwords::Text(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext reads " << pdf.toStdString();
    QStringList printed = kHeads + cells;
    printed << QStringLiteral("电视用户资料一览") << QStringLiteral("操作员:张三");
    for (const QString& t : printed)
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in " << text.toStdString();
    EXPECT_EQ(pdfwords::LookAlikes(text).toStdString(), "") << text.toStdString();
}

// Paper, orientation and margins changed in the print dialog or the preview
// go back for that title in administrator mode only; the next print of the
// title starts from them, another title from the defaults.
TEST_F(ListPrintTest, PageSettingsGoBackForTheTitleOnlyInAdministratorMode)
{
    const auto landscapeA5 = [](QPrinter& p) {
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 12, 10, 12),
                                    QPageLayout::Millimeter));
    };
    const struct {
        const char* name;
        bool preview;
        bool admin;
    } cases[] = {
        {"print, administrator", false, true},
        {"print, operator", false, false},
        {"preview, administrator", true, true},
        {"preview, operator", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->Execute(QStringLiteral(R"(DELETE FROM "PrintSetup")"));
        const QString title = QStringLiteral("收费统计表");
        if (c.preview) {
            handOver(title, cellsOf(3), c.admin, 1, true);
            int paints = 0;
            ListPrint::SetDialogs({{}, [&](QPrinter& p, const std::function<void(QPrinter*)>& paint) {
                                       landscapeA5(p);
                                       p.setOutputFormat(QPrinter::PdfFormat);
                                       p.setOutputFileName(file(QStringLiteral("preview.pdf")));
                                       paint(&p);
                                       ++paints;
                                   }});
            EXPECT_FALSE(lp.PageSettings(true, rs, title));
            EXPECT_EQ(paints, 1);
            EXPECT_NEAR(pdfwords::PageSize(file(QStringLiteral("preview.pdf"))).width(), 210 * pdfwords::kPtPerMm, 1)
                << "the preview draws on the page it was given";
        } else {
            printTitle(title, c.admin, landscapeA5);
            EXPECT_EQ(seen.orientation, QPageLayout::Portrait);
        }
        const auto stored = platform::ReadListPageSettings(*rs, title);
        ASSERT_EQ(stored.has_value(), c.admin);
        if (stored) {
            EXPECT_EQ(stored->paper.id(), QPageSize::A5);
            EXPECT_EQ(stored->orientation, QPageLayout::Landscape);
            EXPECT_EQ(stored->margins, QMarginsF(10, 12, 10, 12));
        }

        // The next print of the same title, by an operator, and of another.
        printTitle(title, false);
        EXPECT_EQ(seen.orientation, c.admin ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(seen.paper.id(), c.admin ? QPageSize::A5 : QPageSize::A4);
        printTitle(QStringLiteral("空缺编号"), false);
        EXPECT_EQ(seen.orientation, QPageLayout::Portrait);
        EXPECT_EQ(seen.paper.id(), QPageSize::A4);
        EXPECT_FALSE(platform::ReadListPageSettings(*rs, QStringLiteral("空缺编号")).has_value());
        EXPECT_TRUE(errors.isEmpty());
    }
}

// A list too wide for portrait turns the page by itself, in the print and in
// every drawing of the preview; an administrator who changed nothing still
// stores nothing, so the title keeps the page he set.
TEST_F(ListPrintTest, APageTheListTurnedIsNotStored)
{
    QStringList heads, cells;
    for (int c = 1; c <= 12; ++c) {
        heads << QStringLiteral("实缴金额%1").arg(c);
        cells << QStringLiteral("%1.50").arg(c * 100);
    }
    const QString title = QStringLiteral("收费资料");
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        lp.SetPreview(preview);
        lp.SetTitle(title);
        lp.SetAdminMode(true);
        ASSERT_TRUE(lp.LoadTable(heads, cells));
        QList<double> widths;
        const QString pdf = file(QStringLiteral("turned.pdf"));
        if (preview) {
            ListPrint::SetDialogs({{}, [&](QPrinter& p, const std::function<void(QPrinter*)>& paint) {
                                       for (int drawing = 0; drawing < 2; ++drawing) {
                                           p.setOutputFormat(QPrinter::PdfFormat);
                                           p.setOutputFileName(pdf);
                                           paint(&p);
                                           widths << pdfwords::PageSize(pdf).width();
                                       }
                                   }});
            lp.PageSettings(true, rs, title);
        } else {
            printDialog(pdf);
            lp.PageSettings(true, rs, title);
            lp.PrintRequest();
            widths << pdfwords::PageSize(pdf).width();
        }
        for (double w : widths)
            EXPECT_NEAR(w, 297 * pdfwords::kPtPerMm, 1);
        EXPECT_FALSE(platform::ReadListPageSettings(*rs, title).has_value());
        EXPECT_TRUE(errors.isEmpty());
    }
}

// An administrator who changes nothing stores nothing.
TEST_F(ListPrintTest, UnchangedSettingsAreNotWritten)
{
    printTitle(QStringLiteral("数据报表一览"), true);
    EXPECT_FALSE(platform::ReadListPageSettings(*rs, QStringLiteral("数据报表一览")).has_value());
}

TEST_F(ListPrintTest, CopiesAsCountedWithNoneTakenAsOne)
{
    const struct {
        int count, copies;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        handOver(QStringLiteral("空缺编号"), cellsOf(2), false, c.count);
        EXPECT_EQ(lp.Count(), c.copies);
        printDialog(file(QStringLiteral("copies.pdf")));
        lp.PageSettings(true, rs, QStringLiteral("空缺编号"));
        lp.PrintRequest();
        EXPECT_EQ(copies, c.copies);
    }
}

// Cancel in the print dialog: no file, no message, and what was changed in
// the dialog is not kept, not even for an administrator.
TEST_F(ListPrintTest, CancelPrintsNothingAndSaysNothing)
{
    handOver(QStringLiteral("收费统计表"), cellsOf(5), true);
    const QString pdf = file(QStringLiteral("cancelled.pdf"));
    printDialog(pdf, [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); }, false);
    lp.PageSettings(true, rs, QStringLiteral("收费统计表"));
    lp.PrintRequest();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(platform::ReadListPageSettings(*rs, QStringLiteral("收费统计表")).has_value());
}

// A job that cannot be written reaches the error handler (482), the file is
// not there.
TEST_F(ListPrintTest, AFailedPrintReachesTheErrorHandler)
{
    handOver(QStringLiteral("收费统计表"), cellsOf(5), false);
    const QString pdf = file(QStringLiteral("no-such-folder/list.pdf"));
    printDialog(pdf);
    lp.PageSettings(true, rs, QStringLiteral("收费统计表"));
    lp.PrintRequest();
    EXPECT_EQ(errors, QList<int>{482});
    EXPECT_FALSE(QFile::exists(pdf));
}

// The preparation of a table reports its rows; a cancel answers false and
// drops the table, and the next load goes on as usual.
TEST_F(ListPrintTest, ACancelledLoadAnswersFalse)
{
    QList<int> done;
    ListPrint::SetProgress([&](int d, int total) {
        EXPECT_EQ(total, 600);
        done << d;
        return d < 256;
    });
    EXPECT_FALSE(lp.LoadTable(kHeads, cellsOf(600)));
    EXPECT_EQ(done, (QList<int>{0, 256}));
    EXPECT_TRUE(lp.Heads().isEmpty());
    EXPECT_TRUE(lp.Cells().isEmpty());

    ListPrint::SetProgress([&](int, int) { return true; });
    EXPECT_TRUE(lp.LoadTable(kHeads, cellsOf(600)));
    EXPECT_EQ(lp.Cells().size(), 2400);

    // Long enough for the real progress window, which nobody cancels.
    ListPrint::SetProgress(nullptr);
    EXPECT_TRUE(lp.LoadTable(kHeads, cellsOf(3000)));
    EXPECT_EQ(lp.Cells().size(), 12000);
}

// The real print dialog: modal and back at once; Cancel leaves nothing, 打印
// to a file writes the list there; either way the dialog is gone after.
TEST_F(ListPrintTest, TheRealPrintDialog)
{
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print);
        const QString pdf = file(print ? QStringLiteral("real.pdf") : QStringLiteral("real-cancelled.pdf"));
        handOver(QStringLiteral("收费统计表"), cellsOf(5), false);
        lp.PageSettings(true, rs, QStringLiteral("收费统计表"));
        lp.PrintRequest();
        QPointer<QDialog> dialog = lp.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        // "Print to File (PDF)", the last destination, never a real printer.
        auto* destinations = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* to = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(destinations, nullptr) << "the print dialog's printer box";
        ASSERT_NE(to, nullptr) << "the print dialog's file box";
        destinations->setCurrentIndex(destinations->count() - 1);
        to->setText(pdf);
        if (print) {
            dialog->accept();
        } else {
            dialog->reject();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
        EXPECT_EQ(QFile::exists(pdf), print);
        if (print) {
            EXPECT_TRUE(words(pdf, 1).contains(QStringLiteral("收费统计表")));
        }
        EXPECT_TRUE(errors.isEmpty());
    }
}

// The stored settings are read in any case and with defaults for what a
// stored text lacks; the start-up flag off reads nothing.
TEST_F(ListPrintTest, StoredSettingsReadBackByTitle)
{
    db->Execute(QStringLiteral(R"(INSERT INTO "PrintSetup" VALUES ('收费统计表', ?), ('电视用户', 'not json'))"),
                {QStringLiteral(R"({"paper":"B5","orientation":"landscape","fontSize":12})")});
    handOver(QStringLiteral("收费统计表"), cellsOf(1), false);
    EXPECT_TRUE(lp.PageSettings(true, rs, QStringLiteral("收费统计表")));
    EXPECT_EQ(lp.Settings().paper.id(), QPageSize::B5);
    EXPECT_EQ(lp.Settings().orientation, QPageLayout::Landscape);
    EXPECT_EQ(lp.Settings().fontSize, 12);
    EXPECT_EQ(lp.Settings().margins, ListPageSettings().margins);
    EXPECT_TRUE(lp.PageSettings(true, rs, QStringLiteral("电视用户")));
    EXPECT_EQ(lp.Settings(), ListPageSettings());
    EXPECT_FALSE(lp.PageSettings(false, rs, QStringLiteral("收费统计表")));
    EXPECT_EQ(lp.Settings(), ListPageSettings());
}

// The widths of the columns: widened in proportion when the list is
// narrower than the page; otherwise the rows on one line first, then the
// headings; when not even the rows fit, each column its narrowest and a share
// of the rest; never below the narrowest.
TEST(ListColumns, FitToThePageWidth)
{
    const struct {
        const char* name;
        QList<double> one, rows, least;
        double width;
        QList<double> fitted;
    } cases[] = {
        {"narrower: widened in proportion", {10, 30}, {5, 5}, {5, 5}, 80, {20, 60}},
        {"rows fit: the rest to the headings by what each lacks", {10, 40, 30}, {10, 20, 10}, {10, 10, 10}, 60,
         {10, 30, 20}},
        {"rows do not fit: the rest to the rows by what each lacks", {10, 40, 70}, {10, 20, 70}, {10, 10, 20}, 70,
         {10, 15, 45}},
        {"no room over the narrowest", {50, 60, 70}, {50, 60, 70}, {30, 30, 40}, 90, {30, 30, 40}},
        {"no columns", {}, {}, {}, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ShareWidth(c.one, c.rows, c.least, c.width), c.fitted);
    }
}

}  // namespace
