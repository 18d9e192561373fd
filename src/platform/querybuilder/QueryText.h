#pragma once
// The statements of the query builder, without a screen. A saved query is
// built only from these pieces: the source's own fields, quoted; operators
// from a fixed list; every value a literal of its field's type. The builder
// writes one shape:
//   SELECT "<f1>", … FROM "<table>" [WHERE <terms>] [ORDER BY "<f>" ASC|DESC, …]
// and a saved query used as the source is embedded as a sub-select.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dao/Dao.h"

namespace querybuilder {

enum class Op {
    Equal,         // =
    NotEqual,      // <>
    Less,          // <
    LessEqual,     // <=
    Greater,       // >
    GreaterEqual,  // >=
    Contains,      // 包含: LIKE '%v%'
    StartsWith,    // 开头是: LIKE 'v%'
    IsNull,        // 为空
    IsNotNull,     // 不为空
};

// The operators as the builder offers them, in this order, with their captions.
QList<Op> Operators();
QString Caption(Op op);

// One line of the condition. Lines are joined in order, each to the next by
// AND (or OR when orNext); `open` and `close` count the brackets before and
// after it.
struct Term {
    int open = 0;
    bool negate = false;   // NOT
    QString field;
    Op op = Op::Equal;
    QString value;         // as typed; * and ? are wildcards for 包含 and 开头是 only
    int close = 0;
    bool orNext = false;
};

struct Order {
    QString field;
    bool descending = false;
};

// Where a query reads from: a table, or a saved query (embedded by its SQL).
struct Source {
    QString name;
    bool savedQuery = false;
    QString sql;                  // a saved query's statement
    QList<dao::FieldDef> fields;  // the source's own fields, with their types
};

// The source named `name` of `db`: a table with its fields, else a saved
// query (its fields and types as its statement gives them; a computed
// column counts as text). Throws DaoError 3078 when there is neither.
Source ReadSource(dao::Database& db, const QString& name);

// " FROM " is not included: "<quoted table>" or "(<sql>) AS <quoted name>".
QString FromClause(const Source& source);

// The text that follows the source: " WHERE …" and/or " ORDER BY …", empty
// when there is neither. Throws platform::NumberedError (Chinese text) for a
// field the source does not have, a value that is not of its field's type
// (numbers in "." form, dates yyyy-MM-dd, Booleans 0/1 or 是/否), brackets
// that do not pair up, or an operator that needs a value without one.
QString BuildCondition(const Source& source, const QList<Term>& terms, const QList<Order>& orders);

// "SELECT "<f1>", "<f2>"" for the ticked fields, in the order given; throws
// for a field the source does not have.
QString SelectList(const Source& source, const QStringList& fields);

// The whole statement: SelectList, " FROM ", FromClause, condition.
QString BuildSelect(const Source& source, const QStringList& fields, const QString& condition);

}  // namespace querybuilder
