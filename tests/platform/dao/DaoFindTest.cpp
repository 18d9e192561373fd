// The Find family on dynasets: the same rows a snapshot finds, searched
// from the current row on and only as far as the next match.
#include "DaoTestSupport.h"

#include "platform/dao/DaoPrivate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace dao;

namespace {

class DaoFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = daotest::CreateFixture(ws, daotest::NewDbPath());
        // 600 charges more: seven subscribers, amounts repeating every 50.
        db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                   "INSERT INTO 收费资料 (用户编号, 实缴合计, 收费日期) "
                                   "SELECT 'ZZ' || (i % 7), i % 50, date('2021-01-01', '+' || i || ' days') FROM n"));
    }
    Workspace ws;
    DatabasePtr db;
};

struct Criteria {
    const char* text;
    QVariantList params;
};

const Criteria kCriteria[] = {
    {"实缴合计 = ?", {7}},
    {"用户编号 = ? AND 实缴合计 > ?", {QStringLiteral("zz3"), 20}},   // NOCASE: zz3 is ZZ3
    {"收费编号 % 97 = 0", {}},
    {"收费日期 BETWEEN :from AND :to", {QDate(2021, 3, 1), QDate(2021, 3, 9)}},
    {"实缴合计 < 0", {}},
};

// What a script of finds and moves saw: after each step NoMatch and the
// current row's 收费编号 ("-" when there is none).
std::vector<std::string> RunScript(Recordset& rs, const Criteria& c)
{
    const QString text = QString::fromUtf8(c.text);
    std::vector<std::string> log;
    auto note = [&](const char* step) {
        QString current = QStringLiteral("-");
        if (!rs.Bof() && !rs.Eof())
            current = rs.Value(QStringLiteral("收费编号")).toString();
        log.push_back(std::string(step) + (rs.NoMatch() ? " nomatch " : " found ") + current.toStdString());
    };
    rs.FindFirst(text, c.params);
    note("first");
    for (int i = 0; i < 40 && !rs.NoMatch(); ++i) {
        rs.FindNext(text, c.params);
        note("next");
    }
    rs.FindLast(text, c.params);
    note("last");
    for (int i = 0; i < 40 && !rs.NoMatch(); ++i) {
        rs.FindPrevious(text, c.params);
        note("previous");
    }
    rs.MoveFirst();
    rs.Move(300);
    rs.FindNext(text, c.params);
    note("next from the middle");
    rs.Move(-5);
    rs.FindPrevious(text, c.params);
    note("previous from the middle");
    rs.MoveLast();
    rs.MoveNext();
    rs.FindNext(text, c.params);
    note("next at EOF");
    rs.FindPrevious(text, c.params);
    note("previous from EOF");
    rs.MoveFirst();
    rs.MovePrevious();
    rs.FindPrevious(text, c.params);
    note("previous at BOF");
    rs.FindNext(text, c.params);
    note("next from BOF");
    return log;
}

TEST_F(DaoFindTest, DynasetFindsWhatTheSnapshotFinds)
{
    // Gaps in the rowids, as years of deleted charges leave them.
    db->Execute(QStringLiteral("DELETE FROM 收费资料 WHERE 收费编号 % 11 = 0 OR 收费编号 BETWEEN 200 AND 260"));
    const char* sources[] = {
        "收费资料",                                                   // the table in rowid order
        "SELECT * FROM 收费资料 ORDER BY 实缴合计 DESC, 收费日期",   // a keyset in its own order
        "SELECT 收费编号, s.用户编号, 实缴合计, 收费日期 AS 收费日期 FROM 收费资料 s WHERE s.用户编号 LIKE 'ZZ%' ORDER BY 收费日期 DESC",
    };
    for (const char* source : sources) {
        auto dynaset = db->OpenRecordset(QString::fromUtf8(source), dbOpenDynaset);
        auto snapshot = db->OpenRecordset(QString::fromUtf8(source), dbOpenSnapshot);
        ASSERT_TRUE(dynaset->Updatable());
        for (const Criteria& c : kCriteria) {
            SCOPED_TRACE(std::string(source) + " / " + c.text);
            EXPECT_EQ(RunScript(*dynaset, c), RunScript(*snapshot, c));
        }
    }
}

