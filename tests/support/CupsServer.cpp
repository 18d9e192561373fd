/*
 * Runs a private cupsd for the tests and reads back what it printed. The constructor lays out a
 * fresh folder, writes both configuration files and a shell backend, starts cupsd in the
 * foreground, polls lpstat until it answers, and then adds the default queue. Admin commands go
 * through run, which points each child process at this server's socket through CUPS_SERVER.
 * Failures are reported with ADD_FAILURE and the tail of the server's error log rather than
 * thrown. The backend drops each job into out, where Jobs reads it back by id and WaitJobs polls
 * for it, while Stop, Freeze and Thaw share cupsd_ and frozen_.
 */
#include "support/CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "support/TestEnv.h"

namespace testcups {

namespace {

// The server is run from this fixed path; the constructor checks that it exists before starting.
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");

// The queue's device: every job becomes job-<id>.pdf beside job-<id>.txt,
// which holds the copies, the title and the options the server passed. It
// is readable by its owner only, so the server runs it as itself.
const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tofile "Unknown" "Test files"'; exit 0; fi
out="$(dirname "$0")/../../out"
if [ -n "$6" ]; then cp "$6" "$out/job-$1.part"; else cat > "$out/job-$1.part"; fi
printf '%s\n%s\n%s\n' "$4" "$3" "$5" > "$out/job-$1.txt"
chmod 644 "$out/job-$1.part" "$out/job-$1.txt"
mv "$out/job-$1.part" "$out/job-$1.pdf"
exit 0
)";

// Fails on an open error or a short write; empty permissions keep whatever the file got on
// creation, otherwise they are set after closing.
bool write(const QString& path, const QByteArray& text, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return permissions ? f.setPermissions(permissions) : true;
}

// The last 2000 bytes of a log, for failure messages; an unreadable log gives a placeholder
// instead.
QString tail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    const QByteArray all = f.readAll();
    return QString::fromUtf8(all.right(2000));
}

}  // namespace

CupsServer::CupsServer() : folder_(testenv::NewFolder(QStringLiteral("cups")))
{
    QDir dir(folder_);
    // One folder for each place the configuration names, plus out for the backend's files and
    // bin/backend, where the server finds the tofile device.
    for (const char* sub : {"spool", "tmp", "cache", "state", "out", "bin/backend"})
        dir.mkpath(QString::fromLatin1(sub));
    // The server's children look for their helper there.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), dir.filePath(QStringLiteral("bin/daemon")));
    // Every permission bit, so the backend can write job files here whichever user the server runs
    // it as.
    QFile(dir.filePath(QStringLiteral("out"))).setPermissions(QFile::Permissions(0x7777));

    const QByteArray root = folder_.toUtf8();
    // The server listens only on a socket file in the folder and lets any request through with no
    // authentication.
    const QByteArray conf = "Listen " + root + "/cups.sock\n"
                            "LogLevel info\n"
                            "WebInterface No\n"
                            "Browsing No\n"
                            "DefaultAuthType None\n"
                            "MaxJobs 0\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                            "  </Limit>\n</Policy>\n";
    // Every place the server writes lies inside the folder; only its shared data comes from the
    // system.
    const QByteArray files = "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root
                             + "/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " + root
                             + "/error_log\nAccessLog " + root + "/access_log\nPageLog " + root
                             + "/page_log\nDataDir /usr/share/cups\nServerBin " + root + "/bin\n";
    // The && chain stops at the first write that fails.
    const bool written =
        write(dir.filePath(QStringLiteral("cupsd.conf")), conf)
        && write(dir.filePath(QStringLiteral("cups-files.conf")), files)
        && write(dir.filePath(QStringLiteral("bin/backend/tofile")), kBackend,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // started_ stays false, so Started() tells the test the server cannot be used.
    if (!written) {
        ADD_FAILURE() << "The test's print server could not be set up in " << folder_.toStdString();
        return;
    }
    if (!QFile::exists(kCupsd)) {
        ADD_FAILURE() << "The test's print server cannot start: " << kCupsd.toStdString()
                      << " is missing (scripts/install-deps installs cups-daemon)";
        return;
    }
    // Both are set before Start, so child processes and this thread's libcups calls reach this
    // server from the first request on.
    qputenv("CUPS_SERVER", Socket().toUtf8());
    cupsSetServer(Socket().toUtf8().constData());
    if (!Start())
        return;
    // Started() is true only when the server answered and the default queue was added.
    started_ = AddQueue(Queue(), true);
    if (!started_)
        ADD_FAILURE() << "The test's print server has no queue: " << tail(dir.filePath("error_log")).toStdString();
}

CupsServer::~CupsServer()
{
    // Stop comes first, while the settings still name this server's socket.
    Stop();
    // Back to the server no test runs.
    qputenv("CUPS_SERVER", QDir(testenv::Root()).filePath(QStringLiteral("no-cups.sock")).toUtf8());
    cupsSetServer(nullptr);
}

QString CupsServer::Socket() const
{
    return QDir(folder_).filePath(QStringLiteral("cups.sock"));
}

bool CupsServer::Start()
{
    // -f keeps cupsd in the foreground, so QProcess holds the server's own process and its pid,
    // which Freeze, Thaw and Stop signal.
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cupsd_->setWorkingDirectory(folder_);
    cupsd_->start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), QDir(folder_).filePath("cupsd.conf"),
                           QStringLiteral("-s"), QDir(folder_).filePath("cups-files.conf")});
    // Allows up to 5 s to launch and 15 s more to answer lpstat; on failure cupsd_ is reset, so
    // Stop, Freeze and Thaw then do nothing.
    if (!cupsd_->waitForStarted(5000) || !waitAnswering(15000)) {
        ADD_FAILURE() << "The test's print server did not start: " << cupsd_->errorString().toStdString() << "\n"
                      << tail(QDir(folder_).filePath("error_log")).toStdString();
        cupsd_.reset();
        return false;
    }
    // A fresh process is never stopped, whatever frozen_ said of the one before.
    frozen_ = false;
    return true;
}

