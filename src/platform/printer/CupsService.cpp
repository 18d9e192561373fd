// Every ask goes over a connection of its own with a deadline: the connect
// waits at most the bound, and the wait for the answer gives up when the
// deadline has passed (libcups calls the timeout callback every quarter
// second while it waits).
#include "platform/printer/CupsService.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <cups/cups.h>

#include "platform/printer/PrinterImpl.h"

namespace platform {

namespace {

constexpr int kBoundMs = kPrintServiceSeconds * 1000;

QString NotRunning()
{
    return QStringLiteral("打印服务没有运行或无法连接（%1）").arg(QString::fromLocal8Bit(cupsServer()));
}

QString Silent() { return QStringLiteral("打印服务没有响应（等待了%1秒）").arg(kPrintServiceSeconds); }

int KeepWaiting(http_t*, void* clock) { return !static_cast<QElapsedTimer*>(clock)->hasExpired(kBoundMs); }

// Sends `request` (which it frees) and gives the answer, or null with `how`
// saying why there is none. An answer sets libcups' last error of this
// thread to its status.
ipp_t* Ask(ipp_t* request, PrintServiceState& how)
{
    QElapsedTimer clock;
    clock.start();
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kBoundMs, nullptr);
    if (!http) {
        ippDelete(request);
        how = clock.hasExpired(kBoundMs) ? PrintServiceState{PrintService::Silent, Silent()}
                                         : PrintServiceState{PrintService::NotRunning, NotRunning()};
        return nullptr;
    }
    httpSetTimeout(http, 0.25, KeepWaiting, &clock);
    ipp_t* response = cupsDoRequest(http, request, "/");
    httpClose(http);
    if (!response)
        how = clock.hasExpired(kBoundMs) ? PrintServiceState{PrintService::Silent, Silent()}
                                         : PrintServiceState{PrintService::NotRunning, NotRunning()};
    else
        how = {};
    return response;
}

struct Queue {
    bool found = false;
    bool accepting = true;
    QString reason;   // what the queue says of its state (cupsreject -r)
};

// The queue's state, asked of the service; throws when the service does not
// answer.
Queue AskQueue(const QString& name)
{
    // An instance ("Office/2") is printed on its queue.
    const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-message",
                                         "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    PrintServiceState how;
    ipp_t* response = Ask(request, how);
    if (!response)
        throw PrinterError(how.problem);
    Queue q;
    q.found = ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        q.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        q.reason = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    // Without a message of its own, the keywords of its state.
    if (q.reason.isEmpty())
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            QStringList keywords;
            for (int i = 0; i < ippGetCount(a); ++i)
                if (const QString k = QString::fromUtf8(ippGetString(a, i, nullptr)); k != QLatin1String("none"))
                    keywords << k;
            q.reason = keywords.join(QLatin1String(", "));
        }
    ippDelete(response);
    return q;
}

QString NotAccepting(const QString& name, const QString& reason)
{
    return QStringLiteral("打印机“%1”不接受打印作业：%2")
        .arg(name, reason.isEmpty() ? QStringLiteral("打印服务没有说明原因") : reason);
}

// Throws unless the service answers for `queue` and the queue takes jobs;
// its answer leaves libcups' last error of this thread at OK.
void RequireAccepting(const QString& queue)
{
    const Queue q = AskQueue(queue);
    if (!q.found)
        throw PrinterError(QStringLiteral("找不到打印机“%1”").arg(queue));
    if (!q.accepting)
        throw PrinterError(NotAccepting(queue, q.reason));
}

}  // namespace

PrintServiceState AskPrintService()
{
    PrintServiceState how;
    if (ipp_t* response = Ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), how))
        ippDelete(response);
    return how;
}

void RequirePrintService()
{
    const PrintServiceState how = AskPrintService();
    if (how.state != PrintService::Answers)
        throw PrinterError(how.problem);
}

QString ReadyCupsDestination(const QString& name)
{
    RequirePrintService();
    const QString target = CupsDestination(name);
    if (target.isEmpty())
        throw PrinterError(QStringLiteral("这台电脑没有安装打印机"));
    RequireAccepting(target);
    return target;
}

void CheckJobTaken(const QString& queue)
{
    // Qt hands the job over with cupsPrintFile and drops its answer; the
    // answer stays as this thread's last error.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return;
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        throw PrinterError(NotRunning());
    const QString said = QString::fromUtf8(cupsLastErrorString());
    // The queue's own reason says more than the server's answer; a service
    // that no longer answers leaves that answer as all there is.
    Queue q;
    try {
        q = AskQueue(queue);
    } catch (const NumberedError&) {
    }
    if (q.found && !q.accepting)
        throw PrinterError(NotAccepting(queue, q.reason.isEmpty() ? said : q.reason));
    throw PrinterError(QStringLiteral("打印机“%1”没有接受打印作业：%2").arg(queue, said));
}

void EndCupsJob(QPainter& painter, QPrinter& printer, const QString& queue)
{
    try {
        RequireAccepting(queue);
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw PrinterError(QStringLiteral("打印机“%1”没有接受打印作业").arg(queue));
    CheckJobTaken(queue);
}

}  // namespace platform
