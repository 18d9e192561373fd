// Recordsets of the three kinds over the fixture database.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

using namespace dao;
using daotest::ErrorOf;
using daotest::TextsToEnd;

namespace {

// Each test builds its own fixture database at a new path in ws, so changes never carry between
// tests.
class DaoRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override { db = daotest::CreateFixture(ws, daotest::NewDbPath()); }
    Workspace ws;
    DatabasePtr db;
};

// Each case opens the named table as a table-type recordset, selects an index by name and seeks
// with "=". A valid expected value must equal the named field of the found row. An invalid one
// demands NoMatch, after which reading any field raises errNoCurrentRecord.
TEST_F(DaoRecordsetTest, SeekFindsRowsByTheProgramsIndexNames)
{
    struct Case {
        const char* table;
        const char* index;
        QVariant key;
        const char* field;
        QVariant expected;   // invalid: NoMatch
    };
    const Case cases[] = {
        // The three indexes named 流水号: a text primary key, a named index, a UNIQUE column.
        {"用户资料", "流水号", QStringLiteral("000003"), "用户名称", QStringLiteral("王五")},
        {"电视资料", "流水号", QStringLiteral("000002"), "终端数量", 1},
        {"PrintRecord", "流水号", QStringLiteral("000001"), "业务打印", 3},
        {"PrintRecord", "流水号", QStringLiteral("000002"), "业务打印", QVariant()},
        // Text keys ignore letter case, as Jet's do.
        {"用户资料", "用户编号", QStringLiteral("cd01"), "流水号", QStringLiteral("000003")},
        {"用户资料", "用户编号", QStringLiteral("AB02"), "流水号", QStringLiteral("000002")},
        {"用户资料", "用户编号", QStringLiteral("XX99"), "流水号", QVariant()},
        // The AutoNumber key is the rowid; a text key is converted.
        {"收费资料", "收费编号", 2, "用户编号", QStringLiteral("ab02")},
        {"收费资料", "收费编号", QStringLiteral("3"), "实缴合计", 80.0f},
        {"收费资料", "PrimaryKey", 1, "实缴合计", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2 = %3").arg(c.table, c.index, c.key.toString()).toStdString());
        // A fresh recordset per case, so no index choice or position is left over from the
        // previous case.
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dbOpenTable);
        rs->SetIndex(QString::fromUtf8(c.index));
        // The key list gives values for the index's fields from the first on; here one value per
        // seek.
        rs->Seek(QStringLiteral("="), {c.key});
        EXPECT_EQ(rs->NoMatch(), !c.expected.isValid());
        if (c.expected.isValid())
            EXPECT_EQ(rs->Value(QString::fromUtf8(c.field)), c.expected);
        else
            EXPECT_EQ(ErrorOf([&] { rs->Value(QString::fromUtf8(c.field)); }), errNoCurrentRecord);
    }
}

