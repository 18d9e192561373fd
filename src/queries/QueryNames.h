#pragma once
// The saved-query window's rules without a screen: the name an operator
// types, how it is listed, and the statements it runs and saves.
#include <QString>

#include "platform/querybuilder/QueryText.h"

namespace querynames {

// The longest name a saved query may have.
constexpr int kMaxName = 64;
// Names are listed cut to this many characters.
constexpr int kShownName = 40;

// Empty (or blanks only): nothing is saved; over 64 characters: refused.
enum class NameCheck { Empty, TooLong, Ok };
NameCheck CheckName(const QString& name);

// The list's text for a name: its first 40 characters.
QString ShownName(const QString& name);

// What 查看 runs for a table.
QString TableQuery(const QString& table);

// A new saved query: the picker's field list, " FROM ", the source and the
// builder's condition, joined as they stand.
QString SavedQuery(const QString& sToOut, const querybuilder::Source& source, const QString& condition);

}  // namespace querynames
