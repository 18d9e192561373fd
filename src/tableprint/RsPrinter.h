#pragma once
// The table printer: draws a recordset as a ruled table, one page at a time,
// on a target (TableTarget.h). PrintFields draws the header row of field
// names; PrintOut draws the page's data rows and, on the page where the
// records run out, the totals row "合计" over the whole recordset. After a
// page CurX/CurY hold the table's right and bottom edge and FinalPage tells
// whether the totals row was drawn.
//
// Units: PosLeft, PosTop, CurX, CurY are pixels of the target; RowHeight,
// the column widths, RoundX and RoundY twips (converted by the target);
// VSpace, HSpace, GridWidth, BoarderDistance and BoarderWidth screen pixels
// (times the target's factor k). Colours are Windows RGB values (0x00BBGGRR).
//
// Pages: page p (from 1) starts at record (|p − 1|) × RowsPerPage. A number
// past the last page is pulled back to the last page (the one that holds the
// totals row) and written back through PrintOut's PageNumber.
//
// Totals: every Integer, Currency, Single and Double field, printed or not,
// summed in one walk of the whole recordset from each value's default text,
// the first time a totals row is drawn (or the facts asked for) while
// bCalcSUM is false; held until bCalcSUM is cleared. The same walk gathers
// what the widths of a printout need (TableFacts.h). Long fields are not totalled. A calculated column
// (an expression such as a CASE) is totalled when the values the walk reads
// are numbers, whatever its first row held; one that holds a text is not. The label "合计"
// stands in the first printed column without a total (every total stays
// beside it, none covers it); when every printed column is totalled, the
// first total reads "合计 N" where that fits its cell, and otherwise the
// label takes a line of its own in the first column, over the totals: the
// totals row is then two row slots high.
// A column of ShownCols prints and totals the texts its list shows instead.
//
// Columns: ColFiled says which fields print, ColOrder in which order (the
// field positions as the list shows them; fields it leaves out follow in
// field order). Widths and alignments stay per field position.
//
// Errors: reading the recordset can fail (a closed connection, a row gone).
// The page then keeps the cells read before the failure, goes on with the
// next row (or ends its rows when the recordset cannot move on) and is
// finished (border, lines); the first error is kept in LastError (cleared at
// each reading of a page), so that the caller raises at most one alert per
// drawing. Paper reads the page first (ReadPage) and does not begin it then.
// PrintFields draws what it can and leaves the header flag unset.
// A person's query stopped under its guard (QueryStopped) is no failing row:
// nothing after it can be read, so the reading ends there and the page holds
// no rows and no totals row, the stop in LastError; the caller draws and
// prints nothing of that page (the guard's notice says why).
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "platform/dao/Dao.h"
#include "tableprint/TableFacts.h"
#include "tableprint/TableTarget.h"

namespace tableprint {

// The number a value's printed text reads as: vb::Val of its default text
// (a Single's 320.1 is 320.1, not 320.100006). The totals add these.
double PrintedNumber(const QVariant& value);
// Whether a field of this type gets a total in the totals row: Integer,
// Currency, Single and Double.
bool Totalled(int type);
// A value as its cell prints it: Currency with two decimals, Yes/No as a
// tick or nothing, the rest as their default text; nothing for no value.
QString CellText(const QVariant& value, int type);
// A total as the totals row writes it: a Currency's with two decimals,
// the others in plain decimal form.
QString TotalText(double total, int type);

// Whether `error` is the stop of a person's query (dao::IsQueryStop).
bool QueryStopped(const std::exception_ptr& error);

// The fields of `printed` (one flag per field position) that print, in the
// order `order` gives them (field positions; a position not printed, out of
// range or repeated is passed over), then those it leaves out in field order.
QList<int> PrintOrder(const QList<bool>& printed, const QList<int>& order, int fields);

// A column that prints as a list shows it rather than as its field stores
// it: `heading` over it, `text` of each record in its cells (the record's
// values in field order), and when `totalled` a 合计 that adds what vb::Val
// reads of each text, to the fen, written with two decimals as a list's
// 列表小计 writes it.
struct ShownColumn {
    QString heading;
    std::function<QString(const QVariant* record)> text;
    bool totalled = false;
};
// By field position.
using ShownColumns = std::map<int, ShownColumn>;
// What a list's 列表小计 adds for a text: vb::Val of it, in whole fen; and
// a total in yuan as it writes it ("527.50").
double ListedFen(const QString& text);
QString ListedTotalText(double total);

class RsPrinter {
public:
    RsPrinter();
    ~RsPrinter();

