// The panel's columns: the field list bound to the recordset, which fields
// print, the width and the alignment of the selected field.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

#include "core/common/QueryRun.h"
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
            // The fields shown stand in the rows they take in field order,
            // but in the order they print; each hidden one keeps its row.
            const int n = fields.Count();
            QList<bool> shownMask(n, true);
            for (int i = 0; i < n && i < Shown.size(); ++i)
                shownMask[i] = Shown[i];
            const QList<int> printOrder = PrintOrder(shownMask, L.order, n);
            const QSignalBlocker quiet(lst);
            lst->clear();
            for (int i = 0, next = 0; i < n; ++i) {
                const int field = shownMask[i] ? printOrder[next++] : i;
                auto* item = new QListWidgetItem(fields.Item(field).Name(), lst);
                item->setData(Qt::UserRole, field);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
        }
        // A title without widths of its own starts with every column wide
        // enough for its heading and its values in the panel's text size,
        // measured over every record in the table printer's one pass, whose
        // totals it then keeps: a person's query, read under its guard.
        if (!M)
            throw platform::NumberedError(91, QStringLiteral("对象变量或 With 块变量未设置"));
        std::optional<TableFacts> measured;
        bStopped = false;
        ColumnSettings columns;
        {
            QueryRun run;
            columns = ReadColumnSettings(StoredSettings(), L.sTitle, fields.Count(), [&] {
                M->SetRowSource(Res);
                measured = M->ReadFacts(true);
                return MeasuredWidthList(*measured, L.fontSize);
            });
            bStopped = run.Stopped();
        }
        if (bStopped)
            return;
        // The fields the result list hides are left out of the field list:
        // what prints is what the list showed.
        m_storedChecks = columns.printed;
        const QList<bool> printed = PrintedOfShown(columns.printed, Shown);
        int firstShown = -1;
        {
            const QSignalBlocker quiet(lst);
            for (int row = 0; row < lst->count(); ++row) {
                const int i = FieldOfRow(row);
                lst->item(row)->setCheckState(printed[i] ? Qt::Checked : Qt::Unchecked);
                const bool shown = i >= Shown.size() || Shown[i];
                lst->item(row)->setHidden(!shown);
                if (shown && firstShown < 0)
                    firstShown = row;
            }
        }
        if (columns.noneChecked)
            objMsg()->DisplayAlert(this, kAtLeastOne, 3000, sndError);
        SetColFiled();
        L.sColWidStr = columns.sColWidStr;
        lst->setCurrentRow(std::max(firstShown, 0));
        L.sColAlignStr = columns.sColAlignStr;
        ClassSetup();
        // A pass cut short keeps only its widths: the printout reads again.
        if (measured && !measured->error)
            M->HoldFacts(std::move(*measured));
        L.s1 = QStringLiteral("打印时间:") + core::Today().toString(QStringLiteral("yyyy-MM-dd"));
        L.s2 = QStringLiteral("制表:");
        L.s3 = QStringLiteral("说明");
        L.PageNumber = 1;
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("SetRecord"));
    }
}

int fRsDesen::FieldOfRow(int row) const
{
    const QListWidgetItem* item = row >= 0 ? lst->item(row) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : row;
}

int fRsDesen::RowOfField(int field) const
{
    for (int row = 0; row < lst->count(); ++row)
        if (FieldOfRow(row) == field)
            return row;
    return field;
}

void fRsDesen::SetColFiled()
{
    CopyBoxesToLayout();
    if (KeepOneChecked(L.printed, Shown)) {
        objMsg()->DisplayAlert(this, kAtLeastOne, 3000, sndError);
        const QSignalBlocker quiet(lst);
        lst->item(RowOfField(int(L.printed.indexOf(true))))->setCheckState(Qt::Checked);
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
        const int selected = FieldOfRow(lst->currentRow());
        txtWid->clear();
        txtWid->setText(WidthShown(L.sColWidStr, selected));
        const QString name = lst->currentRow() >= 0 ? lst->currentItem()->text() : QString();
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
        L.sColWidStr = CommitWidth(L.sColWidStr, lst->count(), FieldOfRow(lst->currentRow()), txtWid->text());
        m_widEditing = false;
        Draw();
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("txtWid_LostFocus"));
    }
}

void fRsDesen::cekCenter_MouseUp()
{
    try {
        L.sColAlignStr = CommitAlign(L.sColAlignStr, lst->count(), FieldOfRow(lst->currentRow()),
                                     cekCenter->isChecked() ? 1 : 0);
        if (M)
            M->SetColAlignStr(L.sColAlignStr);
        Draw();
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("cekCenter_MouseUp"));
    }
}
