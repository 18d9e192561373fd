// The result list window's filling: the hand-over, the headers, the page
// filler with its value texts and the arrears column, the page moves and the
// subtotal rows.
#include "queries/fPView.h"

#include "widgets/Cursors.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <vector>

#include "core/Frame.h"
#include "core/common/ListFill.h"
#include "core/common/ListText.h"
#include "core/common/QueryRun.h"
#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "queries/ArrearsCells.h"
#include "widgets/ListView.h"

namespace {

// Called in a handler that skips a failing step: the stop of the person's
// query is not skipped, it ends the page.
void skipUnlessStopped(const std::exception& e)
{
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e); dao && dao::IsQueryStop(dao->Number()))
        throw;
}

bool hidden(const QList<bool>& flags, int field)
{
    return field < flags.size() && flags.at(field);
}

bool hasRecords(const dao::RecordsetPtr& rs)
{
    return rs && !(rs->Bof() && rs->Eof());
}

// A whole number from a Single, halves to the even neighbour.
long evenRound(double v)
{
    return long(std::nearbyint(v));
}

// A text that reads as one number as it stands (blanks around it allowed).
bool isNumeric(const QString& text, double* value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

// Whether a column is totalled: its field holds numbers by its type, whatever
// its first rows hold (empty cells included). Texts that read as numbers
// (服务项目 "01"), dates, Booleans and the stop state are not amounts.
bool numberField(const dao::Field& field)
{
    switch (field.Type()) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return true;
    default:
        return false;
    }
}

// The list's columns that "小计:" totals: those after the second whose field
// is a number; none for a result without records (the headers may still be
// those of the result before).
QList<bool> numberColumns(const dao::RecordsetPtr& rs, const QList<bool>& hideCol, int columns)
{
    QList<bool> summed(qMax(columns, 1), false);
    if (!hasRecords(rs))
        return summed;
    const dao::Fields fields = rs->Fields();
    int column = -1;
    for (int f = 0; f < fields.Count(); ++f) {
        if (hidden(hideCol, f))
            continue;
        ++column;
        // A calculated column is looked at: its values say (totalsOfRecords).
        if (column >= 2 && column < columns)
            summed[column] = numberField(fields[f]) || fields[f].Calculated();
    }
    return summed;
}

// The number a value of a totalled column shows, when it shows one: dates,
// Booleans and the stop states show as words and add nothing, nor does
// Null; a Single adds as its seven digits show (0.1, not 0.100000001490116).
bool shownNumber(const QVariant& value, double* number)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Float:
        *number = listtext::ShownSingle(value.toFloat());
        return true;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        *number = value.toDouble();
        return true;
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return false;
    default:
        return isNumeric(listtext::DefaultText(value), number);
    }
}

// A running total that keeps the part each addition rounds away, so that
// thousands of amounts like 0.1 add up to what they read (25, not
// 25.0000000000001).
struct Total {
    double sum = 0;
    double lost = 0;
    void Add(double v)
    {
        const double t = sum + v;
        lost += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
    double Value() const { return sum + lost; }
};

// Adds up the columns marked in `summed` over every record of `rs`, read in
// one pass over the result, so that the list's own place in it stays. Column
// i is the i-th field not hidden. A calculated column (an expression, its
// type only what its first row held) is an amount when its values are
// numbers, whatever that first row held; one holding a text, or nothing
// at all, is unmarked.
void totalsOfRecords(const dao::RecordsetPtr& rs, const QList<bool>& hideCol, QList<bool>* summed,
                     QList<Total>* totals)
{
    const dao::Fields fields = rs->Fields();
    struct Column {
        int list;
        dao::Field field;
        int index;
        bool calculated;
        listtext::ValueKinds kinds;
    };
    std::vector<Column> wanted;
    int column = -1;
    for (int f = 0; f < fields.Count(); ++f) {
        if (hidden(hideCol, f))
            continue;
        ++column;
        if (column < summed->size() && summed->at(column))
            wanted.push_back({column, fields[f], f, fields[f].Calculated(), {}});
    }
    if (wanted.empty() || !hasRecords(rs))
        return;
    std::vector<int> fieldsRead;
    for (const Column& c : wanted)
        fieldsRead.push_back(c.index);
    rs->ReadValues(fieldsRead, [&](const QVariant* values) {
        for (size_t k = 0; k < wanted.size(); ++k) {
            Column& c = wanted[k];
            if (c.calculated && !c.kinds.See(values[k]))
                continue;
            double v = 0;
            if (shownNumber(values[k], &v))
                (*totals)[c.list].Add(v);
        }
    });
    for (const Column& c : wanted)
        if (c.calculated && !c.kinds.Amounts())
            (*summed)[c.list] = false;
}

void setStatus(const QString& text)
{
    if (core::Frame* frame = core::TheFrame())
        frame->SetPanelText(1, text);
}

QProgressBar* progressBar()
{
    return core::TheFrame() ? core::TheFrame()->ProgressBar() : nullptr;
}

}  // namespace

bool fPView::arrearsList() const
{
    return queries::ArrearsTitle(m_title);
}

// ---- the hand-over ------------------------------------------------------------------------

