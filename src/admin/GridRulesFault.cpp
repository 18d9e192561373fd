// The refusal of a cell the commit cannot write: which cell and why, worked
// out from the columns and the rows held before anything is written.
#include <QHash>

#include "admin/GridRules.h"
#include "admin/OperatorRules.h"

namespace grid {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A value as a unique index compares it: text with the letters A-Z folded,
// as the file's NOCASE does, and nothing else.
QString IndexKey(const Column& column, const QVariant& value)
{
    QString key = value.toString();
    if (column.type == dao::dbText)
        for (QChar& ch : key)
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ch = QChar(ch.unicode() + ('a' - 'A'));
    return key;
}

}  // namespace

CellFault FindFault(const Model& model)
{
    const QList<Column>& columns = model.Columns();
    const QList<Row>& rows = model.Rows();
    const QList<int> newLines = model.NewLines();
    // The rows the commit writes, in line order, with the columns it writes.
    QList<QPair<int, QList<int>>> written;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).IsNew()) {
            written.append({i, rows.at(i).ChangedColumns()});
        } else if (newLines.contains(i)) {
            QList<int> all;
            for (int c = 0; c < columns.size(); ++c)
                all << c;
            written.append({i, all});
        }
    }

    for (const auto& [line, changed] : written) {
        for (int c : changed) {
            const QString text = rows.at(line).cells.value(c);
            const Parsed p = model.Parse(c, text);
            CellFault f{p.fault, line, c};
            if (p.ok && columns.at(c).required && !p.value.isValid())
                f.fault = Fault::Empty;
            if (f.fault == Fault::Invisible)
                f.character = admin::ReadOperatorName(text).invisible;
            else if (f.fault == Fault::LoneMark)
                f.character = admin::ReadOperatorName(text).loneMark;
            if (f.fault != Fault::None)
                return f;
        }
    }

    // A value two rows would hold: the row the operator typed it in is the
    // one to mend. Two rows that already held it are the file's own affair.
    CellFault first;
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns.at(c).unique)
            continue;
        struct Holder {
            int line;
            bool typed;   // the operator typed the value there
            QString value;
        };
        QHash<QString, Holder> seen;
        for (const auto& [line, changed] : written) {
            const Row& row = rows.at(line);
            const Parsed p = model.Parse(c, row.cells.value(c));
            if (!p.ok || !p.value.isValid())
                continue;
            const Holder here{line, row.IsNew() || changed.contains(c), p.value.toString()};
            const auto it = seen.constFind(IndexKey(columns.at(c), p.value));
            if (it == seen.constEnd()) {
                seen.insert(IndexKey(columns.at(c), p.value), here);
                continue;
            }
            const Holder& blamed = here.typed ? here : *it;
            if (!blamed.typed)
                continue;
            if (first.fault == Fault::None || blamed.line < first.line
                || (blamed.line == first.line && c < first.column))
                first = {Fault::Duplicate, blamed.line, c, blamed.value};
        }
    }
    return first;
}

QString FaultText(const Model& model, const CellFault& f)
{
    static const QString general =
        U("与其它数据重复(代码及名称等不能重复,或不允许空值,或者该条记录不完整,输入已经无效!请逐行录入完整的数据");
    QString place;
    if (f.line >= 0)
        place = U("第%1行").arg(f.line + 1);
    const Column column = model.Columns().value(f.column);
    if (f.column >= 0 && f.column < model.Columns().size())
        place += U("'%1'").arg(column.name);
    switch (f.fault) {
    case Fault::None:
        return place + general;
    case Fault::NotNumber:
        return place + U("不是数字,请输入数字!");
    case Fault::NotWhole:
        return place + U("不是整数,请输入整数!");
    case Fault::OutOfRange:
        switch (column.type) {
        case dao::dbByte:
            return place + U("超出范围,只能是0到255的整数!");
        case dao::dbInteger:
            return place + U("超出范围,只能是-32768到32767的整数!");
        case dao::dbLong:
            return place + U("超出范围,只能是-2147483648到2147483647的整数!");
        default:
            return place + U("的数值太大!");
        }
    case Fault::NotDate:
        return place + U("不是日期,请按'2024-05-09'的格式输入!");
    case Fault::TooLong:
        return place + U("太长,最多只能有%1个字符!").arg(column.size);
    case Fault::Empty:
        return place + U("不能为空!");
    case Fault::Duplicate:
        return place + U("的'%1'").arg(f.value) + general;
    case Fault::Invisible:
        return place + U("含有看不见的字符(%1),请删去后再保存!").arg(admin::CodePoint(f.character));
    case Fault::LoneMark:
        return place + U("含有单独的附加符号(%1),请删去后再保存!").arg(admin::CodePoint(f.character));
    }
    return place + general;
}

}  // namespace grid
