/*
 * Reads and writes one seat's settings in section System of the application kSettingsApp, and
 * makes the few writes to the shared database that the settings dialog needs. ReadSeatSettings
 * fills a SeatSettings key by key through CheckBoxValue and FaPiaoPosition, and leaves a field as
 * it is when its text does not parse. SeatKeysToWrite turns the struct back into texts, which
 * WriteSeatKeys saves. StoreWorkOrder and ClearStartFlag each open a transaction, lock System's
 * first row with Edit, set one field and commit.
 */
#include "admin/SettingRules.h"

#include <QSet>

#include <limits>

#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/db/DbPassword.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"

namespace admin {

namespace {

const QString kSystem = QStringLiteral("System");

// Every seat key here lives in section System; `def` is returned when the key is absent.
QString SystemKey(const QString& key, const QString& def)
{
    return GetSetting(kSettingsApp, kSystem, key, def);
}

// Changes `box` only when the stored text is a check-box value, so a text like "yes" keeps the
// field's prior value, which is false in a new SeatSettings.
void ReadCheck(bool& box, const QString& key, const QString& def)
{
    if (const std::optional<bool> v = CheckBoxValue(SystemKey(key, def)))
        box = *v;
}

}  // namespace

std::optional<bool> CheckBoxValue(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v != 0;
}

QString CheckBoxText(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<int> FaPiaoPosition(const QString& stored)
{
    bool ok = false;
    // " 2" gives 2; "7", "-2" and "abc" give nothing.
    const int v = stored.trimmed().toInt(&ok);
    if (!ok || v < -1 || v > 3)
        return std::nullopt;
    return v;
}

void ReadSeatSettings(SeatSettings& s, const QString& programFolder)
{
    // The order in which the keys have always been read; each on its own.
    s.BeiZhu = SystemKey(QStringLiteral("BeiZhu"), QString());
    ReadCheck(s.MoneyEdit, QStringLiteral("MoneyEdit"), QStringLiteral("1"));
    ReadCheck(s.CancelYouhui, QStringLiteral("CancelYouhui"), QStringLiteral("0"));
    s.Title = SystemKey(QStringLiteral("Title"), kSettingsApp);
    ReadCheck(s.cekMonth, QStringLiteral("cekMonth"), QStringLiteral("1"));
    s.txtCalcdate = SystemKey(QStringLiteral("txtCalcdate"), kCalcDateReplacement);
    ReadCheck(s.AutoBackUp, QStringLiteral("AutoBackUp"), QStringLiteral("0"));
    ReadCheck(s.cekXiaoQiBanHao, QStringLiteral("cekXiaoQiBanHao"), QStringLiteral("1"));
    s.BackUpPath = SystemKey(QStringLiteral("BackUpPath"), QString());
    ReadCheck(s.cekPrintYongHu, QStringLiteral("cekPrintYongHu"), QStringLiteral("1"));
    ReadCheck(s.cekPrintPengJu, QStringLiteral("cekPrintPengJu"), QStringLiteral("1"));
    // A stored position outside -1..3 leaves cboFaPiao at its prior value, which is -1 in a new
    // object.
    if (const std::optional<int> p = FaPiaoPosition(SystemKey(QStringLiteral("cboFaPiao"), QStringLiteral("1"))))
        s.cboFaPiao = *p;
    ReadCheck(s.cekPrintJiLu, QStringLiteral("cekPrintJiLu"), QStringLiteral("1"));
    ReadCheck(s.cekPrintPaiGongDan, QStringLiteral("cekPrintPaiGongDan"), QStringLiteral("1"));
    ReadCheck(s.cekJianSheFei, QStringLiteral("cekJianSheFei"), QStringLiteral("1"));
    ReadCheck(s.cekBaoTingYeZu, QStringLiteral("cekBaoTingYeZu"), QStringLiteral("0"));
    ReadCheck(s.cekYeWuFei, QStringLiteral("cekYeWuFei"), QStringLiteral("0"));
    // PicPath sits in section App, not System, and defaults to a picture in the program folder;
    // SeatKeysToWrite leaves it out.
    s.PicPath = GetSetting(kSettingsApp, QStringLiteral("App"), QStringLiteral("PicPath"),
                           programFolder + QStringLiteral("/幻影.jpg"));
}

QList<QPair<QString, QString>> SeatKeysToWrite(const SeatSettings& s)
{
    return {
        {QStringLiteral("Title"), s.Title},
        {QStringLiteral("BeiZhu"), s.BeiZhu},
        {QStringLiteral("MoneyEdit"), CheckBoxText(s.MoneyEdit)},
        {QStringLiteral("CancelYouhui"), CheckBoxText(s.CancelYouhui)},
        {QStringLiteral("cekMonth"), CheckBoxText(s.cekMonth)},
        {QStringLiteral("txtCalcdate"), s.txtCalcdate},
        {QStringLiteral("AutoBackUp"), CheckBoxText(s.AutoBackUp)},
        {QStringLiteral("cekXiaoQiBanHao"), CheckBoxText(s.cekXiaoQiBanHao)},
        {QStringLiteral("BackUpPath"), s.BackUpPath},
        {QStringLiteral("cekPrintYongHu"), CheckBoxText(s.cekPrintYongHu)},
        {QStringLiteral("cekPrintPengJu"), CheckBoxText(s.cekPrintPengJu)},
        {QStringLiteral("cboFaPiao"), QString::number(s.cboFaPiao)},
        {QStringLiteral("cekPrintJiLu"), CheckBoxText(s.cekPrintJiLu)},
        {QStringLiteral("cekPrintPaiGongDan"), CheckBoxText(s.cekPrintPaiGongDan)},
        {QStringLiteral("cekJianSheFei"), CheckBoxText(s.cekJianSheFei)},
        {QStringLiteral("cekBaoTingYeZu"), CheckBoxText(s.cekBaoTingYeZu)},
        {QStringLiteral("cekYeWuFei"), CheckBoxText(s.cekYeWuFei)},
    };
}

void WriteSeatKeys(const SeatSettings& s)
{
    for (const auto& [key, value] : SeatKeysToWrite(s)) {
        // Each write has its own try, so an exception from one key is swallowed and the later keys
        // are still written.
        try {
            SaveSetting(kSettingsApp, kSystem, key, value);
        } catch (...) {
            // One key that cannot be written does not keep the others back.
        }
    }
}

OptionFlags OptionFlagsOf(const SeatSettings& s)
{
    // The second flag is the box inverted: cekYeWuFei ticked gives tongYiYeWuFei false.
    return {s.cekXiaoQiBanHao, !s.cekYeWuFei};
}

OptionFlags StoredOptionFlags()
{
    // Reads with the same defaults as ReadSeatSettings ("1" and "0"), so a seat without keys gives
    // both flags true.
    return {vb::SwitchOn(SystemKey(QStringLiteral("cekXiaoQiBanHao"), QStringLiteral("1"))),
            !vb::SwitchOn(SystemKey(QStringLiteral("cekYeWuFei"), QStringLiteral("0")))};
}

bool CalcDateTooLate(const QString& text)
{
    try {
        return vb::Val(text) > 30;
    } catch (...) {
        return true;   // a number beyond any day
    }
}

std::optional<qint32> WorkOrderNumber(const QString& text)
{
    const QString t = text.trimmed();
    // A leading minus is allowed; "-" alone has no digits, and "+5" fails the digit check.
    int digitsFrom = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (t.size() <= digitsFrom)
        return std::nullopt;
    for (int i = digitsFrom; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // Parsed as 64 bits so that "2147483648" still parses and is then refused by the range test.
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(v);
}

WorkOrderPick FreeWorkOrder(const QString& typed, const std::function<bool(const QString&)>& taken)
{
    WorkOrderPick pick{typed, false};
    // An invalid `typed` counts from 0, so its first replacement is "1"; the 64-bit counter can
    // step past the 32-bit range, which StoreWorkOrder checks.
    qint64 number = WorkOrderNumber(typed).value_or(0);
    // The first test uses `typed` as written, so "099" is looked up as "099"; later candidates are
    // plain decimals, so 099 taken gives 100.
    while (taken(pick.text)) {
        pick.changed = true;
        pick.text = QString::number(++number);
    }
    return pick;
}

WorkOrderPick StoreWorkOrder(dao::Database& db, dao::Recordset& system, const QString& typed)
{
    const std::optional<qint32> valid = WorkOrderNumber(typed);
    if (!valid)
        throw AppError(AppError::errTypeMismatch, QStringLiteral("施工单号必须是整数!"));
    dao::Transaction tx(db);
    system.MoveFirst();
    // The lock first: no other seat takes a work order from the counter
    // while the free number is looked for.
    system.Edit();
    const QString sql = QStringLiteral(R"(SELECT 1 FROM "电视资料" WHERE "施工单号" = ? LIMIT 1)");
    // Each candidate is looked up as text in 电视资料.施工单号 while System's row stays locked.
    const WorkOrderPick pick =
        FreeWorkOrder(typed, [&](const QString& text) { return !db.OpenRecordset(sql, dao::dbOpenSnapshot, {text})->Eof(); });
    // Checked again because the search can step past the 32-bit maximum: 2147483647 taken gives
    // 2147483648; the throw leaves before Update and Commit.
    const std::optional<qint32> number = WorkOrderNumber(pick.text);
    if (!number)
        throw AppError(AppError::errOverflow, QStringLiteral("施工单号超出范围!"));
    // Stored as a 64-bit integer; the returned pick tells the caller whether the shown text must
    // change.
    system.SetValue(QStringLiteral("ShiGongDan"), qlonglong(*number));
    system.Update();
    tx.Commit();
    return pick;
}

void ClearStartFlag(dao::Database& db, dao::Recordset& system)
{
    dao::Transaction tx(db);
    system.MoveFirst();
    system.Edit();
    system.SetValue(QStringLiteral("Start"), false);
    system.Update();
    tx.Commit();
}

QStringList SuspensionLevels(dao::Database& db)
{
    static const QSet<QString> builtIn = {QStringLiteral("终端"), QStringLiteral("增机"), QStringLiteral("付终端")};
    QStringList levels;
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral(R"(SELECT "级别名称" FROM "电视费用" ORDER BY rowid)"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Value(0);
        // Null and invalid values and the three built-in levels are skipped; duplicate names are
        // kept.
        if (name.isValid() && !name.isNull() && !builtIn.contains(name.toString()))
            levels.append(name.toString());
    }
    rs->Close();
    return levels;
}

const QStringList& ProgramSystemKeys()
{
    // The first seventeen keys are those SeatKeysToWrite writes, and the two lists must stay in
    // step, or a level of a new key's name could overwrite it.
    static const QStringList keys = {
        // The settings dialog's own.
        QStringLiteral("Title"), QStringLiteral("BeiZhu"), QStringLiteral("MoneyEdit"), QStringLiteral("CancelYouhui"),
        QStringLiteral("cekMonth"), QStringLiteral("txtCalcdate"), QStringLiteral("AutoBackUp"),
        QStringLiteral("cekXiaoQiBanHao"), QStringLiteral("BackUpPath"), QStringLiteral("cekPrintYongHu"),
        QStringLiteral("cekPrintPengJu"), QStringLiteral("cboFaPiao"), QStringLiteral("cekPrintJiLu"),
        QStringLiteral("cekPrintPaiGongDan"), QStringLiteral("cekJianSheFei"), QStringLiteral("cekBaoTingYeZu"),
        QStringLiteral("cekYeWuFei"),
        // The start-up's, the business window's and the period discount's.
        QStringLiteral("FistStart"), QStringLiteral("FirmName"), QStringLiteral("PrintSet"), QStringLiteral("isYouHui"),
        QStringLiteral("YouHuiDate1"), QStringLiteral("YouHuiDate2"), QStringLiteral("YouHuiMonth"),
        QStringLiteral("YouHuiE")};
    return keys;
}

SuspensionKey CheckSuspensionKey(const QString& level)
{
    if (level.isEmpty())
        return SuspensionKey::NoLevel;
    // Case is ignored: a level named "title" is refused as ProgramKey.
    if (ProgramSystemKeys().contains(level, Qt::CaseInsensitive))
        return SuspensionKey::ProgramKey;
    return SuspensionKey::Ok;
}

bool IsProgramDatabase(const QString& file)
{
    static const QStringList required = {QStringLiteral("System"),   QStringLiteral("SysUser"),
                                         QStringLiteral("权限设置"), QStringLiteral("用户资料"),
                                         QStringLiteral("电视资料"), QStringLiteral("收费资料"),
                                         QStringLiteral("电视费用"), QStringLiteral("上机日志")};
    try {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword(), false, true);
        const QStringList tables = db->TableNames();
        // The table names are copied out and the database is closed before the check.
        db->Close();
        // All eight tables must be present, compared without letter case; extra tables are
        // allowed.
        for (const QString& table : required)
            if (!tables.contains(table, Qt::CaseInsensitive))
                return false;
        return true;
    } catch (...) {
        return false;
    }
}


}  // namespace admin
