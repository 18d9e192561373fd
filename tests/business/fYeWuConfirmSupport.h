#pragma once
// The confirmation on the business window: a cashier at the screen who
// answers every question (the documents' Yes, the final answer as the test
// sets it), a printer that draws nothing, and readers of the rows written,
// compared field by field.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>
#include <optional>

#include "fYeWuTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/printer/Printer.h"
#include "printing/basPrintTv.h"

namespace confirmtest {

inline const QString kFinal = QStringLiteral("系统将记录此次您的'");
inline const QString kDelete = QStringLiteral("删掉用户'");

// Answers the questions as the test says, Yes to every other one, and counts
// the print jobs.
class Desk {
public:
    Desk()
    {
        previous_ = platform::SetDialogAnswerer([this](const platform::DialogRequest& r) { return Answer(r); });
        previousPrinter_ = platform::Printer::SetPrinterFactory([this]() -> std::unique_ptr<platform::Printer> {
            ++jobs;
            if (printerFault)
                printerFault();
            return platform::Printer::ForNull();
        });
    }
    ~Desk()
    {
        platform::SetDialogAnswerer(previous_);
        platform::Printer::SetPrinterFactory(previousPrinter_);
    }
    Desk(const Desk&) = delete;
    // The documents go to the seat's printer (the print server the test
    // points at) instead of one that draws nothing.
    void PrintOnSeat() { platform::Printer::SetPrinterFactory(nullptr); }
    Desk& operator=(const Desk&) = delete;

    bool finalYes = true;
    bool deleteYes = false;
    bool dateYes = false;                  // "…小于系统今天日期…续缴费吗！"
    std::optional<bool> answerAll;         // every question answered alike
    std::function<void()> atFinal;         // runs while the final question waits
    std::function<void()> printerFault;    // throws to refuse a print job
    std::function<void(const platform::DialogRequest&)> atEvery;   // runs as each request waits
    QList<platform::DialogRequest> asked;
    int finals = 0;
    int jobs = 0;

    QStringList Texts() const
    {
        QStringList out;
        for (const auto& r : asked)
            out << r.text;
        return out;
    }
    bool Asked(const QString& start) const
    {
        for (const auto& r : asked)
            if (r.text.startsWith(start))
                return true;
        return false;
    }
    const platform::DialogRequest* Find(const QString& start) const
    {
        for (const auto& r : asked)
            if (r.text.startsWith(start))
                return &r;
        return nullptr;
    }

private:
    platform::DialogAnswer Answer(const platform::DialogRequest& r)
    {
        asked.append(r);
        if (atEvery)
            atEvery(r);
        if (answerAll)
            return {*answerAll, {}};
        if (r.text.startsWith(kFinal)) {
            ++finals;
            if (atFinal)
                atFinal();
            return {finalYes, {}};
        }
        if (r.text.startsWith(kDelete))
            return {deleteYes, {}};
        if (r.text.contains(QStringLiteral("小于系统今天日期")))
            return {dateYes, {}};
        return {true, {}};
    }

    platform::DialogAnswerer previous_;
    platform::Printer::Factory previousPrinter_;
};

// Every document the window prints, in order, by its layout mode, with the
// content it printed. Modes whose layout is not built yet print through a
// stand-in that draws nothing, so that each transaction prints all of its
// documents; the built layouts still draw.
class Documents {
public:
    struct Printed {
        int mode;
        QVariantList items;
    };
    Documents()
    {
        current() = this;
        install<1>();
        install<2>();
        install<3>();
        install<4>();
        install<5>();
        install<8>();
        install<9>();
        install<10>();
    }
    ~Documents()
    {
        for (int mode : {1, 2, 3, 4, 5, 8, 9, 10})
            basPrintTv::SetLayoutForTests(mode, nullptr);
        current() = nullptr;
    }
    Documents(const Documents&) = delete;
    Documents& operator=(const Documents&) = delete;