    float PosTop = 50;
    float PosLeft = 50;
    float VSpace = 5;
    float HSpace = 5;
    bool GridPrint = true;
    long GridColor = 0;
    long GridStyle = 0;          // Windows pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    float GridWidth = 1;
    bool HorLines = false;
    bool VerLines = false;
    int RowsPerPage = 30;
    float RowHeight = 250;
    bool BoarderPrint = true;
    long BoarderWidth = 1;
    long BoarderColor = 0;
    float BoarderDistance = 5;
    long BoarderStyle = 0;
    bool WordWrap = false;
    float RoundX = 0;
    float RoundY = 0;
    long FillColor = 0xFFFFFF;
    long TextColor = 0;
    float CurX = 0;
    float CurY = 0;
    QList<bool> ColFiled;        // one per field, in field order: printed
    QList<int> ColOrder;         // field positions in the order they print (empty: field order)
    int iColNum = 0;             // printed columns − 1
    bool bCalcSUM = false;
    ShownColumns ShownCols;      // the columns printed as their list shows them (none: as stored)

    void SetColWidthStr(const QString& value);   // entries split at every comma
    void SetColAlignStr(const QString& value);
    void SetRowSource(dao::RecordsetPtr rs);     // held until replaced
    dao::RecordsetPtr RowSource() const { return m_rs; }

    // PageNumber: the page to draw; pulled back to the last page when it
    // points past it.
    void PrintOut(TableTarget& obj, long& PageNumber);
    // Reads the rows of page PageNumber (pulling it back as PrintOut does)
    // and, when the records run out on it, the totals, without drawing:
    // paper learns of a failing read (LastError) before it begins the page.
    // The next PrintOut of that page draws what was read.
    void ReadPage(long& PageNumber);
    void PrintFields(TableTarget& obj);
    bool FinalPage() const { return m_final; }
    long GetWidth(const TableTarget& obj) const;
    long GetHeight(const TableTarget& obj, bool Including_FieldNames) const;
    // Where a page with the header row and `rows` row slots ends (its CurY)
    // on `obj`, drawn from PosTop.
    double TableBottom(const TableTarget& obj, int rows) const;

    // The first failure of the last PrintOut (null when none).
    std::exception_ptr LastError;
    // The totals held (one per field position), for tests and the renderer.
    const std::vector<double>& Totals() const { return m_totals; }

    // One pass of the engine over every record of the recordset
    // (Recordset::ReadValues): the totals and, per column, its numbers,
    // dates and times and, with `texts`, its texts too. A failing read ends
    // the pass: the facts then hold its error and the records before it.
    TableFacts ReadFacts(bool texts) const;
    // Holds the facts of a whole pass over the recordset bound now: its
    // totals serve the totals row (bCalcSUM becomes true), its learning of
    // the calculated columns the pages, its numbers the widths; the records
    // are not walked again for them.
    void HoldFacts(TableFacts facts);
    // The facts held, read first (without the texts) when none are held or
    // bCalcSUM was cleared; a failing read throws and holds nothing.
    const TableFacts& Facts();
    // The facts held, or null: nothing is read.
    const TableFacts* HeldFacts() const { return m_factsHeld ? &m_facts : nullptr; }
    // The text a cell of field `field` prints, as `type`, for a record read
    // by the pass: every text the pass looks at is made here.
    QString PassText(int field, int type, const PassRecord& record) const;
    // Whether a cell of field `field` (of `type`) prints the field's own
    // text as it stands: the pass then looks at that text before it asks
    // PassText for it.
    bool PrintsOwnText(int field, int type, bool calculated) const;

    // The printed field positions of a recordset of `fields` fields, in the
    // order they print.
    QList<int> PrintedColumns(int fields) const { return PrintOrder(ColFiled, ColOrder, fields); }

private:
    dao::RecordsetPtr m_rs;
    QStringList m_widths{QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("1500"),
                         QStringLiteral("1500")};
    QStringList m_aligns{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    bool m_header = false;
    bool m_final = false;
    std::vector<double> m_totals;
    // By field position: the type the totals walk found a calculated column
    // to print as (Double for numbers, Text otherwise), 0 where it did not
    // look.
    std::vector<int> m_learnt;
    TableFacts m_facts;
    bool m_factsHeld = false;

    // The page read ahead of its drawing: the cell texts of its data rows
    // (one per field position, empty for the columns not printed) and
    // whether the records ran out on it.
    struct PageRows {
        bool valid = false;
        long page = 0;           // the number asked for
        long drawn = 0;          // the number after the pull-back
        std::vector<QStringList> rows;
        bool final = false;
        std::vector<int> types;  // field types by position
    };
    PageRows m_page;
    void computeTotals();
    const ShownColumn* shown(int field) const;
    bool totalled(int field, int type) const;
};

}  // namespace tableprint
