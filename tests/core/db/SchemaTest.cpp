// The empty database every seat starts from: its tables, the types the DAO
// layer reports, the named indexes the windows seek on, and the rows the
// program cannot do without.
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <set>

using namespace dao;

namespace {

// Every database in this fixture is created and opened with this key; OpensOnlyWithItsPassword
// checks that other keys are refused.
const QString kPassword = QStringLiteral("schema-test-key");

// Each test gets a new folder and a newly created file, so a test can insert rows, close the
// database or write over the path without touching the other tests.
class EmptyDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(testenv::NewFolder(QStringLiteral("schema"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, kPassword);
        db = ws.OpenDatabase(path, kPassword);
    }
    void TearDown() override
    {
        // db stays null when OpenDatabase threw in SetUp; the check keeps TearDown from calling
        // through a null pointer.
        if (db)
            db->Close();
        ws.Close();
    }

    // Finds a column in the table's definition by name. A missing table or field records a failure
    // and returns a default FieldDef, so the caller's checks go on and fail rather than stopping
    // the test.
    FieldDef field(const QString& table, const QString& name)
    {
        const auto def = db->GetTableDef(table);
        if (!def) {
            ADD_FAILURE() << "no table " << table.toStdString();
            return {};
        }
        for (const FieldDef& f : def->Fields)
            if (f.Name == name)
                return f;
        ADD_FAILURE() << "no field " << table.toStdString() << "." << name.toStdString();
        return {};
    }

    long count(const QString& table)
    {
        // The table name is quoted with dao::QuoteIdent before it goes into the SQL; COUNT(*)
        // gives one row, which is read as column 0.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(dao::QuoteIdent(table)), dbOpenSnapshot);
        return rs->Value(0).toLongLong();
    }

    // Returns the number of the DaoError the action throws, or 0 when it finishes normally, so a
    // test can compare it with the expected code in one EXPECT_EQ. Exceptions of other types are
    // not caught.
    int expectError(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const DaoError& e) {
            return e.Number();
        }
        return 0;
    }

    QString path;
    Workspace ws;
    DatabasePtr db;
};

TEST_F(EmptyDatabase, HoldsEveryTableAndNoOther)
{
    const QStringList expected{
        QStringLiteral("用户资料"), QStringLiteral("电视资料"), QStringLiteral("宽带资料"),
        QStringLiteral("收费资料"), QStringLiteral("销户资料"), QStringLiteral("电视费用"),
        QStringLiteral("宽带费用"), QStringLiteral("业务费用"), QStringLiteral("区域代码"),
        QStringLiteral("小区代码"), QStringLiteral("youhui"), QStringLiteral("PrintRecord"),
        QStringLiteral("PrintSetup"), QStringLiteral("System"), QStringLiteral("SysUser"),
        QStringLiteral("权限设置"), QStringLiteral("上机日志")};
    QStringList names = db->TableNames();
    std::set<QString> got(names.begin(), names.end());
    std::set<QString> want(expected.begin(), expected.end());
    // Comparing sets ignores the order TableNames returns.
    EXPECT_EQ(got, want);
    // A name listed twice would fold into one entry of the set, so the count catches duplicates
    // the set comparison misses.
    EXPECT_EQ(names.size(), 17);
}

