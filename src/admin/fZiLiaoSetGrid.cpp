// The grid editor's grid: loading the source, showing the model, taking the
// operator's edits into it, the drop-down column and the block commands.
#include "admin/fZiLiaoSet.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "admin/fMenu.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "widgets/cMsg.h"

namespace {

// The drop-down column: its cells are chosen from the editor's list.
class ListDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the editor, so it is deleted with the window.
    ListDelegate(fZiLiaoSet* editor) : QStyledItemDelegate(editor), editor_(editor) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // iEditCombolist counts from 1; with 3 the list serves view column 2, and 0 never matches
        // because column + 1 is at least 1.
        if (index.column() + 1 != editor_->iEditCombolist)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cboList"));
        // For "A\tB\t" the split gives A, B and an empty string, and the last is dropped below.
        QStringList items = editor_->sList.split(QLatin1Char('\t'));
        // Each item is followed by a Tab: the text after the last one is no item.
        items.removeLast();
        combo->addItems(items);
        return combo;
    }
    void setEditorData(QWidget* w, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A cell text that is not in the list gives index -1, so no item is selected.
            combo->setCurrentIndex(combo->findText(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(w, index);
    }
    void setModelData(QWidget* w, QAbstractItemModel* m, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Writing through the item model raises itemChanged, which carries the choice into
            // TakeCell.
            m->setData(index, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(w, m, index);
    }

private:
    fZiLiaoSet* editor_;
};

// These are the numeric types, which are right-aligned in ShowModel and widened to ten digits in
// FitColumns.
bool IsNumber(dao::DataType t)
{
    return t == dao::dbSingle || t == dao::dbDouble || t == dao::dbCurrency || t == dao::dbByte
           || t == dao::dbInteger || t == dao::dbLong;
}

}  // namespace

// source is kept for Reload. A null dbMain is thrown as an error so that one catch reports every
// failure; the window state is then left untouched.
bool fZiLiaoSet::Form_Load(const QString& sGridSql)
{
    source = sGridSql;
    try {
        if (!dbMain)
            throw dao::DaoError(dao::errObjectInvalid, QStringLiteral("数据库没有打开!"));
        model = grid::Load(*dbMain, sGridSql);
    } catch (...) {
        modFunctions::ShowErr();
        return false;
    }
    iEditCombolist = 0;
    bNew = false;
    touched = false;
    // The delegate is installed on every load, and the flags above are reset, so each load starts
    // with no drop-down column.
    Grid->setItemDelegate(new ListDelegate(this));
    const QList<grid::Column>& columns = model.Columns();
    Grid->setColumnCount(columns.size());
    QStringList heads;
    for (const grid::Column& c : columns)
        heads << c.name;
    Grid->setHorizontalHeaderLabels(heads);
    ShowModel();
    txtRows->setText(QString::number(model.RowCount()));
    FitColumns();
    return true;
}

// grid::Load may throw here; cmdSave_Click catches and reports it.
void fZiLiaoSet::Reload()
{
    // After a commit the grid shows the file as it now stands, with as many
    // lines as before.
    const int rows = model.RowCount();
    model = grid::Load(*dbMain, source);
    // If 30 lines were shown and the file now holds 27, the grid keeps 30; if it holds 32, the
    // grid shows 32.
    model.SetRowCount(qMax(rows, model.RowCount()));
    ShowModel();
    txtRows->setText(QString::number(model.RowCount()));
}

void fZiLiaoSet::FitColumns()
{
    // Each column as wide as its heading and its widest cell; the rights
    // columns, all check boxes, as wide as their headings.
    Grid->resizeColumnsToContents();
    const QList<grid::Column>& columns = model.Columns();
    const int digit = Grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < columns.size(); ++c) {
        // The heading's text width plus 24 pixels of padding.
        const int head = Grid->horizontalHeader()->fontMetrics().horizontalAdvance(columns.at(c).name) + 24;
        int width = qMax(Grid->columnWidth(c), head);
        // A numeric column is at least ten digits wide. A text column follows its field size up to
        // 16 digits: size 8 gives 8 digits plus 12 pixels, and size 50 gives 16 digits plus 12.
        if (IsNumber(columns.at(c).type))
            width = qMax(width, 10 * digit + 12);
        else if (columns.at(c).type == dao::dbText)
            width = qMax(width, qMin(columns.at(c).size, 16) * digit + 12);
        // No column is wider than 40 digits.
        Grid->setColumnWidth(c, qMin(width, 40 * digit));
    }
}

