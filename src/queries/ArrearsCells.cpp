/*
 * Turns a record's stored values into the texts the result list and its printout show: dates as
 * days, stop states and Yes/No values as words, and on the arrears lists the arrears owed now.
 * That amount is the level's monthly 维护费 times the months since 终止日期. ArrearsCell then settles
 * which text the arrears column keeps. LevelFees serves the level lookups of a whole pass from its
 * own clone of the levels recordset and keeps each answer.
 */
#include "queries/ArrearsCells.h"

#include <QDateTime>

#include <algorithm>

#include "core/common/ListText.h"
#include "core/common/VbConv.h"

namespace queries {

namespace {

// Exact comparison of the text; an invalid or Null business type converts to an empty text, so it
// is never a forced stop.
bool forcedStop(const QVariant& businessType)
{
    return businessType.toString() == QStringLiteral("强停");
}

// A date-time is cut to its day; any other type, a date held as text for one, is shown with the
// default text.
QString dateText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return vb::Format(v.toDate(), QStringLiteral("yyyy-mm-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return vb::Format(v.toDateTime().date(), QStringLiteral("yyyy-mm-dd"));
    return listtext::DefaultText(v);
}

}  // namespace

bool ArrearsTitle(const QString& title)
{
    return title.right(4) == QStringLiteral("欠费用户") || title.right(4) == QStringLiteral("强停用户");
}

QString ArrearsHeading()
{
    return QStringLiteral("欠费额(月数)");
}

QString StatusText(const QVariant& stopped, const QVariant& businessType)
{
    // Null is caught before Truth, so a missing stop state shows as nothing rather than as a
    // default text.
    if (!stopped.isValid() || stopped.isNull())
        return QString();
    bool ok = false;
    const bool on = listtext::Truth(stopped, &ok);
    if (!ok)
        return listtext::DefaultText(stopped);
    if (!on)
        return QStringLiteral("未停");
    return forcedStop(businessType) ? QStringLiteral("已强停") : QStringLiteral("已报停");
}

QString ValueText(const QVariant& value, int type, const QString& name, const QVariant& businessType)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // The dao type is tested before the field name, so a date field is written as a date whatever
    // its name.
    if (type == dao::dbDate)
        return dateText(value);
    // The name comes before the Yes/No type, so 报停状态 and 状态 get the stop words even when they are
    // Boolean fields.
    if (name == QStringLiteral("报停状态") || name == QStringLiteral("状态"))
        return StatusText(value, businessType);
    if (type == dao::dbBoolean) {
        bool ok = false;
        const bool t = listtext::Truth(value, &ok);
        // A Boolean that Truth cannot read shows 否, not its own text.
        return ok && t ? QStringLiteral("是") : QStringLiteral("否");
    }
    return listtext::DefaultText(value);
}

QString ArrearsText(const ArrearsRow& row, const QDate& today)
{
    if (!row.end.isValid() || row.end.isNull())
        return QString();
    const QDate end = row.end.typeId() == QMetaType::QDateTime ? row.end.toDateTime().date() : row.end.toDate();
    if (!end.isValid())
        return QString();
    // A forced-stopped record, or one whose level was not found, falls back to the stored 欠费 and
    // not to a computed amount.
    if (!forcedStop(row.businessType) && row.levelFound) {
        if (!row.fee.isValid() || row.fee.isNull())
            return QString();
        // Months from the end month to this month; a period that runs past
        // this month owes nothing yet (0 months, so the cell shows the stored
        // 欠费 as for any row that owes nothing), never a negative amount.
        const qint16 m = qint16(std::max(0, 12 * (today.year() - end.year()) + (today.month() - end.month())));
        // Worked example: end in month 11 of one year, today in month 2 of the next, fee 20: 12*1
        // + (2-11) = 3 months, so the text is "60(3)".
        return vb::CStr(row.fee.toFloat() * float(m)) + QLatin1Char('(') + QString::number(m) + QLatin1Char(')');
    }
    if (row.hasStored)
        return listtext::DefaultText(row.stored);
    return QString();
}

QString ArrearsCell(const QString& ruleText, const QString& fieldName, const QString& own)
{
    // Only under a field named 欠费, and only when vb::Val reads the rule's text as nonzero, does
    // the rule's text win. Every other field keeps its own text.
    if (fieldName == QStringLiteral("欠费") && vb::Val(ruleText) != 0)
        return ruleText;
    return own;
}

LevelFee FindLevelFee(dao::Recordset& levels, const QVariant& name)
{
    LevelFee level;
    // The name is passed as a parameter, and found is read from NoMatch right after the search.
    levels.FindFirst(QStringLiteral("\"级别名称\" = ?"), {name});
    level.found = !levels.NoMatch();
    if (level.found)
        level.fee = levels.Value(QStringLiteral("维护费"));
    return level;
}

// A clone, so this pass's searches do not move the caller's recordset. With no recordset, Find
// answers "not found" for every name.
LevelFees::LevelFees(const dao::RecordsetPtr& levels) : m_levels(levels ? levels->Clone() : nullptr) {}

LevelFee LevelFees::Find(const QVariant& name)
{
    if (!m_levels)
        return {};
    // A Null name matches no level; the same name always finds the same one.
    if (!name.isValid() || name.isNull())
        return {};
    const QString key = name.toString();
    // Both found and not-found answers are cached under the name's text, so each distinct name
    // searches the recordset only once.
    if (const auto it = m_found.constFind(key); it != m_found.constEnd())
        return *it;
    const LevelFee level = FindLevelFee(*m_levels, name);
    m_found.insert(key, level);
    return level;
}

}  // namespace queries
