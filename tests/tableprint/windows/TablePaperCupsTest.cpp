// The table printer's paper on the CUPS default printer of a print server of
// the test's own: every page a job the server takes and the queue writes, or
// the printer error saying why not; a page the server refuses is not counted.
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"
#include "platform/printer/CurrentPrinter.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/PrintFace.h"
#include "platform/printer/ServerWaits.h"
#include "support/CupsServer.h"
#include "support/TestEnv.h"
#include "tableprint/TablePaper.h"

using namespace tableprint;

namespace {

using testcups::kFrozenBoundMs;
using pdfwords::Texts;

void DrawPage(TablePaper& paper, const QString& text)
{
    QPainter& p = paper.BeginPage();
    QFont font(platform::PrintFamily());
    font.setPixelSize(100);
    p.setFont(font);
    p.drawText(QPointF(300, 300), text);
}

class TablePaperCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        platform::SetCurrentPrinterName(QString());
    }
};

}  // namespace

TEST_F(TablePaperCups, PagesAreTakenOrTheErrorSaysWhyNot)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    const auto cases = testcups::ServerCases(server, QStringLiteral("硒鼓需要更换"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testcups::WaitQueuesIdle());
        const int before = server.Jobs().size();
        c.breakIt();
        QElapsedTimer clock;
        QString error;
        int ended = -1;
        {
            testcups::ThawAfter bound(server, kFrozenBoundMs);
            clock.start();
            try {
                auto paper = CurrentPaper();
                for (int page = 1; page <= 2; ++page) {
                    DrawPage(*paper, QStringLiteral("第%1页 of 2").arg(page));
                    paper->EndPage();
                }
                paper->Finish();
                ended = paper->PagesEnded();
            } catch (const platform::NumberedError& e) {
                EXPECT_EQ(e.Number(), 482);
                error = e.Description();
            }
        }
        const qint64 took = clock.elapsed();
        c.mendIt();
        if (c.frozen) {
            EXPECT_LT(took, kFrozenBoundMs);
        }
        EXPECT_EQ(error.toStdString(), c.says.toStdString());
        if (c.says.isEmpty()) {
            EXPECT_EQ(ended, 2);
            ASSERT_TRUE(server.WaitJobs(before + 2));
            const auto jobs = server.Jobs();
            EXPECT_EQ(Texts(jobs[before].file), QStringList({QStringLiteral("第1页"), QStringLiteral("of"), QStringLiteral("2")}));
            EXPECT_EQ(Texts(jobs[before + 1].file), QStringList({QStringLiteral("第2页"), QStringLiteral("of"), QStringLiteral("2")}));
        } else {
            EXPECT_EQ(server.Jobs().size(), before) << "the server took no page";
        }
    }
}

// The queue begins to reject jobs while the table prints: the page it
// refuses is an error with the queue's reason and is not counted; the page
// before it was taken.
TEST_F(TablePaperCups, APageTheQueueRefusesIsNotCounted)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    const QString queue = testcups::CupsServer::Queue();
    auto paper = CurrentPaper();
    DrawPage(*paper, QStringLiteral("第1页"));
    paper->EndPage();
    EXPECT_EQ(paper->PagesEnded(), 1);

    DrawPage(*paper, QStringLiteral("第2页"));
    ASSERT_TRUE(testcups::WaitQueuesIdle());
    server.Reject(queue, QStringLiteral("卡纸"));
    try {
        paper->EndPage();
        ADD_FAILURE() << "the refused page was reported as printed";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Description().toStdString(), "打印机错误：打印机“Office”不接受打印作业：卡纸");
    }
    EXPECT_EQ(paper->PagesEnded(), 1);
    ASSERT_TRUE(server.WaitJobs(1));
    const auto jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(Texts(jobs[0].file), QStringList({QStringLiteral("第1页")}));
}
