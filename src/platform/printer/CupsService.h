#pragma once
// The print service (CUPS), asked with a bounded wait before Qt is. Qt's own
// lookups (QPrinter's constructor, QPrinterInfo) wait a minute per request on
// a server that takes connections and never answers, and Qt hands a job over
// without looking at the server's answer.
#include <QString>

class QPainter;
class QPrinter;

namespace platform {

// How long one ask of the print service may take, in seconds.
constexpr int kPrintServiceSeconds = 3;

// What one bounded ask of the print service found.
enum class PrintService {
    Answers,
    NotRunning,   // no connection (no socket, refused, unreachable): Qt's lookups fail at once
    Silent,       // connected, or still connecting, and no answer within the bound
};
struct PrintServiceState {
    PrintService state = PrintService::Answers;
    QString problem;   // the printer error's description when it does not answer
};
// Never throws; waits kPrintServiceSeconds at most.
PrintServiceState AskPrintService();

// Throws the printer error (482) when the print service is not running or
// not reachable ("打印服务没有运行或无法连接"), or does not answer within a
// few seconds ("打印服务没有响应"). Called before anything that makes a
// QPrinter on CUPS or asks QPrinterInfo.
void RequirePrintService();

// The CUPS destination to print on: `name`, else the default destination,
// else the first printer. Asks the service first (RequirePrintService).
// Throws 482 when there is no printer at all ("这台电脑没有安装打印机"),
// when `name` is unknown ("找不到打印机“name”"), and when the queue does
// not accept jobs ("打印机“name”不接受打印作业：" and the queue's reason).
QString ReadyCupsDestination(const QString& name);

// Right after a QPrinter job on `queue` was ended (QPainter::end) on this
// thread: throws 482 with the server's reason when the server did not take
// the job.
void CheckJobTaken(const QString& queue);

// Ends a job `painter` drew on `printer`, a CUPS queue, and hands it over:
// the queue is asked right before (bounded), so that a queue that stopped
// taking jobs or a service gone silent drops the job, and the server's
// answer read after is this job's own. Throws 482 when the job was dropped
// or not taken; the painter is ended either way.
void EndCupsJob(QPainter& painter, QPrinter& printer, const QString& queue);

}  // namespace platform
