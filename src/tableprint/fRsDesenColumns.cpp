// The panel's columns: the field list bound to the recordset, which fields
// print, the width and the alignment of the selected field.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "platform/Error.h"
#include "platform/sound/AlertSound.h"
#include "tableprint/TableSettings.h"
#include "tableprint/TableWidths.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsDesenPrivate.h"
#include "widgets/cMsg.h"

using namespace tableprint;

namespace {

const QString kAtLeastOne = QStringLiteral("最少应有一列可打印内容!");

// A stored entry of a list read as the number it holds.
int EntryValue(const QString& entry)
{
    return vb::CInt(StoredNumber(entry));
}

}  // namespace

void fRsDesen::SetRecord()
{
    try {
        L.PageNumber = 0;
        if (!Res)
            throw platform::NumberedError(91, QStringLiteral("对象变量或 With 块变量未设置"));
        const dao::Fields fields = Res->Fields();
        {
            const QSignalBlocker quiet(lst);
            lst->clear();
            for (int i = 0; i < fields.Count(); ++i) {
                auto* item = new QListWidgetItem(fields.Item(i).Name(), lst);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
        }
        // A title without widths of its own starts with every column wide
        // enough for its heading and its values in the panel's text size.
        const ColumnSettings columns = ReadColumnSettings(StoredSettings(), L.sTitle, fields.Count(),
                                                          [&] { return MeasuredWidthList(*Res, L.fontSize); });
        // The fields the result list hides are left out of the field list:
        // what prints is what the list showed.
        m_storedChecks = columns.printed;
        const QList<bool> printed = PrintedOfShown(columns.printed, Shown);
        int firstShown = -1;
        {
            const QSignalBlocker quiet(lst);
            for (int i = 0; i < lst->count(); ++i) {
                lst->item(i)->setCheckState(printed[i] ? Qt::Checked : Qt::Unchecked);
                const bool shown = i >= Shown.size() || Shown[i];
                lst->item(i)->setHidden(!shown);
                if (shown && firstShown < 0)
                    firstShown = i;
            }
        }
        if (columns.noneChecked)
            objMsg()->DisplayAlert(this, kAtLeastOne, 3000, sndError);
        SetColFiled();
        L.sColWidStr = columns.sColWidStr;
        lst->setCurrentRow(std::max(firstShown, 0));
        L.sColAlignStr = columns.sColAlignStr;
        ClassSetup();
        L.s1 = QStringLiteral("打印时间:") + core::Today().toString(QStringLiteral("yyyy-MM-dd"));
        L.s2 = QStringLiteral("制表:");
        L.s3 = QStringLiteral("说明");
        L.PageNumber = 1;
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("SetRecord"));
    }
}

void fRsDesen::SetColFiled()
{
    CopyBoxesToLayout();
    if (KeepOneChecked(L.printed, Shown)) {
        objMsg()->DisplayAlert(this, kAtLeastOne, 3000, sndError);
        const QSignalBlocker quiet(lst);
        lst->item(int(L.printed.indexOf(true)))->setCheckState(Qt::Checked);
    }
    if (!M)
        throw platform::NumberedError(91, QStringLiteral("对象变量或 With 块变量未设置"));
    M->ColFiled = L.printed;
    M->iColNum = int(L.printed.count(true)) - 1;
}

void fRsDesen::lst_ItemCheck(QListWidgetItem*)
{
    if (!bDraw)
        return;
    try {
        SetColFiled();
        Draw();
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("ItemCheck"));
    }
}

void fRsDesen::Lst_Click()
{
    if (!bDraw)
        return;
    try {
        const int selected = lst->currentRow();
        txtWid->clear();
        txtWid->setText(WidthShown(L.sColWidStr, selected));
        const QString name = selected >= 0 ? lst->item(selected)->text() : QString();
        txtWid->setToolTip(QStringLiteral("字段:") + name + QStringLiteral("的宽度为:") + txtWid->text());
        // A field the alignment list does not reach leaves 内容居中 as it is.
        const QStringList aligns = L.sColAlignStr.isEmpty() ? QStringList() : L.sColAlignStr.split(QLatin1Char(','));
        if (selected >= 0 && selected < aligns.size()) {
            const int value = EntryValue(aligns[selected]);
            if (value != 0 && value != 1)
                throw platform::NumberedError(380, QStringLiteral("无效的属性值"));
            cekCenter->setChecked(value == 1);
        }
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("lstClick"));
    }
}

void fRsDesen::txtWid_LostFocus()
{
    if (!m_widEditing)
        return;
    try {
        L.sColWidStr = CommitWidth(L.sColWidStr, lst->count(), lst->currentRow(), txtWid->text());
        m_widEditing = false;
        Draw();
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("txtWid_LostFocus"));
    }
}

void fRsDesen::cekCenter_MouseUp()
{
    try {
        L.sColAlignStr = CommitAlign(L.sColAlignStr, lst->count(), lst->currentRow(), cekCenter->isChecked() ? 1 : 0);
        if (M)
            M->SetColAlignStr(L.sColAlignStr);
        Draw();
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("cekCenter_MouseUp"));
    }
}
