/*
 * Reads a code table into a grid::Model and writes the model's held changes back. Load takes the
 * columns from the table definition (a column counts as unique only through a one-column unique or
 * primary index, and SysUser's Password is never loaded), then the rows in rowid order. Commit
 * checks every value before opening the transaction, then deletes, updates and inserts inside it,
 * and finally checks that an administrator is left. Every refusal is thrown as a Refusal and every
 * database error as dao::DaoError; both are caught at the end of Commit and turned into a
 * CommitOutcome, so tx.Commit runs only when nothing threw.
 */
#include "admin/GridWrite.h"

#include <QSet>

#include <algorithm>

namespace grid {

namespace {

// Table and column names the commit treats specially; every comparison against them goes through
// Is, so letter case in the source text or the table definition does not matter.
const QString kUsers = QStringLiteral("SysUser");
const QString kRights = QStringLiteral("权限设置");
const QString kLevel = QStringLiteral("权限级别");
const QString kName = QStringLiteral("姓名");
const QString kPassword = QStringLiteral("Password");

bool Is(const QString& a, const QString& b)
{
    // Case-insensitive, so "sysuser" and "SYSUSER" both match kUsers.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A refusal found before or while writing; it ends the commit.
struct Refusal {
    // Wraps the outcome so it can be thrown and told apart from dao::DaoError in Commit's catch
    // clauses.
    CommitOutcome outcome;
};

// A line or column of -1 means the refusal concerns no particular line or column.
Refusal Refuse(CommitOutcome::Kind kind, int line, int column = -1, const QString& text = QString())
{
    CommitOutcome o;
    o.kind = kind;
    o.line = line;
    o.column = column;
    o.text = text;
    return {o};
}

// The refusal of a cell the rule found wrong.
Refusal Refuse(const Model& model, const CellFault& fault)
{
    Refusal r = Refuse(CommitOutcome::Invalid, fault.line, fault.column, FaultText(model, fault));
    // The fault is kept as well as its text, so the caller knows why the cell was refused.
    r.outcome.fault = fault.fault;
    return r;
}

// The values of one row's columns as the commit writes them (FindFault has
// passed them).
QVariantList Values(const Model& model, const Row& row, const QList<int>& columns, int line)
{
    QVariantList values;
    for (int c : columns) {
        const Parsed p = model.Parse(c, row.cells.value(c));
        // A required column with an empty text parses fine as Null, so it is turned into
        // Fault::Empty here. Commit calls this once before the transaction to check every value,
        // and again while building each statement's parameters.
        if (!p.ok || (model.Columns().at(c).required && !p.value.isValid()))
            throw Refuse(model, CellFault{p.ok ? Fault::Empty : p.fault, line, c});
        values << p.value;
    }
    return values;
}

// The row by its identity, and by its first column as loaded where that is a
// text or a whole number, so that a rowid another seat's new row has taken
// meanwhile is not mistaken for the row the operator changed.
QString Identity(const Model& model, const Row& row, QVariantList& params)
{
    // The parameters are appended to the caller's list, after any SET values already in it, so
    // their order matches the placeholders of the final statement.
    QString where = QStringLiteral("rowid = ?");
    params << row.id;
    const Column& first = model.Columns().value(0);
    if (first.type == dao::dbText || first.type == dao::dbByte || first.type == dao::dbInteger
        || first.type == dao::dbLong) {
        // The first column is taken as it was loaded, not as it stands now, because the operator
        // may have changed it. If that text does not parse, only the rowid identifies the row. IS
        // also matches a Null that was loaded.
        const Parsed p = ParseCell(first, row.original.value(0));
        if (p.ok) {
            where += QStringLiteral(" AND ") + dao::QuoteIdent(first.name) + QStringLiteral(" IS ?");
            params << p.value;
        }
    }
    return where;
}

// The rights (Boolean columns of 权限设置) a level grants.
QSet<QString> Granted(dao::Database& db, const QVariant& level)
{
    QSet<QString> rights;
    // An invalid or Null level grants nothing, so a check against it always passes.
    if (!level.isValid() || level.isNull())
        return rights;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + dao::QuoteIdent(kRights) + QStringLiteral(" WHERE ")
                                   + dao::QuoteIdent(kLevel) + QStringLiteral(" = ?"),
                               dao::dbOpenSnapshot, {level});
    // A level with no row in 权限设置 grants nothing either.
    if (rs->Eof())
        return rights;
    const dao::Fields fields = rs->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields.Item(i);
        // Only Boolean columns count as rights; a right is named by its column and is granted when
        // its value is true.
        if (f.Type() != dao::dbBoolean)
            continue;
        const QVariant v = f.Value();
        if (v.isValid() && !v.isNull() && v.toBool())
            rights << f.Name();
    }
    return rights;
}

// The stored level and name of an operator row.
QPair<QVariant, QVariant> StoredOperator(dao::Database& db, qint64 id)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT ") + dao::QuoteIdent(kLevel) + QLatin1Char(',')
                                   + dao::QuoteIdent(kName) + QStringLiteral(" FROM ") + dao::QuoteIdent(kUsers)
                                   + QStringLiteral(" WHERE rowid = ?"),
                               dao::dbOpenSnapshot, {id});
    // An unknown rowid answers two invalid values, which grant nothing, so the guard lets that row
    // pass.
    if (rs->Eof())
        return {};
    return {rs->Value(0), rs->Value(1)};
}