TEST_F(DaoRecordsetTest, SeekComparisonsAndMovesFollowTheIndexOrder)
{
    auto rs = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    rs->SetIndex(QStringLiteral("用户编号"));
    struct Case {
        const char* op;
        const char* key;
        const char* found;   // 用户编号 of the row found, "" = NoMatch
    };
    // Order under NOCASE: AB01, ab02, CD01, cd02.
    const Case cases[] = {
        {">=", "ab02", "ab02"}, {">", "ab02", "CD01"}, {"<=", "CD01", "CD01"}, {"<", "cd01", "ab02"},
        {">=", "B", "CD01"},    {"<", "AB01", ""},     {">", "cd02", ""},     {"=", "Cd02", "cd02"},
    };
    // The same recordset serves all cases, and each result is expected regardless of where the
    // previous seek left the cursor. Worked: with the order AB01, ab02, CD01, cd02, ">" ab02 finds
    // CD01. "<" cd01 finds ab02, because cd01 equals CD01 under NOCASE and "<" picks the nearest
    // key below.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.key);
        rs->Seek(QString::fromLatin1(c.op), {QString::fromLatin1(c.key)});
        // An empty found string makes *c.found zero, so that case demands NoMatch.
        EXPECT_EQ(rs->NoMatch(), *c.found == 0);
        if (*c.found) {
            EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QString::fromLatin1(c.found));
        }
    }
    // From a found row the moves continue in index order, both ways.
    rs->Seek(QStringLiteral("="), {QStringLiteral("ab02")});
    // TextsToEnd reads from the current row to the end, leaving the cursor at EOF.
    EXPECT_EQ(TextsToEnd(*rs, QStringLiteral("用户编号")), (QStringList{"ab02", "CD01", "cd02"}));
    // From EOF the first MovePrevious lands on cd02 and the second on CD01.
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("CD01"));
    // A seek needs an index.
    auto plain = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    // plain never had SetIndex called, so Seek has no index to use. An unknown index name is
    // refused separately.
    EXPECT_EQ(ErrorOf([&] { plain->Seek(QStringLiteral("="), {QStringLiteral("AB01")}); }), errNoIndex);
    EXPECT_EQ(ErrorOf([&] { plain->SetIndex(QStringLiteral("没有这个")); }), errItemNotFound);
    auto dyn = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenDynaset);
    // Only table-type recordsets take an index; a dynaset over the same table refuses with
    // errNotTableType.
    EXPECT_EQ(ErrorOf([&] { dyn->SetIndex(QStringLiteral("流水号")); }), errNotTableType);
}

