#include <gtest/gtest.h>

#include <stdexcept>

#include "support/Notices.h"
#include "platform/dao/Dao.h"
#include "platform/expr/Expr.h"
#include "platform/sound/Sound.h"
#include "core/common/AppError.h"
#include "core/common/ShowErr.h"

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
        {dao::errDuplicateKey, "", ""},   // empty description: nothing, whatever the number
        {5, "", ""},
        {0, "", ""},
        {364, "窗体已卸载", ""},
        {dao::errFieldTooSmall, "Field too small", "记录内容太多!"},
        {dao::errNoCurrentRecord, "No current record", "没有当前记录!"},
        {dao::errDuplicateKey, "违反唯一索引", "由于号码重复等原因,导致不能更新记录!"},
        {dao::errConversion, "类型转换错误", "由于数据类型不同或转换错误，导致更新数据失败!"},
        {dao::errLocked, "文件已被其他座席锁定。", "文件已被其他座席锁定。" + kTail},
        {6, "溢出", "溢出" + kTail},
        {0, "打开文件失败", "打开文件失败" + kTail},
    };
    for (const auto& c : cases) {
        testenv::Notices rec;
        ShowErr(c.number, c.description);
        const auto got = rec.Take();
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

// Every kind of error the program throws reaches the same rules by its own
// number, whether it is handed over as itself, as a std::exception, as a
// caught exception_ptr or from a catch-all block. A number with a fixed text
// proves the number came through, not only the description.
TEST(ShowErr, EveryKindOfErrorIsShownByItsNumber)
{
    dao::DaoError withStatement(dao::errDuplicateKey, QStringLiteral("duplicate"));
    withStatement.SetStatement(QStringLiteral("INSERT INTO \"卡\" (\"号\") VALUES (?)"));
    const struct {
        const char* name;
        std::function<void()> raise;
        QString shown;
    } cases[] = {
        {"daoFixedText", [] { throw dao::DaoError(dao::errNoCurrentRecord, "no current record"); }, "没有当前记录!"},
        {"daoWithStatement", [&] { throw withStatement; }, "由于号码重复等原因,导致不能更新记录!"},
        {"daoLock", [] { throw dao::DaoError(dao::errLocked, "数据库被其他站点锁定。"); }, "数据库被其他站点锁定。" + kTail},
        {"appFixedNumber", [] { throw AppError(dao::errFieldTooSmall, "x"); }, "记录内容太多!"},
        {"app", [] { throw AppError(AppError::errTypeMismatch, "类型不匹配"); }, "类型不匹配" + kTail},
        {"expr", [] { platform::EvaluateExpression("J*0.1"); }, QString()},   // its own text, as below
        {"exprFixedNumber", [] { throw platform::ExprError(dao::errConversion, "x"); },
         "由于数据类型不同或转换错误，导致更新数据失败!"},
        {"sound", [] { platform::PlayResSound(999); }, QString()},   // its own text, checked below
        {"soundFixedNumber", [] { throw platform::SoundError(dao::errNoCurrentRecord, "x"); }, "没有当前记录!"},
        {"std", [] { throw std::runtime_error("磁盘已满"); }, "磁盘已满" + kTail},
        {"notStd", [] { throw 42; }, "未知错误!" + kTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::exception_ptr caught;
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (...) {
            caught = std::current_exception();
        }
        QString expected = c.shown;
        if (expected.isEmpty()) {
            try {
                std::rethrow_exception(caught);
            } catch (const platform::NumberedError& e) {
                expected = e.Description() + kTail;
            }
        }
        // Three ways in, one notice each, all alike.
        const std::function<void()> ways[] = {
            [&] {
                try {
                    std::rethrow_exception(caught);
                } catch (...) {
                    ShowErr();
                }
            },
            [&] { ShowErr(caught); },
            [&] {
                try {
                    std::rethrow_exception(caught);
                } catch (const std::exception& e) {
                    ShowErr(e);
                } catch (...) {
                    ShowErr(caught);
                }
            },
        };
        for (const auto& way : ways) {
            testenv::Notices rec;   // the same text again is a new notice, not the one on screen
            way();
            const auto got = rec.Take();
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].text, expected);
            EXPECT_EQ(got[0].sound, 102);
            EXPECT_FALSE(got[0].text.contains(QStringLiteral("INSERT")));   // the statement stays in the log
        }
    }

    testenv::Notices rec;
    ShowErr();                       // outside a handler: nothing
    ShowErr(std::exception_ptr());   // nothing handed over: nothing
    EXPECT_TRUE(rec.Take().empty());
}

} // namespace
