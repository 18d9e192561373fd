#pragma once
// The rules of the simple find (fDlgFind): which of the table's fields the
// operator named, whether the typed text fits that field's type, and the
// statement that lists the rows whose field holds the text. No widgets: the
// window copies its boxes into a FindSession and shows what comes back.
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

#include "platform/dao/Dao.h"

namespace queries {

// What the find dialog holds: the table, its fields (name and type, in
// table order) and what was typed into the two boxes.
struct FindSession {
    QString table;
    QList<dao::FieldDef> fields;
    QString fieldText;   // the combo's text: a field's name, or anything typed
    QString text;        // the text searched for
};

// The field of `fields` that `name` names: spelled exactly, else without
// regard to letter case (as the engine reads names). None for any other
// text, the empty one included.
std::optional<dao::FieldDef> FieldNamed(const QList<dao::FieldDef>& fields, const QString& name);

// Whether `text` fits a field of `type`: empty when it does, otherwise the
// alert that refuses it. Booleans take "0" or "1"; Integer a whole number;
// Long, Currency and Double a number; dates a date; every other type
// (Byte, Single, text, memo …) anything.
QString TypeRefusal(dao::DataType type, const QString& text);

// The same for the session's chosen field; empty when no field is chosen.
QString TypeRefusal(const FindSession& s);

struct FindStatement {
    QString sql;
    QVariantList params;
};

// The rows of the session's table whose chosen field, read as text, holds
// the typed text anywhere (* any run, ? one character, as in every keyword
// box), in the order of 用户编号 and 用户地址; the text is bound, never part
// of the statement. None when the combo names no field of the table.
std::optional<FindStatement> BuildFind(const FindSession& s);

// The result list's title: the table followed by "查询".
QString FindTitle(const QString& table);

}  // namespace queries