// The cursor walks a two-column index with NULLs, duplicates and mixed
// case in exactly the engine's ORDER BY order, forwards and backwards.
TEST_F(DaoRecordsetTest, TableCursorWalksACompoundIndexWithNullsInEngineOrder)
{
    // Eight rows with Null users, Null dates, letter-case variants and one exact duplicate key
    // (the two AB01/2021-05-01 rows), added after the fixture's three.
    const char* users[] = {"ab01", "AB01", nullptr, "cd02", "AB01", nullptr, "ab02", "CD02"};
    const char* dates[] = {"2021-05-01", nullptr, "2020-01-01", nullptr, "2021-05-01", nullptr, "2019-01-01", "2018-01-01"};
    for (int i = 0; i < 8; ++i)
        db->Execute(QStringLiteral("INSERT INTO 收费资料 (用户编号, 收费日期) VALUES (?, ?)"),
                    {users[i] ? QVariant(QString::fromLatin1(users[i])) : QVariant(),
                     dates[i] ? QVariant(QString::fromLatin1(dates[i])) : QVariant()});
    // The engine's own ORDER BY, with rowid as the last tiebreak, defines the order the index walk
    // must match, including the order of the duplicates.
    QList<int> expected;
    auto order = db->OpenRecordset(
        QStringLiteral("SELECT 收费编号 FROM 收费资料 ORDER BY 用户编号 COLLATE NOCASE, 收费日期, rowid"), dbOpenSnapshot);
    while (!order->Eof()) {
        expected.append(order->Value(0).toInt());
        order->MoveNext();
    }
    // 11 = 3 fixture rows + 8 inserted.
    ASSERT_EQ(expected.size(), 11);

    auto rs = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
    rs->SetIndex(QStringLiteral("用户日期"));
    rs->MoveFirst();
    QList<int> forward;
    while (!rs->Eof()) {
        forward.append(rs->Value(QStringLiteral("收费编号")).toInt());
        // AbsolutePosition is zero-based and follows the walk: the n-th row read sits at n-1.
        EXPECT_EQ(rs->AbsolutePosition(), forward.size() - 1);
        rs->MoveNext();
    }
    EXPECT_EQ(forward, expected);
    QList<int> backward;
    // From EOF, MovePrevious reaches the last row. Prepending while walking back to BOF rebuilds
    // the forward order only if the backward walk is its exact reverse.
    rs->MovePrevious();
    while (!rs->Bof()) {
        backward.prepend(rs->Value(QStringLiteral("收费编号")).toInt());
        rs->MovePrevious();
    }
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(rs->RecordCount(), 11);
    // Position 5, then +3 gives index 8, -8 gives index 0, and one more step back leaves the first
    // row for BOF.
    rs->SetAbsolutePosition(5);
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), expected.at(5));
    rs->Move(3);
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), expected.at(8));
    rs->Move(-8);
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), expected.at(0));
    rs->Move(-1);
    EXPECT_TRUE(rs->Bof());

    // Seeks on the leading field alone and on both fields.
    // Rows 4..11 were added above; AB01's rows by date: 5 (NULL), 1, 4, 8, 3.
    rs->Seek(QStringLiteral("="), {QStringLiteral("AB01")});
    // Nulls sort first, so "=" on the leading field alone finds row 5, the AB01 row with a Null
    // date.
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 5);
    // ">=" with a date of 2021-02-01 skips row 5 and row 1 and finds row 4. MoveNext then reaches
    // row 8, which has the same key but a larger rowid.
    rs->Seek(QStringLiteral(">="), {QStringLiteral("ab01"), QDate(2021, 2, 1)});
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 4);
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 8);
    // "<" picks the nearest key below (AB01, 2021-05-01), which is row 1, just before rows 4 and
    // 8.
    rs->Seek(QStringLiteral("<"), {QStringLiteral("AB01"), QDate(2021, 5, 1)});
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 1);
    // "<=" on the leading field alone finds the last AB01 row in index order, row 3, not the
    // first.
    rs->Seek(QStringLiteral("<="), {QStringLiteral("AB01")});
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 3);
    // No AB01 row carries 2021-06-01, so "=" on both fields finds nothing.
    rs->Seek(QStringLiteral("="), {QStringLiteral("ab01"), QDate(2021, 6, 1)});
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(DaoRecordsetTest, DynasetsAndSnapshotsTakeBoundParameters)
{
    // A value with a quote in it is bound, never pasted into the statement.
    for (RecordsetType type : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(int(type));
        // Both "?" placeholders are filled from the list in order; the quote in O'Brien causes no
        // error.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户资料 WHERE 用户名称 = ? OR 用户编号 = ?"), type,
                                    {QStringLiteral("O'Brien"), QStringLiteral("ab01")});
        EXPECT_EQ(TextsToEnd(*rs, QStringLiteral("流水号")), (QStringList{"000001", "000004"}));
        // Only the dynaset reports itself updatable; a snapshot of the same statement does not.
        EXPECT_EQ(rs->Type(), type);
        EXPECT_EQ(rs->Updatable(), type == dbOpenDynaset);

        // A named placeholder also takes its value from the list by position.
        auto named = db->OpenRecordset(
            QStringLiteral("SELECT 流水号, 用户地址 FROM 用户资料 WHERE 用户地址 = :addr ORDER BY 流水号 DESC"), type,
            {QStringLiteral("二街1号")});
        EXPECT_EQ(TextsToEnd(*named, QStringLiteral("流水号")), (QStringList{"000004", "000003"}));
        // Fields holds only the selected columns, two here.
        EXPECT_EQ(named->Fields().Count(), 2);
    }
    // A snapshot over a join and an aggregate still moves both ways and counts.
    auto sum = db->OpenRecordset(QStringLiteral("SELECT u.用户名称 AS 名称, sum(s.实缴合计) AS 合计, count(*) AS 笔数 "
                                                "FROM 用户资料 u JOIN 收费资料 s ON s.用户编号 = u.用户编号 "
                                                "WHERE s.收费日期 >= ? GROUP BY u.用户名称 ORDER BY 合计 DESC"),
                                 dbOpenSnapshot, {QDate(2021, 1, 1)});
    // RecordCount is read after MoveLast, once every row has been reached. ORDER BY 合计 DESC puts
    // 李四's smaller total last.
    sum->MoveLast();
    EXPECT_EQ(sum->RecordCount(), 2);
    EXPECT_EQ(sum->Value(QStringLiteral("名称")).toString(), QStringLiteral("李四"));
    sum->MoveFirst();
    // The first row carries the larger total, 180.0, built from two payments.
    EXPECT_DOUBLE_EQ(sum->Value(QStringLiteral("合计")).toDouble(), 180.0);
    EXPECT_EQ(sum->Value(QStringLiteral("笔数")), QVariant(2));
    // The count(*) column reports itself as dbLong.
    EXPECT_EQ(sum->Fields()[QStringLiteral("笔数")].Type(), dbLong);
    // A snapshot refuses Edit with errNotUpdatable.
    EXPECT_EQ(ErrorOf([&] { sum->Edit(); }), errNotUpdatable);
    // A dynaset over a join cannot be updated either.
    auto join = db->OpenRecordset(QStringLiteral("SELECT u.流水号, t.终端数量 FROM 用户资料 u, 电视资料 t WHERE t.流水号 = u.流水号"),
                                  dbOpenDynaset);
    // Over a join even a dynaset reports itself not updatable and refuses AddNew.
    EXPECT_FALSE(join->Updatable());
    EXPECT_EQ(ErrorOf([&] { join->AddNew(); }), errNotUpdatable);
}

