// The list printer on a print server of the test's own: the page range
// chosen in the print dialog, a queue that refuses jobs, a service that is
// not running. The print dialog is the test's stand-in; the jobs the server
// took are read back from the files its queue wrote.
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"
#include "platform/listprint/ListPrint.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/ServerWaits.h"
#include "support/CupsServer.h"
#include "support/TestEnv.h"

namespace {

using platform::ListPrint;

const QStringList kHeads{"用户编号", "用户名称", "用户地址", "实缴合计"};

QStringList cellsOf(int rows)
{
    QStringList cells;
    for (int i = 1; i <= rows; ++i)
        cells << QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')) << QStringLiteral("张建国%1").arg(i)
              << QStringLiteral("幸福路%1号").arg(i) << QStringLiteral("%1.50").arg(i * 3);
    return cells;
}

// The subscribers' numbers on a page, top to bottom.
QStringList codesOn(const QString& pdf, int page)
{
    static const QRegularExpression code(QStringLiteral("^A\\d{5}$"));
    QStringList codes;
    for (const pdfwords::Word& w : pdfwords::Read(pdf, page))
        if (code.match(w.text).hasMatch())
            codes << w.text;
    return codes;
}

QString textOf(const QString& pdf, int page)
{
    return pdfwords::Texts(pdf, page).join(QLatin1Char(' '));
}

class ListCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("listcups"));
        lp.SetErrorHandler([this](std::exception_ptr e) { errors << platform::Describe(e); });
    }
    void TearDown() override { ListPrint::SetDialogs({}); }

    QString file(const QString& name) const { return QDir(dir).filePath(name); }

    void handOver(int rows, int count, bool preview = false)
    {
        lp.SetCount(count);
        lp.SetPreview(preview);
        lp.SetTitle(QStringLiteral("电视用户资料一览"));
        lp.SetOperator(QStringLiteral("张三"));
        lp.SetPageHeadFoot({QStringLiteral("打印日期:"), QDate(2024, 5, 10)}, {QStringLiteral("备注:")});
        lp.SetAdminMode(false);
        ASSERT_TRUE(lp.LoadTable(kHeads, cellsOf(rows)));
    }

    // The print dialog stands in: `choose` does what the operator does in it
    // (nothing: the printer it opened on), then 打印.
    void printThrough(const std::function<void(QPrinter&)>& choose)
    {
        shown = 0;
        ListPrint::SetDialogs({[=, this](QPrinter& p) {
                                   ++shown;
                                   if (choose)
                                       choose(p);
                                   return true;
                               },
                               {}});
        lp.PageSettings(false, nullptr, QString());
        lp.PrintRequest();
    }

    // The list handed over last, every page of it, on a file with `layout`.
    void printWhole(const QPageLayout& layout, const QString& pdf) const
    {
        platform::ListDocument doc;
        doc.heads = lp.Heads();
        doc.cells = lp.Cells();
        doc.title = lp.Title();
        doc.head = lp.PageHead();
        doc.operatorName = lp.Operator();
        doc.foot = lp.PageFoot();
        platform::MeasureColumns(doc, nullptr);
        QPrinter whole(QPrinter::HighResolution);
        whole.setOutputFormat(QPrinter::PdfFormat);
        whole.setOutputFileName(pdf);
        whole.setPageLayout(layout);
        platform::PaintList(doc, &whole);
    }

    ListPrint lp;
    QString dir;
    QList<platform::ErrorText> errors;
    int shown = 0;
};

// Pages 2–2 and two copies, chosen in the print dialog and in its stand-in:
// the server takes one job of that one page, with its rows and its number
// among the list's pages, and the copies; the preview of the same list still
// shows every page and sends nothing.
TEST_F(ListCups, ThePageRangeChosenIsPrintedOncePerCopy)
{
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "the print dialog" : "its stand-in");
        testcups::CupsServer server;
        ASSERT_TRUE(server.Started());
        errors.clear();
        handOver(150, 2);
        QPageLayout layout;
        if (real) {
            ListPrint::SetDialogs({});
            lp.PageSettings(false, nullptr, QString());
            lp.PrintRequest();
            QPointer<QPrintDialog> dialog = qobject_cast<QPrintDialog*>(lp.OpenDialog());
            ASSERT_NE(dialog, nullptr);
            layout = dialog->printer()->pageLayout();
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            ASSERT_TRUE(range && from && to) << "the print dialog's page range";
            range->setChecked(true);
            from->setValue(2);
            to->setValue(2);
            dialog->accept();
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
        } else {
            printThrough([&](QPrinter& p) {
                EXPECT_EQ(p.outputFormat(), QPrinter::NativeFormat);
                EXPECT_EQ(p.printerName(), testcups::CupsServer::Queue());
                layout = p.pageLayout();
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(2, 2);
            });
        }
        ASSERT_TRUE(errors.isEmpty()) << errors[0].description.toStdString();
        ASSERT_TRUE(server.WaitJobs(1));
        const QList<testcups::Job> jobs = server.Jobs();
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].copies, 2);
        EXPECT_EQ(pdfwords::Pages(jobs[0].file), 1);

        // The whole list on a file with the queue's page, to know page 2.
        const QString whole = file(QStringLiteral("whole.pdf"));
        printWhole(layout, whole);
        const int pages = pdfwords::Pages(whole);
        ASSERT_GE(pages, 3);
        const QStringList page2 = codesOn(whole, 2);
        ASSERT_FALSE(page2.isEmpty());
        EXPECT_EQ(codesOn(jobs[0].file, 1).join(QLatin1Char(' ')).toStdString(),
                  page2.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(textOf(jobs[0].file, 1).contains(QStringLiteral("第 2 页 共 %1 页").arg(pages)))
            << textOf(jobs[0].file, 1).toStdString();

        // The preview draws every page whatever range its printer holds.
        ListPrint::SetDialogs({});
        handOver(150, 2, true);
        lp.PageSettings(false, nullptr, QString());
        QPointer<QPrintPreviewDialog> preview = qobject_cast<QPrintPreviewDialog*>(lp.OpenDialog());
        ASSERT_NE(preview, nullptr);
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        preview->printer()->setPrintRange(QPrinter::PageRange);
        preview->printer()->setFromTo(2, 2);
        widget->updatePreview();
        EXPECT_EQ(widget->pageCount(), pages);
        preview->reject();
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(server.Jobs().size(), 1);
    }
}

