#pragma once
// What every test program's main() does around its application object: the
// settings and the program folder redirected into this process's own
// temporary folder, the offscreen platform for programs that draw (unless the
// caller chose another), then every test.
#include <QDir>
#include <gtest/gtest.h>

#include "platform/AppPath.h"
#include "support/TestEnv.h"

namespace testenv {
void InitRoot();
void FreeRoot();

template <class Application>
int RunAllTests(int argc, char** argv, bool draws)
{
    if (draws && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InitRoot();
    const QString root = Root();
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/app"));
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());

    Application app(argc, argv);
    platform::SetAppPath(root + QStringLiteral("/app"));
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    FreeRoot();
    return rc;
}
}  // namespace testenv
