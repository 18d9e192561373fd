// The guard for statements a person composed: what it refuses, what it lets
// through, and that the connection is as it was afterwards.
#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "platform/dao/Dao.h"

using namespace dao;

namespace {

// The number every refusal below carries; texts that do not compile at all keep the engine's own
// numbers, errSyntax and errNoSuchTable, as the last cases of the first test expect.
constexpr int kRefused = 3112;

// The fixture's tables, a table "t" and an operators' table the policy of
// these tests keeps out (every other table is allowed, so that the engine's
// own tables are seen refused whatever the policy says).
class DaoGuard : public ::testing::Test {
protected:
    // Each test gets a new file. The two rows of t are what expectUnchanged counts, and SysUser
    // holds one row that the policy keeps out.
    void SetUp() override
    {
        // Kept because RefusesWhatIsNotOneReadingSelect closes the connection and opens this file
        // again with the password.
        path = daotest::NewDbPath(QStringLiteral("guard"));
        db = daotest::CreateFixture(ws, path);
        db->Execute(QStringLiteral("CREATE TABLE t (id LONG, a TEXT(10));"
                                   "INSERT INTO t VALUES (1, 'x'); INSERT INTO t VALUES (2, 'y');"
                                   "CREATE TABLE \"SysUser\" (\"编号\" TEXT(10), \"密码\" TEXT(60));"
                                   "INSERT INTO \"SysUser\" VALUES ('1', 'secret');"));
        // The program registers Val on every connection; here on this one.
        db->CreateFunction(QStringLiteral("Val"), 1, [](const QVariantList& args) -> QVariant {
            return args.value(0).toString().toDouble();
        });
    }

    // The comparison ignores letter case, so SysUser, sysuser and SYSUSER are all refused. Every
    // other name passes, including sqlite_master, so refusing the schema has to come from the
    // guard itself.
    static bool policy(const QString& table) { return table.compare(QLatin1String("SysUser"), Qt::CaseInsensitive) != 0; }

    // Runs the guard; 0 when it let the text through, else the error number
    // (the description lands in `why`).
    int check(const QString& sql, QString* why = nullptr)
    {
        // CheckQuery reports a refusal only by throwing DaoError. Any other exception escapes
        // check and fails the test.
        try {
            db->CheckQuery(sql, policy);
        } catch (const DaoError& e) {
            if (why)
                *why = e.Description();
            // Reached only on refusal, so 0 never comes from the guard. A case expecting a refusal
            // that the guard passes shows up as 0 against its expected number.
            return e.Number();
        }
        return 0;
    }

    // The connection as it was: nothing written, no temporary object, no
    // file attached, the statements of the layer (a PRAGMA among them) run.
    void expectUnchanged()
    {
        // Still two rows, so no DELETE, UPDATE or DROP among the cases took effect.
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM t"), dbOpenSnapshot)->Value(0).toInt(), 2);
        // Read directly rather than through the guard, which refuses this table. A count of 0
        // shows that no CREATE TEMP TABLE case left a table behind.
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_temp_master"), dbOpenSnapshot)->Value(0).toInt(), 0);
        // The ATTACH case would add a schema named y to this list.
        RecordsetPtr files = db->OpenRecordset(QStringLiteral("PRAGMA database_list"), dbOpenSnapshot);
        for (; !files->Eof(); files->MoveNext())
            EXPECT_NE(files->Value(QStringLiteral("name")).toString(), QStringLiteral("y"));
        db->Execute(QStringLiteral("PRAGMA user_version = 7"));
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("PRAGMA user_version"), dbOpenSnapshot)->Value(0).toInt(), 7);
        db->Execute(QStringLiteral("PRAGMA user_version = 0"));
    }

    Workspace ws;
    QString path;
    DatabasePtr db;
};