TEST_F(DaoRecordsetTest, FindFamilySetsNoMatchOnEveryKind)
{
    struct Kind {
        const char* source;
        RecordsetType type;
    };
    const Kind kinds[] = {{"用户资料", dbOpenTable},
                          {"用户资料", dbOpenDynaset},
                          {"SELECT * FROM 用户资料 ORDER BY 流水号", dbOpenDynaset},
                          {"SELECT * FROM 用户资料 ORDER BY 流水号", dbOpenSnapshot}};
    // Every kind, table-type included, runs the same Find sequence. Each Find takes a condition
    // with bound values and searches from the current row in the recordset's order.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string(k.source) + " / " + std::to_string(int(k.type)));
        auto rs = db->OpenRecordset(QString::fromUtf8(k.source), k.type);
        const QString addr = QStringLiteral("用户地址 = ?");
        rs->FindFirst(addr, {QStringLiteral("二街1号")});
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000003"));
        rs->FindNext(addr, {QStringLiteral("二街1号")});
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000004"));
        // Nothing further: NoMatch, and the current row stays.
        rs->FindNext(addr, {QStringLiteral("二街1号")});
        EXPECT_TRUE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000004"));
        // FindPrevious from 000004 goes back to the earlier match, 000003.
        rs->FindPrevious(addr, {QStringLiteral("二街1号")});
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000003"));
        // FindLast returns the last row in recordset order that matches LIKE 'AB%', which is
        // 000002.
        rs->FindLast(QStringLiteral("用户编号 LIKE ?"), {QStringLiteral("AB%")});
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000002"));
        // Letter case is ignored on NOCASE columns, as in Jet.
        rs->FindFirst(QStringLiteral("用户编号 = ?"), {QStringLiteral("cd01")});
        EXPECT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000003"));
        // This FindFirst matches nothing, so the row found by the previous FindFirst (000003)
        // stays current.
        rs->FindFirst(QStringLiteral("开户日期 IS NULL AND 用户名称 = ?"), {QStringLiteral("王五")});
        EXPECT_TRUE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000003"));
    }
}

