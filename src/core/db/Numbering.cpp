#include "core/db/Numbering.h"

#include "platform/dao/Dao.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"

namespace ModDatabase {

namespace {
const QString kMaxNo = QStringLiteral("最大编号");

bool hasRow(dao::Database& db, const QString& sql, const QString& value)
{
    return !db.OpenRecordset(sql, dao::dbOpenSnapshot, {value})->Eof();
}
}  // namespace

QString SerialText(float serial)
{
    return vb::Format(serial, QStringLiteral("000000"));
}

float HighestSerial(dao::Database& db)
{
    // A serial with anything but digits in it is no number and is passed
    // over (GLOB is exact and ignores case). The discount codes keep the
    // serial of a purged subscriber: counting them too, a new subscriber
    // never gets his serial nor his codes.
    auto rs = db.OpenRecordset(QStringLiteral(R"(SELECT max(CAST(s AS INTEGER)) FROM
        (SELECT "流水号" AS s FROM "用户资料" UNION ALL SELECT "用户流水号" FROM "youhui")
        WHERE s <> '' AND s NOT GLOB '*[^0-9]*')"),
                               dao::dbOpenSnapshot);
    return rs->Eof() ? 0.0f : float(rs->Value(0).toDouble());
}

SerialStart InitLiuShuiHao()
{
    if (sngLiuShuiHao != 0)
        return SerialStart::Known;
    bool noAreas = true;
    try {
        noAreas = !rQiYi || rQiYi->RecordCount() == 0;
    } catch (...) {
        // An area table that cannot be read is as good as an empty one.
    }
    if (noAreas)
        return SerialStart::NoAreas;
    try {
        if (dbMain)
            sngLiuShuiHao = HighestSerial(*dbMain);
    } catch (...) {
        // Unreadable serials count as none: numbering starts at 1, and the
        // free-serial step skips whatever is taken.
    }
    sngLiuShuiHao += 1;
    return SerialStart::Found;
}

XiaoQiMaxNo GetXiaoQiMaxNo(const QString& number)
{
    XiaoQiMaxNo out;
    out.code = number.left(4);
    try {
        if (!rXiaoQi)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量未设置"));
        rXiaoQi->SetIndex(QStringLiteral("小区代码"));
        rXiaoQi->Seek(QStringLiteral("="), {out.code});
        out.found = !rXiaoQi->NoMatch();
    } catch (...) {
        // A seek that failed leaves NoMatch from an earlier seek: the
        // district counts as not found rather than another one's row.
        out.errors.push_back(std::current_exception());
    }
    if (!out.found)
        return out;

    try {
        if (!rXiaoQi->Value(kMaxNo).isValid()) {
            rXiaoQi->Edit();
            rXiaoQi->SetValue(kMaxNo, 0);
            rXiaoQi->Update();
        }
    } catch (...) {
        out.errors.push_back(std::current_exception());
        try {
            if (rXiaoQi->EditMode() != dao::dbEditNone)
                rXiaoQi->CancelUpdate();
        } catch (...) {
        }
    }
    try {
        out.maxNo = rXiaoQi->Value(kMaxNo).toFloat();
    } catch (...) {
        out.errors.push_back(std::current_exception());
        out.maxNo = 0;
    }
    return out;
}

QString ProposedNumber(const QString& box, float maxNo, bool backspace)
{
    if (box.size() != 4 || backspace)
        return box;
    return box + vb::Format(maxNo, QStringLiteral("0000"));
}

bool NumberTaken(dao::Database& db, const QString& number)
{
    return hasRow(db, QStringLiteral(R"(SELECT 1 FROM "用户资料" WHERE "用户编号" = ? LIMIT 1)"), number);
}

float FreeSerial(dao::Database& db, float serial)
{
    const QString sql = QStringLiteral(R"(SELECT 1 FROM "用户资料" WHERE "流水号" = ? LIMIT 1)");
    while (hasRow(db, sql, SerialText(serial)))
        serial += 1;
    return serial;
}

}  // namespace ModDatabase
