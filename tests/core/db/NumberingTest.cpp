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
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace dao;

namespace {

const QString kNoAreas = QStringLiteral("请设置区域初始资料!");

class Numbering : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        const QString path = QDir(testenv::NewFolder(QStringLiteral("numbering"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        sDataPath = path;
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        sngLiuShuiHao = 0;
    }
    void TearDown() override
    {
        sngLiuShuiHao = 0;
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
    }

    static void addArea() { dbMain->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES ('01','城区'))")); }
    static void addSubscriber(const QString& serial, const QString& number)
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES (?,?))"), {serial, number});
    }
    static void addDistrict(const QString& code, const QVariant& maxNo)
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES (?,?,?))"),
                        {code, QStringLiteral("小区") + code, maxNo});
    }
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
    bool answer;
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
    if (c.areas) {
        EXPECT_TRUE(notices.list.empty());
        // Found once per run: a second load changes nothing, even when
        // another seat stored a higher serial meanwhile.
        addSubscriber(QStringLiteral("999999"), QStringLiteral("later"));
        EXPECT_FALSE(ModDatabase::InitLiuShuiHao());
        EXPECT_EQ(sngLiuShuiHao, c.next);
    } else {
        EXPECT_TRUE(notices.Has(kNoAreas, 102));
        EXPECT_EQ(ModDatabase::SerialText(sngLiuShuiHao), QStringLiteral("000000"));
        // Each load tries again and warns again, until there are areas.
        notices.Restart();
        EXPECT_FALSE(ModDatabase::InitLiuShuiHao());
        EXPECT_TRUE(notices.Has(kNoAreas, 102));
        addArea();
        EXPECT_TRUE(ModDatabase::InitLiuShuiHao());
        EXPECT_GE(sngLiuShuiHao, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Serial, InitSerial,
    ::testing::Values(
        SerialCase{"emptyTable", true, {}, true, 1},
        SerialCase{"highestNotLast", true, {"000007", "000123", "000045"}, true, 124},
        SerialCase{"nonNumericPassedOver", true, {"000010", "00020A", "ABC", "12 3", "-500", "9.5E3", ""}, true, 11},
        SerialCase{"onlyNonNumeric", true, {"X00001"}, true, 1},
        SerialCase{"sevenDigits", true, {"000099", "1234567"}, true, 1234568},
        // Text order would put "99" above "100".
        SerialCase{"numericNotTextOrder", true, {"99", "100"}, true, 101},
        SerialCase{"noAreas", false, {"000007"}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Numbering, SerialTextHasAtLeastSixDigits)
{
    EXPECT_EQ(ModDatabase::SerialText(1), QStringLiteral("000001"));
    EXPECT_EQ(ModDatabase::SerialText(124), QStringLiteral("000124"));
    EXPECT_EQ(ModDatabase::SerialText(1234567), QStringLiteral("1234567"));
}

// A box of a shown window, so that the focus can be watched.
struct Box {
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    QLineEdit* box = new QLineEdit(&window);
    Box()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
};

struct DistrictCase {
    const char* name;
    const char* box;
    float result;
    const char* warnedCode;   // nullptr: no warning
};

void PrintTo(const DistrictCase& c, std::ostream* os)
{
    *os << c.name;
}

class DistrictNumber : public Numbering, public ::testing::WithParamInterface<DistrictCase> {};

TEST_P(DistrictNumber, IsTheDistrictsMaxNoOrAWarning)
{
    const DistrictCase& c = GetParam();
    addDistrict(QStringLiteral("0101"), 12);
    addDistrict(QStringLiteral("0102"), QVariant());   // never counted yet
    addDistrict(QStringLiteral("A001"), 37);
    Box b;
    b.box->setText(QString::fromUtf8(c.box));

    EXPECT_EQ(ModDatabase::GetXiaoQiMaxNo(b.box), c.result);
    if (c.warnedCode) {
        const QString text = QStringLiteral("没有找到小区代码'") + QString::fromUtf8(c.warnedCode)
                             + QStringLiteral("', 您设定的编号方法是：小区代码(四位数)+用户在该小区唯一的编号组成!"
                                              "请再设置小区代码或设定用户编号方法!");
        EXPECT_TRUE(notices.Has(text, 102)) << notices.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(b.box->hasFocus());
    } else {
        EXPECT_TRUE(notices.list.empty());
        EXPECT_TRUE(b.other->hasFocus());
        // rXiaoQi stands on the district, for the steps that follow.
        EXPECT_EQ(rXiaoQi->Value(QStringLiteral("小区代码")).toString().toUpper(),
                  QString::fromUtf8(c.box).left(4).toUpper());
        EXPECT_EQ(storedMaxNo(rXiaoQi->Value(QStringLiteral("小区代码")).toString()), QVariant(int(c.result)));
    }
    EXPECT_EQ(b.box->text(), QString::fromUtf8(c.box));
}

INSTANTIATE_TEST_SUITE_P(
    District, DistrictNumber,
    ::testing::Values(
        DistrictCase{"exactCode", "0101", 12, nullptr},
        DistrictCase{"codeWithNumber", "01010099", 12, nullptr},
        DistrictCase{"emptyMaxNoStoredAsZero", "0102", 0, nullptr},
        DistrictCase{"caseIgnored", "a0010001", 37, nullptr},
        DistrictCase{"unknownDistrict", "9999", -1, "9999"},
        DistrictCase{"unknownNamesFourCharacters", "02010012", -1, "0201"},
        DistrictCase{"shortText", "01", -1, "01"},
        DistrictCase{"quoteIsACharacter", "01'0", -1, "01'0"}),
    [](const auto& info) { return std::string(info.param.name); });

// After an unknown code the next look-up finds its own district, not the
// row an earlier seek left behind.
TEST_F(Numbering, AFailedLookUpDoesNotLeaveTheOldDistrict)
{
    addDistrict(QStringLiteral("0101"), 12);
    Box b;
    b.box->setText(QStringLiteral("0101"));
    EXPECT_EQ(ModDatabase::GetXiaoQiMaxNo(b.box), 12);
    b.box->setText(QStringLiteral("0103"));
    EXPECT_EQ(ModDatabase::GetXiaoQiMaxNo(b.box), -1);
    rXiaoQi->Close();   // a recordset that fails: reported, and not found
    notices.Restart();
    b.box->setText(QStringLiteral("0101"));
    EXPECT_EQ(ModDatabase::GetXiaoQiMaxNo(b.box), -1);
    EXPECT_TRUE(notices.HasStart(QStringLiteral("没有找到小区代码'0101'")));
    EXPECT_GE(notices.list.size(), 2u);   // the error, then the warning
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
