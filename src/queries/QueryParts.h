#pragma once
// What the query and statistics dialogs share that needs no window: the
// period presets, the statement under construction with its bound values,
// and the conditions every subscriber query adds from its advanced part.
#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace queries {

// A period of whole days, both ends included.
struct Period {
    QDate start;
    QDate end;
};

// The period buttons by index: 1 本月 (the calendar month of `today`),
// 2 本季 (its calendar quarter), 3 本年 (its year). Index 0 (自定义) and
// anything else give nothing: the dates stay as they stand.
std::optional<Period> PresetPeriod(int index, const QDate& today);

// A day as the statements and the dialogs write it: "yyyy-MM-dd".
QString DayText(const QDate& day);

// A statement and the values of its placeholders, in order.
struct Statement {
    QString sql;
    QVariantList params;

    // Appends " WHERE " before the first condition, " AND " before the others.
    void And(const QString& condition, const QVariantList& values = {});
    // Appends text as it stands (an ORDER BY, a closing bracket).
    void Append(const QString& text) { sql += text; }

    bool m_hasWhere = false;
};

// `field` lies in the period, compared by day: on or after the first day and
// before the day after the last, so a stored time of day on the last day
// still counts. `field` is SQL text (`u."开户日期"`); the bounds are bound.
void AddPeriod(Statement& st, const QString& field, const Period& period);

// The advanced part of the subscriber query dialogs, as typed (untrimmed).
struct Advanced {
    QString level;     // CboJiBue: empty or "所有级别" = every level
    QString area;      // cboQiYi: empty or "所有区域" = every area
    QString district;  // cboXiaoQi: empty or "所有小区" = every district
    QString address;   // txtAddress: empty = any address
};

// Adds, in this order and each only when its text names something: the
// service table's level (`serviceAlias."级别名称" = ?`), the subscriber's
// area and district (`u."区域名称"`, `u."小区名称"`) and the address keyword
// anywhere in `u."用户地址"`. `u` is the alias the statements give 用户资料.
void AddCommonConditions(Statement& st, const Advanced& choices, const QString& serviceAlias);

// `field` (SQL text) holds the typed keyword anywhere, by the rule of every
// keyword box (business::ContainsPattern: * any run, ? one character,
// everything else itself); nothing is added for an empty keyword.
void AddKeyword(Statement& st, const QString& field, const QString& keyword);

// A LIKE pattern (ESCAPE '\') from an operator's pattern: * any run of
// characters, ? any one character, everything else literal.
QString WildcardPattern(const QString& text);

// The discount of a charge as the lists and statistics show it: every
// discount negative, as on the vouchers. An opening stores its discount as
// a positive amount, every other charge as a negative one; the stored value
// is never changed. `alias` is the charge table's alias in the statement
// (empty for none).
QString SignedDiscount(const QString& alias);
// Every field of 收费资料 in the table's order, each under its own name,
// 优惠金额 as SignedDiscount: the column list of the charge lists that show
// the whole row.
QString ChargeColumns(const QString& alias);

}  // namespace queries
