// A document on the seat's CUPS printer when the print server takes it,
// refuses it, is not running, does not answer, or has no queue at all: the
// job is read back, or the printer error says plainly why nothing printed.
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"
#include "platform/printer/CupsService.h"
#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "platform/printer/ServerWaits.h"
#include "support/CupsServer.h"
#include "support/TestEnv.h"

using platform::Printer;

namespace {

using testcups::kFrozenBoundMs;
using pdfwords::Texts;

// Prints one receipt line on the seat's printer; the printer error's text,
// or empty when the document was handed over.
QString PrintReceipt(const QString& text)
{
    try {
        auto p = Printer::ForSeat();
        p->SetCurrentX(1000);
        p->SetCurrentY(1000);
        p->Print(text);
        p->EndDoc();
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 482) << e.Description().toStdString();
        return e.Description();
    }
    return QString();
}

}  // namespace

TEST(CupsService, ADocumentIsTakenOrTheErrorSaysWhyNot)
{
    testenv::ClearSettings();
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    const auto cases = testcups::ServerCases(server, QStringLiteral("纸用完了，请加纸"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testcups::WaitQueuesIdle());
        const int before = server.Jobs().size();
        c.breakIt();
        const QString line = QStringLiteral("收据 %1").arg(before + 1);
        QElapsedTimer clock;
        QString error;
        {
            testcups::ThawAfter bound(server, kFrozenBoundMs);
            clock.start();
            error = PrintReceipt(line);
        }
        const qint64 took = clock.elapsed();
        c.mendIt();
        if (c.frozen) {
            EXPECT_LT(took, kFrozenBoundMs);
        }
        if (c.says.isEmpty()) {
            EXPECT_EQ(error.toStdString(), "");
            ASSERT_TRUE(server.WaitJobs(before + 1));
            EXPECT_EQ(Texts(server.Jobs().back().file), line.split(QLatin1Char(' ')));
        } else {
            EXPECT_EQ(error.toStdString(), c.says.toStdString());
            EXPECT_EQ(server.Jobs().size(), before) << "the server took no job";
        }
    }
    // Mended, the seat prints again.
    EXPECT_EQ(PrintReceipt(QStringLiteral("收据 again")).toStdString(), "");
    EXPECT_TRUE(server.WaitJobs(2));
}

// As a list job hands its pages over: a job the queue refuses while it is
// being drawn is an error with the queue's reason; once the queue takes jobs
// again, a job is taken.
TEST(CupsService, AJobRefusedWhenHandedOverIsAnError)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    const QString queue = testcups::CupsServer::Queue();
    const auto job = [&](bool refuse) -> QString {
        platform::RequirePrintService();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        QPainter painter(&printer);
        painter.drawText(100, 100, QStringLiteral("page"));
        if (refuse)
            server.Reject(queue, QStringLiteral("维修中"));
        painter.end();
        try {
            platform::CheckJobTaken(queue);
        } catch (const platform::NumberedError& e) {
            return e.Description();
        }
        return QString();
    };
    EXPECT_EQ(job(true).toStdString(), "打印机错误：打印机“Office”不接受打印作业：维修中");
    EXPECT_EQ(server.Jobs().size(), 0);
    server.Accept(queue);
    EXPECT_EQ(job(false).toStdString(), "");
    EXPECT_TRUE(server.WaitJobs(1));
}