TEST_F(DaoRecordsetTest, EditCycleOnTableAndDynaset)
{
    for (RecordsetType type : {dbOpenTable, dbOpenDynaset}) {
        SCOPED_TRACE(int(type));
        // The same edit sequence runs once on a table-type recordset and once on a dynaset over
        // the same table.
        auto rs = db->OpenRecordset(QStringLiteral("电视资料"), type);
        EXPECT_EQ(rs->EditMode(), dbEditNone);
        const QString first = rs->Value(QStringLiteral("流水号")).toString();

        // AddNew: the current row stays; LastModified is the new row.
        rs->AddNew();
        EXPECT_EQ(rs->EditMode(), dbEditAdd);
        rs->SetValue(QStringLiteral("流水号"), QStringLiteral("000009"));
        rs->SetValue(QStringLiteral("终端数量"), 4);
        EXPECT_EQ(rs->Value(QStringLiteral("终端数量")), QVariant(4));
        rs->Update();
        EXPECT_EQ(rs->EditMode(), dbEditNone);
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), first);
        // LastModified is a bookmark of the row just stored, and SetBookmark moves there. The
        // bookmark is kept for the clone and for the check after Delete.
        rs->SetBookmark(rs->LastModified());
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000009"));
        const QByteArray added = rs->Bookmark();

        // Edit + Update writes through; CancelUpdate keeps the row as it was.
        rs->Edit();
        EXPECT_EQ(rs->EditMode(), dbEditInProgress);
        rs->SetValue(QStringLiteral("终端数量"), 5);
        rs->Update();
        EXPECT_EQ(rs->Value(QStringLiteral("终端数量")), QVariant(5));
        rs->Edit();
        rs->SetValue(QStringLiteral("终端数量"), 6);
        rs->CancelUpdate();
        EXPECT_EQ(rs->EditMode(), dbEditNone);
        EXPECT_EQ(rs->Value(QStringLiteral("终端数量")), QVariant(5));
        // A separate snapshot confirms that the first Update reached the file and that the
        // cancelled value 6 did not.
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT 终端数量 FROM 电视资料 WHERE 流水号 = '000009'"), dbOpenSnapshot)
                      ->Value(0),
                  QVariant(5));
        // Once CancelUpdate has ended the edit, a second CancelUpdate and any SetValue raise
        // errUpdateWithoutEdit until Edit or AddNew is called again.
        EXPECT_EQ(ErrorOf([&] { rs->CancelUpdate(); }), errUpdateWithoutEdit);
        EXPECT_EQ(ErrorOf([&] { rs->SetValue(QStringLiteral("终端数量"), 1); }), errUpdateWithoutEdit);

        // A clone moves on its own and finds the same row by bookmark.
        auto clone = rs->Clone();
        // A fresh clone has no current row until it is moved.
        EXPECT_EQ(ErrorOf([&] { clone->Value(QStringLiteral("流水号")); }), errNoCurrentRecord);
        clone->MoveFirst();
        EXPECT_EQ(clone->Value(QStringLiteral("流水号")).toString(), first);
        clone->SetBookmark(added);
        EXPECT_EQ(clone->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000009"));
        // Moving the clone does not move rs; both still stand on 000009.
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000009"));

        // Delete: the row is gone, there is no current row until a move.
        rs->Delete();
        EXPECT_NE(ErrorOf([&] { rs->Value(QStringLiteral("流水号")); }), 0);
        // The deleted row's bookmark is refused: a table-type recordset reports errRecordDeleted
        // and a dynaset errInvalidBookmark.
        EXPECT_EQ(ErrorOf([&] { rs->SetBookmark(added); }), type == dbOpenTable ? errRecordDeleted : errInvalidBookmark);
        rs->MoveFirst();
        // Only the fixture's three rows remain after the added row is deleted.
        EXPECT_EQ(TextsToEnd(*rs, QStringLiteral("流水号")), (QStringList{"000001", "000002", "000003"}));
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT count(*) FROM 电视资料"), dbOpenSnapshot)->Value(0), QVariant(3));
    }
}

