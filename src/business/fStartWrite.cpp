// Writing a subscriber and the TV record in the initial-entry window: a
// new subscriber with its number and serial (renumbered when another seat
// got in first), a correction with its serial change, the TV record.
#include "business/fStart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "business/NumberBox.h"
#include "business/StartRules.h"
#include "business/fStartPrivate.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"
#include "widgets/cMsg.h"

using startwin::Need;
using startwin::Text;

namespace {

const QString kSerial = QStringLiteral("流水号");
const QString kNumber = QStringLiteral("用户编号");
const QString kMaxNo = QStringLiteral("最大编号");

// Each new subscriber's write gives up after this many duplicate keys.
constexpr int kRetries = 20;


}  // namespace

// ---------------------------------------------------------------------------
// The rows

QString fStart::ShownSerial() const
{
    dao::Recordset& rs = Need(rYongHu);
    if (rs.EditMode() == dao::dbEditInProgress)
        return sEditSerial;
    if (rs.EditMode() == dao::dbEditAdd || rs.Bof() || rs.Eof())
        return QString();
    return Text(rs.Value(kSerial));
}

bool fStart::SeekYeWu(const QString& serial)
{
    dao::Recordset& rs = Need(rYeWu);
    rs.SetIndex(kSerial);
    rs.Seek(QStringLiteral("="), {serial});
    sYeWuSerial.clear();
    return !rs.NoMatch();
}

void fStart::OpenYongHu(bool add)
{
    dao::Recordset& rs = Need(rYongHu);
    const dao::EditModeEnum pending = rs.EditMode();
    if (add) {
        if (pending == dao::dbEditAdd)
            return;
        if (pending != dao::dbEditNone)
            rs.CancelUpdate();
        rs.AddNew();
        return;
    }
    // Every move of rYongHu ends an edit, so an edit still pending is one of
    // the subscriber shown: it is kept. An addition is not.
    if (pending == dao::dbEditInProgress)
        return;
    if (pending != dao::dbEditNone)
        rs.CancelUpdate();
    const QString stored = Text(rs.Value(kSerial));
    rs.Edit();
    sEditSerial = stored;
}

bool fStart::OpenYeWu(const QString& serial)
{
    dao::Recordset& rs = Need(rYeWu);
    const dao::EditModeEnum pending = rs.EditMode();
    if (pending != dao::dbEditNone && sYeWuSerial == serial && !serial.isEmpty())
        return pending == dao::dbEditInProgress;
    // The seek ends whatever else was pending.
    const bool found = SeekYeWu(serial);
    if (found)
        rs.Edit();
    else
        rs.AddNew();
    sYeWuSerial = serial;
    return found;
}

// The new subscriber with the district's counter, in one transaction: the
// counter goes up only with a stored subscriber. Another seat may have taken
// the serial or the number since the checks: the serial moves on, the number
// follows the district's counter, 20 refusals end it (the row stays pending
// for the next press).
bool fStart::StoreNewYongHu()
{
    for (int tries = 0;;) {
        QStringList keys;
        try {
            dao::Recordset& rs = Need(rYongHu);
            dao::Transaction tx(Need(dbMain));
            if (bXiaoQiBanHao) {
                // rXiaoQi stands on the district of the number (GetXiaoQiMaxNo).
                dao::Recordset& district = Need(rXiaoQi);
                district.Edit();
                district.SetValue(kMaxNo, district.Value(kMaxNo).toLongLong() + 1);
                district.Update();
            }
            rs.Update();
            tx.Commit();
            return true;
        } catch (const dao::DaoError& e) {
            if (e.Number() != dao::errDuplicateKey) {
                modFunctions::ShowErr(e);
                return false;
            }
            keys = e.KeyFields();
        } catch (...) {
            modFunctions::ShowErr();
            return false;
        }

        if (++tries >= kRetries)
            return false;
        if (!bXiaoQiBanHao) {
            ShowMessage(QStringLiteral("用户编号重复！"), sndWarning);
            txtBanHao->selectAll();
            txtBanHao->setFocus();
            return false;
        }
        const QString before = txtBanHao->text();
        const float maxNo = NumberBox::GetXiaoQiMaxNo(txtBanHao);
        if (maxNo == -1)
            return false;
        txtBanHao->setText(before.left(4) + vb::Format(maxNo, QStringLiteral("0000")));
        // The refused key names the clash; without it an unchanged number
        // means that the serial was taken.
        if (keys.contains(kSerial, Qt::CaseInsensitive) || (keys.isEmpty() && txtBanHao->text() == before)) {
            sngLiuShuiHao += 1;
            txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
            ShowMessage(QStringLiteral("联机操作或号码重复导致编号重新分配！"), sndInfo);
        }
        try {
            dao::Recordset& rs = Need(rYongHu);
            const business::Subscriber renumbered = Entry().subscriber;
            rs.SetValue(kSerial, renumbered.serial);
            rs.SetValue(kNumber, renumbered.number);
        } catch (...) {
            modFunctions::ShowErr();
            return false;
        }
    }
}

// A stored subscriber, with the rows that carry the serial when it changes,
// in one transaction; a serial or number another subscriber has is refused
// through the error reporter and changes nothing.
bool fStart::StoreEditedYongHu(const QString& newSerial)
{
    dao::Recordset& rs = Need(rYongHu);
    try {
        dao::Database& db = Need(dbMain);
        dao::Transaction tx(db);
        if (newSerial != sEditSerial)
            business::MoveSerialRows(db, sEditSerial, newSerial);
        rs.Update();
        tx.Commit();
    } catch (...) {
        modFunctions::ShowErr();
        return false;
    }
    sEditSerial.clear();
    return true;
}

bool fStart::doUpdateYongHuZiLiao()
{
    if (bXiaoQiBanHao && NumberBox::GetXiaoQiMaxNo(txtBanHao) == -1)
        return false;
    bool adding = false;
    business::Subscriber s = Entry().subscriber;
    try {
        dao::Recordset& rs = Need(rYongHu);
        adding = rs.EditMode() == dao::dbEditAdd;
        if (!adding) {
            // Asked before anything is written: no question waits while
            // the transaction of the change holds the file.
            QString serial = business::EditedSerial(s.serial, sEditSerial);
            if (serial != sEditSerial
                && !platform::AskYesNo(this, QStringLiteral("用户的原流水号与现流水号不同，是否更改？"),
                                       platform::MsgIcon::Exclamation))
                serial = sEditSerial;
            s.serial = serial;
            txtLiuShuiHao->setText(serial);
        }
        business::WriteStartSubscriber(rs, s);
        if (bXiaoQiBanHao)
            rs.SetValue(QStringLiteral("小区名称"), Need(rXiaoQi).Value(QStringLiteral("小区名称")));
    } catch (...) {
        modFunctions::ShowErr();
        return false;
    }
    return adding ? StoreNewYongHu() : StoreEditedYongHu(s.serial);
}

bool fStart::DoUpdateYeWu()
{
    try {
        dao::Recordset& rs = Need(rYeWu);
        // A count box without a number, or arrears beyond the money range,
        // is refused here and reported.
        business::WriteStartTv(rs, Entry());
        rs.Update();
    } catch (...) {
        // The row stays open: the next press writes it again.
        modFunctions::ShowErr();
        return false;
    }
    sYeWuSerial.clear();
    return true;
}
