#pragma once
// A small office for the charge lists and statistics: three areas, two
// districts, five operators, three subscribers, and the charges of May 2024
// with the awkward ones among them (a subscriber gone, an area renamed, an
// operator deleted, no operator or area at all, a quote in a name, the first
// and the last day of the month, broadband, an opening's discount stored
// positive).
#include "QueriesTestSupport.h"

#include <QDate>
#include <QVariant>

#include <QPrinter>
#include <QWidget>

#include <optional>

#include "core/common/MainWindow.h"
#include "platform/listprint/ListPrint.h"
#include "printing/modPrintOut.h"
#include "queries/ChargeStats.h"

namespace chargetest {

const QString kJia = QStringLiteral("张三");
const QString kYi = QStringLiteral("李四");
const QString kQuote = QStringLiteral("O'Brien");
const QString kIdle = QStringLiteral("王五");   // no charges

// The operator list as the dialogs load it (SysUser in its order).
inline QStringList Operators()
{
    return {QStringLiteral("管理员"), kJia, kYi, kQuote, kIdle};
}
// The area list (区域代码 in its order); 河南 takes no charge in May.
inline QStringList Areas()
{
    return {QStringLiteral("城东"), QStringLiteral("城西"), QStringLiteral("河南")};
}

struct Charge {
    int id;
    const char* subscriber;
    std::optional<const char*> area;       // 用户区域; nullopt = Null
    const char* kind;                      // 业务类型
    const char* service;                   // 服务项目
    double install, monthly, construction, late, receivable;
    std::optional<double> discount;        // 优惠金额 as stored
    double paid;
    QDate day;
    std::optional<const char*> op;         // 操作员; nullopt = Null
};

inline const std::vector<Charge>& Charges()
{
    static const std::vector<Charge> charges = {
        {1, "U1", "城东", "电视开户", "01", 300, 20, 100, 0, 420, 5, 415, QDate(2024, 5, 1), "张三"},
        {2, "U1", "城东", "电视缴费", "01", 0, 60, 0, 2.5, 62.5, -3, 59.5, QDate(2024, 5, 31), "张三"},
        {3, "U2", "城西", "电视缴费", "01", 0, 12.25, 0, 0, 12.25, std::nullopt, 12.25, QDate(2024, 5, 15), "李四"},
        {4, "U2", "城西", "宽带缴费", "02", 0, 50, 0, 0, 50, 0, 50, QDate(2024, 5, 16), "李四"},
        // U3 has moved to 城东 since; 旧城区 has been renamed, 赵六 deleted.
        {5, "U3", "旧城区", "电视缴费", "01", 0, 10, 0, 0, 10, 0, 10, QDate(2024, 5, 20), "赵六"},
        // U9 is no longer registered.
        {6, "U9", "城东", "电视缴费", "01", 0, 7, 0, 0, 7, 0, 7, QDate(2024, 5, 21), "张三"},
        {7, "U1", std::nullopt, "电视缴费", "01", 0, 3, 0, 0, 3, std::nullopt, 3, QDate(2024, 5, 22), std::nullopt},
        {8, "U2", "城西", "电视缴费", "01", 0, 99, 0, 0, 99, 0, 99, QDate(2024, 4, 30), "张三"},
        {9, "U2", "城西", "电视缴费", "01", 0, 88, 0, 0, 88, 0, 88, QDate(2024, 6, 1), "张三"},
        {10, "U3", "", "电视缴费", "01", 0, 1, 0, 0, 1, 0, 1, QDate(2024, 5, 23), ""},
        // Written under the operator's name in other letters.
        {11, "U2", "城西", "电视缴费", "01", 0, 4, 0, 0, 4, -1, 3, QDate(2024, 5, 10), "o'brien"},
    };
    return charges;
}

const queries::Period kMay{QDate(2024, 5, 1), QDate(2024, 5, 31)};

inline QVariant maybe(const std::optional<const char*>& v)
{
    return v ? QVariant(QString::fromUtf8(*v)) : QVariant();
}

class ChargesDb : public querytest::ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        exec("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('01', '城东'), ('02', '城西'), ('03', '河南')");
        exec("INSERT INTO \"小区代码\" (\"小区代码\", \"小区名称\") VALUES ('0001', '小区甲'), ('0002', '小区乙')");
        exec("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\") VALUES ('02', '管理员', '张三'), "
             "('03', '管理员', '李四'), ('04', '管理员', 'O''Brien'), ('05', '管理员', '王五')");
        exec("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\", \"用户地址\", \"区域名称\", \"小区名称\") VALUES "
             "('000001', 'U1', '甲一', '幸福路1号', '城东', '小区甲'), "
             "('000002', 'U2', '乙二', 'O''Neil街5号', '城西', '小区乙'), "
             "('000003', 'U3', '丙三', '人民路3号', '城东', '小区乙')");
        for (const Charge& c : Charges())
            dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"用户区域\", \"业务类型\", "
                                           "\"服务项目\", \"初装费\", \"维护费\", \"建设费\", \"滞纳金\", \"应收合计\", "
                                           "\"优惠金额\", \"实缴合计\", \"收费日期\", \"操作员\", \"服务期限\") "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {c.id, QString::fromUtf8(c.subscriber), maybe(c.area), QString::fromUtf8(c.kind),
                             QString::fromUtf8(c.service), c.install, c.monthly, c.construction, c.late,
                             c.receivable, c.discount ? QVariant(*c.discount) : QVariant(), c.paid, c.day,
                             maybe(c.op), QStringLiteral("2024-05-01至2024-06-01")});
        rQiYi = dbMain->OpenRecordset(QStringLiteral("区域代码"), dao::dbOpenTable);
        rXiaoQi = dbMain->OpenRecordset(QStringLiteral("小区代码"), dao::dbOpenTable);
    }

    void TearDown() override
    {
        rQiYi.reset();
        rXiaoQi.reset();
        ConnectedDb::TearDown();
    }

    void exec(const char* sql) { dbMain->Execute(QString::fromUtf8(sql)); }

    // The sums of the fixture's charges that `take` keeps, added up here
    // from the table above (the discount of an opening turned negative).
    template <class Take>
    static queries::ChargeSums Expected(Take take)
    {
        queries::ChargeSums s;
        for (const Charge& c : Charges()) {
            if (!take(c))
                continue;
            ++s.count;
            const double discount = c.discount ? (QString::fromUtf8(c.kind) == QStringLiteral("电视开户") ? -*c.discount
                                                                                                     : *c.discount)
                                               : 0;
            const double amounts[queries::kAmountCount] = {c.install, c.monthly, 0, 0, 0,
                                                           c.construction, c.late, c.receivable, discount, c.paid};
            for (int i = 0; i < queries::kAmountCount; ++i)
                s.amounts[size_t(i)] += amounts[i];
        }
        return s;
    }

    static bool InMay(const Charge& c) { return c.day >= kMay.start && c.day <= kMay.end; }
};

