#pragma once
// How the business window finds a subscriber from what the cashier typed in
// its search box, as plain code over the database: first the exact serial
// number, then the exact subscriber number, then a part of the phone number,
// the name, the address or the identity number, the first of these four
// fields with any match deciding. Every typed value is bound; "*" and "?"
// are the wildcards the cashier knows, while "%" and "_" are matched as
// themselves.
#include <QString>

#include "platform/dao/Dao.h"

namespace business {

// The picker lists this many subscribers at most.
inline constexpr int kPickerRows = 100;

// The longest field a search compares (用户地址, 100 characters): a longer
// text finds nothing, so none is looked for, and the search boxes take no
// more.
inline constexpr int kSearchMaxLength = 100;

// The text a search looks for, made from what was typed in a search box:
// - control characters are dropped (a NUL ended the engine's pattern there,
//   and every subscriber matched), and so is half of a surrogate pair
//   without its other half;
// - with `wildcards` (the cashier's "*"): a run of "*" is one "*". Every
//   "*" multiplies the engine's work on the rows it tries, and a search
//   holds the file's read lock while it runs, locking other seats'
//   payments out: thousands of them stalled the seat for seconds;
// - then it is cut to kSearchMaxLength characters (a pair never split).
// Every search of this file, and the authorised-discount window's, looks
// for this text.
QString BoundSearchText(const QString& typed, bool wildcards = true);

// The LIKE pattern (with ESCAPE '\') that finds a typed keyword anywhere in
// a field: the one rule of every box where an operator types a keyword (this
// search, the query dialogs' keywords, the simple find). "*" stands for any
// run of characters and "?" for any one character, as the operators have
// always typed them; every other character for itself ("%", "_", "#", "[",
// "\" and quotes included). Control characters are dropped (a NUL would end
// the pattern, and everything would match) and a run of "*" is one. The
// pattern is bound, never written into a statement. LIKE ignores the letter
// case of Latin letters, as the keys compare.
QString ContainsPattern(const QString& typed);

// The serial number of the subscriber whose 流水号, else whose 用户编号, equals
// the bounded `text` (letter case ignored, as the keys compare); "" when
// neither does or the text is empty. Two indexed look-ups at most.
QString FindExactSerial(dao::Database& db, const QString& text);

// The partial matches: the first of 电话号码, 用户名称, 用户地址, 身份证号 whose
// contains-search of the bounded `text` finds any row (none for a text that
// bounds to nothing), with those rows as a snapshot of 用户资料
// (all its fields, in table order; field "" and rows null when none matches).
// The snapshot holds the first `maxRows` matches (0: every match), so that a
// caller that lists only the first hundred keeps no statement open.
// One pass over the table finds the deciding field (stopping at the first
// phone match); the rows are then read from the range of the table where
// that field matched. Throws dao::DaoError.
struct PartialMatches {
    QString field;
    dao::RecordsetPtr rows;
};
PartialMatches FindPartial(dao::Database& db, const QString& text, int maxRows = kPickerRows);

// A look-up by one column of 用户资料, as both entry windows run it: the rows
// whose `column` equals the bounded `value` (letter case ignored, as the
// keys compare), or contains it when `contains` (a value typed that bounds
// to nothing finds nothing). `serial` is the first match's 流水号 ("" for
// a Null one); the matches are counted up to kTooMany + 1, the count at which
// the windows say "太多用户!". Throws dao::DaoError.
inline constexpr int kTooMany = 500;
struct FirstMatch {
    bool found = false;
    bool tooMany = false;
    QString serial;
};
FirstMatch FindFirstSubscriber(dao::Database& db, const QString& column, const QString& value,
                               bool contains = false);

// The four fields in the order they are tried.
inline constexpr const char* kPartialFields[] = {"电话号码", "用户名称", "用户地址", "身份证号"};

// The statements FindPartial runs, for the benchmark's plain side: the pass
// that finds the field (parameter :p the pattern; columns: the index of the
// field in kPartialFields, rowid) and the read of the rows (:lo and :hi the
// rowid range, :p the pattern; LIMIT :n, -1 for all).
QString PartialPassSql();
QString PartialRowsSql(const QString& field);

}  // namespace business
