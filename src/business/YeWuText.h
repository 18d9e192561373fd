#pragma once
// The business window's values as text: settings of section System, dates
// and amounts as the window shows and reads them, the right of a tab. The
// window and the rules beside it (the confirmation's plan, the documents)
// read them alike; nothing here touches a widget.
#include <QDate>
#include <QString>
#include <QVariant>

#include "core/common/StoredText.h"

namespace yewu {

inline const QString kApp = QStringLiteral("Kestrune");

// A setting of section System as its text.
QString SystemSetting(const QString& key, const QString& def);
// A setting read as a switch: "True"/"False" and numbers (not 0 = on).
bool SystemSwitch(const QString& key, const QString& def);

// A date as the window shows it in its labels, and read back.
QString DateText(const QDate& date);
QString DateText(const QVariant& value);   // Null gives ""
QDate TextDate(const QString& text);

// The leading number of a text (0 when it does not begin with one).
double Read(const QString& text);

// A stored value as text: Null gives "".
using core::Text;

// The right a tab needs (1 … 13); 强停 and 恢复 go with 报停 and 复机.
QString TabRight(int tab);

}  // namespace yewu
