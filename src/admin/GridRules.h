#pragma once
// The code-table grid editor's data, without a widget: which table and
// columns it edits, the rows as loaded (each with its row identity and its
// values as stored), the text of every cell as the operator left it, the rows
// deleted, and the rules that need no screen (which cells stay read-only,
// which rows may not be deleted, how a typed text becomes a stored value).
//
// The editor holds every change here; nothing reaches the file until the
// commit (GridWrite.h) writes the held changes in one short transaction.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/dao/Dao.h"

namespace grid {

// A source as the commands give it: a table name, or "SELECT a,b FROM t" /
// "SELECT * FROM t" over one table. Answers nothing for any other text.
struct Source {
    QString table;
    QStringList columns;   // empty: every column of the table
};
std::optional<Source> ParseSource(const QString& text);

struct Column {
    QString name;
    dao::DataType type = dao::dbText;
    int size = 0;           // text columns: the most characters the column takes
    bool required = false;  // NOT NULL
    bool unique = false;    // a unique index of this column alone
};

// A stored value as the grid shows it: "" for Null, dates as yyyy-MM-dd,
// numbers in their general form (7 significant digits for a Single), a
// Boolean as "1" or "0".
QString CellText(const Column& column, const QVariant& value);

// Why a typed text cannot be stored.
enum class Fault {
    None,
    NotNumber,    // a fee or other number column holds no number
    NotWhole,     // a whole-number column holds no whole number
    OutOfRange,   // a number too large (or small) for its column
    NotDate,      // a date column holds no date it can read
    TooLong,      // a text longer than its column holds
    Empty,        // a column that must have a value has none
    Duplicate,    // a value its column holds once only is there twice
    Invisible,    // an operator's name with a character nobody sees
    LoneMark,     // an operator's name with a combining mark that belongs to no letter
};

// A typed text as the value to store. "" is Null. Throws nothing; answers
// nothing, with the fault, when the text does not fit the column (not a
// number, a whole number out of range, a text too long, a date it cannot
// read).
struct Parsed {
    bool ok = false;
    QVariant value;   // invalid = Null
    Fault fault = Fault::None;
};
Parsed ParseCell(const Column& column, const QString& text);

struct Row {
    qint64 id = 0;             // the table's rowid; 0 for a row typed into a spare line
    QStringList original;      // the cells as loaded (empty for a new row)
    QStringList cells;         // the cells as they stand now
    bool IsNew() const { return id == 0; }
    bool IsEmpty() const;      // every cell empty
    // Columns whose text differs from the loaded one.
    QList<int> ChangedColumns() const;
};

// Names the program itself looks up stay as they are: the built-in rows
// of the rights levels, the fee levels and the business fee items keep their
// names (and codes); their other cells stay editable.
bool ReadOnlyCell(const QString& table, const QList<Column>& columns, const Row& row, int column);

// The delete guard: the message when the row may not be deleted (by the
// value of its second column), or an empty text.
QString DeleteRefusal(const Row& row);

class Model {
public:
    Model() = default;
    Model(QString table, QList<Column> columns) : table_(std::move(table)), columns_(std::move(columns)) {}

    const QString& Table() const { return table_; }
    const QList<Column>& Columns() const { return columns_; }
    int ColumnOf(const QString& name) const;   // -1 when the grid has no such column

    // A typed text as this table stores it in `column`: ParseCell, and for
    // the operators' names the operators' name rule (stored composed and
    // trimmed; a character nobody sees or a combining mark on its own
    // refuses it).
    Parsed Parse(int column, const QString& text) const;

    // The rows held: loaded rows first, then rows typed into spare lines.
    const QList<Row>& Rows() const { return rows_; }
    void AddLoaded(qint64 id, const QStringList& cells);
    // The lines of the grid: at least the rows shown; lines past the rows
    // held are spare. Rows past the count stay held but are not shown, and
    // a new row that is not shown is not written.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);

    // The text of a line's cell ("" for a spare line).
    QString Cell(int line, int column) const;
    // The operator typed into a line's cell; a spare line becomes a new row.
    // Read-only cells and lines past the row count are left alone; answers
    // whether the cell took the text.
    bool SetCell(int line, int column, const QString& text);
    bool IsReadOnly(int line, int column) const;

    // 删除记录 for the lines first..last: each loaded row among them is
    // deleted unless the guard refuses it (its message is collected). Lines
    // without a row and new rows are skipped. The identities are taken before
    // the first deletion, so the lines' shift does not matter.
    QStringList DeleteLines(int first, int last);
    const QList<Row>& Deleted() const { return deleted_; }

    // Whether anything would be written: a changed cell of a loaded row, a
    // deleted row, or a new row with a value within the row count.
    bool HasChanges() const;
    // The rows the commit inserts: lines of new rows within the row count
    // that are not empty.
    QList<int> NewLines() const;

private:
    QString table_;
    QList<Column> columns_;
    QList<Row> rows_;
    QList<Row> deleted_;
    int rowCount_ = 0;
};

// A cell the commit cannot write, and why.
struct CellFault {
    Fault fault = Fault::None;
    int line = -1;
    int column = -1;
    QString value = QString();   // Duplicate: the value as it would be stored
    char32_t character = 0;  // Invisible, LoneMark: the character
};

// The first cell the commit would refuse, worked out from the columns' types,
// sizes and unique indexes and from the rows held, before anything is
// written: in line order, each changed cell of a loaded row and each cell of a
// new row by its type and size (a required one left empty included); then
// each value of a unique column that two rows would hold (letter case
// ignored, as the file compares), blaming the row the operator typed it in.
// Fault::None when the commit may go ahead.
CellFault FindFault(const Model& model);

// What the operator is told of a refused cell: the line (as the grid numbers
// it, from 1), the column and why. Fault::None stands for a row the file
// refused for a reason the rule did not foresee (another seat's new row with
// the same code meanwhile): the general text, after the line when it is
// known.
QString FaultText(const Model& model, const CellFault& fault);

}  // namespace grid
