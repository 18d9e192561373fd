/*
 * Turns a grid's cell text into typed values and back, and keeps the rows of one table while they
 * are edited. Model::Parse sends SysUser.姓名 through admin::ReadOperatorName before ParseCell, and
 * every other column straight to ParseCell. ReadOnlyCell and DeleteRefusal keep the built-in rows
 * from being changed. AddLoaded places rows read from the file ahead of typed ones, and SetCell
 * grows the rows up to the row count. DeleteLines moves rows into deleted_, and HasChanges weighs
 * deleted rows, typed rows and edited cells together.
 */
#include "admin/GridRules.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "admin/OperatorRules.h"
#include "core/common/VbConv.h"

namespace grid {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

bool IsNumber(dao::DataType type)
{
    return type == dao::dbSingle || type == dao::dbDouble || type == dao::dbCurrency;
}

bool IsWhole(dao::DataType type)
{
    return type == dao::dbByte || type == dao::dbInteger || type == dao::dbLong;
}

// The rows whose names the program looks up, by table: the column holding the
// name, the built-in names, and the columns that stay as they are.
struct BuiltIn {
    const char* table;
    const char* nameColumn;
    QStringList names;
    QStringList locked;
};

const QList<BuiltIn>& BuiltIns()
{
    // Only these three tables have built-in rows; for any other table ReadOnlyCell answers false.
    static const QList<BuiltIn> list = {
        {"权限设置", "权限级别", {U("管理员")}, {U("权限级别")}},
        {"电视费用", "级别名称", {U("终端"), U("增机"), U("付终端")}, {U("级别名称"), U("级别代码")}},
        {"业务费用", "名称",
         {U("电视报停"), U("电视补卡"), U("电视过户"), U("电视迁移"), U("电视销户"), U("宽带报停"), U("宽带补卡"),
          U("宽带过户"), U("宽带迁移"), U("宽带销户"), U("电视恢复"), U("电视复机")},
         {U("名称"), U("编号")}},
    };
    return list;
}

}  // namespace

std::optional<Source> ParseSource(const QString& text)
{
    // A name is one token without blanks, commas, semicolons, quotes or parentheses; blanks are
    // allowed only at its ends.
    static const QRegularExpression name(QStringLiteral(R"(^\s*([^\s,;'"()]+)\s*$)"));
    // The whole text must be SELECT list FROM table with nothing after the table. For example,
    // "select 姓名, 密码 from SysUser" gives table SysUser and columns 姓名 and 密码, while "SELECT * FROM
    // t WHERE x" fails to match.
    static const QRegularExpression select(
        QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+([^\s,;'"()]+)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = select.match(text); m.hasMatch()) {
        Source s{m.captured(2), {}};
        const QString list = m.captured(1).trimmed();
        // The list * leaves columns empty, just as a bare table name does.
        if (list != QLatin1String("*")) {
            for (const QString& c : list.split(QLatin1Char(','))) {
                const QString column = c.trimmed();
                // One empty item, as in "a,,b" or a trailing comma, refuses the whole source.
                if (column.isEmpty() || !name.match(column).hasMatch())
                    return std::nullopt;
                s.columns << column;
            }
        }
        return s;
    }
    // A text that starts with SELECT but failed the pattern is not tried again as a bare name.
    if (text.contains(QRegularExpression(QStringLiteral(R"(^\s*SELECT\s)"), QRegularExpression::CaseInsensitiveOption)))
        return std::nullopt;
    if (const auto m = name.match(text); m.hasMatch())
        return Source{m.captured(1), {}};
    return std::nullopt;
}

QString CellText(const Column& column, const QVariant& value)
{
    // A null value shows as empty text, which ParseCell reads back as null.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (column.type) {
    case dao::dbBoolean:
        // The texts 1 and 0 are the only ones ParseCell accepts back for a Boolean.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case dao::dbSingle:
        return vb::CStr(value.toFloat());
    case dao::dbDouble:
    case dao::dbCurrency:
        return vb::CStr(value.toDouble());
    case dao::dbDate:
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            // A value at 00:00:00 shows its date alone.
            return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return value.toString();
    default:
        return value.toString();
    }
}

