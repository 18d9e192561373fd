// The authorised-discount window: the look-ups, of the subscriber a code
// is for (the subscriber box and the picker) and of a code (查找).
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "business/fPayFind.h"
#include "business/fShouQian.h"
#include "core/common/StoredText.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "platform/Dialogs.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {
const QString kSerial = QStringLiteral("流水号");
const QString kCode = QStringLiteral("授权码");

using core::Text;
}  // namespace

void fShouQian::txtEnter_Change()
{
    // Runs on every change of the box, typed or set in code, so a subscriber found earlier has to
    // be looked up again.
    bFindUser = false;
}

void fShouQian::doFindUser()
{
    // Nothing to do when the box already matched or is empty.
    if (bFindUser || txtEnter->text().isEmpty())
        return;
    if (!Opened(rYongHu, QStringLiteral("用户数据")))
        return;
    // The picker's modal loop may let this window be deleted. self then turns null, and nothing
    // after the loop touches the window.
    const QPointer<fShouQian> self(this);
    const QString typed = txtEnter->text();
    bool found = false;
    try {
        // Exact matches come first, on the serial index and then on 用户编号. The first hit leaves
        // rYongHu on that subscriber.
        for (const QString& index : {kSerial, QStringLiteral("用户编号")}) {
            rYongHu->SetIndex(index);
            rYongHu->Seek(QStringLiteral("="), {typed});
            if ((found = !rYongHu->NoMatch()))
                break;
        }
        if (found) {
            txtEnter->setCursorPosition(txtEnter->text().size());
        } else {
            // With no exact match, SearchSubscribers lists candidates for the picker. If there are
            // none, the box keeps its text and nothing is found.
            const business::SubscriberMatches matches = business::SearchSubscribers(*dbMain, typed);
            if (!matches.rows.isEmpty()) {
                fPayFind* picker = fPayFind::Instance();
                picker->lst->clear();
                for (const business::FoundSubscriber& s : matches.rows)
                    picker->AddRow(s.number, s.name, s.address, s.serial);
                if (matches.full)
                    objMsg()->DisplayAlert(this, QStringLiteral("查找到的用户数量太多！已列出一部分！"), 3000, sndWarning);
                picker->rUser = rYongHu;
                // With iYeWu 2, each choice is written into txtEnter, the box Form_Load
                // registered. Writing into it clears bFindUser, which ShowSubscriber sets again on
                // a match.
                picker->iYeWu = 2;
                picker->ShowModal();
                if (!self)
                    return;
                const QString chosen = picker->sName;
                // The picker is shared, so it stops holding rYongHu once it has closed.
                picker->rUser.reset();
                // An empty sName means the picker was cancelled: found stays false and the labels
                // are cleared.
                if (!chosen.isEmpty()) {
                    rYongHu->SetIndex(kSerial);
                    rYongHu->Seek(QStringLiteral("="), {chosen});
                    found = !rYongHu->NoMatch();
                    txtEnter->setText(chosen);
                    txtEnter->setCursorPosition(txtEnter->text().size());
                }
            }
            txtEnter->setFocus();
        }
    } catch (...) {
        if (!self)
            return;
        found = false;
        ShowErr();
    }
    // bFindUser ends true only when found is true and the subscriber's fields could be read.
    ShowSubscriber(found);
}

void fShouQian::ShowSubscriber(bool found)
{
    try {
        if (found) {
            lblAddress->setText(Text(rYongHu->Value(QStringLiteral("用户地址"))));
            lblName->setText(Text(rYongHu->Value(QStringLiteral("用户名称"))));
            bFindUser = true;
            return;
        }
    } catch (...) {
        ShowErr();
    }
    bFindUser = false;
    lblAddress->clear();
    lblName->clear();
}

void fShouQian::cmdFind_Click()
{
    if (!Opened(rYouHui, QStringLiteral("授权优惠数据")))
        return;
    QString code;
    if (!platform::InputBox(this, QStringLiteral("输入要查找的授权码!"), QString(), code) || code.isEmpty())
        return;
    try {
        // A code that is not there leaves the row on the screen current.
        const QByteArray shown = rYouHui->Eof() || rYouHui->Bof() ? QByteArray() : rYouHui->Bookmark();
        // Searching switches youhui to the 授权码 index, which stays set afterwards. On no match the
        // bookmark restores the row shown.
        rYouHui->SetIndex(kCode);
        rYouHui->Seek(QStringLiteral("="), {code});
        if (rYouHui->NoMatch()) {
            if (!shown.isEmpty())
                rYouHui->SetBookmark(shown);
            objMsg()->DisplayAlert(this, QStringLiteral("没有找到授权记录!"), 3000, sndWarning);
            return;
        }
        DoSplash();
    } catch (...) {
        ShowErr();
    }
}