    std::vector<Printed> printed;
    std::vector<int> Modes() const
    {
        std::vector<int> modes;
        for (const Printed& p : printed)
            modes.push_back(p.mode);
        return modes;
    }
    const Printed* Last(int mode) const
    {
        for (auto it = printed.rbegin(); it != printed.rend(); ++it)
            if (it->mode == mode)
                return &*it;
        return nullptr;
    }

private:
    static Documents*& current()
    {
        static Documents* d = nullptr;
        return d;
    }
    static basPrintTv::Layout* real()
    {
        static basPrintTv::Layout layouts[11] = {};
        return layouts;
    }
    template <int M>
    static void draw()
    {
        if (current())
            current()->printed.push_back({M, basPrintTv::cItems});
        if (real()[M])
            real()[M]();
    }
    template <int M>
    void install()
    {
        real()[M] = basPrintTv::LayoutFor(M);
        basPrintTv::SetLayoutForTests(M, &draw<M>);
    }
};

// A value in one comparable form: Null, Booleans, dates, numbers (as
// numbers: 60 and 60.0 are one), texts.
inline QString Canon(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().time() == QTime(0, 0) ? v.toDate().toString(Qt::ISODate)
                                                    : v.toDateTime().toString(Qt::ISODate);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = v.toDouble();
        return QString::number(d == 0 ? 0.0 : d, 'g', 12);
    }
    default:
        return v.toString();
    }
}

using Row = std::map<QString, QVariant>;

// Every column of the first row a SELECT gives (empty: no row).
inline Row ReadRow(const QString& sql, const QVariantList& params = {})
{
    Row row;
    dao::RecordsetPtr rs = dbMain->OpenRecordset(sql, dao::dbOpenSnapshot, params);
    if (!rs->Eof())
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row[rs->Fields().Item(i).Name()] = rs->Value(i);
    rs->Close();
    return row;
}
inline Row Subscriber(const QString& serial)
{
    return ReadRow(QStringLiteral(R"(SELECT * FROM "用户资料" WHERE "流水号" = ?)"), {serial});
}
inline Row Tv(const QString& serial)
{
    return ReadRow(QStringLiteral(R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)"), {serial});
}
// Every row of a table, in the order stored, as one text (for comparing
// the file before and after: a difference prints readably).
inline std::string TableText(const QString& table)
{
    QString out;
    dao::RecordsetPtr rs = dbMain->OpenRecordset(
        QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(dao::QuoteIdent(table)), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < rs->Fields().Count(); ++i)
            out += Canon(rs->Value(i)) + QLatin1Char('|');
        out += QLatin1Char('\n');
    }
    rs->Close();
    return (table + QStringLiteral(":\n") + out).toStdString();
}
inline std::string Tables(std::initializer_list<const char*> tables)
{
    std::string out;
    for (const char* t : tables)
        out += TableText(QString::fromUtf8(t));
    return out;
}
// The whole file as the confirmations see it.
inline std::string Everything()
{
    return Tables({"用户资料", "电视资料", "收费资料", "销户资料", "PrintRecord", "小区代码", "System"});
}

