// What fields hold and report: Jet types from declared types, Null against
// empty text, Booleans, dates, refused values; the schema as the program
// sees it; saved queries and functions of our own.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

using namespace dao;
using daotest::ErrorOf;

namespace {

// Each test gets a new fixture database in its own folder, opened through a workspace the fixture
// owns.
class DaoValuesTest : public ::testing::Test {
protected:
    void SetUp() override { db = daotest::CreateFixture(ws, daotest::NewDbPath()); }
    // What the engine stores for a field of row 000001 of 电视资料 (typeof and quoted value).
    QString stored(const QString& field)
    {
        // typeof and quote show what the engine stored: its storage class and a literal. Row
        // 000001 is the first row of 电视资料, which is the row the edit tests change.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM 电视资料 WHERE 流水号 = '000001'")
                                        .arg(field),
                                    dbOpenSnapshot);
        return rs->Value(0).toString();
    }
    Workspace ws;
    DatabasePtr db;
};

TEST_F(DaoValuesTest, FieldsReportJetTypesAndSizesFromDeclaredTypes)
{
    db->Execute(QStringLiteral(
        "CREATE TABLE 类型表 (t TEXT(30), t0 TEXT, m LONGTEXT, m2 MEMO, b BOOLEAN, y BYTE, i INTEGER, l LONG, "
        "s SINGLE, d DOUBLE, c CURRENCY, dt DATE, dtt DATETIME, bin LONGBINARY, req TEXT(5) NOT NULL)"));
    struct Case {
        const char* name;
        DataType type;
        int size;
    };
    // TEXT with no size reports 255. Memo and long binary report size 0. DATE and DATETIME both
    // map to dbDate.
    const Case cases[] = {{"t", dbText, 30},      {"t0", dbText, 255},   {"m", dbMemo, 0},     {"m2", dbMemo, 0},
                          {"b", dbBoolean, 1},    {"y", dbByte, 1},      {"i", dbInteger, 2},  {"l", dbLong, 4},
                          {"s", dbSingle, 4},     {"d", dbDouble, 8},    {"c", dbCurrency, 8}, {"dt", dbDate, 8},
                          {"dtt", dbDate, 8},     {"bin", dbLongBinary, 0}, {"req", dbText, 5}};
    // The same table is opened as each kind of recordset, so all three must derive the same types
    // from the declared types.
    for (RecordsetType type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
        auto rs = db->OpenRecordset(QStringLiteral("类型表"), type);
        ASSERT_EQ(rs->Fields().Count(), 15);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(int(type)));
            const Field f = rs->Fields()[QString::fromLatin1(c.name)];
            EXPECT_EQ(f.Type(), c.type);
            EXPECT_EQ(f.Size(), c.size);
            // Only req is declared NOT NULL, so only it reports Required.
            EXPECT_EQ(f.Required(), QLatin1String(c.name) == QLatin1String("req"));
        }
    }
    const auto def = db->GetTableDef(QStringLiteral("类型表"));
    ASSERT_TRUE(def);
    // OrdinalPosition counts from zero: b is the fifth column, so its position is 4.
    EXPECT_EQ(def->Fields.at(4).Name, QStringLiteral("b"));
    EXPECT_EQ(def->Fields.at(4).Type, dbBoolean);
    EXPECT_EQ(def->Fields.at(4).OrdinalPosition, 4);
    // Field names are found without regard to case, as in Jet.
    auto rs = db->OpenRecordset(QStringLiteral("类型表"), dbOpenTable);
    EXPECT_EQ(rs->Fields()[QStringLiteral("DTT")].Name(), QStringLiteral("dtt"));
    // Indexing Fields with an unknown name throws errItemNotFound.
    EXPECT_EQ(ErrorOf([&] { rs->Fields()[QStringLiteral("nope")]; }), errItemNotFound);
}

