// tunvex-balloon run as a program: what it prints when the balloon closes by
// itself, and what it refuses.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Path of the tunvex-balloon program, looked for in the directory of the running test program; the
// first test asserts it is there before running it.
QString Driver() { return QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-balloon"); }

struct DriverRun {
    // Stays -1 when the run timed out or crashed, so only a normal exit can match the 0 or 2 the
    // tests expect.
    int exit = -1;
    QString out;
    QString err;
};

DriverRun RunDriver(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program show its balloon with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(Driver(), args);
    DriverRun r;
    // Waits up to 20 s; on timeout the process is killed and reaped, and the run comes back with
    // exit -1 and empty output.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

TEST(BalloonDriver, ABalloonThatClosesByItselfPrintsClosed)
{
    ASSERT_TRUE(QFile::exists(Driver()));
    // An auto-close time of 1 makes every run end on its own after about a second, with no click
    // needed.
    const QStringList base{"--message", "一条消息", "--auto-close-time", "1"};
    for (const QStringList& more :
         {QStringList{}, QStringList{"--modal", "0"}, QStringList{"--style", "Balloon", "--button3", "1", "--icon", "48"}}) {
        SCOPED_TRACE(more.join(' ').toStdString());
        const DriverRun r = RunDriver(base + more);
        EXPECT_EQ(r.exit, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("closed\n"));
    }
}

TEST(BalloonDriver, BadOptionsGetTheUsageAndExit2)
{
    // Each case is wrong in one way only, so exit 2 and the usage text are tied to that one
    // mistake.
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"no message", {"--title", "t"}},
        {"an unknown option", {"--message", "m", "--colour", "red"}},
        {"a missing value", {"--message", "m", "--icon"}},
        {"a number that is none", {"--message", "m", "--auto-close-time", "soon"}},
        {"a switch that is not 0 or 1", {"--message", "m", "--modal", "yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DriverRun r = RunDriver(c.args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: tunvex-balloon"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}
