#include "admin/DataInNames.h"

#include <QHash>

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

}  // namespace datain
