/*
 * A small office for the status table's tests, written straight into the database through bound
 * statements: StatusDb extends ConnectedDb with helpers that insert districts, subscribers with an
 * optional TV record, and charges, and with builders for the Period and StatusChoices that
 * StatusRows takes. A subscriber and its TV record are joined by a serial the fixture counts
 * itself, so a test gives only the subscriber number. Values travel as QVariant, so a test can
 * write Null through kNull, or a date with a time of day.
 */
#pragma once
// A small office for the status table's tests: districts, subscribers with
// and without a TV record, and charges, written straight into the file.
#include <QVariant>

#include <optional>

#include "QueriesTestSupport.h"
#include "queries/StatusTable.h"

namespace statustest {

// A default QVariant, bound as Null; tests use it for a missing keeper, an empty stop state or
// amounts never written.
const QVariant kNull;

// A TV record: 终止日期, 报停状态, 业务类型, 操作时间.
struct Tv {
    // QVariant so that a test can leave the end day, stop state or operation time Null, or give a
    // date with a time of day; kind alone is a plain text and defaults to 缴费.
    QVariant end;
    QVariant stopped;
    QString kind = QStringLiteral("缴费");
    QVariant operated;
};

class StatusDb : public querytest::ConnectedDb {
protected:
    // The district's name is 小区 followed by its code, its 最大编号 starts at 0, and its keeper is Null
    // unless one is given.
    void district(const QString& code, const QVariant& keeper = kNull)
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号","责任人") VALUES (?,?,0,?))"),
                        {code, QStringLiteral("小区") + code, keeper});
    }

    // A subscriber; with `tv` also his TV record.
    void subscriber(const QString& number, const QVariant& opened, const std::optional<Tv>& tv = Tv{})
    {
        // Pre-incremented, so the first subscriber gets 1, zero-padded to six digits as "000001";
        // the same serial goes into 电视资料, which is what joins the two records.
        const QString serial = QStringLiteral("%1").arg(++m_serial, 6, 10, QLatin1Char('0'));
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","开户日期") VALUES (?,?,?,?))"),
                        {serial, number, QStringLiteral("用户") + number, opened});
        // Passing std::nullopt leaves the subscriber without a TV record; the default Tv{} still
        // writes one, with Null end day, stop state and time and the kind 缴费.
        if (tv)
            dbMain->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","级别名称","终止日期","报停状态","业务类型","操作时间")
                                              VALUES (?,'城区',?,?,?,?))"),
                            {serial, tv->end, tv->stopped, tv->kind, tv->operated});
    }

    // The discount defaults to 0. The values are bound as due, discount, paid to follow the column
    // order 应收合计, 优惠金额, 实缴合计, not the order of the arguments.
    void charge(const QString& number, const QString& day, const QVariant& due, const QVariant& paid,
                const QVariant& discount = 0)
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号","业务类型","服务项目","应收合计","优惠金额","实缴合计","收费日期")
                                          VALUES (?,'电视缴费','01',?,?,?,?))"),
                        {number, due, discount, paid, day});
    }

    // Both days are parsed as ISO dates; a text that is not one gives an invalid QDate.
    static queries::Period period(const char* start, const char* end)
    {
        return {QDate::fromString(QString::fromLatin1(start), Qt::ISODate),
                QDate::fromString(QString::fromLatin1(end), Qt::ISODate)};
    }

    // The scope is Districts so that the pattern picks the districts; every other choice keeps its
    // default.
    static queries::StatusChoices districts(const QString& pattern, const queries::Period& p)
    {
        queries::StatusChoices c;
        c.scope = queries::StatusScope::Districts;
        c.pattern = pattern;
        c.period = p;
        return c;
    }

private:
    int m_serial = 0;
};

}  // namespace statustest
