// Every program of tools/ and bench/ answers --help with its usage and
// refuses an option it does not know, having written nothing: the database
// generator once took --help for the name of the file it was to fill.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
    QStringList written;   // what the run left in its working folder
};

Outcome RunIn(const QString& program, const QString& argument)
{
    const QString folder = testenv::NewFolder(QStringLiteral("cwd"));
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, {argument});
    Outcome r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("still running after 30 s");
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.exitCode = p.exitCode();
    }
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err += QString::fromLocal8Bit(p.readAllStandardError());
    r.written = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return r;
}

TEST(ToolArguments, HelpShowsTheUsageAndAnUnknownOptionIsRefused)
{
    const QStringList programs = QStringLiteral(TUNVEX_TOOLS).split(QLatin1Char(','));
    ASSERT_GE(programs.size(), 20) << TUNVEX_TOOLS;
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        const QString usage = QStringLiteral("usage: ") + program + QLatin1Char(' ');
        const QString bare = QStringLiteral("usage: ") + program + QLatin1Char('\n');
        const auto hasUsage = [&](const QString& text) { return text.contains(usage) || text.contains(bare); };

        const Outcome help = RunIn(program, QStringLiteral("--help"));
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(usage) || help.out.startsWith(bare)) << help.out.toStdString();
        EXPECT_FALSE(hasUsage(help.err)) << help.err.toStdString();
        EXPECT_EQ(help.written, QStringList());

        const Outcome bogus = RunIn(program, QStringLiteral("--bogus"));
        EXPECT_EQ(bogus.exitCode, 2) << bogus.out.toStdString();
        EXPECT_TRUE(hasUsage(bogus.err)) << bogus.err.toStdString();
        EXPECT_TRUE(bogus.err.contains(QStringLiteral("--bogus"))) << bogus.err.toStdString();
        EXPECT_EQ(bogus.out, QString());
        EXPECT_EQ(bogus.written, QStringList());
    }
}

}  // namespace
