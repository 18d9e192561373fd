#pragma once
// The column picker's rules without a screen: the name its ticks are kept
// under, and the ticks kept in the settings ("Tunvex", section ListOut, one
// key per field: the source name followed by the field's index, "True" or
// "False").
#include <QList>
#include <QString>

namespace listout {

// The source name of a listed result: the recordset's source (a table, a
// saved query or a whole statement), or the list title when that is longer
// than 10 characters (a statement is no name to keep ticks under).
QString SourceName(const QString& recordSource, const QString& listTitle);

// Saves every tick, ticked or not.
void SaveTicks(const QString& source, const QList<bool>& ticks);

// The saved ticks of `source` for `current.size()` fields: a key never saved
// reads as ticked; a value that is not a Boolean leaves that tick as it is.
QList<bool> ReadTicks(const QString& source, const QList<bool>& current);

// The hidden-column flags for the ticks (one element more than there are
// fields, as a new result makes them).
QList<bool> HideFlags(const QList<bool>& ticks);

// The ticks for hidden-column flags over `fieldCount` fields; flags missing
// for a field show it.
QList<bool> TicksFrom(const QList<bool>& hideCol, int fieldCount);

}  // namespace listout
