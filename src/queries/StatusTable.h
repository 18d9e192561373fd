#pragma once
// The operation status table without its windows: which districts a run
// covers, each district's figures over a period, the merge of districts into
// groups, and the texts the lists show.
//
// A district's figures are those of the subscribers (and charges) whose
// 用户编号 begins with the district's code, letter case ignored. The figures
// of all districts come from three statements per length of code (the
// subscriber counts, the subscribers with a discount, the charges to add
// up), each keyed by the first characters of the number, so the time does
// not grow with the number of districts. A district whose code
// begins another district's code (11 and 1101) gets every row that begins
// with its own code.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/listexport/ColumnKind.h"
#include "queries/QueryParts.h"

namespace dao {
class Database;
}

namespace queries {

// The three ranges of the dialog, by the index of their option buttons.
enum class StatusScope {
    ByLeading = 0,   // groups of districts by the first characters of their codes
    AllInOne = 1,    // every district in the one row "所有小区"
    Districts = 2,   // the districts whose code matches the typed pattern, one row each
};

// What the operator chose in the dialog, as typed.
struct StatusChoices {
    StatusScope scope = StatusScope::Districts;
    QString pattern;   // txtQiYi: * any run of characters, ? any one, the rest literal
    QString width;     // txtXiaoQi: how many leading characters make a group
    Period period;     // whole days, both ends included
};

// The counts of a row, in the order of the columns.
enum StatusCount {
    ZongHuShu = 0,   // 总户数: opened on or before the end day
    XinZhuang,       // 新装户: last operation in the period is the opening (开户)
    BaoTing,         // 报停户: stopped (报停状态 True)
    QiangTing,       // 强停户: last operation in the period is a forced stop (强停)
    QianFei,         // 欠费户: not stopped, paid up to a day before the end day
    JianMian,        // 减免户: subscribers with a discounted charge in the period
    YingShou,        // 应收户: not stopped
    YiShou,          // 已收户: not stopped, paid up to the end day or later
    kCountCount
};

// One row of either list: a district, or a group of districts.
struct StatusRow {
    QString code;   // the district's code, or the group's name
    std::array<std::int64_t, kCountCount> counts{};
    double due = 0;    // 应收合计 of the charges in the period
    double paid = 0;   // 实缴合计 of the same charges
    QString keeper;    // 责任人 (empty when none)
};

// The thirteen column headers, "单位(小区)" to "责任人".
QStringList StatusHeaders();
// What the thirteen columns hold, for the export: the code (digits that
// name a district, "0101" or "1203") and the keeper are texts, the eight
// counts counts, the two sums and the ratio numbers with two decimals.
QList<platform::listexport::ColumnKind> StatusKinds();
// The thirteen texts of a row: code, counts, sums, ratio, keeper.
QStringList StatusCells(const StatusRow& row);
// A sum as the lists show it: as many decimals as it needs, up to 15
// significant digits, "0" for zero.
QString SumText(double value);
// 实收 / 应收 as "0.00", or "0" when 应收 is 0.
QString RatioText(double paid, double due);

// The statement that lists the districts of a run, in the order of the table:
// code, 责任人, the code's length in characters and the code as grouped
// (lowered as the engine lowers it). With StatusScope::Districts only the
// codes that match the pattern.
Statement DistrictStatement(const StatusChoices& choices);

// The two statements that give the figures of every district whose code
// has `codeLength` characters, each read once and added up by key as it is
// read (the engine would sort every row to group them, which costs more
// than the reading). Each row begins with the key: the first `codeLength`
// characters of a number, lowered as the district statement lowers the codes.
struct FigureStatements {
    // A row per registered subscriber: the key, his number lowered, whether
    // he has a TV record, then a 0/1 for each count but 减免户, in
    // StatusCount order.
    Statement counts;
    // A row per charge of the period: the key, 应收合计, 实缴合计, 1 when the
    // charge has a discount, the charged number lowered (减免户 counts the
    // registered subscribers among the numbers with a discount).
    Statement sums;
};
FigureStatements FigureStatementsFor(int codeLength, const Period& period);

// The district rows of a run, in the order of the table, every figure
// computed. Empty when no district matches. Throws DaoError.
std::vector<StatusRow> StatusRows(dao::Database& db, const StatusChoices& choices);

// The number of leading characters typed for the merge: the text's leading
// number, a half to the even neighbour; a negative number, or none, is 0 (every
// district in one group with an empty name), a number beyond every code
// (however large) keeps whole codes.
int MergeWidth(const QString& typed);

// The group keys of one merge: a group's name followed by "S", letter case
// ignored.
class GroupKeys {
public:
    // Adds sBuf and answers true; answers false, changing nothing, when the
    // key is already there.
    bool CheckSame(const QString& sBuf);

private:
    QSet<QString> m_keys;
};

// The groups of `rows` (ByLeading: by the first `width` characters of the
// code, AllInOne: "所有小区"), in the order their first district comes: the
// counts and sums added up, the keeper of the first district.
std::vector<StatusRow> MergeRows(const std::vector<StatusRow>& rows, StatusScope scope, int width);

}  // namespace queries