void fPView::doFill(bool bR, const dao::RecordsetPtr& R)
{
    Q_UNUSED(bR);
    // The count first: a query stopped there leaves the window as it was.
    if (hasRecords(R)) {
        R->MoveLast();
        R->MoveFirst();
    }
    rFill = R;
    if (hasRecords(rFill)) {
        setWindowTitle(m_title + QStringLiteral("  总数: ") + QString::number(rFill->RecordCount()));
        showInFrame();
        bHideCol = QList<bool>(rFill->Fields().Count() + 1, false);
        doListFill();
        setFocus();
        Form_Activate();
    } else {
        Lvw->ClearRows();
        setWindowTitle(m_title + QStringLiteral("  总数: 0 "));
    }
}

void fPView::doListFill()
{
    WaitCursor wait;
    try {
        buildHeaders();
    } catch (const std::exception&) {
    }
    try {
        if (hasRecords(rFill))
            rFill->MoveFirst();
    } catch (const std::exception&) {
    }
    cmdNext_Click();
}

void fPView::buildHeaders()
{
    Lvw->ClearColumns();
    m_arrearsColumn = -1;
    if (!rFill)
        return;
    const dao::Fields fields = rFill->Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (!hidden(bHideCol, i))
            Lvw->SetColumnKind(Lvw->AddColumn(fields[i].Name()), ColumnKindOf(fields[i]));
}

// ---- one page -----------------------------------------------------------------------------

bool fPView::fillPage()
{
    // The rows of a page come from the engine as they are asked for.
    QueryRun run;
    setStatus(QStringLiteral("正在加载数据..."));
    m_step = 0;
    QProgressBar* prb = progressBar();
    if (prb)
        prb->setVisible(true);
    WaitCursor wait;
    const double step = prb ? double(prb->maximum()) / double(m_pageSize) : 0;
    Lvw->ClearRows();

    bool full = true;
    bool stopped = false;
    QList<QTreeWidgetItem*> rows;
    const long pageRows = evenRound(m_pageSize);
    if (!rFill || !hasRecords(rFill) || rFill->Eof() || rFill->Bof()) {
        full = false;
        cmdNext->setEnabled(false);
    } else {
        long pageStart = -1;
        try {
            pageStart = rFill->AbsolutePosition();
        } catch (const std::exception&) {
        }
        try {
            for (long i = 1; i <= pageRows; ++i) {
                auto* row = new QTreeWidgetItem();
                rows.append(row);
                fillRow(row);
                if (prb)
                    prb->setValue(int(evenRound(step * double(i))));
                try {
                    rFill->MoveNext();
                } catch (const std::exception& e) {
                    skipUnlessStopped(e);
                }
                m_step += 1;
                if (rFill->Eof()) {
                    try {
                        rFill->MoveLast();
                    } catch (const std::exception& e) {
                        skipUnlessStopped(e);
                    }
                    m_step -= 1;
                    cmdNext->setEnabled(false);
                    full = false;
                    break;
                }
            }
        } catch (const dao::DaoError&) {
            // The query was stopped: the rows read so far are not the
            // page. None is shown, and 下一页 reads the page again.
            stopped = true;
            full = false;
            qDeleteAll(rows);
            rows.clear();
            m_step = 0;
            try {
                if (pageStart >= 0)
                    rFill->SetAbsolutePosition(pageStart);
            } catch (const std::exception&) {
            }
            cmdNext->setEnabled(true);
        }
    }
    // Every field hidden: no columns, and no rows either.
    if (Lvw->ColumnCount() == 0) {
        qDeleteAll(rows);
        rows.clear();
    }
    Lvw->AddRows(rows);
    if (full)
        cmdNext->setEnabled(true);

    setStatus(QStringLiteral("就绪"));
    if (prb)
        prb->setVisible(false);
    if (arrearsList() && m_arrearsColumn >= 0)
        Lvw->SetColumnText(m_arrearsColumn, queries::ArrearsHeading());
    return !stopped;
}

// The row's text is the first field shown, as it stands; every further
// field shown fills the next sub-item.
void fPView::fillRow(QTreeWidgetItem* row)
{
    const dao::Fields fields = rFill->Fields();
    const bool arrearsOn = arrearsList();
    int sub = -1;
    for (int i = 0; i < fields.Count(); ++i) {
        if (hidden(bHideCol, i))
            continue;
        ++sub;
        try {
            const dao::Field field = fields[i];
            const QVariant value = field.Value();
            if (sub == 0) {
                row->setText(0, listtext::DefaultText(value));
                continue;
            }
            setSubItem(row, sub, field, value);
            if (arrearsOn && field.Name() == QStringLiteral("终止日期"))
                arrears(row, sub);
        } catch (const std::exception& e) {
            skipUnlessStopped(e);
        }
    }
}

