#pragma once
// The rules of the discount codes (授权优惠) that need no window: the code's
// text, issuing a code with the counter System.ShouQian, and finding the
// subscriber a code is for from a part of the name, the phone or the address.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/dao/Dao.h"

namespace business {

// A code as the window shows it and youhui stores it: the counter's number
// with at least five digits ("00007", "100000").
QString ShouQianCode(qint64 number);

// The counter System.ShouQian as another seat left it (Null reads as 0).
// Throws DaoError (3021 without the System row).
qint64 ShouQianCounter(dao::Database& db);

// What a code row holds besides the code.
struct DiscountCodeRow {
    QString serial;      // 用户流水号 of the subscriber
    QVariant amount;     // 优惠金额, whole yuan
    QString remark;      // 备注
    QString issuer;      // 授权人: the operator who saves
    QDateTime issued;    // 授权时间
};

struct IssuedCode {
    QString code;             // the code the row was stored under
    qint64 nextCounter = 0;   // System.ShouQian afterwards
};

// Stores a new code row and raises the counter, in one transaction on `db`'s
// workspace:
// 1. the row is added under `shownCode` (what the window showed when the new
//    code was started);
// 2. each time the code is taken already (3022; another seat issued it
//    meanwhile, or an older row holds it), the counter moves on by 1 and the
//    row is tried under the counter's new number; the counter is read once
//    the write lock is held, so no seat's raise is lost;
// 3. the counter ends one past the last number tried when the row was
//    stored, or one past the counter read when it went in at once.
// Any other failure throws (DaoError) and nothing is written.
// With 00007 and 00008 taken and the counter at 7, "00007" is stored as
// 00009 and the counter ends at 10.
IssuedCode IssueCode(dao::Database& db, const QString& shownCode, const DiscountCodeRow& row);

// One subscriber the search found, as the picker lists it.
struct FoundSubscriber {
    QString serial;    // 流水号
    QString number;    // 用户编号
    QString name;      // 用户名称
    QString address;   // 用户地址
};

struct SubscriberMatches {
    QString field;                  // the field that matched ("" when none did)
    QList<FoundSubscriber> rows;    // in table order, at most the maximum asked for
    bool full = false;              // the list reached that maximum
};

// The three fields searched in turn; the first with any match decides.
inline constexpr const char* kShouQianSearchFields[] = {"用户名称", "电话号码", "用户地址"};

// The subscribers whose name contains `text`; without any, those whose phone
// number contains it; without any, those whose address contains it. The text
// is matched as it was typed: "%", "_", "*" and "?" are characters like any
// other (Latin letters without regard to case). The text is bounded as the
// business window's (SubscriberSearch.h, BoundSearchText, no wildcards); an
// empty text finds nothing. Throws DaoError.
SubscriberMatches SearchSubscribers(dao::Database& db, const QString& text, int maxRows = 100);

// The LIKE pattern (with ESCAPE '\') for "contains `text` literally".
QString LiteralContainsPattern(const QString& text);

}  // namespace business
