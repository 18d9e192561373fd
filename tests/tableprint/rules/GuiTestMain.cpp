// The main() of the table printing's rules tests. The table printer lays out
// and measures texts, which Qt does only under a QGuiApplication: this
// program takes the place of the QCoreApplication main of the other rules
// tests (the linker then leaves that one out), still without widgets, on the
// offscreen platform, with settings and the program folder in this process's
// own temporary folder.
#include <QDir>
#include <QGuiApplication>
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

    QGuiApplication app(argc, argv);
    platform::SetAppPath(root + QStringLiteral("/app"));
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testenv::FreeRoot();
    return rc;
}