TEST_F(DaoValuesTest, TableDefsListIndexesByTheProgramsNames)
{
    struct Case {
        const char* table;
        const char* index;
        const char* field;
        bool unique;
        bool primary;
    };
    // The SQL names the indexes table__field, but the layer must report only the field part, such
    // as 用户编号. The primary keys appear as indexes named after their column, and that includes the
    // AUTOINCREMENT key 收费编号.
    const Case cases[] = {
        {"用户资料", "流水号", "流水号", true, true},      {"用户资料", "用户编号", "用户编号", true, false},
        {"用户资料", "用户地址", "用户地址", false, false}, {"电视资料", "流水号", "流水号", true, false},
        {"PrintRecord", "流水号", "流水号", true, false},   {"收费资料", "收费编号", "收费编号", true, true},
        {"收费资料", "用户编号", "用户编号", false, false},
    };
    const QList<TableDef> defs = db->TableDefs();
    QStringList names;
    for (const TableDef& t : defs)
        names.append(t.Name);
    // Tables are listed in the order they were created, and the QueryDefs helper table is left
    // out.
    EXPECT_EQ(names, (QStringList{"用户资料", "电视资料", "PrintRecord", "收费资料"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.index);
        const auto def = db->GetTableDef(QString::fromUtf8(c.table));
        ASSERT_TRUE(def);
        const IndexDef* found = nullptr;
        for (const IndexDef& i : def->Indexes)
            if (i.Name == QString::fromUtf8(c.index))
                found = &i;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Fields, QStringList{QString::fromUtf8(c.field)});
        EXPECT_EQ(found->Unique, c.unique);
        EXPECT_EQ(found->Primary, c.primary);
    }
    // The saved-query table is a helper: listed only when asked for.
    EXPECT_TRUE(db->TableNames(true).contains(QStringLiteral("QueryDefs")));
    EXPECT_FALSE(db->TableNames().contains(QStringLiteral("QueryDefs")));
}

TEST_F(DaoValuesTest, NullEmptyTextBooleansAndDatesRoundTrip)
{
    struct Case {
        const char* field;
        QVariant written;
        QString stored;     // typeof:quote() in the engine
        QVariant readBack;
    };
    // The same date and time is used for both writing and reading back, so the comparison is
    // exact.
    const QDateTime when(QDate(2023, 4, 5), QTime(6, 7, 8));
    const Case cases[] = {
        // Empty text and Null stay apart.
        {"备注", QString(""), "text:''", QString("")},
        {"备注", QVariant(), "null:NULL", QVariant()},
        {"备注", QString("007"), "text:'007'", QString("007")},
        // Booleans are 1/0 and may be Null.
        {"报停状态", true, "integer:1", true},
        {"报停状态", false, "integer:0", false},
        {"报停状态", QVariant(), "null:NULL", QVariant()},
        {"报停状态", QString("是"), "integer:1", true},
        {"报停状态", -1, "integer:1", true},
        // Date/time columns hold ISO text with the time.
        {"操作时间", when, "text:'2023-04-05 06:07:08'", when},
        {"操作时间", QDate(2023, 4, 5), "text:'2023-04-05 00:00:00'", QDateTime(QDate(2023, 4, 5), QTime(0, 0))},
        {"操作时间", QString("2023-12-31 23:59:59"), "text:'2023-12-31 23:59:59'",
         QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))},
        // Numbers keep their Jet type.
        {"终端数量", QString(" 12 "), "integer:12", 12},
        {"终端数量", 2.5, "integer:2", 2},
        {"暂挂费用", QString("1.25"), "real:1.25", 1.25f},
    };
    // Each case reopens the recordset, so it edits the first row, 000001, which is the row
    // stored() reads.
    for (RecordsetType type : {dbOpenTable, dbOpenDynaset}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 <- %2 (kind %3)").arg(c.field, c.written.toString()).arg(int(type)).toStdString());
            auto rs = db->OpenRecordset(QStringLiteral("电视资料"), type);
            rs->Edit();
            rs->SetValue(QString::fromUtf8(c.field), c.written);
            rs->Update();
            // Both the engine's storage class and the text form are checked. As examples, the
            // string ' 12 ' must become integer 12, and 2.5 is stored as 2.
            EXPECT_EQ(stored(QString::fromUtf8(c.field)), c.stored);
            const QVariant back = rs->Value(QString::fromUtf8(c.field));
            EXPECT_EQ(back, c.readBack);
            // The value's type is compared as well as its value. So 1.25 must come back as a
            // float, because of the f literal, and a Boolean must come back as bool, not as 1.
            EXPECT_EQ(back.typeId(), c.readBack.typeId());
        }
    }
    // A date-only column gives a QDate and stores no time.
    auto users = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    // The fixture stored '2020-01-05' for 000001.
    EXPECT_EQ(users->Value(QStringLiteral("开户日期")), QVariant(QDate(2020, 1, 5)));
    users->Edit();
    users->SetValue(QStringLiteral("开户日期"), when);
    users->Update();
    // A date and time written to a DATE column keeps only its date, when read through the
    // recordset and through SQL alike.
    EXPECT_EQ(users->Value(QStringLiteral("开户日期")), QVariant(QDate(2023, 4, 5)));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT 开户日期 FROM 用户资料 WHERE 流水号 = '000001'"), dbOpenSnapshot)
                  ->Value(0),
              QVariant(QDate(2023, 4, 5)));
    // Dates compare as text in SQL, with dates bound as parameters.
    auto period = db->OpenRecordset(QStringLiteral("SELECT count(*) FROM 收费资料 WHERE 收费日期 BETWEEN ? AND ?"),
                                    dbOpenSnapshot, {QDate(2021, 1, 10), QDate(2021, 2, 10)});
    EXPECT_EQ(period->Value(0), QVariant(2));
}

