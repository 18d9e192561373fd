// Names in SQL text and what a failing statement leaves in its error.
#include <gtest/gtest.h>

#include <functional>

#include "DaoTestSupport.h"
#include "platform/dao/Dao.h"

using namespace dao;

namespace {

TEST(QuoteIdent, AnyNameNamesExactlyItself)
{
    const struct {
        QString name;
        QString quoted;
    } cases[] = {
        {QStringLiteral("用户资料"), QStringLiteral("\"用户资料\"")},
        {QStringLiteral("Ver"), QStringLiteral("\"Ver\"")},
        {QStringLiteral("select"), QStringLiteral("\"select\"")},
        {QStringLiteral("a b"), QStringLiteral("\"a b\"")},
        {QStringLiteral("他说\"好\""), QStringLiteral("\"他说\"\"好\"\"\"")},
        {QStringLiteral("\""), QStringLiteral("\"\"\"\"")},
        {QStringLiteral("x\"; DROP TABLE t; --"), QStringLiteral("\"x\"\"; DROP TABLE t; --\"")},
        {QString(), QStringLiteral("\"\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteIdent(c.name), c.quoted) << c.name.toStdString();
}

// The engine takes the quoted name as the very name: a table and a column
// whose names hold quotes and Chinese are made, written and read through it.
TEST(QuoteIdent, TheEngineReadsTheQuotedNameBack)
{
    Workspace ws;
    DatabasePtr db = CreateDatabase(ws, daotest::NewDbPath(), daotest::kPassword);
    const QString table = QStringLiteral("费用\"表");
    const QString column = QStringLiteral("金\"额\"");
    db->Execute(QStringLiteral("CREATE TABLE %1 (%2 DOUBLE)").arg(QuoteIdent(table), QuoteIdent(column)));
    db->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QuoteIdent(table), QuoteIdent(column)), {12.5});
    EXPECT_TRUE(db->TableNames().contains(table));
    RecordsetPtr rs = db->OpenRecordset(table, dbOpenDynaset);
    EXPECT_EQ(rs->Fields().Item(0).Name(), column);
    EXPECT_DOUBLE_EQ(rs->Value(column).toDouble(), 12.5);
}

// A failing statement keeps its text for the log, with the placeholders and
// never the values bound to them; the error's own description and what()
// hold no value either.
TEST(DaoError, KeepsTheFailingStatementWithoutItsValues)
{
    Workspace ws;
    DatabasePtr db = CreateDatabase(ws, daotest::NewDbPath(), daotest::kPassword);
    db->Execute(QStringLiteral("CREATE TABLE \"卡\" (\"号\" TEXT(10) PRIMARY KEY)"));
    const QString secret = QStringLiteral("密码123456");
    const QString insert = QStringLiteral("INSERT INTO \"卡\" (\"号\") VALUES (?)");
    db->Execute(insert, {secret});

    const struct {
        const char* name;
        QString sql;
        QVariantList params;
        int number;
    } cases[] = {
        {"duplicate", insert, {secret}, errDuplicateKey},
        {"noSuchTable", QStringLiteral("SELECT * FROM \"无此表\" WHERE \"号\" = ?"), {secret}, errNoSuchTable},
        {"syntax", QStringLiteral("UPDATE \"卡\" SET WHERE \"号\" = :n"), {secret}, errSyntax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            db->Execute(c.sql, c.params);
            ADD_FAILURE() << "no error";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Statement(), c.sql);
            EXPECT_FALSE(e.Description().contains(secret));
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
        }
    }
    // A typed value the field refuses: the error names the field, not the value.
    db->Execute(QStringLiteral("CREATE TABLE \"额\" (\"金额\" DOUBLE)"));
    RecordsetPtr rs = db->OpenRecordset(QStringLiteral("额"), dbOpenDynaset);
    rs->AddNew();
    try {
        rs->SetValue(QStringLiteral("金额"), secret);
        ADD_FAILURE() << "no error";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), errConversion);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("金额")));
        EXPECT_FALSE(e.Description().contains(secret));
    }
    // An error raised outside any statement has none.
    EXPECT_TRUE(DaoError(errLocked, QStringLiteral("x")).Statement().isEmpty());
}

// A duplicate key names the key that refused the row, so a writer can tell a
// taken serial from a taken number (the unique index, the text primary key,
// the AutoNumber), through a recordset's Update as through a statement.
TEST(DaoError, ADuplicateKeyNamesTheKeyThatRefusedIt)
{
    Workspace ws;
    DatabasePtr db = daotest::CreateFixture(ws, daotest::NewDbPath());
    const struct {
        const char* name;
        std::function<void()> write;
        QStringList fields;
    } cases[] = {
        {"number taken (unique index)",
         [&] {
             db->Execute(QStringLiteral("INSERT INTO 用户资料 (流水号, 用户编号) VALUES ('000009', 'ab01')"));
         },
         {QStringLiteral("用户编号")}},
        {"serial taken (text primary key), through a recordset",
         [&] {
             RecordsetPtr rs = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
             rs->AddNew();
             rs->SetValue(QStringLiteral("流水号"), QStringLiteral("000002"));
             rs->SetValue(QStringLiteral("用户编号"), QStringLiteral("XY99"));
             rs->Update();
         },
         {QStringLiteral("流水号")}},
        {"AutoNumber taken",
         [&] { db->Execute(QStringLiteral("INSERT INTO 收费资料 (收费编号) VALUES (1)")); },
         {QStringLiteral("收费编号")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write();
            ADD_FAILURE() << "no error";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), errDuplicateKey);
            EXPECT_EQ(e.KeyFields(), c.fields);
        }
    }
    EXPECT_TRUE(DaoError(errLocked, QStringLiteral("x")).KeyFields().isEmpty());
}

}  // namespace