// The operator at the seat may handle an operator only at a level that grants
// nothing his own level lacks.
class RightsGuard {
public:
    // If the seat's operator is not found by name, own_ stays empty, and any level that grants
    // even one right is refused.
    RightsGuard(dao::Database& db, const QString& operatorName) : db_(db)
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT ") + dao::QuoteIdent(kLevel) + QStringLiteral(" FROM ")
                                       + dao::QuoteIdent(kUsers) + QStringLiteral(" WHERE ") + dao::QuoteIdent(kName)
                                       + QStringLiteral(" = ?"),
                                   dao::dbOpenSnapshot, {operatorName});
        if (!rs->Eof())
            own_ = Granted(db, rs->Value(0));
    }
    void Check(const QVariant& level, const QVariant& name, int line)
    {
        QStringList beyond;
        // beyond is the set of rights the target level grants minus the seat's own rights. For
        // example, if the target grants {A,B} and the seat holds {A}, beyond is {B}. It is sorted
        // so the notice always reads the same.
        for (const QString& right : Granted(db_, level))
            if (!own_.contains(right))
                beyond << right;
        if (beyond.isEmpty())
            return;
        beyond.sort();
        throw Refuse(CommitOutcome::Escalation, line, -1,
                     QStringLiteral("权限级别'") + level.toString() + QStringLiteral("'拥有您没有的权限('")
                         + beyond.join(QStringLiteral("','"))
                         + QStringLiteral("'),您不能增加、修改或删除此级别的人员'") + name.toString()
                         + QStringLiteral("'!"));
    }

private:
    dao::Database& db_;
    QSet<QString> own_;
};

bool AdministratorLeft(dao::Database& db)
{
    // Counts operators whose level row has the 权限设置 right set to 1. It runs inside the
    // transaction, after every write, so it sees the table as the commit would leave it.
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 u JOIN %2 q ON u.%3 = q.%3 WHERE q.%4 = 1")
            .arg(dao::QuoteIdent(kUsers), dao::QuoteIdent(kRights), dao::QuoteIdent(kLevel), dao::QuoteIdent(kRights)),
        dao::dbOpenSnapshot);
    // COUNT(*) always answers exactly one row, so reading it without an Eof check is sound.
    return rs->Value(0).toLongLong() > 0;
}

QList<int> AllColumns(const Model& model)
{
    QList<int> all;
    for (int c = 0; c < model.Columns().size(); ++c)
        all << c;
    return all;
}

}  // namespace

// Uses no database at all: the same check as Commit's first step, available before asking the
// operator anything.
CommitOutcome CheckValues(const Model& model)
{
    const CellFault fault = FindFault(model);
    if (fault.fault == Fault::None)
        return {};
    return Refuse(model, fault).outcome;
}