// The office with a main window of 1024 x 768, today 15 May 2024, and the
// list printer's preview a stand-in that counts its openings.
class ChargeWindows : public ChargesDb {
protected:
    void SetUp() override
    {
        ChargesDb::SetUp();
        main.setGeometry(0, 0, 1024, 768);
        SetMainWindow(&main);
        rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        bPrintSetup = true;
        core::SetTodayForTests(QDate(2024, 5, 15));
        platform::ListPrint::SetDialogs({[](QPrinter&) { return false; },
                                         [this](QPrinter&, const std::function<void(QPrinter*)>&) { ++previews; }});
    }
    void TearDown() override
    {
        platform::ListPrint::SetDialogs({});
        delete modPrintOut::objListPrint.data();
        rPrintSetup.reset();
        bPrintSetup = false;
        SetMainWindow(nullptr);
        ChargesDb::TearDown();
    }

    // What the last preview was given.
    static QString PreviewTitle() { return modPrintOut::objListPrint ? modPrintOut::objListPrint->Title() : QString(); }
    static QStringList PreviewHeads() { return modPrintOut::objListPrint ? modPrintOut::objListPrint->Heads() : QStringList(); }
    static QStringList PreviewCells() { return modPrintOut::objListPrint ? modPrintOut::objListPrint->Cells() : QStringList(); }

    QWidget main;
    int previews = 0;
};

}  // namespace chargetest
