#pragma once
// The statements of the two charge lists: the charge query (收费查询), which
// finds the charges of a period by operator, service, district, area and
// address, and the charge records of the period dialog (收费记录表), every
// field of the charges of a period, of one operator or of all.
#include <QString>
#include <QStringList>

#include <optional>

#include "queries/QueryParts.h"

namespace queries {

// The operator combo of both dialogs: empty (nothing chosen) or "所有操作员"
// means every operator.
bool AllOperators(const QString& operatorName);

// What the charge query's boxes hold, as typed (untrimmed).
struct ChargeChoices {
    Period period;
    QString operatorName;  // cbo
    QString service;       // cboYeWu: "电视业务", "宽带业务"; empty when none is chosen
    QString district;      // CboJiBue: empty or "所有小区" = every district
    QString area;          // cboQiYi: empty or "所有区域" = every area; a typed name is taken as typed
    QString address;       // txtAddress: empty = any address
    QStringList areas;     // the area list's names in its order, 所有区域 left out (the statistics)
};

// The charge query's list: the statement and the business word ("电视" or
// "宽带") that begins its title.
struct ChargeList {
    Statement statement;
    QString word;
    // The word followed by "收费资料".
    QString Title() const;
};

// The charges of the period joined to their subscribers (a charge whose
// subscriber is gone is not listed), in seventeen columns 收费编号 … 操作员,
// the discount 优惠额 negative for every kind of charge; narrowed by the
// operator, the service item ("01" for 电视业务, "02" otherwise), the
// subscriber's present district and area and the address keyword. Nothing
// when no service is chosen.
std::optional<ChargeList> BuildChargeQuery(const ChargeChoices& choices);

// What the period dialog's boxes hold.
struct RecordChoices {
    Period period;
    QString operatorName;   // cbo, as it stands
    QStringList operators;  // cbo's names in its order, 所有操作员 left out
};

// The period dialog's 记录: every field of the charges of the period, in the
// table's order (the discount negative for every kind), of one operator or
// of all.
Statement ChargeRecords(const Period& period, const QString& operatorName);
// Its list title: "操作员：" and the operator's text as it stands.
QString ChargeRecordsTitle(const QString& operatorName);

}  // namespace queries
