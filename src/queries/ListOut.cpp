/*
 * Keeps the column picker's ticks in the settings under one key per field, and converts between
 * ticks and the hidden-column flags.
 */
#include "queries/ListOut.h"

#include "core/common/ListFill.h"
#include "platform/settings/Settings.h"

namespace listout {

namespace {

const QString kApp = QStringLiteral("Tunvex");
const QString kSection = QStringLiteral("ListOut");

QString key(const QString& source, int i)
{
    // With source "收费资料" and index 3, the key is "收费资料3".
    return source + QString::number(i);
}

}  // namespace

QString SourceName(const QString& recordSource, const QString& listTitle)
{
    // A source of up to 10 characters, such as a table name, is kept. A longer one is a statement,
    // so the list title is used instead.
    return recordSource.size() > 10 ? listTitle : recordSource;
}

void SaveTicks(const QString& source, const QList<bool>& ticks)
{
    for (int i = 0; i < ticks.size(); ++i)
        SaveSetting(kApp, kSection, key(source, i), ticks[i] ? QStringLiteral("True") : QStringLiteral("False"));
}

QList<bool> ReadTicks(const QString& source, const QList<bool>& current)
{
    QList<bool> ticks = current;
    for (int i = 0; i < ticks.size(); ++i) {
        bool ok = false;
        // The default "True" makes a key that was never saved read as ticked. When the value does
        // not parse, the tick passed in stays.
        const bool t = listtext::Truth(GetSetting(kApp, kSection, key(source, i), QStringLiteral("True")), &ok);
        if (ok)
            ticks[i] = t;
    }
    return ticks;
}

QList<bool> HideFlags(const QList<bool>& ticks)
{
    // The trailing extra flag stays false.
    QList<bool> flags(ticks.size() + 1, false);
    for (int i = 0; i < ticks.size(); ++i)
        flags[i] = !ticks[i];
    return flags;
}

QList<bool> TicksFrom(const QList<bool>& hideCol, int fieldCount)
{
    QList<bool> ticks(fieldCount, true);
    // Fields with no flag keep their initial tick and so are shown.
    for (int i = 0; i < fieldCount && i < hideCol.size(); ++i)
        ticks[i] = !hideCol[i];
    return ticks;
}

}  // namespace listout
