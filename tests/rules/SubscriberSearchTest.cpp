// Finding a subscriber from the business window's search box: the exact
// serial, the exact number, then the first of phone, name, address and
// identity number that contains the typed text.
#include "platform/dao/Dao.h"
#include "business/SubscriberSearch.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace dao;
using business::FindExactSerial;
using business::FindPartial;

namespace {

TEST(ContainsPattern, KeepsTheCashiersWildcardsAndMatchesTheEnginesLiterally)
{
    const struct {
        const char* typed;
        const char* pattern;
    } cases[] = {
        {"张", "%张%"},
        {"张*明", "%张%明%"},
        {"张?明", "%张_明%"},
        {"100%", R"(%100\%%)"},
        {"a_b", R"(%a\_b%)"},
        {R"(a\b)", R"(%a\\b%)"},
        {"O'Neil", "%O'Neil%"},
        {"[1]#", "%[1]#%"},
        {"", "%%"},
        {"和平街?#", "%和平街_#%"},
        {"%", R"(%\%%)"},
        {"_", R"(%\_%)"},
        {"[", "%[%"},
        {"*", "%%%"},
        {"a*b?c", "%a%b_c%"},
        {"a***b", "%a%b%"},     // a run of stars is one
        {"a\tb\x01" "c", "%abc%"},  // control characters dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(business::ContainsPattern(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern)) << c.typed;
    // A NUL typed or pasted would end the engine's pattern there.
    EXPECT_EQ(business::ContainsPattern(QStringLiteral("和平") + QChar(0) + QStringLiteral("街")),
              QStringLiteral("%和平街%"));
}

struct Sub {
    const char* serial;
    const char* number;
    const char* name;
    const char* phone;
    const char* address;
    const char* id;
};

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = QDir(testenv::NewFolder(QStringLiteral("search"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        db = ws.OpenDatabase(path, DbPassword());
    }
    void add(const QList<Sub>& subs)
    {
        Transaction tx(ws);
        for (const Sub& s : subs) {
            auto v = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","用户地址","身份证号")
                                          VALUES (?,?,?,?,?,?))"),
                        {v(s.serial), v(s.number), v(s.name), v(s.phone), v(s.address), v(s.id)});
        }
        tx.Commit();
    }
    // The serials of the rows, in their order.
    static QStringList serials(const RecordsetPtr& rs)
    {
        QStringList out;
        if (!rs)
            return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            out << rs->Value(QStringLiteral("流水号")).toString();
        return out;
    }

    Workspace ws;
    DatabasePtr db;
};

// What a typed keyword finds, as the engine matches the pattern: the same
// for every keyword box of the program.
TEST_F(Search, AKeywordFindsByTheOperatorsWildcards)
{
    const struct {
        const char* typed;
        const char* stored;
        bool found;
    } cases[] = {
        {"和平街?#", "和平街1#", true},
        {"和平街?#", "北和平街9#楼", true},
        {"和平街?#", "和平街12#", false},
        {"和平街?#", "和平街#", false},
        {"%", "100%", true},
        {"%", "100", false},
        {"_", "a_b", true},
        {"_", "ab", false},
        {"[", "[1]", true},
        {"[1]", "1", false},
        {"#", "3#楼", true},
        {"#", "3楼", false},
        {"*", "", true},
        {"a*b?c", "xa--bYc", true},
        {"a*b?c", "abc", false},
        {"a*b?c", "a*b?c", true},
        {"ABC", "xabcx", true},   // Latin letters without regard to case
        {"O'Neil", "O'Neil街", true},
        {R"(a\b)", R"(a\b)", true},
        {R"(a\b)", "ab", false},
    };
    for (const auto& c : cases) {
        auto rs = db->OpenRecordset(QStringLiteral(R"(SELECT ? LIKE ? ESCAPE '\')"), dbOpenSnapshot,
                                    {QString::fromUtf8(c.stored), business::ContainsPattern(QString::fromUtf8(c.typed))});
        EXPECT_EQ(rs->Value(0).toInt() == 1, c.found) << c.typed << " in " << c.stored;
    }
}

TEST_F(Search, ExactSerialThenExactNumber)
{
    add({{"000001", "X1", "甲", nullptr, nullptr, nullptr},
         {"000002", "000001", "乙", nullptr, nullptr, nullptr},   // a number that is another's serial
         {"ab0003", "Y'3", "丙", nullptr, nullptr, nullptr}});
    const struct {
        const char* typed;
        const char* serial;
    } cases[] = {
        {"000001", "000001"},   // the serial wins over the same text as a number
        {"X1", "000001"},
        {"x1", "000001"},       // keys ignore letter case
        {"AB0003", "ab0003"},   // the serial as stored
        {"Y'3", "ab0003"},
        {"00000", ""},          // exact, never a prefix
        {"000002 ", ""},
        {"%", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindExactSerial(*db, QString::fromUtf8(c.typed)), QString::fromUtf8(c.serial)) << c.typed;
}

TEST_F(Search, TheFirstFieldWithAnyMatchDecides)
{
    // Rows are in table order; the fields a text occurs in differ per row.
    add({{"000001", "N1", "王小明", "13800001111", "人民路1号", "410100"},
         {"000002", "N2", "李明", "13900002222", "明珠路8888号", "410200"},
         {"000003", "N3", "赵强", "0371-8888", "幸福路3号", "41030088"},
         {"000004", "N4", "明华", "13800003333", "人民路4号", "410400"},
         {"000005", "N5", "孙丽", "8888", "光明街5号", "410500"},
         {"000006", "N6", "周杰", nullptr, nullptr, nullptr}});
    const struct {
        const char* typed;
        const char* field;
        QStringList rows;
    } cases[] = {
        // Phone: later name and address matches never count.
        {"1380000", "电话号码", {"000001", "000004"}},
        // A phone match after rows whose names match decides all the same.
        {"8888", "电话号码", {"000003", "000005"}},
        {"明", "用户名称", {"000001", "000002", "000004"}},
        {"人民路", "用户地址", {"000001", "000004"}},
        {"410500", "身份证号", {"000005"}},
        {"周杰", "用户名称", {"000006"}},
        {"不存在", "", {}},
        // The cashier's wildcards.
        {"王*明", "用户名称", {"000001"}},
        {"李?", "用户名称", {"000002"}},
        {"1380000?333", "电话号码", {"000004"}},
    };
    for (const auto& c : cases) {
        const business::PartialMatches m = FindPartial(*db, QString::fromUtf8(c.typed));
        EXPECT_EQ(m.field, QString::fromUtf8(c.field)) << c.typed;
        EXPECT_EQ(serials(m.rows), c.rows) << c.typed;
        EXPECT_EQ(m.rows == nullptr, c.rows.isEmpty()) << c.typed;
    }
}

TEST_F(Search, TypedEngineWildcardsAndQuotesAreCharacters)
{
    add({{"000001", "N1", "100%纯", nullptr, nullptr, nullptr},
         {"000002", "N2", "1000", nullptr, nullptr, nullptr},
         {"000003", "N3", "a_b", nullptr, nullptr, nullptr},
         {"000004", "N4", "axb", nullptr, nullptr, nullptr},
         {"000005", "N5", "O'Neil", nullptr, nullptr, nullptr},
         {"000006", "N6", R"(c:\d)", nullptr, nullptr, nullptr}});
    const struct {
        const char* typed;
        QStringList rows;
    } cases[] = {
        {"100%", {"000001"}},
        {"a_b", {"000003"}},
        {"O'N", {"000005"}},
        {"' OR '1'='1", {}},
        {R"(:\d)", {"000006"}},
        {"%", {"000001"}},
        {"_", {"000003"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serials(FindPartial(*db, QString::fromUtf8(c.typed)).rows), c.rows) << c.typed;
}

// The picker lists a hundred: the snapshot holds no more unless asked, and
// every row it holds is a whole subscriber row.
TEST_F(Search, RowsAreLimitedToWhatThePickerLists)
{
    QList<Sub> subs;
    std::vector<QByteArray> keep;
    for (int i = 1; i <= 150; ++i) {
        keep.push_back(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8());
        keep.push_back(QStringLiteral("张%1").arg(i).toUtf8());
    }
    for (int i = 0; i < 150; ++i)
        subs.append({keep[size_t(2 * i)].constData(), keep[size_t(2 * i)].constData(), keep[size_t(2 * i + 1)].constData(),
                     nullptr, "某路", nullptr});
    add(subs);

    business::PartialMatches m = FindPartial(*db, QStringLiteral("张"));
    ASSERT_TRUE(m.rows);
    m.rows->MoveLast();
    EXPECT_EQ(m.rows->RecordCount(), business::kPickerRows);
    EXPECT_EQ(m.rows->Value(QStringLiteral("流水号")).toString(), QStringLiteral("000100"));
    EXPECT_EQ(m.rows->Fields().Count(), 10);
    EXPECT_EQ(m.rows->Value(QStringLiteral("用户地址")).toString(), QStringLiteral("某路"));
    EXPECT_EQ(m.rows->Type(), dbOpenSnapshot);

    m = FindPartial(*db, QStringLiteral("张"), 0);
    m.rows->MoveLast();
    EXPECT_EQ(m.rows->RecordCount(), 150);
    m = FindPartial(*db, QStringLiteral("张15"), 0);
    EXPECT_EQ(serials(m.rows), (QStringList{"000015", "000150"}));
}

}  // namespace
