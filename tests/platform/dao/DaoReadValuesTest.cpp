// Reading every row of a recordset once for its totals: the rows and values
// are those a walk of the recordset reads, in its order, for every kind and
// every source (a table, a statement with its values, a saved query); the
// recordset stays where it was; a person's query watch stops the pass.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

using namespace dao;

namespace {

class ReadValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(ws, daotest::NewDbPath(), daotest::kPassword);
        db->Execute(QStringLiteral("CREATE TABLE 明细 (编号 LONG PRIMARY KEY, 名称 TEXT(20), 单价 SINGLE, 金额 CURRENCY, "
                                   "折扣 DOUBLE, 数量 INTEGER, 日期 DATETIME)"));
        Transaction tx(ws);
        for (int i = 1; i <= 40; ++i)
            db->Execute(QStringLiteral("INSERT INTO 明细 VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {i, QStringLiteral("n%1").arg(i), i % 5 == 0 ? QVariant() : QVariant(float(i * 10.1)),
                         QVariant(i * 0.01), QVariant(1.0 / i), i % 3 == 0 ? QVariant() : QVariant(i),
                         QDate(2024, 6, 1 + i % 28)});
        tx.Commit();
        db->CreateQueryDef(QStringLiteral("贵的"),
                           QStringLiteral("SELECT 名称, 单价, 金额 FROM 明细 WHERE 单价 > 200 ORDER BY 名称 DESC"));
    }

    // What a walk of the recordset reads, from its first row to its end.
    static std::vector<QVariantList> walked(Recordset& rs, const std::vector<int>& columns)
    {
        std::vector<QVariantList> rows;
        if (rs.Bof() && rs.Eof())
            return rows;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QVariantList row;
            for (int c : columns)
                row << rs.Value(c);
            rows.push_back(row);
        }
        return rows;
    }

    static std::vector<QVariantList> read(const Recordset& rs, const std::vector<int>& columns)
    {
        std::vector<QVariantList> rows;
        rs.ReadValues(columns, [&](const QVariant* v) { rows.emplace_back(v, v + columns.size()); });
        return rows;
    }

    Workspace ws;
    DatabasePtr db;
};

// The same rows with the same values (types included) as the walk, in the
// same order, and the recordset keeps its current row.
TEST_F(ReadValuesTest, TheRowsAndValuesOfAWalkInItsOrder)
{
    struct Case {
        const char* name;
        QString source;
        QVariantList params;
        std::vector<int> columns;
        size_t rows;
    };
    const QString all = QStringLiteral("明细");
    const QString where =
        QStringLiteral("SELECT * FROM 明细 WHERE 编号 > ? AND 名称 <> ? ORDER BY 金额 DESC LIMIT 12;");
    const QString reckoned = QStringLiteral("SELECT 编号, 单价 * 2 AS 两份, 数量 + 0.5 AS 半, 名称 FROM 明细 ORDER BY 编号 % 7, 编号");
    const Case cases[] = {
        {"a table", all, {}, {2, 3, 4, 5, 6}, 40},
        {"a statement with its values, order and limit", where, {20, QStringLiteral("n30")}, {0, 2, 3, 5}, 12},
        {"calculated columns", reckoned, {}, {1, 2, 0}, 40},
        {"a saved query", QStringLiteral("贵的"), {}, {1, 2, 0}, 16},
        {"no rows", QStringLiteral("SELECT * FROM 明细 WHERE 编号 < ?"), {0}, {2, 3}, 0},
    };
    for (const Case& c : cases) {
        for (RecordsetType kind : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot, dbOpenPaged}) {
            if (kind == dbOpenTable && c.source != all)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(int(kind)));
            const RecordsetPtr rs = db->OpenRecordset(c.source, kind, c.params);
            const std::vector<QVariantList> expected = walked(*db->OpenRecordset(c.source, kind, c.params), c.columns);
            ASSERT_EQ(expected.size(), c.rows);
            const bool any = !(rs->Bof() && rs->Eof());
            if (any)
                rs->Move(c.rows / 2);
            const QVariant here = any ? rs->Value(0) : QVariant();
            const std::vector<QVariantList> got = read(*rs, c.columns);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t r = 0; r < got.size(); ++r)
                for (int k = 0; k < expected[r].size(); ++k) {
                    EXPECT_EQ(got[r][k].typeId(), expected[r][k].typeId()) << "row " << r << " column " << k;
                    EXPECT_EQ(got[r][k], expected[r][k]) << "row " << r << " column " << k;
                }
            if (any)
                EXPECT_EQ(rs->Value(0), here);
        }
    }
}