// Every case is followed by expectUnchanged, so a text that did change the connection is caught at
// that very case rather than at the end.
TEST_F(DaoGuard, RefusesWhatIsNotOneReadingSelect)
{
    const struct {
        const char* name;
        QString sql;
        int number;
        QString reason;   // a part of the description; empty: not checked
    } cases[] = {
        {"a second statement that writes", QStringLiteral("SELECT 1; DELETE FROM t"), kRefused,
         QStringLiteral("查询只能是一条 SELECT 语句。")},
        {"a second select", QStringLiteral("SELECT 1; SELECT 2"), kRefused, QStringLiteral("一条 SELECT")},
        {"a second statement after a comment", QStringLiteral("SELECT 1; /* c */ DELETE FROM t"), kRefused,
         QStringLiteral("一条 SELECT")},
        {"rekey", QStringLiteral("PRAGMA rekey='x'"), kRefused, QStringLiteral("PRAGMA")},
        {"key", QStringLiteral("PRAGMA key='x'"), kRefused, QStringLiteral("PRAGMA")},
        {"table_info", QStringLiteral("PRAGMA table_info(t)"), kRefused, QStringLiteral("PRAGMA")},
        {"attach", QStringLiteral("ATTACH 'x' AS y"), kRefused, QStringLiteral("附加")},
        {"recursive with",
         QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c"), kRefused,
         QStringLiteral("递归")},
        {"recursive with, word left out",
         QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c"), kRefused,
         QStringLiteral("递归")},
        {"export", QStringLiteral("SELECT sqlcipher_export('x')"), kRefused,
         QStringLiteral("查询不能使用函数 'sqlcipher_export'。")},
        {"load_extension", QStringLiteral("SELECT load_extension('x')"), kRefused, QStringLiteral("'load_extension'")},
        {"a function off the list", QStringLiteral("SELECT randomblob(10)"), kRefused, QStringLiteral("'randomblob'")},
        {"a refused table in a sub-select", QStringLiteral("SELECT * FROM t WHERE id IN (SELECT \"编号\" FROM SysUser)"),
         kRefused, QStringLiteral("查询不能读取表 'SysUser'。")},
        {"a refused table counted", QStringLiteral("SELECT count(*) FROM SysUser"), kRefused, QStringLiteral("'SysUser'")},
        {"a refused table joined", QStringLiteral("SELECT t.a FROM t, SysUser"), kRefused, QStringLiteral("'SysUser'")},
        {"the schema", QStringLiteral("SELECT * FROM sqlite_master"), kRefused, QStringLiteral("'sqlite_master'")},
        {"the schema, another letter case", QStringLiteral("SELECT name FROM SQLITE_MASTER"), kRefused,
         QStringLiteral("sqlite_master")},
        {"the schema of the temporary file", QStringLiteral("SELECT * FROM sqlite_temp_master"), kRefused, QString()},
        {"a refused table read for its rows only", QStringLiteral("SELECT 1 FROM t WHERE EXISTS (SELECT 1 FROM SysUser)"),
         kRefused, QStringLiteral("'SysUser'")},
        {"the schema counted", QStringLiteral("SELECT count(*) FROM sqlite_master"), kRefused, QStringLiteral("sqlite_master")},
        {"a temporary table", QStringLiteral("CREATE TEMP TABLE x(a)"), kRefused, QStringLiteral("一条 SELECT")},
        {"a temporary table from a select", QStringLiteral("CREATE TEMP TABLE x AS SELECT * FROM t"), kRefused,
         QStringLiteral("一条 SELECT")},
        {"delete", QStringLiteral("DELETE FROM t"), kRefused, QStringLiteral("一条 SELECT")},
        {"update", QStringLiteral("UPDATE t SET a = 'z'"), kRefused, QStringLiteral("一条 SELECT")},
        {"drop", QStringLiteral("DROP TABLE t"), kRefused, QStringLiteral("一条 SELECT")},
        {"a transaction", QStringLiteral("BEGIN"), kRefused, QStringLiteral("一条 SELECT")},
        {"a savepoint", QStringLiteral("SAVEPOINT s"), kRefused, QStringLiteral("一条 SELECT")},
        {"vacuum", QStringLiteral("VACUUM"), kRefused, QString()},
        {"an empty text", QString(), kRefused, QStringLiteral("一条 SELECT")},
        {"blanks and a comment only", QStringLiteral("  -- nothing\n "), kRefused, QStringLiteral("一条 SELECT")},
        {"not SQL", QStringLiteral("这不是语句"), errSyntax, QString()},
        {"a misspelt select", QStringLiteral("SELEKT 1"), errSyntax, QString()},
        {"no such table", QStringLiteral("SELECT * FROM \"无此表\""), errNoSuchTable, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        // check returns 0 for a text it let through, so a case that slips past the guard fails
        // here with 0 against its expected number.
        EXPECT_EQ(check(c.sql, &why), c.number);
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        }
        // This also runs after the cases that fail to compile, since a failed compile must leave
        // the connection untouched too.
        expectUnchanged();
    }
    // The key is the one the file was made with, though a PRAGMA rekey was compiled.
    db->Close();
    // The old connection is closed first, so the count below is read through a new connection that
    // had to open the file with the fixture's password.
    db = ws.OpenDatabase(path, daotest::kPassword);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT count(*) FROM t"), dbOpenSnapshot)->Value(0).toInt(), 2);
}