// A queue that does not accept jobs: the failure reaches the owner with the
// queue's reason, and the server holds no job; whether it refused before the
// print dialog, while it was open, or when the list's own job was handed over.
TEST_F(ListCups, ARefusingQueueIsAFailureWithItsReason)
{
    const QString reason = QStringLiteral("纸张用完");
    const struct {
        const char* name;
        bool beforeDialog;
        bool layoutOnly;
    } cases[] = {
        {"refusing before the dialog", true, false},
        {"refusing while the dialog is open", false, false},
        {"refusing the list's job as it is handed over", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testcups::CupsServer server;
        ASSERT_TRUE(server.Started());
        errors.clear();
        handOver(10, 1);
        if (c.beforeDialog) {
            ASSERT_TRUE(server.Reject(testcups::CupsServer::Queue(), reason));
        }
        if (c.layoutOnly) {
            platform::ListDocument doc;
            doc.heads = kHeads;
            doc.cells = lp.Cells();
            platform::MeasureColumns(doc, nullptr);
            QPrinter printer(QPrinter::HighResolution);
            ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
            try {
                platform::PaintList(doc, &printer);
                ADD_FAILURE() << "the refused job was taken as printed";
            } catch (...) {
                errors << platform::Describe(std::current_exception());
            }
        } else {
            printThrough([&](QPrinter&) {
                if (!c.beforeDialog) {
                    EXPECT_TRUE(server.Reject(testcups::CupsServer::Queue(), reason));
                }
            });
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].number, 482);
        EXPECT_TRUE(errors[0].description.contains(reason)) << errors[0].description.toStdString();
        EXPECT_FALSE(server.WaitJobs(1, 500));
        EXPECT_TRUE(server.Jobs().isEmpty());
    }
}

// With the print service stopped, a print on the printer the dialog opened
// on says at once that the service is not running, not that the machine has
// no printer; the same dialog still prints into a file.
TEST_F(ListCups, AStoppedServiceIsSaidAtOnceAndAFileStillPrints)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    server.Stop();
    handOver(10, 1);
    QElapsedTimer clock;
    clock.start();
    printThrough({});
    const qint64 ms = clock.elapsed();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].number, 482);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("打印服务"))) << errors[0].description.toStdString();
    EXPECT_FALSE(errors[0].description.contains(QStringLiteral("没有安装打印机")))
        << errors[0].description.toStdString();
    EXPECT_LT(ms, 10000);

    errors.clear();
    const QString pdf = file(QStringLiteral("list.pdf"));
    printThrough([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).description.toStdString();
    EXPECT_EQ(codesOn(pdf, 1).value(0), QStringLiteral("A00001"));
}

// A print service that takes connections and never answers is said within
// seconds, before a printer is made or a dialog opens, and nothing is sent.
TEST_F(ListCups, AServiceThatDoesNotAnswerIsSaidWithinSeconds)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    handOver(10, 1);
    server.Freeze();
    QElapsedTimer clock;
    {
        // Should the print wait as Qt's lookups do, it ends late and fails.
        testcups::ThawAfter thaw(server, testcups::kFrozenBoundMs);
        clock.start();
        printThrough({});
    }
    const qint64 ms = clock.elapsed();
    server.Thaw();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].number, 482);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("打印服务没有响应"))) << errors[0].description.toStdString();
    EXPECT_LT(ms, 8000);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(server.WaitJobs(1, 500));
}

// The pages a range chooses of a list: each once, in order, none past the end.
TEST(ListPages, TheRangeChosenOfTheList)
{
    const struct {
        const char* ranges;
        int total;
        QList<int> pages;
    } cases[] = {
        {"", 4, {0, 1, 2, 3}},
        {"2-2", 6, {1}},
        {"2-3,5", 6, {1, 2, 4}},
        {"5,1-2,2", 6, {0, 1, 4}},
        {"3-9", 4, {2, 3}},
        {"7-9", 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ranges);
        EXPECT_EQ(platform::ListPagesToPrint(QPageRanges::fromString(QString::fromLatin1(c.ranges)), c.total),
                  c.pages);
    }
}

}  // namespace