void fPView::setSubItem(QTreeWidgetItem* row, int sub, const dao::Field& field, const QVariant& value)
{
    const QString name = field.Name();
    // The arrears rule has written this cell already.
    if (name == QStringLiteral("欠费") && vb::Val(row->text(sub)) != 0)
        return;
    // A stop state reads as 已强停 or 已报停 by the row's last business.
    QVariant businessType;
    if ((name == QStringLiteral("报停状态") || name == QStringLiteral("状态"))
        && rFill->Fields().Contains(QStringLiteral("业务类型")))
        businessType = rFill->Value(QStringLiteral("业务类型"));
    row->setText(sub, queries::ValueText(value, field.Type(), name, businessType));
}

// On the arrears and forced-stop lists, two cells after 终止日期: the
// level's monthly fee times the months from the end month to this month,
// with the months in brackets; a forced-stopped row, or one whose level is
// not found, shows its stored 欠费 (queries::ArrearsText). The header over
// that column follows.
void fPView::arrears(QTreeWidgetItem* row, int sub)
{
    const QVariant end = rFill->Value(QStringLiteral("终止日期"));
    if (!end.isValid() || end.isNull())
        return;
    const QDate endDate = end.typeId() == QMetaType::QDateTime ? end.toDateTime().date() : end.toDate();
    if (!endDate.isValid())
        return;
    const dao::Fields fields = rFill->Fields();
    queries::ArrearsRow values;
    values.end = end;
    if (fields.Contains(QStringLiteral("业务类型")))
        values.businessType = rFill->Value(QStringLiteral("业务类型"));
    if (rJiBue && fields.Contains(QStringLiteral("级别名称"))) {
        const queries::LevelFee level = queries::FindLevelFee(*rJiBue, rFill->Value(QStringLiteral("级别名称")));
        values.levelFound = level.found;
        values.fee = level.fee;
    }
    values.hasStored = fields.Contains(QStringLiteral("欠费"));
    if (values.hasStored)
        values.stored = rFill->Value(QStringLiteral("欠费"));
    // The heading goes over this column whatever the row shows: on the
    // forced-stop lists it heads the stored pending charges.
    m_arrearsColumn = sub + 2;
    const QString text = queries::ArrearsText(values, core::Today());
    if (!text.isNull())
        row->setText(sub + 2, text);
}

// ---- page moves and subtotals ------------------------------------------------------------

void fPView::cmdNext_Click()
{
    if (!fillPage())
        return;
    try {
        if (rFill && rFill->AbsolutePosition() - long(m_step) > 0)
            cmdPre->setEnabled(true);
    } catch (const std::exception&) {
    }
    if (iListSUM != 0)
        appendSubTotal();
}

void fPView::cmdPre_Click()
{
    try {
        if (!rFill)
            return;
        const double p = double(rFill->AbsolutePosition());
        const double target = p - double(m_step) - double(m_pageSize);
        if (target < 0) {
            cmdPre->setEnabled(false);
            return;
        }
        rFill->SetAbsolutePosition(evenRound(target));
    } catch (...) {
        modFunctions::ShowErr();
        return;
    }
    if (!fillPage())
        return;
    if (iListSUM != 0)
        appendSubTotal();
}

// "列表小计：" over the page, with the count of the whole result and of the
// rows on the page in sub-items 1 and 2.
void fPView::appendSubTotal()
{
    try {
        const int rows = Lvw->RowCount();
        AddListSubTotal(Lvw, iListSUM, iListSum1, iListSum2);
        if (Lvw->RowCount() == rows)
            return;
        QTreeWidgetItem* total = Lvw->Row(Lvw->RowCount() - 1);
        total->setText(1, QStringLiteral("总户数: ") + QString::number(rFill->RecordCount()));
        total->setText(2, QStringLiteral("列表户数:") + QString::number(rows));
    } catch (const std::exception&) {
    }
}

// "小计:" over the whole result, not only the page on show: every record of
// rFill is read once (the list keeps its place), and each column after the
// second whose field is a number adds up the values as the list shows them.
// Sub-item 1 (the subscriber number of the charge lists) never gets a total.
// A list without its result totals the columns whose first row reads as a
// number. A walk that fails leaves the totals empty.
void fPView::TongJi()
{
    const int columns = Lvw->ColumnCount();
    QList<bool> summed(qMax(columns, 1), false);
    QList<Total> totals(qMax(columns, 1));
    bool walked = false;
    QueryRun run;
    try {
        if (rFill) {
            summed = numberColumns(rFill, bHideCol, columns);
            totalsOfRecords(rFill, bHideCol, &summed, &totals);
        } else if (Lvw->RowCount() > 0) {
            for (int i = 2; i < columns; ++i) {
                double v = 0;
                summed[i] = isNumeric(Lvw->Text(0, i), &v);
            }
            for (int r = 0; r < Lvw->RowCount(); ++r)
                for (int i = 2; i < columns; ++i) {
                    double v = 0;
                    if (summed[i] && isNumeric(Lvw->Text(r, i), &v))
                        totals[i].Add(v);
                }
        }
        walked = true;
    } catch (...) {
        walked = false;
    }
    QTreeWidgetItem* sum = Lvw->AddRow(QStringLiteral("小计:"));
    ListView::SetSubtotalRow(sum);
    if (!walked)
        return;
    for (int i = 2; i < columns; ++i)
        if (summed[i])
            sum->setText(i, vb::CStr(totals[i].Value()));
}