Parsed ParseCell(const Column& column, const QString& text)
{
    // Only a truly empty text is null. A text of blanks is trimmed below: a number column then
    // refuses it, while a text column keeps it untrimmed.
    if (text.isEmpty())
        return {true, QVariant()};
    const QString t = text.trimmed();
    if (IsNumber(column.type)) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        // A NaN is refused as not a number, and an infinity is refused as out of range.
        if (!ok || std::isnan(v))
            return {false, {}, Fault::NotNumber};
        if (!std::isfinite(v))
            return {false, {}, Fault::OutOfRange};
        if (column.type == dao::dbSingle) {
            // A Single keeps only float precision, so 0.1 is stored as about 0.100000001.
            if (std::fabs(v) > double(std::numeric_limits<float>::max()))
                return {false, {}, Fault::OutOfRange};
            return {true, QVariant(double(float(v)))};
        }
        return {true, QVariant(v)};
    }
    if (IsWhole(column.type)) {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok) {
            // Digits too many for any whole number are still a number.
            static const QRegularExpression digits(QStringLiteral(R"(^[+-]?\d+$)"));
            // For example, "99999999999999999999" gives OutOfRange, while "12.5" gives NotWhole.
            return {false, {}, digits.match(t).hasMatch() ? Fault::OutOfRange : Fault::NotWhole};
        }
        // The ranges are Byte 0 to 255, Integer -32768 to 32767, and Long the 32-bit range; so
        // "300" typed into a Byte column is out of range.
        const qlonglong lo = column.type == dao::dbByte ? 0 : column.type == dao::dbInteger ? -32768 : -2147483648LL;
        const qlonglong hi = column.type == dao::dbByte ? 255 : column.type == dao::dbInteger ? 32767 : 2147483647LL;
        if (v < lo || v > hi)
            return {false, {}, Fault::OutOfRange};
        return {true, QVariant(v)};
    }
    switch (column.type) {
    case dao::dbBoolean:
        // A word such as "true" is refused; only 1 and 0 pass.
        if (t == QLatin1String("1"))
            return {true, QVariant(1)};
        if (t == QLatin1String("0"))
            return {true, QVariant(0)};
        return {false, {}, Fault::NotNumber};
    case dao::dbDate: {
        // The date alone is tried first, then date and time. Month, day and time parts may have
        // one digit, but seconds are required; a time without them gives NotDate.
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
        if (d.isValid())
            return {true, dao::DateToText(d)};
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-M-d H:m:s"));
        if (dt.isValid())
            return {true, dao::DateTimeToText(dt)};
        return {false, {}, Fault::NotDate};
    }
    case dao::dbText:
        // Counted as the file counts: characters, not UTF-16 units.
        if (column.size > 0 && text.toUcs4().size() > column.size)
            return {false, {}, Fault::TooLong};
        return {true, text};
    default:
        return {true, text};
    }
}

bool Row::IsEmpty() const
{
    for (const QString& c : cells)
        if (!c.isEmpty())
            return false;
    return true;
}

QList<int> Row::ChangedColumns() const
{
    // A cell beyond original compares with empty text, so every filled cell of a typed row counts
    // as changed.
    QList<int> changed;
    for (int c = 0; c < cells.size(); ++c)
        if (cells.at(c) != original.value(c))
            changed << c;
    return changed;
}

bool ReadOnlyCell(const QString& table, const QList<Column>& columns, const Row& row, int column)
{
    // A typed row is never read-only, and neither is a column outside the list.
    if (row.IsNew() || column < 0 || column >= columns.size())
        return false;
    for (const BuiltIn& b : BuiltIns()) {
        if (table.compare(U(b.table), Qt::CaseInsensitive) != 0)
            continue;
        // In a table with built-in rows, only the locked columns can be read-only. They are
        // read-only when the row's name as loaded, not as typed, is a built-in one.
        if (!b.locked.contains(columns.at(column).name, Qt::CaseInsensitive))
            return false;
        // With no name column among the columns, the search goes on to the next entry and ends in
        // false.
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).name.compare(U(b.nameColumn), Qt::CaseInsensitive) == 0)
                return b.names.contains(row.original.value(c));
    }
    return false;
}

QString DeleteRefusal(const Row& row)
{
    // The refusal depends only on the current text of cell 1, whatever the table.
    const QString second = row.cells.value(1);
    static const QStringList items = {U("电视报停"), U("电视补卡"), U("电视过户"), U("电视迁移"), U("电视销户"),
                                      U("宽带报停"), U("宽带补卡"), U("宽带过户"), U("宽带迁移"), U("宽带销户")};
    if (items.contains(second))
        return U("不能删除此业务项目!此项目为内置业务项目!");
    if (second == U("管理员"))
        return U("不能删除管理员！如果确实要删除此人员，请先将其级别更改为非管理员级别，然后再删除此人员。");
    if (second == U("付终端") || second == U("终端") || second == U("增机"))
        return U("不能删除修改此终端!终端参数设置了每个终端的增机费及每月每一个选通的维护费!");
    return QString();
}

