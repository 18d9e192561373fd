/*
 * Fills a list view from a recordset, one column per shown field with its export kind, stepping
 * the frame's progress bar row by row. Boolean fields and the two named fields are written as
 * words, everything else as default text. AddListSubTotal adds a labelled subtotal row summing
 * chosen columns to the fen. SyncListMenu ticks the list pop-up menu to match the current list
 * view objLvw.
 */
#include "core/common/ListFill.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QTime>

#include <cmath>

#include "core/Frame.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "platform/dao/Dao.h"
#include "widgets/ListView.h"

namespace {

// A field past the end of hideCol counts as shown.
bool hidden(const QList<bool>& hideCol, int field)
{
    return field < hideCol.size() && hideCol.at(field);
}

// Null gives an empty cell; for 性别 an unreadable value also gives empty, while 报停状态 and other
// booleans read it as the false word.
QString fillText(const dao::Field& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString name = field.Name();
    bool ok = false;
    if (name == QStringLiteral("性别")) {
        const bool t = listtext::Truth(value, &ok);
        return !ok ? QString() : t ? QStringLiteral("女") : QStringLiteral("男");
    }
    if (name == QStringLiteral("报停状态"))
        return listtext::Truth(value, &ok) && ok ? QStringLiteral("已停") : QStringLiteral("未停");
    if (field.Type() == dao::dbBoolean)
        return listtext::Truth(value, &ok) && ok ? QStringLiteral("是") : QStringLiteral("否");
    return listtext::DefaultText(value);
}

// The bar's value for row r: the step times r, halves to the even neighbour.
int progressAt(double step, long r)
{
    // With step 2.5, row 1 gives 2.5 → 2 and row 3 gives 7.5 → 8.
    return int(std::nearbyint(step * double(r)));
}

}  // namespace

platform::listexport::ColumnKind ColumnKindOf(const dao::Field& field)
{
    return platform::listexport::FieldKind(field.Type(), field.Name(), field.AutoIncrement(), field.Calculated());
}

bool FillLvwFromRs(dao::Recordset& rs, ListView* lvw, const QList<bool>& hideCol)
{
    lvw->ClearColumns();
    // An empty recordset leaves the list without columns and answers false.
    if (rs.Bof() && rs.Eof())
        return false;
    try {
        // Moving to the end and back lets RecordCount count every record; a failing move is
        // ignored and the count stands as it is.
        rs.MoveLast();
        rs.MoveFirst();
    } catch (const dao::DaoError&) {
    }
    const long count = rs.RecordCount();
    QProgressBar* prb = core::TheFrame() ? core::TheFrame()->ProgressBar() : nullptr;
    // 200 records on a bar whose maximum is 100 give 0.5 per row; with no bar or no records the
    // step stays 0.
    const double step = prb && count > 0 ? double(prb->maximum()) / double(count) : 0;

    const dao::Fields fields = rs.Fields();
    const int n = fields.Count();
    // Field 0 is shown whatever hideCol says; list column k holds field shown[k].
    QList<int> shown{0};
    for (int i = 1; i < n; ++i)
        if (!hidden(hideCol, i))
            shown.append(i);
    for (int i : shown)
        lvw->SetColumnKind(lvw->AddColumn(fields[i].Name()), ColumnKindOf(fields[i]));

    QList<QTreeWidgetItem*> rows;
    // Stops at the counted rows or at the end, whichever comes first.
    for (long r = 1; r <= count && !rs.Eof(); ++r) {
        auto* row = new QTreeWidgetItem();
        for (int k = 0; k < shown.size(); ++k) {
            try {
                const dao::Field field = fields[shown[k]];
                const QVariant value = field.Value();
                // A field that throws leaves its cell empty and the row goes on.
                row->setText(k, k == 0 ? listtext::DefaultText(value) : fillText(field, value));
            } catch (const std::exception&) {
            }
        }
        rows.append(row);
        if (prb)
            prb->setValue(progressAt(step, r));
        try {
            // A failing move ends the fill, keeping the rows read so far.
            rs.MoveNext();
        } catch (const dao::DaoError&) {
            break;
        }
    }
    lvw->AddRows(rows);
    if (prb)
        prb->setVisible(false);
    if (core::Frame* frame = core::TheFrame())
        frame->SetPanelText(1, QStringLiteral("就绪"));
    return true;
}

// iSumCol is always summed; a nonzero iFrom adds columns iFrom..iTo. Every column must lie in
// 1..last, column 0 holding the label, or AppError 380 is thrown before any row is added.
void AddListSubTotal(ListView* lvw, int iSumCol, int iFrom, int iTo)
{
    const int rows = lvw->RowCount();
    if (rows == 0)
        return;
    const int last = lvw->ColumnCount() - 1;
    auto check = [&](int column) {
        if (column < 1 || column > last)
            throw AppError(380, QStringLiteral("无效的属性值"));
    };
    check(iSumCol);
    QList<int> columns{iSumCol};
    if (iFrom != 0) {
        for (int c = iFrom; c <= iTo; ++c) {
            check(c);
            columns.append(c);
        }
    }
    // Amounts are added as whole fen, each rounded to the fen as its text
    // reads: yuan as binary fractions would add 0.1 and 0.2 to 0.30000000000000004
    // and drift on a long page.
    QList<double> fen(columns.size(), 0.0);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns.size(); ++k) {
            const double value = vb::Val(lvw->Text(r, columns[k]));
            // Cells reading 0.10 and 0.20 add to 30 fen and print as 0.30.
            fen[k] += std::round(vb::Format(value, QStringLiteral("0.00")).toDouble() * 100.0);
        }
    QTreeWidgetItem* row = lvw->AddRow(QStringLiteral("列表小计："));
    // Marked so the export knows this row as a subtotal.
    ListView::SetSubtotalRow(row);
    for (int k = 0; k < columns.size(); ++k)
        row->setText(columns[k], vb::Format(fen[k] / 100.0, QStringLiteral("0.00")));
}

// Nothing happens without a frame, its menu or a current list view.
void SyncListMenu()
{
    core::Frame* frame = core::TheFrame();
    QMenu* menu = frame ? frame->ListPopupMenu() : nullptr;
    if (!menu || !objLvw)
        return;
    const std::pair<const char*, bool> marks[] = {
        {"mnuMulicSel", objLvw->MultiSelect()},
        {"mnuPopFullRow", objLvw->FullRowSelect()},
        {"mnuPopGrid", objLvw->GridLines()},
    };
    for (QAction* a : menu->actions())
        for (const auto& [name, on] : marks)
            if (a->objectName() == QLatin1String(name))
                a->setChecked(on);
}