// Compares every column of `actual` with `expected` (both complete rows).
inline ::testing::AssertionResult SameRow(const Row& actual, const Row& expected)
{
    QStringList wrong;
    for (const auto& [name, value] : expected) {
        const auto it = actual.find(name);
        const QString got = it == actual.end() ? QStringLiteral("<missing>") : Canon(it->second);
        if (got != Canon(value))
            wrong << name + QStringLiteral(": ") + got + QStringLiteral(" (expected ") + Canon(value) + QStringLiteral(")");
    }
    for (const auto& [name, value] : actual)
        if (!expected.count(name))
            wrong << name + QStringLiteral(": not expected (") + Canon(value) + QStringLiteral(")");
    if (wrong.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.join(QStringLiteral("; ")).toStdString();
}
inline Row With(Row row, const Row& changes)
{
    for (const auto& [name, value] : changes)
        row[name] = value;
    return row;
}

// A charge row as every tab writes it, with the columns the case names.
inline Row Charge(const Row& columns)
{
    Row row{{QStringLiteral("收费编号"), QVariant()},  {QStringLiteral("用户编号"), QVariant()},
            {QStringLiteral("用户区域"), QVariant()},  {QStringLiteral("用户级别"), QVariant()},
            {QStringLiteral("业务类型"), QVariant()},  {QStringLiteral("服务项目"), QStringLiteral("01")},
            {QStringLiteral("初装费"), QVariant()},    {QStringLiteral("维护费"), QVariant()},
            {QStringLiteral("增机费"), QVariant()},    {QStringLiteral("付终端费"), QVariant()},
            {QStringLiteral("建设费"), QVariant()},    {QStringLiteral("业务费"), QVariant()},
            {QStringLiteral("滞纳金"), QVariant()},    {QStringLiteral("应收合计"), QVariant()},
            {QStringLiteral("优惠金额"), QVariant()},  {QStringLiteral("实缴合计"), QVariant()},
            {QStringLiteral("收费日期"), yewutest::kToday}, {QStringLiteral("服务期限"), QVariant()},
            {QStringLiteral("操作员"), QStringLiteral("管理员")}, {QStringLiteral("备注"), QVariant()}};
    return With(row, columns);
}
// The charge rows of a subscriber number, oldest first.
inline std::vector<Row> Charges(const QString& number)
{
    std::vector<Row> rows;
    dao::RecordsetPtr rs = dbMain->OpenRecordset(
        QStringLiteral(R"(SELECT * FROM "收费资料" WHERE "用户编号" = ? ORDER BY "收费编号")"), dao::dbOpenSnapshot,
        {number});
    for (; !rs->Eof(); rs->MoveNext()) {
        Row row;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row[rs->Fields().Item(i).Name()] = rs->Value(i);
        rows.push_back(row);
    }
    rs->Close();
    return rows;
}

// Presses 确认 as the cashier does, walking the fields, until the final
// question has been answered or the window has been cleared; the presses it
// took (-1: neither within `presses`).
inline int Confirm(fYeWu* w, Desk& desk, int presses = 25)
{
    for (int i = 1; i <= presses; ++i) {
        const int finals = desk.finals;
        w->cmdOk_Click();
        if (desk.finals > finals || !w->cmdOk->isEnabled())
            return i;
    }
    return -1;
}

// The window and a file set up for every transaction: levels and areas of
// the shared fixture, the uniform business fees, two districts, the
// work-order counter at 100, and the subscribers the cases name.
class ConfirmWindow : public yewutest::YeWuWindow {
protected:
    void SetUp() override
    {
        YeWuWindow::SetUp();
        for (const auto& [item, fee] : std::initializer_list<std::pair<const char*, int>>{
                 {"电视报停", 10}, {"电视迁移", 30}, {"电视过户", 20}, {"电视补卡", 5},
                 {"电视销户", 15}, {"电视恢复", 20}, {"电视复机", 12}})
            Exec(R"(UPDATE "业务费用" SET "费用" = ? WHERE "名称" = ?)", {fee, QString::fromUtf8(item)});
        Exec(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('A001','东一小区',7),('B002','西二小区',3))");
        Exec(R"(UPDATE "System" SET "ShiGongDan" = 100)");
    }

    static int Confirm(fYeWu* w, Desk& desk, int presses = 25) { return confirmtest::Confirm(w, desk, presses); }
    // A payment of three months for the subscriber of `serial` on tab 2, or
    // a suspension (tab 3, paid to the end of this month: nothing to type).
    fYeWu* Ready(int tab, const QString& serial)
    {
        fYeWu* w = Open(tab);
        Load(w, serial);
        EXPECT_TRUE(w->YongHuLoaded());
        if (tab == 2) {
            w->txtYWMonth->setFocus();
            QTest::keyClicks(w->txtYWMonth, QStringLiteral("3"));
        }
        return w;
    }
    static void Set(QLineEdit* box, const QString& text) { box->setText(text); }
    static long Next(const char* table)
    {
        return Count("SELECT seq FROM sqlite_sequence WHERE name = ?", {QString::fromUtf8(table)});
    }
    static QVariant SystemValue(const char* column)
    {
        return ReadRow(QStringLiteral("SELECT %1 FROM \"System\"").arg(dao::QuoteIdent(QString::fromUtf8(column))))
            .begin()
            ->second;
    }
};

}  // namespace confirmtest
