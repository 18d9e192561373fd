// The connection as the operator sees it: which notices, in which order,
// the pauses after them, and what becomes of the run; and that a pause holds
// the operator's input without a nested event loop.
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "shell/DbConnect.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

namespace {

const QString kUpgradeWarning = QStringLiteral("检测到您的数据库非7.35以上版本");
const QString kUpgraded = QStringLiteral("数据库版本已自动升级到7.63");
const QString kTail = QStringLiteral("如有问题，请与程序供应商联系!");

class Connecting : public ::testing::Test {
public:   // the case table prepares through these
    void SetUp() override
    {
        testenv::ClearSettings();
        path = QDir(testenv::NewFolder(QStringLiteral("conn"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        sDataPath = path;
        // Each pause is recorded, with the notices seen when it began, and
        // ends from the event loop at once.
        oldPause = DbConnect::SetPause([this](int ms, std::function<void()> then) {
            pauses.push_back(ms);
            noticesAtPause.push_back(int(notices.list.size()));
            QTimer::singleShot(0, qApp, [this, then] {
                if (beforePauseEnds)
                    beforePauseEnds();
                then();
            });
        });
    }
    void TearDown() override
    {
        DbConnect::SetPause(oldPause);
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
    }

    void execute(const QString& sql)
    {
        dao::Workspace ws;
        ws.OpenDatabase(path, DbPassword())->Execute(sql);
    }
    // 电视费用 without the per-level fees (the first `keep` of them stay).
    void makeOld(const QString& ver, int keep = 0)
    {
        static const char* const fees[] = {"迁移费", "报停费", "复机费", "过户费", "恢复费", "补卡费", "销户费"};
        QString decl = QStringLiteral(R"("级别代码" TEXT(10) NOT NULL COLLATE NOCASE, "级别名称" TEXT(50) NOT NULL COLLATE NOCASE)");
        for (int i = 0; i < keep; ++i)
            decl += QStringLiteral(", %1 SINGLE").arg(dao::QuoteIdent(QString::fromUtf8(fees[i])));
        execute(QStringLiteral("DROP TABLE \"电视费用\""));
        execute(QStringLiteral("CREATE TABLE \"电视费用\" (%1)").arg(decl));
        execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = '%1'").arg(ver));
    }

    // Connects and waits until done has run.
    std::optional<bool> connect()
    {
        std::optional<bool> result;
        int calls = 0;
        DbConnect::Connect([&](bool ok) {
            result = ok;
            ++calls;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 10000));
        QTest::qWait(0);
        EXPECT_EQ(calls, 1);
        return result;
    }

    QString tooOld() const
    {
        return QStringLiteral("数据库") + path + QStringLiteral("版本太低，请联系程序开发商提供数据库升级服务！");
    }

    QString path;
    testenv::Notices notices;
    std::vector<int> pauses;
    std::vector<int> noticesAtPause;
    std::function<void()> beforePauseEnds;
    testenv::FakeFrame frame;
    DbConnect::Pause oldPause;
};

struct SeenCase {
    const char* name;
    std::function<void(Connecting&)> prepare;
    bool connected;
    std::vector<std::pair<QString, int>> notices;   // a text ending in "…" is matched by its start
    std::vector<int> pauses;
    int splashClosed;
    int runEnded;
};

void PrintTo(const SeenCase& c, std::ostream* os)
{
    *os << c.name;
}

class Seen : public Connecting, public ::testing::WithParamInterface<SeenCase> {};

TEST_P(Seen, TheNoticesThePausesAndTheRun)
{
    const SeenCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    const std::optional<bool> result = connect();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.connected);

    ASSERT_EQ(notices.list.size(), c.notices.size());
    for (size_t i = 0; i < notices.list.size(); ++i) {
        QString want = c.notices[i].first;
        if (want == QStringLiteral("<tooOld>"))
            want = tooOld();
        if (want.endsWith(QStringLiteral("…")))
            EXPECT_TRUE(notices.list[i].text.startsWith(want.chopped(1))) << notices.list[i].text.toStdString();
        else
            EXPECT_EQ(notices.list[i].text, want);
        EXPECT_EQ(notices.list[i].sound, c.notices[i].second) << i;
    }
    EXPECT_EQ(pauses, c.pauses);
    // Each pause follows the notice before it: nothing is shown in between.
    for (size_t i = 0; i < noticesAtPause.size(); ++i)
        EXPECT_GE(noticesAtPause[i], 1);
    EXPECT_EQ(frame.splashClosed, c.splashClosed);
    EXPECT_EQ(frame.runEnded, c.runEnded);
}

const int P = DbConnect::kNoticePauseMs;

INSTANTIATE_TEST_SUITE_P(
    Cases, Seen,
    ::testing::Values(
        SeenCase{"current", nullptr, true, {}, {}, 0, 0},
        SeenCase{"upgraded", [](Connecting& t) { t.makeOld(QStringLiteral("7.35")); }, true,
                 {{kUpgradeWarning + QStringLiteral("…"), sndWarning}, {kUpgraded, sndInfo}}, {P}, 1, 0},
        SeenCase{"emptyVersionUpgraded", [](Connecting& t) { t.makeOld(QString()); }, true,
                 {{kUpgradeWarning + QStringLiteral("…"), sndWarning}, {kUpgraded, sndInfo}}, {P}, 1, 0},
        SeenCase{"upgradeFailsTooOld", [](Connecting& t) { t.makeOld(QStringLiteral("7.35"), 3); }, false,
                 {{kUpgradeWarning + QStringLiteral("…"), sndWarning}, {QStringLiteral("<tooOld>"), sndWarning}},
                 {P, P}, 2, 1},
        SeenCase{"wrongFile", [](Connecting&) { sDataPath = QStringLiteral("/nonexistent/tvdata.Dat"); }, false,
                 {{QStringLiteral("…"), sndWarning}}, {}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Another seat holds the write lock while the upgrade would run: the
// operator reads the lock's own text, not that the database is too old, and
// the run goes on (the login asks what next).
TEST_F(Connecting, ALockDuringTheUpgradeIsReportedAsALock)
{
    makeOld(QStringLiteral("7.35"));
    dao::Workspace other;
    dao::DatabasePtr otherDb;
    beforePauseEnds = [&] {
        // While the warning is read, another seat begins to write, and this
        // seat does not wait long for it.
        wsMain->SetBusyTimeout(50);
        otherDb = other.OpenDatabase(path, DbPassword());
        other.BeginTrans();
        otherDb->Execute(QStringLiteral("UPDATE \"System\" SET \"ShiGongDan\" = 1"));
    };
    const std::optional<bool> result = connect();
    other.Rollback();
    otherDb->Close();

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    ASSERT_EQ(notices.list.size(), 2u);
    EXPECT_TRUE(notices.list[0].text.startsWith(kUpgradeWarning));
    EXPECT_TRUE(notices.list[1].text.contains(QStringLiteral("锁定"))) << notices.list[1].text.toStdString();
    EXPECT_TRUE(notices.list[1].text.endsWith(kTail));
    EXPECT_EQ(notices.list[1].sound, sndWarning);
    for (const testenv::Notice& n : notices.list)
        EXPECT_NE(n.text, tooOld());
    EXPECT_EQ(frame.runEnded, 0);
    EXPECT_EQ(pauses, std::vector<int>{DbConnect::kNoticePauseMs});
}

// While another seat compacts or restores the database it holds the file
// alone: a seat that starts meanwhile is told so, and may simply try again.
TEST_F(Connecting, ASeatRefusedDuringMaintenanceIsToldToTryAgainLater)
{
    std::optional<bool> result;
    {
        dao::ExclusiveFile maintenance(path);
        result = connect();
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(notices.list[0].text.startsWith(QStringLiteral("数据库") + path
                                          + QStringLiteral("正在由其他站点维护（压缩、修复或恢复数据），请稍后再试！")))
        << notices.list[0].text.toStdString();
    EXPECT_EQ(frame.splashClosed, 1);
    EXPECT_EQ(frame.runEnded, 0);
    notices.Clear();
    result = connect();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    EXPECT_TRUE(notices.list.empty());
}

// The program's own pause: no keyboard input reaches a window while it runs,
// the continuation runs from the event loop afterwards, and input flows again.
TEST(Pause, HoldsTheInputThenGoesOn)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    bool done = false;
    DbConnect::PauseThen(300, [&] { done = true; });
    EXPECT_FALSE(done);   // never run inside the call
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
}

}  // namespace
