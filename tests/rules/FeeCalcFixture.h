#pragma once
// One fee level and one loaded subscriber for the fee computation's cases:
// every case starts from Base() and changes what it is about.
//
// The level: 维护费 20, 付终端维护费 5, 初装费 300, 付终端初装费 50; business
// fees 报停 10, 复机 15, 迁移 30, 过户 20, 补卡 10, 销户 5, 恢复 25; the area's
// construction fee 100. No formulas. Settings at their defaults.
// The subscriber: paid until 2024-04-30 (the current month of today,
// 2024-04-10), 1 terminal, 1 选通, nothing pending; received "0".
#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "business/FeeCalc.h"

namespace feecase {

inline QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

inline std::string u(const QString& s)
{
    return s.toStdString();
}

inline void LoadedUntil(business::YingJiaoInput& in, const QDate& end)
{
    in.dateEnd = end;
    in.storedEnd = end;
}

inline business::YingJiaoInput Base(int tab)
{
    business::YingJiaoInput in;
    in.tab = tab;
    in.today = D(2024, 4, 10);
    in.sngWeiHuFei = business::ToFen(20);
    in.sngFuWeiHuFei = business::ToFen(5);
    in.sngChuZhangFei = business::ToFen(300);
    in.sngZengJiFei = business::ToFen(50);
    in.sngBaoTingFei = business::ToFen(10);
    in.sngFuJiFei = business::ToFen(15);
    in.sngQianYiFei = business::ToFen(30);
    in.sngGuoHuFei = business::ToFen(20);
    in.sngBuKaFei = business::ToFen(10);
    in.sngXiaoHuFei = business::ToFen(5);
    in.sngHuiFuFei = business::ToFen(25);
    in.sngJianSheFei = business::ToFen(100);
    in.hasTvRecord = true;
    LoadedUntil(in, D(2024, 4, 30));
    in.iOldZhongDuan = 1;
    in.iOldXuanTong = 1;
    in.terminals = business::Typed::Of("1");
    in.enabled = business::Typed::Of("1");
    in.received = business::Typed::Of("0");
    return in;
}

// A named case: what it changes from Base(tab) and what the run must show.
// A null total means the run is refused, and `breakdown` is then the reason.
struct Case {
    const char* name;
    int tab;
    std::function<void(business::YingJiaoInput&)> set;
    const char* total;
    const char* breakdown;
    QDate newEnd;
    std::function<void(const business::YingJiaoResult&)> more = nullptr;
};

inline void ExpectNothingShown(const business::YingJiaoResult& r)
{
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.totalText, QString());
    EXPECT_EQ(r.breakdown, QString());
    EXPECT_EQ(r.sWeiHuFei, QString());
    EXPECT_EQ(r.sngWeiHuFeiSUM, 0);
    EXPECT_EQ(r.sngXieNaJing, 0);
    EXPECT_EQ(r.maintenanceWithoutLateFee, 0);
    EXPECT_EQ(r.businessFee, 0);
    EXPECT_FALSE(r.newEnd.isValid());
    EXPECT_FALSE(r.forcedMonths.has_value());
    EXPECT_FALSE(r.discountText.has_value());
    EXPECT_EQ(r.change, 0);
    EXPECT_EQ(r.changeText, QString());
}

inline void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        business::YingJiaoInput in = Base(c.tab);
        if (c.set)
            c.set(in);
        const business::YingJiaoResult r = business::CalcYingJiao(in);
        if (!c.total) {
            EXPECT_EQ(u(r.reason), c.breakdown) << u(r.reason);
            ExpectNothingShown(r);
            continue;
        }
        ASSERT_TRUE(r.valid) << u(r.reason);
        EXPECT_EQ(u(r.totalText), c.total);
        EXPECT_EQ(u(r.breakdown), c.breakdown) << u(r.breakdown);
        EXPECT_EQ(r.newEnd, c.newEnd) << u(r.newEnd.toString(Qt::ISODate));
        if (c.more)
            c.more(r);
    }
}

}  // namespace feecase