Model Load(dao::Database& db, const QString& sourceText)
{
    const std::optional<Source> source = ParseSource(sourceText);
    if (!source)
        throw dao::DaoError(dao::errSyntax, QStringLiteral("不能读取'") + sourceText + QStringLiteral("'。"));
    const std::optional<dao::TableDef> def = db.GetTableDef(source->table);
    if (!def)
        throw dao::DaoError(dao::errNoSuchTable, QStringLiteral("找不到表'") + source->table + QStringLiteral("'。"));
    QList<Column> columns;
    const auto add = [&columns, &def](const dao::FieldDef& f) {
        const bool unique = std::any_of(def->Indexes.begin(), def->Indexes.end(), [&f](const dao::IndexDef& i) {
            // A column that belongs to an index over several columns is not marked unique, so
            // FindFault does not compare its values.
            return (i.Unique || i.Primary) && i.Fields.size() == 1 && Is(i.Fields.first(), f.Name);
        });
        columns.append({f.Name, f.Type, f.Size, f.Required, unique});
    };
    if (source->columns.isEmpty()) {
        // With no column list, every column is taken except SysUser's Password.
        for (const dao::FieldDef& f : def->Fields)
            // The operators' passwords never reach the grid.
            if (!(Is(def->Name, kUsers) && Is(f.Name, kPassword)))
                add(f);
    } else {
        for (const QString& name : source->columns) {
            const auto it = std::find_if(def->Fields.begin(), def->Fields.end(),
                                         [&name](const dao::FieldDef& f) { return Is(f.Name, name); });
            // Asking for Password explicitly is answered exactly like asking for a column the
            // table does not have.
            if (it == def->Fields.end() || (Is(def->Name, kUsers) && Is(name, kPassword)))
                throw dao::DaoError(dao::errItemNotFound, QStringLiteral("表'") + def->Name
                                                              + QStringLiteral("'中没有字段'") + name
                                                              + QStringLiteral("'。"));
            add(*it);
        }
    }
    QStringList names;
    for (const Column& c : columns)
        names << dao::QuoteIdent(c.name);
    Model model(def->Name, columns);
    // rowid is selected first, so column c is read from result position c + 1.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT rowid,") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                                   + dao::QuoteIdent(def->Name) + QStringLiteral(" ORDER BY rowid"),
                               dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << CellText(columns.at(c), rs->Value(c + 1));
        model.AddLoaded(rs->Value(0).toLongLong(), cells);
    }
    rs->Close();
    return model;
}