TEST_F(DaoValuesTest, RefusedValuesStoreNothing)
{
    struct Case {
        const char* table;
        const char* field;
        QVariant value;
        int error;
    };
    const Case cases[] = {
        {"用户资料", "用户名称", QString(21, QChar(0x5f20)), errFieldTooSmall},   // 21 characters into TEXT(20)
        {"用户资料", "流水号", QStringLiteral("12345678901"), errFieldTooSmall},
        {"收费资料", "次数", QStringLiteral("abc"), errConversion},
        {"收费资料", "次数", QStringLiteral(""), errConversion},
        {"收费资料", "次数", 3000000000.0, errConversion},
        {"收费资料", "字节", 256, errConversion},
        {"收费资料", "实缴合计", QStringLiteral("12元"), errConversion},
        {"收费资料", "收费日期", QStringLiteral("2021-13-01"), errConversion},
        {"收费资料", "收费日期", 5, errConversion},
        {"电视资料", "终端数量", 40000, errConversion},
        {"电视资料", "报停状态", QStringLiteral("maybe"), errConversion},
    };
    // Each case uses a Dynaset on the first row of its table.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.table, c.field).toStdString());
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dbOpenDynaset);
        const QVariant before = rs->Value(QString::fromUtf8(c.field));
        rs->Edit();
        // SetValue itself refuses the value, before any Update.
        EXPECT_EQ(ErrorOf([&] { rs->SetValue(QString::fromUtf8(c.field), c.value); }), c.error);
        // This Update runs with no accepted change, so the row must still hold the value read
        // before the edit.
        rs->Update();
        EXPECT_EQ(rs->Value(QString::fromUtf8(c.field)), before);
    }
    // Exactly the column's size is accepted, counted in characters.
    auto rs = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    rs->Edit();
    // Twenty characters fill TEXT(20) exactly, so this value is accepted.
    rs->SetValue(QStringLiteral("用户名称"), QString(20, QChar(0x5f20)));
    rs->Update();
    EXPECT_EQ(rs->Value(QStringLiteral("用户名称")).toString().size(), 20);
    // A row whose text is too long is not added at all.
    rs->AddNew();
    rs->SetValue(QStringLiteral("流水号"), QStringLiteral("000010"));
    rs->SetValue(QStringLiteral("用户编号"), QStringLiteral("EF01"));
    // The key and 用户编号 were accepted, but the address is 41 characters against TEXT(40).
    EXPECT_EQ(ErrorOf([&] { rs->SetValue(QStringLiteral("用户地址"), QString(41, QLatin1Char('x'))); }), errFieldTooSmall);
    rs->CancelUpdate();
    // After CancelUpdate the table still has the fixture's four users, so nothing of the pending
    // row was written.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT count(*) FROM 用户资料"), dbOpenSnapshot)->Value(0), QVariant(4));
}

