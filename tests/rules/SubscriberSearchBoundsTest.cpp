// The bounds of a search text: control characters and lone surrogate halves
// dropped, runs of "*" one, at most the longest
// searched field's length; and every window's search looks for the bounded
// text.
#include "business/ShouQianRules.h"
#include "business/SubscriberSearch.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

using business::BoundSearchText;
using business::kSearchMaxLength;

namespace {

// The two halves are separate QChar values so each can be placed alone in a case. kPair joins them
// into one valid pair, two QChar units long, which the case of a pair at the cut relies on.
const QChar kHigh(0xD840), kLow(0xDC00);   // 𠀀 (U+20000) as its two halves
const QString kPair = QString(kHigh) + kLow;

// Each typed text goes through BoundSearchText twice. With the default argument a run of stars
// becomes one star; with false the stars stay as typed. Both calls drop control characters and
// unpaired halves and cut at kSearchMaxLength.
TEST(BoundSearchText, KeepsWhatCanBeFoundAndDropsTheRest)
{
    // Exactly kSearchMaxLength units: a text of this length is kept whole, and anything past it is
    // cut.
    const QString max(kSearchMaxLength, QLatin1Char('x'));
    const struct {
        const char* name;
        QString typed;
        QString wildcards;   // bounded for the cashier's wildcards
        QString literal;     // bounded as plain characters
    } cases[] = {
        {"plain", QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("张三")},
        {"empty", QString(), QString(), QString()},
        {"NUL alone", QString(QChar(0)), QString(), QString()},
        {"NUL inside", QStringLiteral("张") + QChar(0) + QStringLiteral("三"), QStringLiteral("张三"), QStringLiteral("张三")},
        {"tab, line break, DEL, C1", QStringLiteral("a\tb\nc") + QChar(0x7f) + QChar(0x85) + QStringLiteral("d"),
         QStringLiteral("abcd"), QStringLiteral("abcd")},
        {"a pair kept", QStringLiteral("a") + kPair, QStringLiteral("a") + kPair, QStringLiteral("a") + kPair},
        {"lone high half", QStringLiteral("a") + kHigh + QStringLiteral("b"), QStringLiteral("ab"), QStringLiteral("ab")},
        {"lone low half", QString(kLow) + QStringLiteral("ab"), QStringLiteral("ab"), QStringLiteral("ab")},
        {"high half at the end", QStringLiteral("ab") + kHigh, QStringLiteral("ab"), QStringLiteral("ab")},
        {"a run of stars", QStringLiteral("王***明"), QStringLiteral("王*明"), QStringLiteral("王***明")},
        {"16001 stars", QString(16001, QLatin1Char('*')), QStringLiteral("*"), QString(kSearchMaxLength, QLatin1Char('*'))},
        {"stars at both ends", QStringLiteral("**王*明**"), QStringLiteral("*王*明*"), QStringLiteral("**王*明**")},
        {"every inner star kept", QStringLiteral("a*b**c*d"), QStringLiteral("a*b*c*d"), QStringLiteral("a*b**c*d")},
        {"question marks stay", QStringLiteral("a??b"), QStringLiteral("a??b"), QStringLiteral("a??b")},
        {"the longest field", max, max, max},
        {"longer is cut", max + QStringLiteral("yz"), max, max},
        {"stars before the cut count as one", QStringLiteral("****") + max, QStringLiteral("*") + max.left(kSearchMaxLength - 1),
         QString(4, QLatin1Char('*')) + max.left(kSearchMaxLength - 4)},
        {"a pair at the cut is left out whole", max.left(kSearchMaxLength - 1) + kPair, max.left(kSearchMaxLength - 1),
         max.left(kSearchMaxLength - 1)},
    };
    // The third check is the cap on its own: even 16001 stars, or max plus "yz", come back no
    // longer than kSearchMaxLength from the wildcard call.
    for (const auto& c : cases) {
        // Tags any failure with the case's name, since the rows of the table are otherwise alike
        // in the output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoundSearchText(c.typed), c.wildcards);
        EXPECT_EQ(BoundSearchText(c.typed, false), c.literal);
        EXPECT_LE(BoundSearchText(c.typed).size(), kSearchMaxLength);
    }
}

// Each test gets a new database with three subscribers. The address of 000002 is exactly
// kSearchMaxLength characters, so searches can be checked right at the cap.
class Bounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder for each test, so no file from an earlier run is opened.
        const QString path = QDir(testenv::NewFolder(QStringLiteral("bounds"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        db = ws.OpenDatabase(path, DbPassword());
        // The three inserts share one transaction, committed at the end of SetUp.
        dao::Transaction tx(ws);
        // Filled to the cap, so a search for this whole text finds the row only if bounding leaves
        // the text uncut.
        const QString longAddress(kSearchMaxLength, QChar(0x8DEF));   // 路路路…
        for (const auto& [serial, name, address] : {std::tuple{"000001", "王小明", QStringLiteral("人民路1号")},
                                                    std::tuple{"000002", "李明", longAddress},
                                                    std::tuple{"000003", "赵强", QStringLiteral("幸福路3号")}})
            db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","用户地址")
                                          VALUES (?,?,?,'5550000',?))"),
                        {QString::fromLatin1(serial), QString::fromLatin1(serial), QString::fromUtf8(name), address});
        tx.Commit();
    }
    QStringList Partial(const QString& typed)
    {
        QStringList out;
        business::PartialMatches m = business::FindPartial(*db, typed);
        // When nothing matches, FindPartial leaves rows null, so the list then stays empty instead
        // of reading through a null recordset.
        if (m.rows)
            for (; !m.rows->Eof(); m.rows->MoveNext())
                out << m.rows->Value(QStringLiteral("流水号")).toString();
        return out;
    }
    // SearchSubscribers hands back plain FoundSubscriber values rather than a recordset, so the
    // serials are read straight off each one.
    QStringList ShouQian(const QString& typed)
    {
        QStringList out;
        for (const business::FoundSubscriber& s : business::SearchSubscribers(*db, typed).rows)
            out << s.serial;
        return out;
    }