// The guard must not refuse any of these texts, and each must also run as a snapshot. A text the
// guard passes but the engine rejects still fails.
TEST_F(DaoGuard, LetsReadingSelectsOfAllowedTablesThrough)
{
    const struct {
        const char* name;
        QString sql;
    } cases[] = {
        {"plain select", QStringLiteral("SELECT * FROM t")},
        {"Chinese table, condition and order",
         QStringLiteral("SELECT \"用户编号\", \"用户名称\" FROM \"用户资料\" WHERE \"用户名称\" LIKE '%三%' ESCAPE '\\' "
                        "ORDER BY \"用户编号\" DESC")},
        {"a sub-select of an allowed table",
         QStringLiteral("SELECT * FROM \"用户资料\" WHERE \"流水号\" IN (SELECT \"流水号\" FROM \"电视资料\")")},
        {"a saved query embedded", QStringLiteral("SELECT a FROM (SELECT a FROM t WHERE id > 1) AS \"查询一\"")},
        {"a plain WITH", QStringLiteral("WITH c AS (SELECT a FROM t) SELECT a FROM c")},
        {"a comment after the statement", QStringLiteral("SELECT a FROM t -- the list\n /* end */")},
        {"a trailing semicolon", QStringLiteral("SELECT a FROM t;")},
        {"a trailing semicolon and blanks", QStringLiteral("SELECT a FROM t ;  \n")},
        {"Val", QStringLiteral("SELECT Val(a) FROM t WHERE val('12') > 3")},
        {"date functions",
         QStringLiteral("SELECT date('now'), datetime(\"操作时间\"), julianday(\"操作时间\"), strftime('%Y', \"操作时间\"), "
                        "time(\"操作时间\") FROM \"电视资料\" WHERE \"操作时间\" < CURRENT_DATE")},
        {"aggregates",
         QStringLiteral("SELECT \"用户编号\", count(*), sum(\"实缴合计\"), total(\"实缴合计\"), avg(\"实缴合计\"), "
                        "max(\"收费日期\"), min(\"收费日期\"), group_concat(\"收费编号\") FROM \"收费资料\" "
                        "GROUP BY \"用户编号\"")},
        {"text functions",
         QStringLiteral("SELECT upper(a), lower(a), length(a), substr(a, 1, 1), trim(a), replace(a, 'x', 'y'), "
                        "ifnull(a, ''), coalesce(a, ''), printf('%05d', id), round(1.5), abs(-1), typeof(a), "
                        "instr(a, 'x'), nullif(a, 'x') FROM t WHERE a GLOB 'x*'")},
        {"count of an allowed table", QStringLiteral("SELECT count(*) FROM t")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        // On failure the refusal's description is printed, so the log shows which rule refused the
        // case.
        EXPECT_EQ(check(c.sql, &why), 0) << why.toStdString();
        // And the text runs as the list would run it.
        EXPECT_NO_THROW(db->OpenRecordset(c.sql, dbOpenSnapshot));
    }
    expectUnchanged();
}

// The caller's policy is asked with the table's name; with no policy at all
// no table is allowed.
TEST_F(DaoGuard, AsksThePolicyForEveryTableRead)
{
    // A list half read goes on as it was.
    RecordsetPtr open = db->OpenRecordset(QStringLiteral("SELECT id FROM t ORDER BY id"), dbOpenSnapshot);
    // The snapshot stands on its first row before any CheckQuery call. The moves at the end show
    // that the guard left this open recordset where it was.
    EXPECT_EQ(open->Value(0).toInt(), 1);
    QStringList asked;
    // The lambda records every name it is asked about and allows them all. The guard may ask about
    // one table more than once.
    db->CheckQuery(QStringLiteral("SELECT \"用户名称\" FROM \"用户资料\" WHERE \"流水号\" IN (SELECT \"流水号\" FROM \"电视资料\")"),
                   [&](const QString& table) {
                       asked << table;
                       return true;
                   });
    // Duplicates are dropped and the list sorted, so only the set of names asked is compared, not
    // how often or in what order.
    asked.removeDuplicates();
    asked.sort();
    // Exactly these two names: the sub-select's table is asked about as well as the outer one, and
    // nothing else is asked.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("用户资料"), QStringLiteral("电视资料")}));
    try {
        // A null policy refuses even t, which the fixture's policy allows.
        db->CheckQuery(QStringLiteral("SELECT a FROM t"), nullptr);
        // Reached only when CheckQuery returned without throwing.
        ADD_FAILURE() << "no refusal";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), kRefused);
    }
    expectUnchanged();
    // The half-read list goes on to id 2 and then to its end, matching the two rows t holds.
    open->MoveNext();
    EXPECT_EQ(open->Value(0).toInt(), 2);
    open->MoveNext();
    EXPECT_TRUE(open->Eof());
}

}  // namespace