QString fZiLiaoSet::CellText(int line, int column) const
{
    const QString text = model.Cell(line, column);
    // A Boolean cell reads √ for "1" and empty for anything else; an out-of-range column returns
    // the model's text as it is.
    if (column >= 0 && column < model.Columns().size() && model.Columns().at(column).type == dao::dbBoolean)
        return text == QLatin1String("1") ? QStringLiteral("√") : QString();
    return text;
}

void fZiLiaoSet::ShowModel()
{
    // Both showing and the signal blocker keep these writes from coming back through itemChanged
    // into TakeCell.
    showing = true;
    const QSignalBlocker quiet(Grid);
    const QList<grid::Column>& columns = model.Columns();
    Grid->setRowCount(model.RowCount());
    for (int line = 0; line < model.RowCount(); ++line) {
        for (int c = 0; c < columns.size(); ++c) {
            QTableWidgetItem* item = Grid->item(line, c);
            // Items are reused and made only for cells that have none yet, such as new spare
            // lines.
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(line, c, item);
            }
            const QString text = model.Cell(line, c);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            const bool readOnly = model.IsReadOnly(line, c);
            if (columns.at(c).type == dao::dbBoolean) {
                item->setText(QString());
                item->setCheckState(text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
                if (!readOnly)
                    flags |= Qt::ItemIsUserCheckable;
            } else {
                item->setText(text);
                if (!readOnly)
                    flags |= Qt::ItemIsEditable;
                if (IsNumber(columns.at(c).type))
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            item->setFlags(flags);
            // Read-only cells are shaded with the Button brush; an empty brush clears shading left
            // from an earlier fill.
            item->setBackground(readOnly ? palette().brush(QPalette::Button) : QBrush());
        }
    }
    showing = false;
}

void fZiLiaoSet::Grid_ItemChanged(QTableWidgetItem* item)
{
    if (showing || !item)
        return;
    // value returns a default Column for an out-of-range index; a check cell passes "1" or "0".
    const bool check = model.Columns().value(item->column()).type == dao::dbBoolean;
    TakeCell(item->row(), item->column(),
             check ? (item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")) : item->text());
}

void fZiLiaoSet::TakeCell(int line, int column, const QString& text)
{
    // An unchanged text is skipped only on a line the model already holds; a spare line still goes
    // to SetCell.
    if (model.Cell(line, column) == text && line < model.Rows().size())
        return;
    // Only a change that SetCell accepts sets touched and enables 保存.
    if (model.SetCell(line, column, text)) {
        touched = true;
        cmdSave->setEnabled(true);
    }
    // A cell that did not take the text shows what it holds.
    ShowModel();
}

void fZiLiaoSet::ClearBlock(int firstLine, int lastLine, int firstColumn, int lastColumn)
{
    // Spare lines and cells that are already empty are skipped, and a read-only cell is left as it
    // is when SetCell refuses it.
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int line = firstLine; line <= lastLine; ++line)
            if (line < model.Rows().size() && !model.Cell(line, c).isEmpty() && model.SetCell(line, c, QString())) {
                touched = true;
                cmdSave->setEnabled(true);
            }
    ShowModel();
}

void fZiLiaoSet::DeleteBlock(int firstLine, int lastLine)
{
    const int before = model.Deleted().size();
    // Each refused line gets its own alert, shown for 3000 ms with the error sound.
    const QStringList refusals = model.DeleteLines(firstLine, lastLine);
    for (const QString& refusal : refusals)
        objMsg()->DisplayAlert(this, refusal, 3000, sndError);
    // touched is set only when the deleted list grew, so a block that was refused in full changes
    // nothing.
    if (model.Deleted().size() != before) {
        touched = true;
        cmdSave->setEnabled(true);
    }
    ShowModel();
    // The row count changes after a delete, so txtRows is updated.
    txtRows->setText(QString::number(model.RowCount()));
}

bool fZiLiaoSet::SelectedBlock(int& firstLine, int& lastLine, int& firstColumn, int& lastColumn) const
{
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    if (ranges.isEmpty())
        return false;
    firstLine = ranges.first().topRow();
    lastLine = ranges.first().bottomRow();
    firstColumn = ranges.first().leftColumn();
    lastColumn = ranges.first().rightColumn();
    for (const QTableWidgetSelectionRange& r : ranges) {
        firstLine = qMin(firstLine, r.topRow());
        lastLine = qMax(lastLine, r.bottomRow());
        firstColumn = qMin(firstColumn, r.leftColumn());
        lastColumn = qMax(lastColumn, r.rightColumn());
    }
    return true;
}
