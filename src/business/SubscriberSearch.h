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

// The LIKE pattern (with ESCAPE '\') for "contains `typed`".
QString ContainsPattern(const QString& typed);

// The serial number of the subscriber whose 流水号, else whose 用户编号, equals
// `text` (letter case ignored, as the keys compare); "" when neither does or
// the text is empty. Two indexed look-ups at most.
QString FindExactSerial(dao::Database& db, const QString& text);

// The partial matches: the first of 电话号码, 用户名称, 用户地址, 身份证号 whose
// contains-search finds any row, with those rows as a snapshot of 用户资料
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
// whose `column` equals `value` (letter case ignored, as the keys compare),
// or contains it when `contains`. `serial` is the first match's 流水号 ("" for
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
