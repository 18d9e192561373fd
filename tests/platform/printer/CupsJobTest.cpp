// Documents on a real print server of the test's own.
#include <QProcess>
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/printer/Printer.h"
#include "support/CupsServer.h"

using platform::Printer;

namespace {

// Returns the text with its layout kept and written to standard output ("-"). Only standard output
// is read, so a missing tool or a failed run gives empty text.
QString PdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints one line at (1000, 1000) on the seat's printer; EndDoc hands the document over.
void PrintReceipt(const QString& text)
{
    auto p = Printer::ForSeat();
    p->SetCurrentX(1000);
    p->SetCurrentY(1000);
    p->Print(text);
    p->EndDoc();
}

}  // namespace

TEST(CupsJob, TheServerTakesTheJobAndItsQueueWritesIt)
{
    testcups::CupsServer server;
    ASSERT_TRUE(server.Started());
    PrintReceipt(QStringLiteral("收据 12345"));
    // The job list is read only after the server holds one job.
    ASSERT_TRUE(server.WaitJobs(1));
    const auto jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(PdfText(jobs[0].file).contains(QStringLiteral("收据 12345"))) << PdfText(jobs[0].file).toStdString();
}
