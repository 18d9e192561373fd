// The program's own connection for a benchmark of its windows: the file
// connected as the start-up connects it (sDataPath, dbMain and the standing
// recordsets), the operator 管理员.
#pragma once

#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"

#include "CommandLine.h"
#include "PlainSqlite.h"
#include "Timing.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {

// Connects to `path`; false, with the reason on stderr, when it cannot.
inline bool ConnectProgramDb(const QString& path)
{
    sDataPath = path;
    ModDatabase::RegisterSqlFunctions();
    if (ModDatabase::ConnectDb().state != ModDatabase::DbState::Ready) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(path));
        return false;
    }
    sCaoZuoYuan = QStringLiteral("管理员");
    return true;
}

// What a benchmark of the windows needs before its QApplication: the
// offscreen platform unless one is asked for, and settings in a folder of
// the run's own (gone with this object), so no seat's settings are touched.
class WindowsRun {
public:
    WindowsRun()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", m_settings.path().toUtf8());
    }

private:
    QTemporaryDir m_settings;
};

// The file a benchmark runs on, its first argument; empty, with the usage
// on stderr, when it is not given or not there.
inline QString BenchFile(int argc, char** argv, const char* usage)
{
    if (argc < 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        cmdline::Refuse(argc < 2 ? "no file given" : "no such file", usage);
        return QString();
    }
    return QString::fromLocal8Bit(argv[1]);
}

// A copy of `file` in `work`, for a benchmark that writes; the run ends
// when it cannot be made.
inline QString CopyForWriting(const QString& file, const QTemporaryDir& work)
{
    const QString path = work.filePath(QStringLiteral("tvdata.Dat"));
    if (!QFile::copy(file, path))
        fail("cannot copy the file");
    return path;
}

// The plain side's connection to `path`, with the key and the settings the
// program's connection dbMain was given.
inline sqlite3* PlainBeside(const QString& path)
{
    return openPlain(path, DbPassword().toStdString(), settingsOf(static_cast<sqlite3*>(dbMain->Handle())));
}

}  // namespace bench
