// The main() of every test program: a QApplication on the offscreen platform
// (unless the caller chose another), with the settings and the program folder
// redirected into this process's own temporary folder.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/AppPath.h"
#include "support/TestEnv.h"

namespace testenv {
void InitRoot();
void FreeRoot();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testenv::InitRoot();
    const QString root = testenv::Root();
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/app"));
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());

    QApplication app(argc, argv);
    platform::SetAppPath(root + QStringLiteral("/app"));
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testenv::FreeRoot();
    return rc;
}