// Texts of every length and script, one after another in a column, read as
// the walk reads them, whether the pass keeps each row's text or lets it go
// before the next row.
TEST_F(ReadValuesTest, TextsOfEveryLengthAndScriptAsTheWalkReadsThem)
{
    db->Execute(QStringLiteral("CREATE TABLE 备注表 (号 LONG, 备注 MEMO)"));
    db->Execute(QStringLiteral("INSERT INTO 备注表 VALUES (1, '有线电视维护费已缴清'), (2, 'a'), (3, ''), (4, NULL), "
                               "(5, '𠀀x naïve'), (6, CAST(x'ff41e4b8' AS TEXT)), (7, 'abcdefghijklmnopqrstuvwxyz'), "
                               "(8, '户')"));
    const QString sql = QStringLiteral("SELECT * FROM 备注表 ORDER BY 号");
    const std::vector<QVariantList> expected = walked(*db->OpenRecordset(sql, dbOpenSnapshot), {1});
    ASSERT_EQ(expected.size(), 8u);
    const RecordsetPtr rs = db->OpenRecordset(sql, dbOpenPaged);
    // Bytes of its own: nothing holds the row's text when the next row comes.
    std::vector<QByteArray> letGo;
    rs->ReadValues({1}, [&](const QVariant* v) { letGo.push_back(v[0].isNull() ? "<null>" : v[0].toString().toUtf8()); });
    const std::vector<QVariantList> kept = read(*rs, {1});
    // As their bytes: the engine's own, read while the row stands; a Null
    // stays a Null and an empty text an empty text.
    std::vector<QVariant> bytes;
    rs->ReadValues(
        {1},
        [&](const QVariant* v) {
            bytes.push_back(v[0].typeId() == QMetaType::QByteArray
                                ? QVariant(QString::fromUtf8(*static_cast<const QByteArray*>(v[0].constData())))
                                : v[0]);
        },
        Recordset::PassTexts::Utf8);
    ASSERT_EQ(bytes.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(bytes[r], expected[r][0]) << "row " << r;
        EXPECT_EQ(bytes[r].isNull(), expected[r][0].isNull()) << "row " << r;
    }
    ASSERT_EQ(letGo.size(), expected.size());
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        const QVariant& e = expected[r][0];
        EXPECT_EQ(letGo[r], e.isNull() ? QByteArray("<null>") : e.toString().toUtf8()) << "row " << r;
        EXPECT_EQ(kept[r][0], e) << "row " << r;
        EXPECT_EQ(kept[r][0].typeId(), e.typeId()) << "row " << r;
    }
}

// A person's query watch stops the pass over a result that would run for
// ever, and a closed recordset refuses it.
TEST_F(ReadValuesTest, TheQueryWatchStopsThePass)
{
    const RecordsetPtr rs = db->OpenRecordset(
        QStringLiteral("SELECT a.单价 FROM 明细 a, 明细 b, 明细 c, 明细 d, 明细 e, 明细 f"), dbOpenPaged);
    long rows = 0;
    {
        QueryWatch watch(*db, {200, {}, {}});
        EXPECT_EQ(daotest::ErrorOf([&] { rs->ReadValues({0}, [&](const QVariant*) { ++rows; }); }), errQueryTimeLimit);
    }
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 40L * 40 * 40 * 40 * 40 * 40);
    rs->Close();
    EXPECT_EQ(daotest::ErrorOf([&] { rs->ReadValues({0}, [](const QVariant*) {}); }), errObjectInvalid);
}

// What the reader throws stops the pass and comes out as thrown; the
// connection reads on afterwards. The engine function behind the pass is
// of no use to any other statement: there it fails and nothing is read.
TEST_F(ReadValuesTest, AThrowingReaderStopsThePassAndTheConnectionGoesOn)
{
    const RecordsetPtr rs = db->OpenRecordset(QStringLiteral("SELECT 编号, 单价 FROM 明细 ORDER BY 编号"), dbOpenPaged);
    struct Enough {};
    int rows = 0;
    EXPECT_THROW(rs->ReadValues({0, 1},
                                [&](const QVariant* v) {
                                    if (v[0].toInt() == 7)
                                        throw Enough{};
                                    ++rows;
                                }),
                 Enough);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(read(*rs, {0}).size(), 40u);
    EXPECT_NE(daotest::ErrorOf([&] { db->OpenRecordset(QStringLiteral("SELECT dao_read_values(编号) FROM 明细"), dbOpenSnapshot); }), 0);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM 明细"), dbOpenSnapshot)->Value(0).toInt(), 40);
}

}  // namespace