    dao::Workspace ws;
    dao::DatabasePtr db;
};

// A NUL ended the pattern in the engine, which then matched every
// subscriber; a lone surrogate half found whatever the rest of the text did.
TEST_F(Bounds, EverySearchLooksForTheBoundedText)
{
    const QString nul(QChar(0));
    // Bounded, a lone NUL is the empty text, and that must find no row rather than every row.
    EXPECT_EQ(Partial(nul), QStringList());
    // The NUL is dropped instead of ending the text, so "小明" is searched and only 王小明 holds it.
    EXPECT_EQ(Partial(QStringLiteral("小") + nul + QStringLiteral("明")), QStringList{"000001"});
    EXPECT_EQ(Partial(QString(kHigh)), QStringList());
    // A NUL on its own finds no serial, while a NUL after "000003" is dropped and the serial is
    // found exactly.
    EXPECT_EQ(business::FindExactSerial(*db, nul), QString());
    EXPECT_EQ(business::FindExactSerial(*db, QStringLiteral("000003") + nul), QStringLiteral("000003"));
    // The name search with a lone NUL or a lone low half reports nothing found rather than the
    // first row.
    EXPECT_FALSE(business::FindFirstSubscriber(*db, QStringLiteral("用户名称"), nul, true).found);
    EXPECT_FALSE(business::FindFirstSubscriber(*db, QStringLiteral("用户名称"), QString(kLow), true).found);
    EXPECT_EQ(business::FindFirstSubscriber(*db, QStringLiteral("用户名称"), QStringLiteral("赵") + nul, true).serial,
              QStringLiteral("000003"));
    EXPECT_EQ(ShouQian(nul), QStringList());
    EXPECT_EQ(ShouQian(QStringLiteral("幸福") + nul), QStringList{"000003"});

    // The longest field is found by its whole text, and by no longer one.
    const QString longAddress(kSearchMaxLength, QChar(0x8DEF));
    // The address is exactly the cap, so it comes through bounding uncut and finds 000002 alone in
    // both searches.
    EXPECT_EQ(Partial(longAddress), QStringList{"000002"});
    EXPECT_EQ(ShouQian(longAddress), QStringList{"000002"});
    // Stars: a run is one, every other one a wildcard.
    EXPECT_EQ(Partial(QString(16001, QLatin1Char('*'))), (QStringList{"000001", "000002", "000003"}));
    // This needs five 路 and then a 号. 000002 has the 路 but no 号, and the other two rows have one 路
    // each, so nothing matches.
    EXPECT_EQ(Partial(QStringLiteral("路*路*路*路*路*号")), QStringList());
    // 人, 1 and 号 appear in that order only in 人民路1号.
    EXPECT_EQ(Partial(QStringLiteral("人*1*号")), QStringList{"000001"});
}

}  // namespace
