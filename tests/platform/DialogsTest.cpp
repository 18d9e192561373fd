#include <gtest/gtest.h>

#include "platform/Dialogs.h"

TEST(Dialogs, ScriptedAnswersAreGivenInOrderAndRecorded)
{
    platform::ScriptedDialogs script({QStringLiteral("Yes"), QStringLiteral("No"),
                                      QStringLiteral("/tmp/x.dat"), QStringLiteral("<cancel>")});
    EXPECT_TRUE(platform::AskYesNo(nullptr, QStringLiteral("退出系统吗？")));
    EXPECT_FALSE(platform::AskYesNo(nullptr, QStringLiteral("终止系统运行吗?"), platform::MsgIcon::Exclamation));
    EXPECT_EQ(platform::GetOpenFileName(nullptr, {}, QStringLiteral("/p/tvdata.Dat"),
                                        QStringLiteral("数据文件|*.dat|所有文件|*.*")),
              QStringLiteral("/tmp/x.dat"));
    QString v = QStringLiteral("keep");
    EXPECT_FALSE(platform::InputBox(nullptr, QStringLiteral("?"), {}, v));
    EXPECT_EQ(v, QStringLiteral("keep"));
    // Unscripted questions are answered No / Cancel.
    EXPECT_FALSE(platform::AskYesNo(nullptr, QStringLiteral("again")));

    ASSERT_EQ(script.Requests().size(), 5);
    EXPECT_EQ(script.Requests()[1].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(script.Requests()[2].kind, platform::DialogKind::OpenFile);
    EXPECT_EQ(script.Requests()[2].proposed, QStringLiteral("/p/tvdata.Dat"));
}