TEST_F(DaoValuesTest, EngineConstraintsGiveJetNumbers)
{
    struct Case {
        const char* table;
        const char* field;
        const char* value;
        int error;
    };
    // A duplicate on every kind of unique index is 3022; a missing required
    // value 3314. Each case edits the last row to take the first row's key.
    const Case cases[] = {
        {"用户资料", "流水号", "000001", errDuplicateKey},     // text primary key
        {"用户资料", "用户编号", "ab01", errDuplicateKey},     // unique named index, case ignored
        {"电视资料", "流水号", "000001", errDuplicateKey},     // unique named index
        {"PrintRecord", "流水号", "000001", errDuplicateKey},  // UNIQUE column
        {"用户资料", "用户编号", nullptr, errRequired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dbOpenTable);
        // MoveLast goes to the last row, which is 000004 in 用户资料 and 000003 in the other two
        // tables. Setting its key to 000001 then collides with the first row.
        rs->MoveLast();
        rs->Edit();
        rs->SetValue(QString::fromUtf8(c.field), c.value ? QVariant(QString::fromUtf8(c.value)) : QVariant());
        EXPECT_EQ(ErrorOf([&] { rs->Update(); }), c.error);
        // The edit stays open after a refused Update, so it can be mended or cancelled.
        EXPECT_EQ(rs->EditMode(), dbEditInProgress);
        rs->CancelUpdate();
    }
    EXPECT_EQ(ErrorOf([&] {
                  // A new 流水号 with 用户编号 AB01 still breaks the unique index on 用户编号, so
                  // errDuplicateKey also comes from Execute with bound parameters.
                  db->Execute(QStringLiteral("INSERT INTO 用户资料 (流水号, 用户编号) VALUES (?, ?)"),
                              {QStringLiteral("000099"), QStringLiteral("AB01")});
              }),
              errDuplicateKey);
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("SELEKT 1")); }), errSyntax);
    // A missing table is reported as errNoSuchTable, both when it is opened by name and when it is
    // named inside a SELECT.
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("没有的表"), dbOpenTable); }), errNoSuchTable);
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("SELECT * FROM 没有的表"), dbOpenSnapshot); }), errNoSuchTable);
}

TEST_F(DaoValuesTest, CreateFieldAppendsToATableWithRows)
{
    // This recordset is opened before any column is added. It is checked at the end.
    auto before = db->OpenRecordset(QStringLiteral("电视资料"), dbOpenTable);
    db->CreateField(QStringLiteral("电视资料"), QStringLiteral("迁移费"), dbSingle);
    db->CreateField(QStringLiteral("电视资料"), QStringLiteral("说明"), dbText, 30);
    // Adding a column that already exists throws errFieldExists, and adding one to a missing table
    // throws errItemNotFound.
    EXPECT_EQ(ErrorOf([&] { db->CreateField(QStringLiteral("电视资料"), QStringLiteral("迁移费"), dbSingle); }), errFieldExists);
    EXPECT_EQ(ErrorOf([&] { db->CreateField(QStringLiteral("没有的表"), QStringLiteral("x"), dbSingle); }), errItemNotFound);

    const auto def = db->GetTableDef(QStringLiteral("电视资料"));
    ASSERT_TRUE(def);
    // Six original columns plus two new ones make eight, so the new ones are at positions 6 and 7.
    ASSERT_EQ(def->Fields.size(), 8);
    EXPECT_EQ(def->Fields.at(6).Name, QStringLiteral("迁移费"));
    EXPECT_EQ(def->Fields.at(6).Type, dbSingle);
    EXPECT_EQ(def->Fields.at(7).Type, dbText);
    EXPECT_EQ(def->Fields.at(7).Size, 30);
    EXPECT_FALSE(def->Fields.at(6).Required);

    // Existing rows hold Null in the new column; the upgrade then sets them.
    auto rs = db->OpenRecordset(QStringLiteral("电视资料"), dbOpenDynaset);
    // The first row holds Null in the new column, as every existing row does.
    EXPECT_EQ(rs->Value(QStringLiteral("迁移费")), QVariant());
    // Each of the three rows is edited in turn, so the count below must be 3.
    while (!rs->Eof()) {
        rs->Edit();
        rs->SetValue(QStringLiteral("迁移费"), 0);
        rs->Update();
        rs->MoveNext();
    }
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT count(*) FROM 电视资料 WHERE 迁移费 = 0"), dbOpenSnapshot)->Value(0),
              QVariant(3));
    // A recordset opened before the change keeps working on its own columns.
    before->MoveLast();
    // The old recordset can still move, and its last row is 000003.
    EXPECT_EQ(before->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000003"));
}