TEST_F(EmptyDatabase, ChargeFieldsStandInTheOrderTheUndoReads)
{
    const auto def = db->GetTableDef(QStringLiteral("收费资料"));
    ASSERT_TRUE(def.has_value());
    const QStringList order{
        QStringLiteral("收费编号"), QStringLiteral("用户编号"), QStringLiteral("用户区域"),
        QStringLiteral("用户级别"), QStringLiteral("业务类型"), QStringLiteral("服务项目"),
        QStringLiteral("初装费"), QStringLiteral("维护费"), QStringLiteral("增机费"),
        QStringLiteral("付终端费"), QStringLiteral("建设费"), QStringLiteral("业务费"),
        QStringLiteral("滞纳金"), QStringLiteral("应收合计"), QStringLiteral("优惠金额"),
        QStringLiteral("实缴合计"), QStringLiteral("收费日期"), QStringLiteral("服务期限"),
        QStringLiteral("操作员"), QStringLiteral("备注")};
    QStringList got;
    for (const FieldDef& f : def->Fields)
        got << f.Name;
    // Compared as a list, so a column out of place fails even when the same names are all present.
    EXPECT_EQ(got, order);

    // The charge history lists SELECT * by position: field 17 (0-based) is the
    // service period the undo parses.
    db->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号","服务期限") VALUES (?,?))"),
                {QStringLiteral("01010001"), QStringLiteral("2024-01-01至2024-12-31")});
    // SELECT * takes its columns in the table's own order, which is what the positions read below
    // depend on.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料"), dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    // Field 0 is named 收费编号 even though the insert gave no value for it.
    EXPECT_EQ(rs->Fields().Item(0).Name(), QStringLiteral("收费编号"));
    // Field 1 holds the 用户编号 the insert gave.
    EXPECT_EQ(rs->Fields().Item(1).Value().toString(), QStringLiteral("01010001"));
    EXPECT_EQ(rs->Fields().Item(17).Value().toString(), QStringLiteral("2024-01-01至2024-12-31"));
}