TEST_F(DaoRecordsetTest, PositionsCountsAndBookmarksOnEveryKind)
{
    const RecordsetType kinds[] = {dbOpenTable, dbOpenDynaset, dbOpenSnapshot};
    for (RecordsetType type : kinds) {
        SCOPED_TRACE(int(type));
        auto rs = db->OpenRecordset(QStringLiteral("用户资料"), type);
        EXPECT_FALSE(rs->Bof());
        // A freshly opened non-empty recordset stands on its first row, at position 0.
        EXPECT_EQ(rs->AbsolutePosition(), 0);
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 4);
        EXPECT_EQ(rs->AbsolutePosition(), 3);
        const QByteArray last = rs->Bookmark();
        rs->SetAbsolutePosition(1);
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000002"));
        rs->Move(2);
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000004"));
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof());
        // Past the last row the position is -1, and MoveNext, Value and Bookmark all raise
        // errNoCurrentRecord.
        EXPECT_EQ(rs->AbsolutePosition(), -1);
        EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), errNoCurrentRecord);
        EXPECT_EQ(ErrorOf([&] { rs->Value(QStringLiteral("流水号")); }), errNoCurrentRecord);
        EXPECT_EQ(ErrorOf([&] { rs->Bookmark(); }), errNoCurrentRecord);
        rs->MovePrevious();
        // A bookmark taken again on the same row compares equal, byte for byte.
        EXPECT_EQ(rs->Bookmark(), last);
        rs->MoveFirst();
        rs->MovePrevious();
        EXPECT_TRUE(rs->Bof());
        EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }), errNoCurrentRecord);
        rs->SetBookmark(last);
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000004"));
        // Position 9 lies beyond the four rows, so SetAbsolutePosition refuses it with
        // errInvalidArgument.
        EXPECT_EQ(ErrorOf([&] { rs->SetAbsolutePosition(9); }), errInvalidArgument);
        // A clone moves on its own; bookmarks pass between the two.
        auto clone = rs->Clone();
        clone->MoveFirst();
        EXPECT_EQ(clone->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000001"));
        EXPECT_EQ(rs->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000004"));
        clone->SetBookmark(last);
        EXPECT_EQ(clone->AbsolutePosition(), 3);
        rs->SetBookmark(clone->Bookmark());
        EXPECT_EQ(rs->AbsolutePosition(), 3);

        // An empty recordset is at BOF and EOF; moving to its ends is an error.
        auto none = db->OpenRecordset(type == dbOpenTable ? QStringLiteral("电视资料")
                                                          : QStringLiteral("SELECT * FROM 用户资料 WHERE 0"),
                                      type);
        // A table-type recordset opens on a whole table, so the table is emptied and requeried.
        // The other kinds use a statement that selects nothing.
        if (type == dbOpenTable) {
            db->Execute(QStringLiteral("DELETE FROM 电视资料"));
            none->Requery();
        }
        EXPECT_TRUE(none->Bof());
        EXPECT_TRUE(none->Eof());
        EXPECT_EQ(none->RecordCount(), 0);
        EXPECT_EQ(ErrorOf([&] { none->MoveFirst(); }), errNoCurrentRecord);
        EXPECT_EQ(ErrorOf([&] { none->MoveLast(); }), errNoCurrentRecord);
    }
}