// Rows this dynaset deleted are never found again; rows it added are found
// where it shows them (at its end); in rowid order the finds then agree
// with a fresh snapshot of the table.
TEST_F(DaoFindTest, FindSeesTheDynasetsOwnAdditionsAndDeletions)
{
    for (const char* source : {"收费资料", "SELECT * FROM 收费资料 ORDER BY 实缴合计 DESC, 收费日期"}) {
        SCOPED_TRACE(source);
        auto rs = db->OpenRecordset(QString::fromUtf8(source), dbOpenDynaset);
        const QString seven = QStringLiteral("实缴合计 = ?");
        rs->FindFirst(seven, {7});
        ASSERT_FALSE(rs->NoMatch());
        const QVariant first = rs->Value(QStringLiteral("收费编号"));
        rs->FindNext(seven, {7});
        const QVariant second = rs->Value(QStringLiteral("收费编号"));
        rs->FindFirst(seven, {7});
        rs->Delete();
        // After a delete FindNext starts at the row that followed it.
        rs->FindNext(seven, {7});
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")), second);
        rs->FindPrevious(seven, {7});
        EXPECT_TRUE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")), second);

        rs->AddNew();
        rs->SetValue(QStringLiteral("用户编号"), QStringLiteral("NEW1"));
        rs->SetValue(QStringLiteral("实缴合计"), 7);
        rs->Update();
        rs->SetBookmark(rs->LastModified());
        const QVariant added = rs->Value(QStringLiteral("收费编号"));
        rs->MoveFirst();
        rs->FindLast(seven, {7});
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")), added);
        rs->FindFirst(QStringLiteral("用户编号 = ?"), {QStringLiteral("new1")});
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")), added);
        rs->FindFirst(QStringLiteral("收费编号 = ?"), {first});
        EXPECT_TRUE(rs->NoMatch());
    }
    auto table = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenDynaset);
    auto snapshot = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenSnapshot);
    for (const Criteria& c : kCriteria) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunScript(*table, c), RunScript(*snapshot, c));
    }
}

// Walking through every match costs about one pass over the rows, not a
// pass per match: the engine's steps are counted by the layer.
TEST_F(DaoFindTest, EachFindLooksOnlyAsFarAsTheNextMatch)
{
    db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                               "INSERT INTO 收费资料 (用户编号, 实缴合计) SELECT 'YY' || i, i % 40 FROM n"));
    for (const char* source : {"收费资料", "SELECT * FROM 收费资料 ORDER BY 收费日期, 收费编号"}) {
        SCOPED_TRACE(source);
        auto rs = db->OpenRecordset(QString::fromUtf8(source), dbOpenDynaset);
        rs->MoveLast();   // the keyset read once, outside the counts
        qint64& steps = detail::FindEngineSteps();
        // One search that matches nothing looks at every row once.
        steps = 0;
        rs->FindFirst(QStringLiteral("实缴合计 = ?"), {-1});
        ASSERT_TRUE(rs->NoMatch());
        const qint64 onePass = steps;
        ASSERT_GT(onePass, 4000);
        // Every 40th row matches: about 115 finds, still about one pass.
        steps = 0;
        int found = 0;
        rs->FindFirst(QStringLiteral("实缴合计 = ?"), {3});
        while (!rs->NoMatch()) {
            ++found;
            rs->FindNext(QStringLiteral("实缴合计 = ?"), {3});
        }
        EXPECT_GT(found, 100);
        EXPECT_LT(steps, 3 * onePass) << "steps " << steps << ", one pass " << onePass;
        // Backwards the same.
        steps = 0;
        rs->FindLast(QStringLiteral("实缴合计 = ?"), {3});
        while (!rs->NoMatch())
            rs->FindPrevious(QStringLiteral("实缴合计 = ?"), {3});
        EXPECT_LT(steps, 3 * onePass) << "steps " << steps << ", one pass " << onePass;
    }
}

}  // namespace