TEST_F(DaoValuesTest, SavedQueriesLiveInTheirHelperTable)
{
    db->CreateQueryDef(QStringLiteral("二街用户"), QStringLiteral("SELECT 流水号 FROM 用户资料 WHERE 用户地址 = '二街1号'"));
    // A second query with the same name throws errQueryExists.
    EXPECT_EQ(ErrorOf([&] { db->CreateQueryDef(QStringLiteral("二街用户"), QStringLiteral("SELECT 1")); }), errQueryExists);
    // A query may not take a table's name; a statement that cannot run is refused.
    EXPECT_EQ(ErrorOf([&] { db->CreateQueryDef(QStringLiteral("用户资料"), QStringLiteral("SELECT 1")); }), errQueryExists);
    // The SQL is checked when the query is created, so a statement that cannot run throws
    // errSyntax then.
    EXPECT_EQ(ErrorOf([&] { db->CreateQueryDef(QStringLiteral("坏"), QStringLiteral("SELECT FROM")); }), errSyntax);
    const QList<QueryDef> defs = db->QueryDefs();
    ASSERT_EQ(defs.size(), 1);
    EXPECT_EQ(defs.first().Name, QStringLiteral("二街用户"));

    auto rs = db->OpenRecordset(QStringLiteral("二街用户"), dbOpenSnapshot);
    // Opening by the saved name runs its SQL. Only 000003 and 000004 are at 二街1号.
    EXPECT_EQ(daotest::TextsToEnd(*rs, QStringLiteral("流水号")), (QStringList{"000003", "000004"}));

    db->DeleteQueryDef(QStringLiteral("二街用户"));
    EXPECT_TRUE(db->QueryDefs().isEmpty());
    // Deleting a query that is gone throws errItemNotFound.
    EXPECT_EQ(ErrorOf([&] { db->DeleteQueryDef(QStringLiteral("二街用户")); }), errItemNotFound);

    // An older file without the helper table gets it on first use.
    db->Execute(QStringLiteral("DROP TABLE QueryDefs"));
    EXPECT_TRUE(db->QueryDefs().isEmpty());
    db->CreateQueryDef(QStringLiteral("全部"), QStringLiteral("SELECT * FROM 用户资料"));
    EXPECT_EQ(db->QueryDefs().size(), 1);
}

TEST_F(DaoValuesTest, FunctionsOfTheProgramRunInsideStatements)
{
    // Registered once, on every connection opened afterwards.
    RegisterFunction(QStringLiteral("TestTwice"), 1, [](const QVariantList& a) -> QVariant {
        // A DaoError thrown inside the function must reach the caller with its own number.
        if (a.at(0).typeId() == QMetaType::QString && a.at(0).toString() == QLatin1String("bad"))
            throw DaoError(errConversion, QStringLiteral("不能加倍"));
        // A Null argument gives Null. Any other argument is doubled as a double.
        return a.at(0).isValid() ? QVariant(a.at(0).toDouble() * 2) : QVariant();
    });
    // A new workspace opens a new connection, made after the registration, so it has TestTwice.
    Workspace ws2;
    auto db2 = ws2.OpenDatabase(db->Name(), daotest::kPassword);
    auto rs = db2->OpenRecordset(QStringLiteral("SELECT TestTwice(实缴合计) AS x, TestTwice(NULL) AS n FROM 收费资料 ORDER BY 收费编号"),
                                 dbOpenSnapshot);
    // Rows are ordered by 收费编号, so the first is the charge of 100, and doubled it gives 200.
    EXPECT_DOUBLE_EQ(rs->Value(QStringLiteral("x")).toDouble(), 200.0);
    EXPECT_EQ(rs->Value(QStringLiteral("n")), QVariant());
    EXPECT_EQ(ErrorOf([&] { db2->Execute(QStringLiteral("SELECT TestTwice('bad')")); }), errConversion);
    // A connection opened before the registration does not have it; one of its own can be added.
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("SELECT TestTwice(1)")); }), errSyntax);
    // CreateFunction adds a function to this one connection only.
    db->CreateFunction(QStringLiteral("TestLen"), 1, [](const QVariantList& a) { return QVariant(int(a.at(0).toString().size())); });
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT TestLen(用户名称) FROM 用户资料 WHERE 流水号 = ?"), dbOpenSnapshot,
                                {QStringLiteral("000004")})
                  ->Value(0),
              QVariant(7));
}

}  // namespace
