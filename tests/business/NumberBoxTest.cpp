// The number box of the business window and the initial entry: the
// district's next number with the warning for an unknown district and the
// focus back in the box, and the warning for a file without areas.
#include "business/NumberBox.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/Notices.h"
#include "support/NumberingDb.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kNoAreas = QStringLiteral("请设置区域初始资料!");

class NumberBoxTest : public testenv::NumberingDb {
protected:
    testenv::Notices notices;
};

// Each load without areas warns again, until there are areas; the serial
// found, later loads change nothing and say nothing.
TEST_F(NumberBoxTest, NoAreasWarnsAtEveryLoad)
{
    EXPECT_FALSE(NumberBox::InitLiuShuiHao());
    EXPECT_TRUE(notices.Has(kNoAreas, 102));
    notices.Restart();
    EXPECT_FALSE(NumberBox::InitLiuShuiHao());
    EXPECT_TRUE(notices.Has(kNoAreas, 102));
    dbMain->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES ('01','城区'))"));
    notices.Restart();
    EXPECT_TRUE(NumberBox::InitLiuShuiHao());
    EXPECT_FALSE(NumberBox::InitLiuShuiHao());
    EXPECT_TRUE(notices.list.empty());
    EXPECT_EQ(sngLiuShuiHao, 1.0f);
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

class DistrictBox : public NumberBoxTest, public ::testing::WithParamInterface<DistrictCase> {};

TEST_P(DistrictBox, IsTheDistrictsMaxNoOrAWarning)
{
    const DistrictCase& c = GetParam();
    addDistrict(QStringLiteral("0101"), 12);
    addDistrict(QStringLiteral("0102"), QVariant());   // never counted yet
    addDistrict(QStringLiteral("A001"), 37);
    Box b;
    b.box->setText(QString::fromUtf8(c.box));

    EXPECT_EQ(NumberBox::GetXiaoQiMaxNo(b.box), c.result);
    if (c.warnedCode) {
        const QString text = QStringLiteral("没有找到小区代码'") + QString::fromUtf8(c.warnedCode)
                             + QStringLiteral("', 您设定的编号方法是：小区代码(四位数)+用户在该小区唯一的编号组成!"
                                              "请再设置小区代码或设定用户编号方法!");
        EXPECT_TRUE(notices.Has(text, 102)) << notices.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(b.box->hasFocus());
    } else {
        EXPECT_TRUE(notices.list.empty());
        EXPECT_TRUE(b.other->hasFocus());
    }
    EXPECT_EQ(b.box->text(), QString::fromUtf8(c.box));
}

INSTANTIATE_TEST_SUITE_P(
    District, DistrictBox,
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

// A recordset that fails: the error is reported first, then the district
// counts as not found.
TEST_F(NumberBoxTest, AFailedLookUpReportsTheErrorThenWarns)
{
    addDistrict(QStringLiteral("0101"), 12);
    Box b;
    b.box->setText(QStringLiteral("0101"));
    EXPECT_EQ(NumberBox::GetXiaoQiMaxNo(b.box), 12);
    rXiaoQi->Close();
    notices.Restart();
    EXPECT_EQ(NumberBox::GetXiaoQiMaxNo(b.box), -1);
    EXPECT_TRUE(notices.HasStart(QStringLiteral("没有找到小区代码'0101'")));
    EXPECT_GE(notices.list.size(), 2u);   // the error, then the warning
    EXPECT_TRUE(b.box->hasFocus());
}

}  // namespace