TEST_F(EmptyDatabase, ReportsTheJetTypeOfEachColumn)
{
    struct Case {
        const char* table;
        const char* field;
        DataType type;
        int size;   // -1: not checked here
        bool required;
    };
    const Case cases[] = {
        {"用户资料", "流水号", dbText, 20, true},
        {"用户资料", "用户编号", dbText, 30, true},
        {"用户资料", "用户名称", dbText, 50, false},
        {"用户资料", "开户日期", dbDate, -1, false},
        {"电视资料", "终端数量", dbInteger, 2, false},
        {"电视资料", "缴费月数", dbInteger, 2, false},
        {"电视资料", "报停状态", dbBoolean, -1, false},
        {"电视资料", "暂挂费用", dbSingle, 4, false},
        {"电视资料", "终止日期", dbDate, -1, false},
        {"收费资料", "收费编号", dbLong, 4, false},
        {"收费资料", "维护费", dbSingle, 4, false},
        {"收费资料", "收费日期", dbDate, -1, false},
        {"收费资料", "备注", dbText, 100, false},
        {"销户资料", "用户编号", dbText, 32, true},
        {"电视费用", "级别名称", dbText, 50, true},
        {"电视费用", "迁移费", dbSingle, 4, false},
        {"电视费用", "销户费", dbSingle, 4, false},
        {"业务费用", "费用", dbSingle, 4, false},
        {"小区代码", "小区代码", dbText, 4, true},
        {"小区代码", "最大编号", dbLong, 4, false},
        {"youhui", "优惠金额", dbLong, 4, false},
        {"youhui", "备注", dbText, 100, true},
        {"youhui", "授权时间", dbDate, -1, false},
        {"PrintRecord", "缴费打印", dbInteger, 2, false},
        {"PrintSetup", "Settings", dbMemo, -1, false},
        {"System", "Ver", dbText, 10, true},
        {"System", "Month", dbLong, 4, false},
        {"System", "Start", dbBoolean, -1, false},
        {"System", "ShiGongDan", dbLong, 4, false},
        {"权限设置", "销户业务", dbBoolean, -1, false},
        {"上机日志", "时间", dbDate, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const FieldDef f = field(QString::fromUtf8(c.table), QString::fromUtf8(c.field));
        // The type is compared with the DataType constant the DAO layer reports for the column.
        EXPECT_EQ(f.Type, c.type);
        if (c.size >= 0) {
            EXPECT_EQ(f.Size, c.size);
        }
        // Required is checked for every case, including those whose size is skipped.
        EXPECT_EQ(f.Required, c.required);
    }

    // 收费编号 is numbered automatically, which is why inserts elsewhere in these tests leave it out.
    EXPECT_TRUE(field(QStringLiteral("收费资料"), QStringLiteral("收费编号")).AutoIncrement);
    // Widths the program's texts need.
    EXPECT_GE(field(QStringLiteral("收费资料"), QStringLiteral("服务期限")).Size,
              int(QStringLiteral("2024-01-01至2024-12-31").size()));
    // The remark must hold 80 characters plus 已追缴暂挂费用 added to them. QString::size counts UTF-16
    // units, so each of these Chinese characters counts as one.
    EXPECT_GE(field(QStringLiteral("收费资料"), QStringLiteral("备注")).Size,
              80 + int(QStringLiteral("已追缴暂挂费用").size()));
    // The 用户编号 of 销户资料 must be exactly two wider than the one in 用户资料; by the table above that is
    // 32 against 30.
    EXPECT_EQ(field(QStringLiteral("销户资料"), QStringLiteral("用户编号")).Size,
              field(QStringLiteral("用户资料"), QStringLiteral("用户编号")).Size + 2);
    // crypto_pwhash_STRBYTES is libsodium's buffer size for a password-hash string, its
    // terminating zero included, so the Password column can hold any such string.
    EXPECT_GE(field(QStringLiteral("SysUser"), QStringLiteral("Password")).Size, int(crypto_pwhash_STRBYTES));
}

TEST_F(EmptyDatabase, SeeksOnTheNamedIndexes)
{
    // One row goes into each table that is sought below, with the keys the cases then look up.
    db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户地址") VALUES (?,?,?))"),
                {QStringLiteral("000123"), QStringLiteral("AB010001"), QStringLiteral("幸福路1号")});
    db->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","终端数量") VALUES (?,?))"),
                {QStringLiteral("000123"), 2});
    db->Execute(QStringLiteral(R"(INSERT INTO "PrintRecord" ("流水号") VALUES (?))"), {QStringLiteral("000123")});
    db->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号") VALUES (?))"), {QStringLiteral("AB010001")});
    db->Execute(QStringLiteral(R"(INSERT INTO "youhui" ("授权码","备注") VALUES (?,?))"),
                {QStringLiteral("00001"), QStringLiteral("老用户")});
    db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES (?,?))"),
                {QStringLiteral("01"), QStringLiteral("城区")});
    db->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称") VALUES (?,?))"),
                {QStringLiteral("AB01"), QStringLiteral("幸福小区")});

    struct Case {
        const char* table;
        const char* index;
        QVariant key;   // as the window seeks it (letter case as typed)
    };
    const Case cases[] = {
        {"用户资料", "流水号", QStringLiteral("000123")},
        {"电视资料", "流水号", QStringLiteral("000123")},
        {"PrintRecord", "流水号", QStringLiteral("000123")},
        {"用户资料", "用户编号", QStringLiteral("ab010001")},
        {"用户资料", "用户地址", QStringLiteral("幸福路1号")},
        {"收费资料", "收费编号", 1},
        {"youhui", "授权码", QStringLiteral("00001")},
        {"区域代码", "区域名称", QStringLiteral("城区")},
        {"小区代码", "小区代码", QStringLiteral("ab01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " on " + c.index);
        // Each case opens a table-type recordset, chooses the index by name and seeks the key
        // through it.
        auto rs = db->OpenRecordset(QString::fromUtf8(c.table), dbOpenTable);
        rs->SetIndex(QString::fromUtf8(c.index));
        // 用户编号 and 小区代码 are stored in upper case and sought in lower case, so those indexes must
        // match without regard to letter case. For 收费编号 the key 1 is the number the single insert
        // above received.
        rs->Seek(QStringLiteral("="), {c.key});
        EXPECT_FALSE(rs->NoMatch());
        // "999999" matches no row in any of these tables, so NoMatch must now turn true; this
        // shows the earlier hit was not left over from a previous seek.
        rs->Seek(QStringLiteral("="), {QStringLiteral("999999")});
        EXPECT_TRUE(rs->NoMatch());
    }

    // The three indexes named 流水号 each reach their own table's row.
    auto tv = db->OpenRecordset(QStringLiteral("电视资料"), dbOpenTable);
    tv->SetIndex(QStringLiteral("流水号"));
    tv->Seek(QStringLiteral("="), {QStringLiteral("000123")});
    ASSERT_FALSE(tv->NoMatch());
    // 终端数量 exists only in 电视资料, so reading 2 shows the seek landed on the row inserted into that
    // table, not on the 用户资料 or PrintRecord row with the same 流水号.
    EXPECT_EQ(tv->Value(QStringLiteral("终端数量")).toInt(), 2);
}

TEST_F(EmptyDatabase, SystemHasOneRowAtTheCurrentVersion)
{
    // Exactly one row, so the recordset below reads the only one there is.
    EXPECT_EQ(count(QStringLiteral("System")), 1);
    auto rs = db->OpenRecordset(QStringLiteral("System"), dbOpenTable);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
    // Checking against both the literal and kDbVersion fails if either of them changes without the
    // other.
    EXPECT_EQ(rs->Value(QStringLiteral("Ver")).toString(), QString::fromUtf8(kDbVersion));
    // False, not empty: a new database opens the initial entry.
    const QVariant start = rs->Value(QStringLiteral("Start"));
    // A Null here would read as false too; isValid tells the stored False apart from no value.
    ASSERT_TRUE(start.isValid());
    EXPECT_FALSE(start.toBool());
    // The first start's clock guard reads Month as a number.
    const QDate today = QDate::currentDate();
    // Month is the last two digits of the year times 100 plus the month: a year ending in 27,
    // month 4, gives 27 * 100 + 4 = 2704.
    EXPECT_EQ(rs->Value(QStringLiteral("Month")).toInt(), today.year() % 100 * 100 + today.month());
    EXPECT_EQ(rs->Value(QStringLiteral("ShiGongDan")).toInt(), 1);
    // Both counters start at 1 in a new database.
    EXPECT_EQ(rs->Value(QStringLiteral("ShouQian")).toInt(), 1);
}

TEST_F(EmptyDatabase, HoldsTheBuiltInRows)
{
    // The administrator, with an empty password that is text, not Null.
    auto users = db->OpenRecordset(QStringLiteral("SysUser"), dbOpenDynaset);
    ASSERT_FALSE(users->Eof());
    // The built-in administrator is the only user.
    EXPECT_EQ(count(QStringLiteral("SysUser")), 1);
    EXPECT_EQ(users->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
    EXPECT_EQ(users->Value(QStringLiteral("权限级别")).toString(), QStringLiteral("管理员"));
    const QVariant password = users->Value(QStringLiteral("Password"));
    // toString would turn Null into an empty string as well, so validity and non-Null are checked
    // before the text.
    EXPECT_TRUE(password.isValid());
    EXPECT_FALSE(password.isNull());
    EXPECT_EQ(password.toString(), QString());

    // The administrator's level, found by name, with all 21 rights True.
    auto rights = db->OpenRecordset(QStringLiteral("权限设置"), dbOpenSnapshot);
    // The level is found by its name with a bound parameter, not by its position in the table.
    rights->FindFirst(QStringLiteral("权限级别 = ?"), {QStringLiteral("管理员")});
    ASSERT_FALSE(rights->NoMatch());
    const QStringList names{
        QStringLiteral("业务查询"), QStringLiteral("空号查询"), QStringLiteral("权限设置"),
        QStringLiteral("优惠金设置"), QStringLiteral("报停查询"), QStringLiteral("欠费查询"),
        QStringLiteral("收费统计"), QStringLiteral("费用设置"), QStringLiteral("区域设置"),
        QStringLiteral("人员设置"), QStringLiteral("开户业务"), QStringLiteral("缴费业务"),
        QStringLiteral("报停业务"), QStringLiteral("复机业务"), QStringLiteral("迁移业务"),
        QStringLiteral("过户业务"), QStringLiteral("变更业务"), QStringLiteral("增机业务"),
        QStringLiteral("补卡业务"), QStringLiteral("销户业务"), QStringLiteral("用户设置")};
    for (const QString& right : names) {
        SCOPED_TRACE(right.toStdString());
        const QVariant v = rights->Value(right);
        // The type must be Bool itself; a number would also pass toBool, so the type check is what
        // fails then.
        EXPECT_EQ(v.typeId(), QMetaType::Bool);
        EXPECT_TRUE(v.toBool());
    }
    // The rights grid sizes columns 3 to the last as rights: exactly those 21.
    EXPECT_EQ(rights->Fields().Count(), 2 + int(names.size()));
    // Field 1 is the level's name, so field 0 is its key and fields 2 onward are the 21 rights
    // above.
    EXPECT_EQ(rights->Fields().Item(1).Name(), QStringLiteral("权限级别"));

    struct Rows {
        const char* table;
        const char* nameField;
        QStringList names;
    };
    const Rows rows[] = {
        {"电视费用", "级别名称", {QStringLiteral("终端"), QStringLiteral("增机"), QStringLiteral("付终端")}},
        {"业务费用", "名称",
         {QStringLiteral("电视报停"), QStringLiteral("电视补卡"), QStringLiteral("电视过户"),
          QStringLiteral("电视迁移"), QStringLiteral("电视销户"), QStringLiteral("宽带报停"),
          QStringLiteral("宽带补卡"), QStringLiteral("宽带过户"), QStringLiteral("宽带迁移"),
          QStringLiteral("宽带销户"), QStringLiteral("电视恢复"), QStringLiteral("电视复机")}},
    };
    for (const Rows& r : rows) {
        SCOPED_TRACE(r.table);
        QStringList got;
        auto rs = db->OpenRecordset(QString::fromUtf8(r.table), dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            got << rs->Value(QString::fromUtf8(r.nameField)).toString();
        // Both lists are sorted so the table's row order does not matter; a duplicate row still
        // fails, because QStringList keeps both copies.
        QStringList want = r.names;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    // The business window takes a missing fee as 0; the shipped items say 0.
    auto fees = db->OpenRecordset(QStringLiteral("SELECT 费用 FROM 业务费用"), dbOpenSnapshot);
    for (; !fees->Eof(); fees->MoveNext()) {
        // A missing fee would also read as 0 through toFloat, so its presence is checked first.
        ASSERT_TRUE(fees->Value(0).isValid());
        EXPECT_EQ(fees->Value(0).toFloat(), 0.0f);
    }

    // These 12 tables and the five with built-in rows (System, SysUser, 权限设置, 电视费用, 业务费用) make up
    // the 17 tables.
    for (const char* empty : {"用户资料", "电视资料", "收费资料", "销户资料", "区域代码", "小区代码",
                              "youhui", "PrintRecord", "PrintSetup", "上机日志", "宽带资料", "宽带费用"})
        EXPECT_EQ(count(QString::fromUtf8(empty)), 0) << empty;
}

TEST_F(EmptyDatabase, UniqueIndexesRefuseDuplicates)
{
    // Each insert runs twice; the second (in another letter case where the key
    // is text) must fail with 3022. Tables with built-in rows clash with those.
    struct Case {
        const char* sql;
        QVariantList first;
        QVariantList second;
    };
    // The first 用户资料 case repeats 流水号 with a new 用户编号; the second repeats 用户编号 in other letters
    // with a new 流水号, so each unique index is tested alone. 区域代码 clashes on its name. 电视费用, 业务费用,
    // SysUser and 权限设置 clash with the built-in 终端, 电视复机 and 管理员 rows.
    const Case cases[] = {
        {R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES (?,?))",
         {QStringLiteral("000001"), QStringLiteral("ab010001")}, {QStringLiteral("000001"), QStringLiteral("ab010002")}},
        {R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES (?,?))",
         {QStringLiteral("000002"), QStringLiteral("ab010003")}, {QStringLiteral("000003"), QStringLiteral("AB010003")}},
        {R"(INSERT INTO "电视资料" ("流水号") VALUES (?))", {QStringLiteral("000001")}, {QStringLiteral("000001")}},
        {R"(INSERT INTO "PrintRecord" ("流水号") VALUES (?))", {QStringLiteral("000001")}, {QStringLiteral("000001")}},
        {R"(INSERT INTO "销户资料" ("用户编号") VALUES (?))", {QStringLiteral("ab010001")}, {QStringLiteral("AB010001")}},
        {R"(INSERT INTO "youhui" ("授权码","备注") VALUES (?,?))",
         {QStringLiteral("00001"), QStringLiteral("x")}, {QStringLiteral("00001"), QStringLiteral("y")}},
        {R"(INSERT INTO "小区代码" ("小区代码") VALUES (?))", {QStringLiteral("ab01")}, {QStringLiteral("AB01")}},
        {R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES (?,?))",
         {QStringLiteral("01"), QStringLiteral("城区")}, {QStringLiteral("02"), QStringLiteral("城区")}},
        {R"(INSERT INTO "电视费用" ("级别代码","级别名称") VALUES (?,?))",
         {QStringLiteral("01"), QStringLiteral("一级")}, {QStringLiteral("02"), QStringLiteral("终端")}},
        {R"(INSERT INTO "业务费用" ("编号","名称") VALUES (?,?))",
         {QStringLiteral("13"), QStringLiteral("其它")}, {QStringLiteral("14"), QStringLiteral("电视复机")}},
        {R"(INSERT INTO "SysUser" ("编号","姓名") VALUES (?,?))",
         {QStringLiteral("02"), QStringLiteral("张三")}, {QStringLiteral("03"), QStringLiteral("管理员")}},
        {R"(INSERT INTO "权限设置" ("编号","权限级别") VALUES (?,?))",
         {QStringLiteral("02"), QStringLiteral("收费员")}, {QStringLiteral("03"), QStringLiteral("管理员")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The two 用户资料 cases share their SQL, so the second key tells their failures apart.
        SCOPED_TRACE(c.second.first().toString().toStdString());
        // The first insert is not checked; if it throws, the exception fails the test.
        db->Execute(QString::fromUtf8(c.sql), c.first);
        EXPECT_EQ(expectError([&] { db->Execute(QString::fromUtf8(c.sql), c.second); }), errDuplicateKey);
    }

    // The windows meet the same refusal through a table-type recordset.
    auto subscribers = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
    subscribers->AddNew();
    subscribers->SetValue(QStringLiteral("流水号"), QStringLiteral("000009"));
    subscribers->SetValue(QStringLiteral("用户编号"), QStringLiteral("AB010001"));
    // The error comes at Update, not at SetValue: "AB010001" clashes with the "ab010001" the first
    // case inserted.
    EXPECT_EQ(expectError([&] { subscribers->Update(); }), errDuplicateKey);
}

TEST_F(EmptyDatabase, RefusesToOverwriteAnExistingFile)
{
    QFile existing(path);
    const qint64 size = QFileInfo(path).size();
    const QByteArray before = [&] {
        existing.open(QIODevice::ReadOnly);
        return existing.readAll();
    }();
    existing.close();
    // Both are closed before CreateEmptyDatabase is called, so nothing in this test holds the file
    // then.
    db->Close();
    ws.Close();

    // The refusal must leave the file alone: the bytes and the size are compared with those read
    // before.
    EXPECT_EQ(expectError([&] { CreateEmptyDatabase(path, kPassword); }), errFileExists);
    existing.open(QIODevice::ReadOnly);
    EXPECT_EQ(existing.readAll(), before);
    EXPECT_EQ(QFileInfo(path).size(), size);

    // A file that is not a database is not touched either.
    const QString other = QDir(testenv::NewFolder()).filePath(QStringLiteral("notes.txt"));
    QFile notes(other);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("keep me");
    notes.close();
    // A file that is no database at all is refused with the same error, and its text stays as
    // written.
    EXPECT_EQ(expectError([&] { CreateEmptyDatabase(other, kPassword); }), errFileExists);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("keep me"));
}

TEST_F(EmptyDatabase, OpensOnlyWithItsPassword)
{
    db->Close();
    ws.Close();
    Workspace other;
    // Another key and an empty key are each refused with errWrongPassword.
    EXPECT_EQ(expectError([&] { other.OpenDatabase(path, QStringLiteral("52846028460284")); }), errWrongPassword);
    EXPECT_EQ(expectError([&] { other.OpenDatabase(path, QString()); }), errWrongPassword);
    // The file is really encrypted: the table names are not in it as text.
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // "SQLite format 3" begins every unencrypted SQLite file; its absence and the missing table
    // name show the pages are stored encrypted.
    EXPECT_FALSE(bytes.contains(QByteArray("SQLite format 3")));
    EXPECT_FALSE(bytes.contains(QStringLiteral("收费资料").toUtf8()));
    // The same workspace still opens the file with the right key after the refused attempts.
    auto again = other.OpenDatabase(path, kPassword);
    EXPECT_EQ(again->TableNames().size(), 17);
    again->Close();
}

TEST(DbPassword, IsASettingWithTheOldKeyAsDefault)
{
    // With no saved setting, DbPassword falls back to its built-in default.
    testenv::ClearSettings();
    EXPECT_EQ(DbPassword(), QStringLiteral("52846028460284"));
    // A value saved under App/DbPassword replaces the default.
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("DbPassword"),
                QStringLiteral("another-key"));
    EXPECT_EQ(DbPassword(), QStringLiteral("another-key"));
    // Cleared again so the next tests see the default.
    testenv::ClearSettings();
}

// The tool the run script calls when the program folder has no database.
class NewDbTool : public ::testing::Test {
protected:
    // Settings are cleared before and after each test, since the tool reads the key from them.
    void SetUp() override { testenv::ClearSettings(); }
    void TearDown() override { testenv::ClearSettings(); }

    struct Result {
        int exitCode = -1;
        QByteArray err;
    };
    // Runs the tool from the test binary's own folder and waits up to 30 seconds for it to finish.
    // A tool still running then fails waitForFinished, and a crash shows up as an exit status
    // other than NormalExit.
    Result run(const QStringList& args)
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-newdb"), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return {p.exitCode(), p.readAllStandardError()};
    }
};