namespace {

bool IsOperatorName(const QString& table, const Column& column)
{
    return table.compare(QLatin1String("SysUser"), Qt::CaseInsensitive) == 0
           && column.name.compare(U("姓名"), Qt::CaseInsensitive) == 0;
}

}  // namespace

Parsed Model::Parse(int column, const QString& text) const
{
    if (column < 0 || column >= columns_.size())
        return {};
    const Column& c = columns_.at(column);
    // Only SysUser.姓名 follows the operator rule. An invisible character or a lone combining mark
    // is refused, and otherwise the stored form is parsed, so its length is checked on that form.
    if (!IsOperatorName(table_, c))
        return ParseCell(c, text);
    const admin::OperatorName name = admin::ReadOperatorName(text);
    if (name.invisible)
        return {false, {}, Fault::Invisible};
    if (name.loneMark)
        return {false, {}, Fault::LoneMark};
    return ParseCell(c, name.stored);
}

int Model::ColumnOf(const QString& name) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void Model::AddLoaded(qint64 id, const QStringList& cells)
{
    Row row;
    row.id = id;
    row.original = cells;
    row.cells = cells;
    // Loaded rows stand before any typed one.
    int at = 0;
    // The row goes just before the first typed row. With rows loaded, loaded, typed, it lands at
    // 2, and the row count grows to cover it.
    while (at < rows_.size() && !rows_.at(at).IsNew())
        ++at;
    rows_.insert(at, row);
    rowCount_ = qMax(rowCount_, at + 1);
}

void Model::SetRowCount(int count)
{
    // A negative count becomes 0. Rows beyond the count stay in rows_, but NewLines ignores them.
    rowCount_ = qMax(0, count);
}

QString Model::Cell(int line, int column) const
{
    if (line < 0 || line >= rows_.size())
        return QString();
    return rows_.at(line).cells.value(column);
}

bool Model::IsReadOnly(int line, int column) const
{
    if (line < 0 || line >= rows_.size())
        return false;
    return ReadOnlyCell(table_, columns_, rows_.at(line), column);
}

bool Model::SetCell(int line, int column, const QString& text)
{
    // Lines past the count or read-only cells are refused. Missing lines up to `line` are added,
    // each with one empty cell per column; with 2 rows and a count of 5, SetCell(4, …) appends 3.
    if (line < 0 || line >= rowCount_ || column < 0 || column >= columns_.size() || IsReadOnly(line, column))
        return false;
    while (rows_.size() <= line) {
        Row spare;
        for (int c = 0; c < columns_.size(); ++c)
            spare.cells << QString();
        rows_.append(spare);
    }
    rows_[line].cells[column] = text;
    return true;
}

QStringList Model::DeleteLines(int first, int last)
{
    QStringList refusals;
    QList<qint64> ids;
    // The ids are gathered first because takeAt shifts the lines that follow. Typed rows in the
    // range are left alone, and refused rows stay where they are.
    for (int line = qMax(0, first); line <= last && line < rows_.size(); ++line)
        if (!rows_.at(line).IsNew())
            ids << rows_.at(line).id;
    for (qint64 id : ids) {
        for (int i = 0; i < rows_.size(); ++i) {
            if (rows_.at(i).id != id)
                continue;
            const QString refusal = DeleteRefusal(rows_.at(i));
            if (!refusal.isEmpty()) {
                refusals << refusal;
            } else {
                deleted_ << rows_.takeAt(i);
            }
            break;
        }
    }
    return refusals;
}

QList<int> Model::NewLines() const
{
    QList<int> lines;
    // A typed line counts only within the row count and only when at least one cell holds text.
    for (int i = 0; i < rows_.size() && i < rowCount_; ++i)
        if (rows_.at(i).IsNew() && !rows_.at(i).IsEmpty())
            lines << i;
    return lines;
}

bool Model::HasChanges() const
{
    // There are changes when any row was deleted, any typed line holds text, or any loaded row has
    // a cell that differs from its loaded text.
    if (!deleted_.isEmpty() || !NewLines().isEmpty())
        return true;
    for (const Row& r : rows_)
        if (!r.IsNew() && !r.ChangedColumns().isEmpty())
            return true;
    return false;
}

}  // namespace grid
