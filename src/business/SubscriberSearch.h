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

// The LIKE pattern (with ESCAPE '\') for "contains `typed`".
QString ContainsPattern(const QString& typed);

// The serial number of the subscriber whose 流水号, else whose 用户编号, equals
// `text`; "" when neither does.
QString FindExactSerial(dao::Database& db, const QString& text);

// The partial matches: the first of 电话号码, 用户名称, 用户地址, 身份证号 whose
// contains-search finds any row, with those rows as a snapshot of 用户资料
// (field "" and no rows when none matches).
struct PartialMatches {
    QString field;
    dao::RecordsetPtr rows;
};
PartialMatches FindPartial(dao::Database& db, const QString& text);

}  // namespace business
