// The numbering of new subscribers: the serial found once per run, the
// district's next number, and the checks a new subscriber passes before it
// is written.
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Numbering.h"
#include "core/db/Schema.h"
#include "support/Notices.h"
#include "support/NumberingDb.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace dao;
using ModDatabase::SerialStart;

namespace {

class Numbering : public testenv::NumberingDb {
protected:
    static QVariant storedMaxNo(const QString& code)
    {
        auto rs = dbMain->OpenRecordset(QStringLiteral(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = ?)"),
                                        dbOpenSnapshot, {code});
        return rs->Value(0);
    }

    testenv::Notices notices;
};

struct SerialCase {
    const char* name;
    bool areas;
    QStringList serials;
    SerialStart answer;
    float next;
};

void PrintTo(const SerialCase& c, std::ostream* os)
{
    *os << c.name;
}

class InitSerial : public Numbering, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(InitSerial, IsTheHighestNumericSerialPlusOne)
{
    const SerialCase& c = GetParam();
    if (c.areas)
        addArea();
    int n = 0;
    for (const QString& s : c.serials)
        addSubscriber(s, QStringLiteral("N%1").arg(++n));

    EXPECT_EQ(ModDatabase::InitLiuShuiHao(), c.answer);
    EXPECT_EQ(sngLiuShuiHao, c.next);
    EXPECT_TRUE(notices.list.empty());   // the warning is the window's
    if (c.areas) {
        // Found once per run: a second load changes nothing, even when
        // another seat stored a higher serial meanwhile.
        addSubscriber(QStringLiteral("999999"), QStringLiteral("later"));
        EXPECT_EQ(ModDatabase::InitLiuShuiHao(), SerialStart::Known);
        EXPECT_EQ(sngLiuShuiHao, c.next);
    } else {
        EXPECT_EQ(ModDatabase::SerialText(sngLiuShuiHao), QStringLiteral("000000"));
        // Each load tries again, until there are areas.
        EXPECT_EQ(ModDatabase::InitLiuShuiHao(), SerialStart::NoAreas);
        addArea();
        EXPECT_EQ(ModDatabase::InitLiuShuiHao(), SerialStart::Found);
        EXPECT_GE(sngLiuShuiHao, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Serial, InitSerial,
    ::testing::Values(
        SerialCase{"emptyTable", true, {}, SerialStart::Found, 1},
        SerialCase{"highestNotLast", true, {"000007", "000123", "000045"}, SerialStart::Found, 124},
        SerialCase{"nonNumericPassedOver", true, {"000010", "00020A", "ABC", "12 3", "-500", "9.5E3", ""}, SerialStart::Found, 11},
        SerialCase{"onlyNonNumeric", true, {"X00001"}, SerialStart::Found, 1},
        SerialCase{"sevenDigits", true, {"000099", "1234567"}, SerialStart::Found, 1234568},
        // Text order would put "99" above "100".
        SerialCase{"numericNotTextOrder", true, {"99", "100"}, SerialStart::Found, 101},
        SerialCase{"noAreas", false, {"000007"}, SerialStart::NoAreas, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A purged subscriber's discount codes keep his serial: the next serial
// passes it, so no new subscriber inherits the codes.
TEST_F(Numbering, HighestSerialCountsTheDiscountCodesSerials)
{
    const struct {
        const char* name;
        QStringList subscribers;
        QVariantList discounts;   // 用户流水号 of one code each
        float highest;
    } cases[] = {
        {"purgedSerialAboveTheRest", {"000005"}, {QStringLiteral("000009")}, 9},
        {"codesBelowTheSubscribers", {"000012"}, {QStringLiteral("000003")}, 12},
        {"onlyCodes", {}, {QStringLiteral("000004")}, 4},
        {"codesNonNumericOrMissingPassedOver", {"000006"},
         {QStringLiteral("A00099"), QString(""), QVariant(), QStringLiteral("12 3")}, 6},
        // Numbers, not texts: "99" is below "100".
        {"numericNotTextOrder", {"99"}, {QStringLiteral("100")}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbMain->Execute(QStringLiteral(R"(DELETE FROM "用户资料"; DELETE FROM "youhui")"));
        int n = 0;
        for (const QString& s : c.subscribers)
            addSubscriber(s, QStringLiteral("N%1").arg(++n));
        for (const QVariant& serial : c.discounts)
            dbMain->Execute(QStringLiteral(R"(INSERT INTO "youhui" ("授权码","用户流水号","备注") VALUES (?,?,''))"),
                            {QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0')), serial});
        EXPECT_EQ(ModDatabase::HighestSerial(*dbMain), c.highest);
    }
}

TEST_F(Numbering, SerialTextHasAtLeastSixDigits)
{
    EXPECT_EQ(ModDatabase::SerialText(1), QStringLiteral("000001"));
    EXPECT_EQ(ModDatabase::SerialText(124), QStringLiteral("000124"));
    EXPECT_EQ(ModDatabase::SerialText(1234567), QStringLiteral("1234567"));
}

struct DistrictCase {
    const char* name;
    const char* number;
    bool found;
    float maxNo;
    const char* code;
};

void PrintTo(const DistrictCase& c, std::ostream* os)
{
    *os << c.name;
}

class DistrictNumber : public Numbering, public ::testing::WithParamInterface<DistrictCase> {};

TEST_P(DistrictNumber, IsTheDistrictsMaxNoOrNotFound)
{
    const DistrictCase& c = GetParam();
    addDistrict(QStringLiteral("0101"), 12);
    addDistrict(QStringLiteral("0102"), QVariant());   // never counted yet
    addDistrict(QStringLiteral("A001"), 37);

    const ModDatabase::XiaoQiMaxNo district = ModDatabase::GetXiaoQiMaxNo(QString::fromUtf8(c.number));
    EXPECT_EQ(district.found, c.found);
    EXPECT_EQ(district.code, QString::fromUtf8(c.code));
    EXPECT_TRUE(district.errors.empty());
    EXPECT_TRUE(notices.list.empty());   // warnings and focus are the window's
    if (c.found) {
        EXPECT_EQ(district.maxNo, c.maxNo);
        // rXiaoQi stands on the district, for the steps that follow.
        EXPECT_EQ(rXiaoQi->Value(QStringLiteral("小区代码")).toString().toUpper(), QString::fromUtf8(c.code).toUpper());
        EXPECT_EQ(storedMaxNo(rXiaoQi->Value(QStringLiteral("小区代码")).toString()), QVariant(int(c.maxNo)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    District, DistrictNumber,
    ::testing::Values(
        DistrictCase{"exactCode", "0101", true, 12, "0101"},
        DistrictCase{"codeWithNumber", "01010099", true, 12, "0101"},
        DistrictCase{"emptyMaxNoStoredAsZero", "0102", true, 0, "0102"},
        DistrictCase{"caseIgnored", "a0010001", true, 37, "a001"},
        DistrictCase{"unknownDistrict", "9999", false, 0, "9999"},
        DistrictCase{"unknownNamesFourCharacters", "02010012", false, 0, "0201"},
        DistrictCase{"shortText", "01", false, 0, "01"},
        DistrictCase{"quoteIsACharacter", "01'0", false, 0, "01'0"}),
    [](const auto& info) { return std::string(info.param.name); });

// After an unknown code the next look-up finds its own district, not the
// row an earlier seek left behind.
TEST_F(Numbering, AFailedLookUpDoesNotLeaveTheOldDistrict)
{
    addDistrict(QStringLiteral("0101"), 12);
    EXPECT_TRUE(ModDatabase::GetXiaoQiMaxNo(QStringLiteral("0101")).found);
    EXPECT_FALSE(ModDatabase::GetXiaoQiMaxNo(QStringLiteral("0103")).found);
    rXiaoQi->Close();   // a recordset that fails: the error handed back, and not found
    const ModDatabase::XiaoQiMaxNo district = ModDatabase::GetXiaoQiMaxNo(QStringLiteral("0101"));
    EXPECT_FALSE(district.found);
    EXPECT_EQ(district.code, QStringLiteral("0101"));
    EXPECT_EQ(district.errors.size(), 1u);
}

TEST_F(Numbering, ProposalAppendsTheMaxNoToFourCharacters)
{
    struct {
        const char* box;
        float maxNo;
        bool backspace;
        const char* proposed;
    } const cases[] = {
        {"0101", 12, false, "01010012"},
        {"0101", 0, false, "01010000"},
        {"0101", 12345, false, "010112345"},
        {"0101", 12, true, "0101"},        // a Backspace that left four characters
        {"01010", 12, false, "01010"},     // further characters only check the district
        {"010", 12, false, "010"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModDatabase::ProposedNumber(QString::fromUtf8(c.box), c.maxNo, c.backspace), QString::fromUtf8(c.proposed))
            << c.box << " " << c.maxNo;
}

TEST_F(Numbering, DuplicateNumberAndFreeSerial)
{
    addSubscriber(QStringLiteral("000124"), QStringLiteral("A0010001"));
    addSubscriber(QStringLiteral("000125"), QStringLiteral("O'Neil"));
    addSubscriber(QStringLiteral("000127"), QStringLiteral("A0010003"));

    EXPECT_TRUE(ModDatabase::NumberTaken(*dbMain, QStringLiteral("A0010001")));
    EXPECT_TRUE(ModDatabase::NumberTaken(*dbMain, QStringLiteral("a0010001")));   // keys ignore case
    EXPECT_TRUE(ModDatabase::NumberTaken(*dbMain, QStringLiteral("O'Neil")));
    EXPECT_FALSE(ModDatabase::NumberTaken(*dbMain, QStringLiteral("A001000")));
    EXPECT_FALSE(ModDatabase::NumberTaken(*dbMain, QStringLiteral("A0010001' OR '1'='1")));

    // Serials other seats took since this seat started are skipped.
    EXPECT_EQ(ModDatabase::FreeSerial(*dbMain, 124), 126);
    EXPECT_EQ(ModDatabase::FreeSerial(*dbMain, 126), 126);
    EXPECT_EQ(ModDatabase::FreeSerial(*dbMain, 127), 128);
    EXPECT_EQ(ModDatabase::FreeSerial(*dbMain, 1), 1);
}

}  // namespace