TEST_F(DaoRecordsetTest, AutoNumberIsKnownAtAddNewAndNeverHandedOutTwice)
{
    Workspace ws2;
    // A second workspace opens the same file as another seat, with its own recordset b.
    auto db2 = ws2.OpenDatabase(db->Name(), daotest::kPassword);
    auto a = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
    auto b = db2->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 WHERE 用户编号 = ?"), dbOpenDynaset,
                                {QStringLiteral("ab01")});
    a->AddNew();
    const int first = a->Value(QStringLiteral("收费编号")).toInt();
    // The number is known at AddNew, before any Update. The fixture's three rows make it 4.
    EXPECT_EQ(first, 4);
    EXPECT_EQ(a->Fields()[QStringLiteral("收费编号")].Type(), dbLong);
    EXPECT_TRUE(a->Fields()[QStringLiteral("收费编号")].AutoIncrement());
    // An AutoNumber field refuses SetValue with errFieldNotUpdatable.
    EXPECT_EQ(ErrorOf([&] { a->SetValue(QStringLiteral("收费编号"), 99); }), errFieldNotUpdatable);
    // Another seat starting a row meanwhile gets the next number.
    b->AddNew();
    // b receives first + 1 while a's row is still unsaved, so AddNew reserves its number at once.
    EXPECT_EQ(b->Value(QStringLiteral("收费编号")).toInt(), first + 1);
    b->SetValue(QStringLiteral("用户编号"), QStringLiteral("AB01"));
    b->Update();
    a->SetValue(QStringLiteral("用户编号"), QStringLiteral("CD01"));
    a->Update();
    a->SetBookmark(a->LastModified());
    // a's row keeps its reserved number even though b stored the next number before a did.
    EXPECT_EQ(a->Value(QStringLiteral("收费编号")).toInt(), first);
    EXPECT_EQ(a->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("CD01"));
    // A cancelled AddNew leaves its number unused, as Jet does.
    a->AddNew();
    const int cancelled = a->Value(QStringLiteral("收费编号")).toInt();
    a->CancelUpdate();
    a->AddNew();
    // The cancelled number is skipped, not handed out again.
    EXPECT_EQ(a->Value(QStringLiteral("收费编号")).toInt(), cancelled + 1);
    a->Update();
    // Rows added through a dynaset join it at the end.
    b->MoveLast();
    EXPECT_EQ(b->Value(QStringLiteral("收费编号")).toInt(), first + 1);
    // An INSERT by statement continues after the reserved numbers.
    db->Execute(QStringLiteral("INSERT INTO 收费资料 (用户编号) VALUES ('x')"));
    // Worked: first = 4, b's row = 5, cancelled = 6, a's second row = 7, so the INSERT gets 8,
    // which is cancelled + 2.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT max(收费编号) FROM 收费资料"), dbOpenSnapshot)->Value(0).toInt(),
              cancelled + 2);
}

// An AutoNumber is a Long: the counter hands out 2147483647 last, and a row
// after it is refused with nothing raised or written, whether the counter or
// a row stored by key stands at the end.
TEST_F(DaoRecordsetTest, AutoNumberEndsAtTheLargestLong)
{
    struct Case {
        const char* name;
        QStringList before;   // run on the file first
        bool inTransaction;   // AddNew inside a transaction of the caller
        qint64 given;         // the number AddNew hands out, or 0: refused
    };
    // seq sets the sqlite_sequence counter for 收费资料; keyed stores a row at a chosen key.
    const QString seq = QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = '收费资料'");
    const QString keyed = QStringLiteral("INSERT INTO 收费资料 (收费编号, 用户编号) VALUES (%1, 'zz')");
    // Worked: a counter of 2147483646 hands out 2147483647, and a counter of 2147483647 is
    // refused. The keyed case stores a row at 2147483647 and then sets the counter back to 3, yet
    // AddNew is still refused.
    const Case cases[] = {
        {"two numbers before the end", {seq.arg(2147483645)}, false, 2147483646},
        {"the last number", {seq.arg(2147483646)}, false, 2147483647},
        {"the last number, in a transaction", {seq.arg(2147483646)}, true, 2147483647},
        {"the counter at the end", {seq.arg(2147483647)}, false, 0},
        {"the counter at the end, in a transaction", {seq.arg(2147483647)}, true, 0},
        {"a row stored at the end by its key", {keyed.arg(2147483647), seq.arg(3)}, false, 0},
        {"a counter past the end", {seq.arg(QStringLiteral("4294967296"))}, false, 0},
    };
    const auto counter = [&] {
        return db->OpenRecordset(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '收费资料'"),
                                 dbOpenSnapshot)
            ->Value(0)
            .toLongLong();
    };
    const auto rows = [&] {
        return db->OpenRecordset(QStringLiteral("SELECT count(*) FROM 收费资料"), dbOpenSnapshot)
            ->Value(0)
            .toLongLong();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the fixture, because the previous case has moved the counter.
        db = daotest::CreateFixture(ws, daotest::NewDbPath());
        for (const QString& sql : c.before)
            db->Execute(sql);
        const qint64 counterBefore = counter();
        const qint64 rowsBefore = rows();

        // The transaction is opened on the database only for the cases that ask for one.
        std::optional<Transaction> tx;
        if (c.inTransaction)
            tx.emplace(*db);
        auto rs = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
        try {
            rs->AddNew();
        } catch (const DaoError& e) {
            EXPECT_EQ(c.given, 0) << e.what();
            EXPECT_EQ(e.Number(), errConversion);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("收费资料"))) << e.what();
            EXPECT_TRUE(e.Description().contains(QStringLiteral("超出了自动编号的范围（最大 2147483647）"))) << e.what();
            EXPECT_EQ(rs->EditMode(), dbEditNone);
            // The caller's transaction goes on and commits; nothing was raised.
            if (tx)
                tx->Commit();
            EXPECT_EQ(counter(), counterBefore);
            EXPECT_EQ(rows(), rowsBefore);
            // Closing before continue releases the file ahead of the next case's fixture.
            db->Close();
            continue;
        }
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toLongLong(), c.given);
        if (c.given != 0) {
            rs->SetValue(QStringLiteral("用户编号"), QStringLiteral("EF01"));
            rs->Update();
            if (tx)
                tx->Commit();
            // After Update the counter stands exactly at the number handed out, and one row has
            // been added.
            EXPECT_EQ(counter(), c.given);
            EXPECT_EQ(rows(), rowsBefore + 1);
            EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT 用户编号 FROM 收费资料 WHERE 收费编号 = ?"),
                                        dbOpenSnapshot, {c.given})
                          ->Value(0)
                          .toString(),
                      QStringLiteral("EF01"));
        }
        db->Close();
    }
}