CommitOutcome Commit(dao::Workspace& ws, dao::Database& db, const Model& model, const CommitContext& context)
{
    const QString table = dao::QuoteIdent(model.Table());
    const bool users = Is(model.Table(), kUsers);
    const bool rights = Is(model.Table(), kRights);
    const int levelColumn = model.ColumnOf(kLevel);
    const int nameColumn = model.ColumnOf(kName);
    // Stays -1 while deleting and during the administrator check, so a database error there names
    // no line.
    int line = -1;
    try {
        // Every value is read, and the unique ones compared, before anything
        // is written.
        if (const CellFault fault = FindFault(model); fault.fault != Fault::None)
            throw Refuse(model, fault);
        // Every update and insert value is checked before the transaction opens, which keeps the
        // transaction short and writes nothing when a value fails.
        QList<QPair<int, QList<int>>> updates;
        for (int i = 0; i < model.Rows().size(); ++i) {
            const Row& row = model.Rows().at(i);
            if (row.IsNew())
                continue;
            const QList<int> changed = row.ChangedColumns();
            if (!changed.isEmpty()) {
                Values(model, row, changed, i);
                updates.append({i, changed});
            }
        }
        const QList<int> all = AllColumns(model);
        const QList<int> inserts = model.NewLines();
        for (int i : inserts)
            Values(model, model.Rows().at(i), all, i);

        dao::Transaction tx(ws);
        // The rights guard applies only to the operators table.
        std::optional<RightsGuard> guard;
        if (users)
            guard.emplace(db, context.operatorName);

        // A row another seat has deleted already is gone as the operator wanted.
        for (const Row& row : model.Deleted()) {
            if (guard) {
                // The stored level is checked, not the held one, so an operator at a higher level
                // cannot be deleted.
                const auto stored = StoredOperator(db, row.id);
                // The seat's own operator stays: without his row the seat
                // would act under whichever row came first.
                if (stored.second.isValid() && stored.second.toString().compare(context.operatorName, Qt::CaseInsensitive) == 0)
                    throw Refuse(CommitOutcome::Escalation, -1, -1,
                                 QStringLiteral("不能删除正在使用系统的操作员'") + context.operatorName
                                     + QStringLiteral("'!"));
                // Line -1: deleted rows no longer have a line in the grid.
                guard->Check(stored.first, stored.second, -1);
            }
            QVariantList params;
            const QString where = Identity(model, row, params);
            db.Execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where, params);
        }

        for (const auto& [i, changed] : updates) {
            line = i;
            const Row& row = model.Rows().at(i);
            if (guard) {
                const auto stored = StoredOperator(db, row.id);
                // The name used in the notice comes from the held cell when the grid shows the
                // name column, otherwise from the stored row.
                const QVariant name =
                    nameColumn >= 0 ? model.Parse(nameColumn, row.cells.value(nameColumn)).value : stored.second;
                // The stored level is checked first, so the seat may not touch a higher-level
                // operator. When the level column changed, the new level is checked too, so the
                // seat may not promote an operator beyond its own rights.
                guard->Check(stored.first, name, i);
                if (levelColumn >= 0 && changed.contains(levelColumn))
                    guard->Check(ParseCell(model.Columns().at(levelColumn), row.cells.value(levelColumn)).value, name, i);
            }
            QStringList sets;
            for (int c : changed)
                sets << dao::QuoteIdent(model.Columns().at(c).name) + QStringLiteral(" = ?");
            // The SET values come first and Identity then appends its WHERE values, matching the
            // order of the placeholders.
            QVariantList params = Values(model, row, changed, i);
            const QString where = Identity(model, row, params);
            const long n = db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                          + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
                                      params);
            // No row matched: another seat deleted the row or changed its first column. The whole
            // commit is refused.
            if (n == 0)
                throw Refuse(CommitOutcome::RowGone, i);
        }

        for (int i : inserts) {
            line = i;
            const Row& row = model.Rows().at(i);
            QStringList names, marks;
            QVariantList params;
            const QVariantList values = Values(model, row, all, i);
            for (int c = 0; c < all.size(); ++c) {
                // An empty (Null) value is left out of the column list, so the column takes its
                // default.
                if (!values.at(c).isValid())
                    continue;
                names << dao::QuoteIdent(model.Columns().at(c).name);
                marks << QStringLiteral("?");
                params << values.at(c);
            }
            if (users) {
                // guard is always set here, because it was emplaced whenever users is true.
                // Without a level column, no check is made.
                if (levelColumn >= 0)
                    guard->Check(values.at(levelColumn), nameColumn >= 0 ? values.at(nameColumn) : QVariant(), i);
                // The password hash is looked up by line, so it must be keyed by the same line
                // index as the new row.
                if (context.passwords.contains(i)) {
                    names << dao::QuoteIdent(kPassword);
                    marks << QStringLiteral("?");
                    params << context.passwords.value(i);
                }
            }
            db.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                       params);
        }
        // Reset so that a database error in the administrator check is not blamed on the last
        // inserted line.
        line = -1;

        // Changing either the operators or the rights table could leave nobody with 权限设置.
        if ((users || rights) && !AdministratorLeft(db))
            throw Refuse(CommitOutcome::NoAdministrator, -1);
        tx.Commit();
        return {};
    } catch (const Refusal& r) {
        return r.outcome;
    } catch (const dao::DaoError& e) {
        CommitOutcome o;
        o.line = line;
        o.number = e.Number();
        o.text = e.Description();
        switch (e.Number()) {
        // Constraint and conversion errors the checks did not foresee become Invalid with the
        // general text, which names the line being written when there is one.
        case dao::errDuplicateKey:
        case dao::errRequired:
        case dao::errFieldTooSmall:
        case dao::errConversion:
        case dao::errValidation:
            // A refusal the rule did not foresee (another seat's new row with
            // the same code meanwhile): the row, at least, is named.
            o.kind = CommitOutcome::Invalid;
            o.text = FaultText(model, CellFault{Fault::None, line});
            break;
        case dao::errLocked:
            o.kind = CommitOutcome::Locked;
            break;
        default:
            o.kind = CommitOutcome::Failed;
            break;
        }
        return o;
    }
}

}  // namespace grid
