#include "tableprint/TableSettings.h"

namespace tableprint {

SettingReader StoredSettings() { return [](const QString&, const QString& d) { return d; }; }
const QList<BarSpec>& Bars() { static QList<BarSpec> b; return b; }
const QList<CheckSpec>& Checks() { static QList<CheckSpec> c; return c; }
int DefaultFieldWidth(dao::DataType, int) { return 0; }
QString DefaultWidthList(const dao::Recordset&) { return QString(); }
ColumnSettings ReadColumnSettings(const SettingReader&, const QString&, int, const QString&) { return {}; }
void SaveColumnSettings(const QString&, const ColumnSettings&) {}
QString CommitWidth(const QString& s, int, int, const QString&) { return s; }
QString CommitAlign(const QString& s, int, int, int) { return s; }
QString WidthShown(const QString&, int) { return QString(); }
void ReadPanelSettings(const SettingReader&, TableLayout&) {}

}  // namespace tableprint