TEST_F(DaoRecordsetTest, RecordsetsOfAClosedDatabaseAreInvalid)
{
    auto table = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    auto snap = db->OpenRecordset(QStringLiteral("SELECT * FROM 用户资料"), dbOpenSnapshot);
    auto closedEarly = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenDynaset);
    closedEarly->Close();
    EXPECT_EQ(ErrorOf([&] { closedEarly->MoveNext(); }), errObjectInvalid);
    // A field handle taken before the close also becomes invalid with its database.
    auto field = table->Fields()[QStringLiteral("流水号")];
    // Closing the database invalidates every recordset opened from it, table and snapshot alike,
    // and the database object itself.
    db->Close();
    EXPECT_EQ(ErrorOf([&] { table->MoveNext(); }), errObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { snap->Value(0); }), errObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { field.Value(); }), errObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("SELECT 1")); }), errObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable); }), errObjectInvalid);
}

// A half-read snapshot must not keep other seats from writing once the
// program is back in its event loop; the snapshot keeps what it showed.
TEST_F(DaoRecordsetTest, HalfReadSnapshotReleasesTheFileWhenIdle)
{
    // 3000 extra rows, so ten MoveNext calls leave most of the snapshot unread.
    db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO 收费资料 (用户编号, 实缴合计) SELECT 'ZZ' || i, i FROM n"));
    auto snap = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenSnapshot);
    for (int i = 0; i < 10; ++i)
        snap->MoveNext();

    Workspace other;
    // With a 200 ms busy timeout, a lock still held by the snapshot would make the insert below
    // fail quickly instead of waiting.
    other.SetBusyTimeout(200);
    auto db2 = other.OpenDatabase(db->Name(), daotest::kPassword);
    // One turn of the event loop, the point at which the half-read snapshot is expected to let go
    // of the file.
    QCoreApplication::processEvents();
    EXPECT_EQ(db2->Execute(QStringLiteral("INSERT INTO 收费资料 (用户编号) VALUES ('later')")), 1);

    snap->MoveLast();
    // 3003 = 3 fixture rows + 3000, without the row db2 inserted, so the snapshot still shows what
    // it showed before that write.
    EXPECT_EQ(snap->RecordCount(), 3003);
    EXPECT_EQ(snap->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("ZZ3000"));
}

}  // namespace
