#include "admin/DataInNames.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include "admin/OperatorRules.h"
#include "platform/dao/Dao.h"

namespace datain {

namespace {

// A name as the file's unique index compares it: the letters A-Z folded.
QString IndexKey(QString name)
{
    for (QChar& ch : name)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return name;
}

int FieldIndex(const dao::Fields& fields, const QString& name)
{
    for (int i = 0; i < fields.Count(); ++i)
        if (fields.Item(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

QList<QPair<QString, QString>> OperatorNamesToStore(dao::Database& source)
{
    QList<QPair<QString, QString>> renamed;
    auto rs = source.OpenRecordset(QStringLiteral(R"(SELECT * FROM "SysUser" ORDER BY rowid)"), dao::dbOpenSnapshot);
    const int nameField = FieldIndex(rs->Fields(), QStringLiteral("姓名"));
    const int keyField = FieldIndex(rs->Fields(), QStringLiteral("编号"));
    if (nameField < 0)
        return renamed;
    struct Seen {
        QString place;
        QString name;
    };
    QHash<QString, Seen> seen;
    for (int row = 1; !rs->Eof(); rs->MoveNext(), ++row) {
        const QVariant value = rs->Value(nameField);
        // A missing name is the live table's to refuse, as any required field.
        if (!value.isValid() || value.isNull())
            continue;
        const QString original = value.toString();
        QString place = QStringLiteral("第%1行").arg(row);
        if (keyField >= 0)
            place += QStringLiteral("(编号 '%1')").arg(rs->Value(keyField).toString());
        const admin::OperatorName name = admin::ReadOperatorName(original);
        if (!name.Acceptable())
            throw dao::DaoError(dao::errValidation,
                                QStringLiteral("%1的姓名%2，不能导入。").arg(place, name.Refusal()));
        const QString key = IndexKey(name.stored);
        if (const auto it = seen.constFind(key); it != seen.constEnd())
            throw dao::DaoError(dao::errDuplicateKey, QStringLiteral("%1的姓名 '%2' 与%3的 '%4' 重复，不能导入。")
                                                           .arg(place, name.stored, it->place, it->name));
        seen.insert(key, {place, name.stored});
        if (name.stored != original)
            renamed.append({original, name.stored});
    }
    rs->Close();
    return renamed;
}

QList<NameColumn> OperatorNameColumns()
{
    return {{QStringLiteral("SysUser"), QStringLiteral("姓名")},
            {QStringLiteral("收费资料"), QStringLiteral("操作员")},
            {QStringLiteral("上机日志"), QStringLiteral("操作员")},
            {QStringLiteral("youhui"), QStringLiteral("授权人")}};
}

void StoreRenamedOperators(dao::Database& live, const QString& table, const QList<QPair<QString, QString>>& renamed)
{
    if (renamed.isEmpty())
        return;
    for (const NameColumn& names : OperatorNameColumns()) {
        if (names.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        // Compared as the column compares them, so the rows renamed are the
        // rows a look-up by the old spelling found (the charges without
        // regard to the case of A-Z, the log and the codes letter for letter).
        const QString column = dao::QuoteIdent(names.column);
        // A table of charges can be long: every name in one pass over it, as
        // many names to a statement as the engine takes parameters.
        constexpr int kNamesPerStatement = 400;
        for (int from = 0; from < renamed.size(); from += kNamesPerStatement) {
            QStringList whens, olds;
            QVariantList params;
            for (int i = from; i < qMin(from + kNamesPerStatement, int(renamed.size())); ++i) {
                const int n = int(params.size());
                whens << QStringLiteral("WHEN ?%1 THEN ?%2").arg(n + 1).arg(n + 2);
                olds << QStringLiteral("?%1").arg(n + 1);
                params << renamed.at(i).first << renamed.at(i).second;
            }
            live.Execute(QStringLiteral("UPDATE main.%1 SET %2 = CASE %2 %3 END WHERE %2 IN (%4)")
                             .arg(dao::QuoteIdent(names.table), column, whens.join(QLatin1Char(' ')),
                                  olds.join(QLatin1Char(','))),
                         params);
        }
    }
}

}  // namespace datain
