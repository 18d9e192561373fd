#include "core/db/Numbering.h"

#include <QLineEdit>

#include "platform/dao/Dao.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "widgets/cMsg.h"

namespace ModDatabase {

namespace {
const QString kMaxNo = QStringLiteral("最大编号");

void warn(const QString& text)
{
    objMsg()->DisplayAlert(MainWindow(), text, 3000, sndWarning);
}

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
    // One pass over the key's index; a serial with anything but digits in
    // it is no number and is passed over (GLOB is exact and ignores case).
    auto rs = db.OpenRecordset(QStringLiteral(R"(SELECT max(CAST("流水号" AS INTEGER)) FROM "用户资料"
                                                 WHERE "流水号" <> '' AND "流水号" NOT GLOB '*[^0-9]*')"),
                               dao::dbOpenSnapshot);
    return rs->Eof() ? 0.0f : float(rs->Value(0).toDouble());
}

bool InitLiuShuiHao()
{
    if (sngLiuShuiHao != 0)
        return false;
    bool noAreas = true;
    try {
        noAreas = !rQiYi || rQiYi->RecordCount() == 0;
    } catch (...) {
        // An area table that cannot be read is as good as an empty one.
    }
    if (noAreas) {
        warn(QStringLiteral("请设置区域初始资料!"));
        return false;
    }
    try {
        if (dbMain)
            sngLiuShuiHao = HighestSerial(*dbMain);
    } catch (...) {
        // Unreadable serials count as none: numbering starts at 1, and the
        // free-serial step skips whatever is taken.
    }
    sngLiuShuiHao += 1;
    return true;
}

float GetXiaoQiMaxNo(QLineEdit* txt)
{
    const QString code = txt ? txt->text().left(4) : QString();
    bool found = false;
    try {
        if (!rXiaoQi)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量未设置"));
        rXiaoQi->SetIndex(QStringLiteral("小区代码"));
        rXiaoQi->Seek(QStringLiteral("="), {code});
        found = !rXiaoQi->NoMatch();
    } catch (...) {
        // A seek that failed leaves NoMatch from an earlier seek: the
        // district counts as not found rather than another one's row.
        modFunctions::ShowErr();
    }
    if (!found) {
        warn(QStringLiteral("没有找到小区代码'") + code
             + QStringLiteral("', 您设定的编号方法是：小区代码(四位数)+用户在该小区唯一的编号组成!"
                              "请再设置小区代码或设定用户编号方法!"));
        if (txt)
            txt->setFocus();
        return -1;
    }

    try {
        if (!rXiaoQi->Value(kMaxNo).isValid()) {
            rXiaoQi->Edit();
            rXiaoQi->SetValue(kMaxNo, 0);
            rXiaoQi->Update();
        }
    } catch (...) {
        modFunctions::ShowErr();
        try {
            if (rXiaoQi->EditMode() != dao::dbEditNone)
                rXiaoQi->CancelUpdate();
        } catch (...) {
        }
    }
    try {
        return rXiaoQi->Value(kMaxNo).toFloat();
    } catch (...) {
        modFunctions::ShowErr();
        return 0;
    }
}

QString ProposedNumber(const QString& box, float maxNo, bool backspace)
{
    if (box.size() != 4 || backspace)
        return box;
    return box + vb::Format(maxNo, QStringLiteral("0000"));
}

void ProposeNumber(QLineEdit* txt, bool backspace)
{
    const QString number = txt->text();
    const float next = GetXiaoQiMaxNo(txt);
    if (next == -1)
        return;
    const QString proposed = ProposedNumber(number, next, backspace);
    if (proposed != number) {
        txt->setText(proposed);
        txt->setCursorPosition(int(proposed.size()));
    }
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