TEST_F(NewDbTool, WritesADatabaseKeyedWithThePasswordSetting)
{
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("DbPassword"),
                QStringLiteral("seat-key"));
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    // The tool takes the path of the file to write as its only argument.
    const Result r = run({path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(path));

    Workspace ws;
    int error = 0;
    try {
        ws.OpenDatabase(path, QStringLiteral("52846028460284"));
    } catch (const DaoError& e) {
        error = e.Number();
    }
    // The default key is refused, so the tool used the saved setting rather than the default.
    EXPECT_EQ(error, errWrongPassword);
    auto db = ws.OpenDatabase(path, QStringLiteral("seat-key"));
    auto sys = db->OpenRecordset(QStringLiteral("System"), dbOpenTable);
    // The written file carries the same version as CreateEmptyDatabase writes.
    EXPECT_EQ(sys->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
    db->Close();
}

TEST_F(NewDbTool, RefusesToOverwriteAFile)
{
    const QString path = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the office's only copy");
    file.close();

    const Result r = run({path});
    EXPECT_NE(r.exitCode, 0);
    // The refusal names the reason on standard error and leaves the file's text as written.
    EXPECT_TRUE(r.err.contains("exists")) << r.err.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the office's only copy"));

    // Without a path it says how to call it, and writes nothing.
    const Result usage = run({});
    EXPECT_NE(usage.exitCode, 0);
    EXPECT_TRUE(usage.err.contains("usage")) << usage.err.toStdString();
}

}  // namespace