void CupsServer::Stop()
{
    if (!cupsd_)
        return;
    // A stopped process cannot act on SIGTERM, so it is continued first; if it has not exited
    // after 10 s it is killed.
    Thaw();
    cupsd_->terminate();
    if (!cupsd_->waitForFinished(10000)) {
        cupsd_->kill();
        cupsd_->waitForFinished(5000);
    }
    cupsd_.reset();
    // The socket file is removed so that clients find no server, as when the service is down.
    QFile::remove(Socket());
}

void CupsServer::Freeze()
{
    // frozen_ keeps the signals paired: a second Freeze, or a Thaw without a Freeze, does nothing.
    if (cupsd_ && !frozen_) {
        ::kill(static_cast<pid_t>(cupsd_->processId()), SIGSTOP);
        frozen_ = true;
    }
}

void CupsServer::Thaw()
{
    if (cupsd_ && frozen_) {
        ::kill(static_cast<pid_t>(cupsd_->processId()), SIGCONT);
        frozen_ = false;
    }
}

bool CupsServer::AddQueue(const QString& name, bool asDefault)
{
    // -E enables the queue and lets it accept jobs; the device URI tofile:/ selects the backend
    // written as bin/backend/tofile.
    if (!run(QStringLiteral("/usr/sbin/lpadmin"),
             {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("tofile:/")}))
        return false;
    // The default is set only when asked, in a second lpadmin call.
    return !asDefault || run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), name});
}

bool CupsServer::RemoveQueues()
{
    QString out;
    // lpstat -e lists one queue name per line; the first removal that fails ends the loop with
    // false.
    if (!run(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-e")}, &out))
        return false;
    for (const QString& q : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), q.trimmed()}))
            return false;
    return true;
}

bool CupsServer::Reject(const QString& queue, const QString& reason)
{
    return run(QStringLiteral("/usr/sbin/cupsreject"), {QStringLiteral("-r"), reason, queue});
}

bool CupsServer::Accept(const QString& queue)
{
    return run(QStringLiteral("/usr/sbin/cupsaccept"), {queue});
}

QList<Job> CupsServer::Jobs() const
{
    QDir out(QDir(folder_).filePath(QStringLiteral("out")));
    QList<std::pair<int, QString>> ids;
    static const QRegularExpression name(QStringLiteral("^job-(\\d+)\\.pdf$"));
    // Only .pdf names count: the backend writes the .txt and then renames its .part file, so a
    // listed job has its document complete and its details already written.
    for (const QString& f : out.entryList({QStringLiteral("job-*.pdf")}, QDir::Files))
        if (const auto m = name.match(f); m.hasMatch())
            ids.append({m.captured(1).toInt(), f});
    // Sorting the pairs by numeric id puts job-9 before job-10, which file name order would not.
    std::sort(ids.begin(), ids.end());
    QList<Job> jobs;
    for (const auto& [id, f] : ids) {
        Job job;
        job.file = out.filePath(f);
        QFile txt(out.filePath(QStringLiteral("job-%1.txt").arg(id)));
        if (txt.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(txt.readAll()).split(QLatin1Char('\n'));
            // The lines are copies, title and options, as the backend printed its fourth, third
            // and fifth arguments; a missing .txt leaves copies at 0 and the strings empty.
            job.copies = lines.value(0).toInt();
            job.title = lines.value(1);
            job.options = lines.value(2);
        }
        jobs.append(job);
    }
    return jobs;
}

bool CupsServer::WaitJobs(int count, int ms) const
{
    QElapsedTimer clock;
    clock.start();
    // Rereads the folder every 20 ms and is true as soon as at least count jobs exist.
    while (Jobs().size() < count) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool CupsServer::run(const QString& program, const QStringList& args, QString* output) const
{
    QProcess p;
    // Each child gets CUPS_SERVER set to this server's socket on top of the test's own
    // environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Success needs an end within 15 s, a normal exit and code 0; output is filled even when the
    // command failed, and each failure is reported with the command, its stderr and Qt's error
    // text.
    const bool ok = p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    if (!ok)
        ADD_FAILURE() << program.toStdString() << ' ' << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString() << p.errorString().toStdString();
    return ok;
}

bool CupsServer::waitAnswering(int ms) const
{
    QElapsedTimer clock;
    clock.start();
    // Each try runs lpstat -r, which may take up to 5 s itself, so the whole wait can run past ms;
    // a server that has exited ends the wait at once, and cupsd_ must already be set, as Start
    // does.
    while (clock.elapsed() < ms) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-r")});
        if (p.waitForFinished(5000) && p.exitCode() == 0
            && p.readAllStandardOutput().contains("scheduler is running"))
            return true;
        if (cupsd_->state() == QProcess::NotRunning)
            return false;
        QThread::msleep(30);
    }
    return false;
}

}  // namespace testcups
