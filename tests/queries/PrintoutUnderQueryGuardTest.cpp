// The table printer reads a person's query under the guard the result list
// reads it under. A saved query that turns heavy after its list opened (every
// new reading of it then counts pairs of charges for minutes) is stopped by
// the time limit and by 取消 when the list's 打印全部 opens the preview, when
// the preview's 下一页 reads a page anew, and when the
// panel's 打印所有 prints it: each within the limit and a margin, with the
// stop's notice alone, no page drawn or printed with part of its rows, and
// the preview as it stood. Another seat pays all the while and none of its
// payments fails. (They paint and print: the font library keeps allocations
// to the process's end, which the leak check of the sanitizers' run of the
// writers would count, so they are named apart from the guard's own tests.)
#include "QueriesTestSupport.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/common/MainWindow.h"
#include "core/common/QueryRun.h"
#include "platform/printer/PdfWords.h"
#include "platform/settings/Settings.h"
#include "queries/fQuery.h"
#include "support/FakeFrame.h"
#include "support/ForkedSeat.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/TablePage.h"
#include "tableprint/TablePaper.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsPrv.h"

using querytest::ConnectedDb;

namespace {

const int kCharges = 30000;   // a count over four times every pair of them: a long while
// The saved queries: the first charges in their order. The list holds its
// page and the row after it (the first 101 of 250), or every row (90).
const QString kPaged = QStringLiteral("前250笔");
const QString kTotalled = QStringLiteral("前90笔");

const int kLimitMs = 500;
const QString kLimitNotice = QStringLiteral("查询超过了 0.5 秒的时间限制，已停止。请缩小查询的范围后再试。");
// What the seat may take beyond the stop itself: the windows, a few pages.
const int kMarginMs = 2000;

// Costs nothing while 区域代码 is empty; once it holds a row, every reading
// of the query counts the pairs of charges four times over before its first
// row (longer than another seat's payment waits for the file).
QString SlowOnceAreas(int rows)
{
    return QStringLiteral("SELECT a.\"收费编号\", a.\"用户编号\", CASE WHEN EXISTS (SELECT 1 FROM \"区域代码\") "
                          "THEN (SELECT count(*) FROM \"收费资料\" b, \"收费资料\" c, \"收费资料\" d "
                          "WHERE d.\"收费编号\" <= 4) ELSE 0 END AS \"慢\" "
                          "FROM \"收费资料\" a WHERE a.\"收费编号\" <= %1 ORDER BY a.\"收费编号\"")
        .arg(rows);
}

// How the reading is stopped.
enum class Stop { Limit, Cancel };
const char* Name(Stop s) { return s == Stop::Limit ? "the limit" : "取消"; }

class PrintoutUnderQueryGuard : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        main = std::make_unique<QWidget>();
        SetMainWindow(main.get());
        addCharges(kCharges);
        dbMain->Execute(QStringLiteral("DELETE FROM \"区域代码\""));
        dbMain->CreateQueryDef(kPaged, SlowOnceAreas(250));
        dbMain->CreateQueryDef(kTotalled, SlowOnceAreas(90));
        fQuery::Show();
        ASSERT_NE(fQuery::Existing(), nullptr);
    }
    void TearDown() override
    {
        if (paperSet)
            tableprint::SetPaperFactory(std::move(paperBefore));
        delete fQuery::Existing();
        SetMainWindow(nullptr);
        main.reset();   // takes the previews along
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testenv::ClearSettings();
        ConnectedDb::TearDown();
    }

    // The list of a saved query, run light, as its window runs it.
    fPView* list(const QString& name)
    {
        dbMain->Execute(QStringLiteral("DELETE FROM \"区域代码\""));
        fQuery* w = fQuery::Existing();
        for (int r = 0; r < w->Lvw->RowCount(); ++r) {
            if (fQuery::ItemName(w->Lvw->Row(r)) == name) {
                w->Lvw->setCurrentItem(w->Lvw->Row(r));
                w->Lvw_ItemClick(w->Lvw->Row(r));
                w->cmdRun->click();
                fPView* v = fPView::Existing();
                EXPECT_NE(v, nullptr);
                if (v) {
                    EXPECT_TRUE(shown(v).startsWith(QStringLiteral("1-"))) << shown(v).toStdString();
                }
                idle();
                return v;
            }
        }
        ADD_FAILURE() << "no saved query " << name.toStdString();
        return nullptr;
    }
    // Every reading of the saved queries from now on takes minutes.
    void makeHeavy()
    {
        dbMain->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('01', '城东')"));
    }
    // The seat between two clicks: its half-read statements are finished, and
    // the next row not held starts the query again.
    static void idle() { QCoreApplication::processEvents(); }
    // The preview open (one closed before it may wait to be deleted).
    fRsPrv* preview() const
    {
        for (fRsPrv* p : main->findChildren<fRsPrv*>(QString(), Qt::FindDirectChildrenOnly))
            if (p->isVisible())
                return p;
        return nullptr;
    }
    // The list's 打印全部 of a saved query read light.
    fRsPrv* openPreview(const QString& name)
    {
        fPView* v = list(name);
        if (!v)
            return nullptr;
        v->cmdPrintAll->click();
        EXPECT_NE(preview(), nullptr);
        idle();
        return preview();
    }
    // The first page whose reading is not all in the rows the list holds:
    // one read anew (250), or the page of the totals (90).
    static long pageReadAnew(const fRsPrv* p, int held)
    {
        const int rows = p->Desen->M->RowsPerPage;
        return held == 90 ? tableprint::PageCount(90, rows) : (held - 1) / rows + 1;
    }
    // 下一页 up to the page before `page`: read from the rows held, at once.
    static void pageTo(fRsPrv* p, long page)
    {
        testenv::Notices notices;
        while (p->Desen->L.PageNumber < page && p->Desen->cmdNext->isEnabled()) {
            p->Desen->cmdNext->click();
            idle();
        }
        EXPECT_EQ(p->Desen->L.PageNumber, page);
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
    }
    // The panel prints on PDF paper, to the file named then.
    void printTo(const QString& pdf)
    {
        if (!paperSet)
            paperBefore = tableprint::SetPaperFactory([this] { return tableprint::PdfPaper(pdfFile); });
        paperSet = true;
        pdfFile = pdf;
    }

    // Runs `act` under the stop: the time limit of 0.5 s, or 取消 pressed as
    // soon as the progress window shows. The stop's notice is the only word,
    // no window stays modal, and the seat was held within the limit (or the
    // second before the window shows) and a margin.
    void stopped(Stop how, const std::function<void()>& act)
    {
        querytest::SetQueryTimeLimit(how == Stop::Limit ? QStringLiteral("0.5") : QStringLiteral("60"));
        QStringList windows;
        std::unique_ptr<testenv::ModalHand> hand;
        if (how == Stop::Cancel)
            hand = std::make_unique<testenv::ModalHand>([&](QWidget* modal) {
                windows << modal->windowTitle();
                querytest::PressCancel(modal);
            });
        testenv::Notices notices;
        QElapsedTimer clock;
        clock.start();
        act();
        const qint64 held = clock.elapsed();
        hand.reset();
        EXPECT_EQ(notices.Texts(), QStringList{how == Stop::Limit ? kLimitNotice : querytest::kCancelNotice});
        if (how == Stop::Cancel) {
            EXPECT_EQ(windows, QStringList{QStringLiteral("查询")});
            EXPECT_GE(held, QueryRun::kShowAfterMs);
            EXPECT_LT(held, QueryRun::kShowAfterMs + kMarginMs);
        } else {
            EXPECT_LT(held, kLimitMs + kMarginMs);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    testenv::FakeFrame frame;
    std::unique_ptr<QWidget> main;
    tableprint::PaperFactory paperBefore;
    bool paperSet = false;
    QString pdfFile;
};

// The list on its second page holds none of the first rows: the preview
// must read them anew, and is stopped before it opens.
TEST_F(PrintoutUnderQueryGuard, ThePrintAllOfTheListStopsAndOpensNoPreview)
{
    for (Stop how : {Stop::Limit, Stop::Cancel}) {
        SCOPED_TRACE(Name(how));
        fPView* v = list(kPaged);
        ASSERT_NE(v, nullptr);
        v->cmdNext->click();
        ASSERT_EQ(shown(v), QStringLiteral("101-200"));
        makeHeavy();
        stopped(how, [&] { v->cmdPrintAll->click(); });
        EXPECT_EQ(preview(), nullptr);
        EXPECT_EQ(shown(v), QStringLiteral("101-200"));
    }
}

// 下一页 to a page read anew: stopped, the preview shows the page it showed,
// under its caption, and 下一页 reads the page again once the query is light.
TEST_F(PrintoutUnderQueryGuard, NextPageStopsAndThePreviewKeepsThePageItShowed)
{
    for (Stop how : {Stop::Limit, Stop::Cancel}) {
        SCOPED_TRACE(Name(how));
        fRsPrv* p = openPreview(kPaged);
        ASSERT_NE(p, nullptr);
        fRsDesen* d = p->Desen;
        const long anew = pageReadAnew(p, 101);
        ASSERT_GT(anew, 1);
        pageTo(p, anew - 1);
        makeHeavy();
        const QImage page = p->V->Page().copy();
        const QString caption = d->windowTitle();
        ASSERT_TRUE(caption.endsWith(QStringLiteral(";第%1页").arg(anew - 1))) << caption.toStdString();

        stopped(how, [&] { d->cmdNext->click(); });
        EXPECT_EQ(d->L.PageNumber, anew - 1);
        EXPECT_EQ(d->windowTitle(), caption);
        EXPECT_TRUE(p->V->Page() == page) << "the page shown is drawn over";
        EXPECT_TRUE(d->cmdNext->isEnabled());

        dbMain->Execute(QStringLiteral("DELETE FROM \"区域代码\""));
        testenv::Notices notices;
        d->cmdNext->click();
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        EXPECT_EQ(d->L.PageNumber, anew);
        EXPECT_TRUE(d->windowTitle().endsWith(QStringLiteral(";第%1页").arg(anew))) << d->windowTitle().toStdString();
        EXPECT_FALSE(p->V->Page() == page);
    }
}

// The totals were read with the widths, under the guard, when the preview
// opened: the page of the totals reads the query no more, and shows at once
// however heavy the query has turned since (a reading of it would be
// stopped at the limit, with its notice).
TEST_F(PrintoutUnderQueryGuard, ThePageOfTheTotalsReadsTheQueryNoMore)
{
    fRsPrv* p = openPreview(kTotalled);
    ASSERT_NE(p, nullptr);
    fRsDesen* d = p->Desen;
    const long last = pageReadAnew(p, 90);
    ASSERT_GT(last, 1);
    pageTo(p, last - 1);
    makeHeavy();
    querytest::SetQueryTimeLimit(QStringLiteral("0.5"));
    testenv::Notices notices;
    d->cmdNext->click();
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
    EXPECT_EQ(d->L.PageNumber, last);
    EXPECT_TRUE(d->M->FinalPage());
    EXPECT_FALSE(d->cmdNext->isEnabled());
}

// The panel's 打印所有 from page 1: the pages read from the rows held are
// printed whole; the page it would have to read anew is never begun. The
// panel stays on the page it shows, its caption unchanged.
TEST_F(PrintoutUnderQueryGuard, ThePanelsPrintAllStopsAfterTheLastWholePage)
{
    QTemporaryDir dir;
    for (Stop how : {Stop::Limit, Stop::Cancel}) {
        SCOPED_TRACE(Name(how));
        fRsPrv* p = openPreview(kPaged);
        ASSERT_NE(p, nullptr);
        fRsDesen* d = p->Desen;
        const int rows = d->M->RowsPerPage;
        const long whole = pageReadAnew(p, 101) - 1;
        ASSERT_GE(whole, 1);
        makeHeavy();
        const QString caption = d->windowTitle();
        const QString pdf = dir.filePath(how == Stop::Cancel ? QStringLiteral("cancel.pdf") : QStringLiteral("limit.pdf"));
        printTo(pdf);

        stopped(how, [&] { d->cmdPrintAll->click(); });
        EXPECT_EQ(d->L.PageNumber, 1);
        EXPECT_EQ(d->windowTitle(), caption);

        ASSERT_EQ(pdfwords::Pages(pdf), whole);
        for (long page = 1; page <= whole; ++page) {
            const std::vector<pdfwords::Word> words = pdfwords::Read(pdf, int(page));
            for (long n = (page - 1) * rows + 1; n <= page * rows; ++n)
                EXPECT_TRUE(pdfwords::Whole(words, QStringLiteral("U%1").arg(n))) << "page " << page << " row " << n;
        }
        const QString text = pdfwords::Text(pdf);
        EXPECT_FALSE(text.contains(QStringLiteral("U%1").arg(whole * rows + 1))) << "a row of the page stopped";
        EXPECT_FALSE(text.contains(QStringLiteral("合计")));
    }
}

// Another seat pays without pause while the preview opens, pages and prints
// the heavy query: each reading gives way to it, says so, and none of its
// payments fails or waits much more than a second.
TEST_F(PrintoutUnderQueryGuard, AnotherSeatPaysWhileThePrinterReads)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paid.pdf"));
    printTo(pdf);
    // Each way set up light, made heavy, then the act that reads.
    const struct {
        const char* name;
        std::function<std::function<void()>()> prepare;
    } ways[] = {
        {"打印全部",
         [&]() -> std::function<void()> {
             fPView* v = list(kPaged);
             v->cmdNext->click();
             makeHeavy();
             return [v] { v->cmdPrintAll->click(); };
         }},
        {"下一页",
         [&]() -> std::function<void()> {
             fRsPrv* p = openPreview(kPaged);
             pageTo(p, pageReadAnew(p, 101) - 1);
             makeHeavy();
             return [p] { p->Desen->cmdNext->click(); };
         }},
        {"打印所有",
         [&]() -> std::function<void()> {
             fRsPrv* p = openPreview(kPaged);
             makeHeavy();
             return [p] { p->Desen->cmdPrintAll->click(); };
         }},
    };
    const QString path = dbMain->Name();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const std::function<void()> act = way.prepare();
        testenv::ForkedSeat payer([&](int in, int out) { return querytest::PayUntilTold(path, in, out); });
        ASSERT_EQ(payer.Receive(), 'r');
        querytest::SetQueryTimeLimit(QStringLiteral("60"));
        testenv::Notices notices;
        payer.Send('g');
        act();
        payer.Send('s');
        EXPECT_EQ(notices.Texts(), QStringList{querytest::kGaveWayNotice});
        EXPECT_EQ(payer.Receive(), 'A') << "payments failed";
        // The second before the reading gives way, and what a loaded machine
        // adds (the preview's first painting waits in the same step): well
        // short of the five seconds after which a payment fails.
        EXPECT_LE(int(payer.Receive()), 40) << "tenths of the longest wait";
        EXPECT_EQ(payer.Wait(), 0);
    }
}

}  // namespace
