#include <gtest/gtest.h>

#include <stdexcept>

#include "Notices.h"
#include "platform/dao/Dao.h"
#include "platform/expr/Expr.h"
#include "core/common/AppError.h"
#include "core/common/modFunctions.h"

using modFunctions::ShowErr;

namespace {

const QString kTail = QStringLiteral("如有问题，请与程序供应商联系!");

TEST(ShowErr, NoticeByNumberAndDescription)
{
    struct Case {
        int number;
        QString description;
        QString shown;   // empty: no notice at all
    } cases[] = {
        {3022, "", ""},                         // empty description: nothing, whatever the number
        {5, "", ""},
        {0, "", ""},
        {364, "窗体已卸载", ""},
        {3017, "Field too small", "记录内容太多!"},
        {3021, "No current record", "没有当前记录!"},
        {3022, "违反唯一索引", "由于号码重复等原因,导致不能更新记录!"},
        {3421, "类型转换错误", "由于数据类型不同或转换错误，导致更新数据失败!"},
        {3260, "文件已被其他座席锁定。", "文件已被其他座席锁定。" + kTail},
        {6, "溢出", "溢出" + kTail},
        {0, "打开文件失败", "打开文件失败" + kTail},
    };
    for (const auto& c : cases) {
        NoticeRecorder rec;
        ShowErr(c.number, c.description);
        const auto got = rec.take();
        SCOPED_TRACE(c.number);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(got.empty()) << got.front().text.toStdString();
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].text, c.shown);
            EXPECT_EQ(got[0].sound, 102);
        }
    }
}

// Every kind of error the program throws reaches the same rules, also from a
// catch-all block.
TEST(ShowErr, CaughtErrorsOfEveryKind)
{
    NoticeRecorder rec;
    try {
        throw dao::DaoError(3022, "duplicate");
    } catch (const dao::DaoError& e) {
        ShowErr(e);
    }
    try {
        throw AppError(13, "类型不匹配");
    } catch (...) {
        ShowErr();
    }
    try {
        platform::EvaluateExpression("J*0.1");
    } catch (...) {
        ShowErr();
    }
    try {
        throw std::runtime_error("磁盘已满");
    } catch (const std::exception& e) {
        ShowErr(e);
    }
    try {
        throw dao::DaoError(3021, "no current record");
    } catch (...) {
        ShowErr();
    }
    ShowErr();   // outside a handler: nothing

    const auto got = rec.take();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].text, QStringLiteral("由于号码重复等原因,导致不能更新记录!"));
    EXPECT_EQ(got[1].text, QStringLiteral("类型不匹配") + kTail);
    EXPECT_TRUE(got[2].text.endsWith(kTail));
    EXPECT_TRUE(got[2].text.contains("J*0.1"));
    EXPECT_EQ(got[3].text, QStringLiteral("磁盘已满") + kTail);
    EXPECT_EQ(got[4].text, QStringLiteral("没有当前记录!"));
    for (const auto& n : got)
        EXPECT_EQ(n.sound, 102);
}

} // namespace
