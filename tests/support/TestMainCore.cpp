// The main() of the test programs of the rules, which have no windows: a
// QCoreApplication, with the settings and the program folder redirected into
// this process's own temporary folder.
#include <QCoreApplication>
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
    testenv::InitRoot();
    const QString root = testenv::Root();
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/app"));
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());

    QCoreApplication app(argc, argv);
    platform::SetAppPath(root + QStringLiteral("/app"));
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testenv::FreeRoot();
    return rc;
}
