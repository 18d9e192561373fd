// The columns of a statement as the program sees them, described once per
// connection and statement text.
#include "platform/dao/DaoRecordsetImpl.h"

#include <cstring>

namespace dao {
namespace detail {

// Column names to their index: in lower case (Jet ignores letter case) and,
// so that the usual look-up needs no case folding, as written, each to the
// column its lower-case form gives (the first of equal names wins).
std::shared_ptr<const QHash<QString, int>> NamesOf(const std::vector<ColumnInfo>& c)
{
    auto names = std::make_shared<QHash<QString, int>>();
    for (int i = int(c.size()) - 1; i >= 0; --i) {
        names->insert(c[size_t(i)].name.toLower(), i);
        if (!c[size_t(i)].originTable.isEmpty())
            names->insert((c[size_t(i)].originTable + QLatin1Char('.') + c[size_t(i)].name).toLower(), i);
    }
    for (const ColumnInfo& col : c) {
        names->insert(col.name, names->value(col.name.toLower()));
        if (!col.originTable.isEmpty()) {
            const QString qualified = col.originTable + QLatin1Char('.') + col.name;
            names->insert(qualified, names->value(qualified.toLower()));
        }
    }
    return names;
}

namespace {

// Columns of a statement as the program sees them: names, and the Jet
// types of the table columns they come from.
std::vector<ColumnInfo> describe(DatabaseImpl* db, sqlite3_stmt* st, int first, const QString& baseTable)
{
    std::vector<ColumnInfo> out;
    QHash<QString, std::shared_ptr<const TableInfo>> infos;
    const int n = sqlite3_column_count(st);
    for (int i = first; i < n; ++i) {
        ColumnInfo c;
        c.ordinal = i - first;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        const char* decl = sqlite3_column_decltype(st, i);
        c.declType = decl ? QString::fromUtf8(decl) : QString();
        if (table && origin) {
            c.originTable = QString::fromUtf8(table);
            const QString originCol = QString::fromUtf8(origin);
            auto it = infos.find(c.originTable);
            if (it == infos.end())
                it = infos.insert(c.originTable, db->tableInfo(c.originTable));
            if (auto info = it.value()) {
                const int ci = info->ColumnIndex(originCol);
                if (ci >= 0) {
                    const ColumnInfo& src = info->columns[size_t(ci)];
                    c.declType = src.declType;
                    c.type = src.type;
                    c.size = src.size;
                    c.withTime = src.withTime;
                    c.required = src.required;
                    c.autoInc = src.autoInc;
                    c.rowidAlias = src.rowidAlias;
                    c.collation = src.collation;
                    c.defaultValue = src.defaultValue;
                    if (!baseTable.isEmpty() && c.originTable.compare(baseTable, Qt::CaseInsensitive) == 0)
                        c.baseName = src.name;
                    out.push_back(c);
                    continue;
                }
            }
        }
        if (decl) {
            const TypeInfo t = ParseDeclaredType(c.declType);
            c.type = t.type;
            c.size = t.size;
            c.withTime = t.withTime;
            c.typed = t.known;
        } else {
            c.typed = false;
            c.type = dbText;
            c.size = 255;
        }
        out.push_back(c);
    }
    return out;
}

// What the engine says of a statement's columns, in one string: a cached
// description holds while the statement still says the same. The engine
// prepares a statement again by itself when the schema has changed.
void shapePart(QByteArray& out, const char* text)
{
    if (text)
        out.append(text);
    else
        out.append('\1');
    out.append('\0');
}

QByteArray shapeOf(sqlite3_stmt* st, int first)
{
    QByteArray out;
    const int n = sqlite3_column_count(st);
    for (int i = first; i < n; ++i) {
        shapePart(out, sqlite3_column_name(st, i));
        shapePart(out, sqlite3_column_decltype(st, i));
        shapePart(out, sqlite3_column_table_name(st, i));
        shapePart(out, sqlite3_column_origin_name(st, i));
    }
    return out;
}

bool sameShape(sqlite3_stmt* st, int first, const QByteArray& shape)
{
    const char* p = shape.constData();
    const char* const end = p + shape.size();
    auto same = [&](const char* text) {
        if (!text)
            text = "\1";
        const size_t n = std::strlen(text);
        if (size_t(end - p) < n + 1 || std::memcmp(p, text, n + 1) != 0)
            return false;
        p += n + 1;
        return true;
    };
    const int n = sqlite3_column_count(st);
    for (int i = first; i < n; ++i)
        if (!same(sqlite3_column_name(st, i)) || !same(sqlite3_column_decltype(st, i))
            || !same(sqlite3_column_table_name(st, i)) || !same(sqlite3_column_origin_name(st, i)))
            return false;
    return p == end;
}

}  // namespace

std::shared_ptr<const Description> describeCached(DatabaseImpl* db, sqlite3_stmt* st, int first, const QString& baseTable,
                                                  const QString& sql)
{
    const QString key = baseTable.isEmpty() ? sql : baseTable + QChar(0) + sql;
    auto it = db->descriptions.constFind(key);
    if (it != db->descriptions.constEnd() && sameShape(st, first, it.value()->shape))
        return it.value();
    auto d = std::make_shared<Description>();
    std::vector<ColumnInfo> cols = describe(db, st, first, baseTable);
    for (const ColumnInfo& c : cols)
        d->untyped = d->untyped || !c.typed;
    d->shape = shapeOf(st, first);
    d->cols = std::make_shared<const std::vector<ColumnInfo>>(std::move(cols));
    d->byName = NamesOf(*d->cols);
    // Programs build some statements with varying text: keep the cache bounded.
    if (db->descriptions.size() >= 512)
        db->descriptions.clear();
    db->descriptions.insert(key, d);
    return d;
}


void typeCalculatedColumns(RecordsetImpl& rs, const std::function<QVariant(int col)>& firstRowValue)
{
    std::vector<ColumnInfo> c = *rs.cols;
    bool changed = false;
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i].typed)
            continue;
        switch (firstRowValue(int(i)).typeId()) {
        case QMetaType::LongLong:
            c[i].type = dbLong;
            c[i].size = 4;
            break;
        case QMetaType::Double:
            c[i].type = dbDouble;
            c[i].size = 8;
            break;
        case QMetaType::QByteArray:
            c[i].type = dbLongBinary;
            c[i].size = 0;
            break;
        default:
            continue;
        }
        changed = true;
    }
    if (changed)
        rs.setColumns(std::move(c));
}

}  // namespace detail
}  // namespace dao
