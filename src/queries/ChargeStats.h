#pragma once
// The charge statistics: the charges of a period counted and summed per
// operator (收费统计表) and per area (电视/宽带区域收费统计表), each in one
// grouped query, and the tables as the list printer takes them.
//
// The rows add up: every listed name gets its row (zeros when it took no
// charge), then every value found in the charges but not in the list (an
// operator deleted since, an area renamed; Null or empty as "(空)") gets one
// more, so the total row, the sum of the rows, is the sum over every charge
// counted. Names match as the file compares them (letters A-Z without regard
// to case).
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "queries/QueryParts.h"

namespace dao {
class Database;
}

namespace queries {

// The ten amounts in the order of the tables' columns: 初装费, 维护费 (月租费),
// 增机费, 付终端费, 业务费, 建设费, 滞纳金, 应收合计, 优惠金额 (every discount
// negative), 实缴合计.
constexpr int kAmountCount = 10;

// A count of charge rows and the sums of their amounts (an empty amount adds
// nothing), in double precision from the stored values.
struct ChargeSums {
    long long count = 0;
    std::array<double, kAmountCount> amounts{};

    void Add(const ChargeSums& other);
};

struct StatsRow {
    QString name;
    ChargeSums sums;
};

// The rows in the list's order, then the names found only in the charges;
// the total is the sum of the rows.
struct StatsTable {
    QList<StatsRow> rows;
    ChargeSums total;
};

// The name a charge without an operator or area is shown under.
QString EmptyGroupName();

// Per operator: the charges of the period of every operator, `operators` in
// the combo's order.
StatsTable OperatorStats(dao::Database& db, const Period& period, const QStringList& operators);
// One operator's charges of the period; nothing when there are none.
std::optional<ChargeSums> OneOperatorStats(dao::Database& db, const Period& period, const QString& operatorName);

// Per area (the area recorded with the charge): the charges of the period of
// the service item ("01" TV, "02" broadband), of one operator or of all
// (AllOperators), `areas` in the area list's order.
StatsTable AreaStats(dao::Database& db, const Period& period, const QString& operatorName,
                     const QString& serviceItem, const QStringList& areas);

// The statements: per operator and per area, every charge of the period
// as the group's name and the ten amounts in the order of ChargeSums (the
// groups are added up as the rows are read); one operator's, count(*) and
// the ten sums.
Statement OperatorStatsStatement(const Period& period);
Statement OneOperatorStatement(const Period& period, const QString& operatorName);
Statement AreaStatsStatement(const Period& period, const QString& operatorName, const QString& serviceItem);

// An amount as the tables show it: "0.0#" (0.0, 3.0, 12.5, 12.25).
QString AmountText(double amount);
// The period column of the operator table: "yy-MM-dd/yy-MM-dd".
QString PeriodText(const Period& period);

// The operator table for the list printer: thirteen headings, and the cells
// row after row, the total row "所 有" last. One operator's table has his row
// alone.
QStringList OperatorHeads();
QStringList OperatorCells(const StatsTable& table, const Period& period);
QStringList OneOperatorCells(const QString& operatorName, const ChargeSums& sums, const Period& period);

// The area table: twelve headings, and the cells, the total row "所有区域" last.
QStringList AreaHeads();
QStringList AreaCells(const StatsTable& table);
// Its title: the business word ("电视", "宽带") followed by "区域收费统计表".
QString AreaTitle(const QString& word);
// The service question: "统计从<start> 至 <end> 内的电视业务收费情况吗？…", the
// days as "yyyy-MM-dd".
QString AreaQuestion(const Period& period);

}  // namespace queries
