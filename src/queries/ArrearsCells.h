#pragma once
// The texts the result list writes for a record's values (fPViewFill.cpp),
// among them the two the stored values do not give: the stop state as words
// and, on the arrears and forced-stop lists, the arrears the subscriber owes
// now. 打印全部 of those two lists prints the same texts (fPViewPrintAll.cpp),
// so that paper and list agree.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/dao/Dao.h"

namespace queries {

// The arrears and forced-stop lists, known by their titles' last four
// characters "欠费用户" or "强停用户".
bool ArrearsTitle(const QString& title);
// The heading over the arrears column of those lists.
QString ArrearsHeading();

// A stop state as the list words it: "未停", or for a stopped record
// "已强停" when its 业务类型 is "强停" and "已报停" otherwise (also when the
// list has no 业务类型: `businessType` invalid); a value that reads as no
// truth value shows as it stands, Null as nothing.
QString StatusText(const QVariant& stopped, const QVariant& businessType);

// What the list writes for `value` of the field `name` of dao type `type` in
// a cell after the first: nothing for Null, a date as "yyyy-mm-dd", the stop
// states (报停状态, 状态) as StatusText, other Yes/No values as 是 and 否,
// anything else as its default text.
QString ValueText(const QVariant& value, int type, const QString& name, const QVariant& businessType);

// What the arrears rule reads of one record.
struct ArrearsRow {
    QVariant end;             // 终止日期
    QVariant businessType;    // 业务类型; invalid when the list has none
    bool levelFound = false;  // its 级别名称 is one of the levels
    QVariant fee;             // that level's 维护费
    bool hasStored = false;   // the list has a field 欠费
    QVariant stored;          // its value
};

// The text the arrears rule writes two cells after 终止日期: the level's
// monthly fee times the months from the end month to `today`'s month (none
// when the period runs past this month), with the months in brackets, as
// "60(3)"; for a forced-stopped record or a level not found, the stored
// 欠费. A null text when it writes nothing: no end date, a level without a
// fee, or nothing stored to fall back on.
QString ArrearsText(const ArrearsRow& row, const QDate& today);

// What the arrears column shows at last: the field there fills its own cell
// after the rule has written it, and only a field 欠费 keeps a rule's text
// that reads as an amount other than 0 (vb::Val); `own` is the field's own
// text (ValueText).
QString ArrearsCell(const QString& ruleText, const QString& fieldName, const QString& own);

// The level of a record's 级别名称 in the levels `levels` (a recordset of
// 电视费用 or 宽带费用): the first of that name, names compared as the
// engine compares them.
struct LevelFee {
    bool found = false;
    QVariant fee;   // 维护费
};
LevelFee FindLevelFee(dao::Recordset& levels, const QVariant& name);

// The same lookup for a pass over many records: each name is looked up once
// in a copy of the levels of its own, so that whoever else moves through the
// levels keeps his place.
class LevelFees {
public:
    explicit LevelFees(const dao::RecordsetPtr& levels);
    LevelFee Find(const QVariant& name);

private:
    dao::RecordsetPtr m_levels;
    QHash<QString, LevelFee> m_found;
};

}  // namespace queries
