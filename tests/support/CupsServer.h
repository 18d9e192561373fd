#pragma once
// A CUPS print server of the test's own: cupsd with its own configuration in
// a fresh folder, listening on a socket there, with one queue ("Office", the
// default) whose device writes every job it is given into a file. The
// program is pointed at it through CUPS_SERVER (and libcups' own setting of
// this thread), so nothing reaches a print server of the machine.
//
// A test that cannot start its server fails: Started() is false and the
// reason was reported through ADD_FAILURE.
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace testcups {

// One job the queue wrote: its document and what the server passed with it.
struct Job {
    QString file;      // the document as the server took it (PDF from Qt)
    int copies = 0;    // the copies the server was asked for
    QString title;
    QString options;   // the job's options as the server passed them
};

class CupsServer {
public:
    // Starts the server; the queue "Office" is the default and takes jobs.
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool Started() const { return started_; }
    QString Socket() const;
    QString Folder() const { return folder_; }
    static QString Queue() { return QStringLiteral("Office"); }

    // Adds a queue that writes its jobs as Office does.
    bool AddQueue(const QString& name, bool asDefault);
    // Removes every queue: a server with no printer at all.
    bool RemoveQueues();
    // cupsreject with a reason / cupsaccept.
    bool Reject(const QString& queue, const QString& reason);
    bool Accept(const QString& queue);

    // The server ended (SIGTERM): the socket is gone, as with the service
    // not running. Start() brings it back with its queues.
    void Stop();
    bool Start();
    // The server stopped with SIGSTOP: connections are taken by the system
    // and never answered. Thaw() lets it go on.
    void Freeze();
    void Thaw();

    // The jobs the queue wrote so far, in the order the server took them.
    QList<Job> Jobs() const;
    // Waits until the queue wrote `count` jobs (the server hands a job to its
    // device a moment after taking it); false after `ms`.
    bool WaitJobs(int count, int ms = 10000) const;

private:
    bool run(const QString& program, const QStringList& args, QString* output = nullptr) const;
    bool waitAnswering(int ms) const;

    QString folder_;
    std::unique_ptr<QProcess> cupsd_;
    bool started_ = false;
    bool frozen_ = false;
};

}  // namespace testcups
