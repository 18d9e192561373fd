#include "tableprint/RsPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <charconv>
#include <cmath>

#include "core/common/ListText.h"
#include "core/common/VbConv.h"
#include "tableprint/CellWriter.h"

namespace tableprint {

namespace {

// Whole pixels: halves go to the even neighbour, as the drawing has always
// rounded its positions.
double R(double v) { return std::nearbyint(v); }

QColor WinColor(long rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

Qt::PenStyle WinPenStyle(long style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QPen WinPen(long style, double width, long color)
{
    // A width that rounds to 0 is the thinnest line the device draws.
    QPen pen(WinColor(color), R(width), WinPenStyle(style));
    pen.setCosmetic(R(width) == 0);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

bool Totalled(int type)
{
    return type == dao::dbInteger || type == dao::dbCurrency || type == dao::dbSingle || type == dao::dbDouble;
}

QString TotalText(double total, int type)
{
    return type == dao::dbCurrency ? vb::Format(total, QStringLiteral("0.00")) : vb::CStr(total);
}

QString CellText(const QVariant& v, int type)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (type == dao::dbCurrency)
        return vb::Format(v.toDouble(), QStringLiteral("0.00"));
    // A Yes/No field reads as the grid editor shows it on paper: a tick for
    // yes, nothing for no.
    if (type == dao::dbBoolean) {
        bool ok = false;
        return listtext::Truth(v, &ok) && ok ? QStringLiteral("√") : QString();
    }
    return listtext::DefaultText(v);
}

namespace {

// The alignment entry of a column as Qt flags: 0 left, 1 centred, 2 right.
int AlignFlags(const QString& entry)
{
    const int v = int(vb::Val(entry));
    if (v & 2)
        return Qt::AlignRight;
    if (v & 1)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// What one drawing works with: the target's factor and the spacings in its
// pixels, the column widths, the formats.
struct Metrics {
    double k, h, gv, gh, d, t;
    std::vector<double> width;   // by field position, pixels of the target
    std::vector<int> format;     // data and totals cells
};

}  // namespace

double PrintedNumber(const QVariant& value)
{
    // The text is made only to be read back: rounding to the digits it would
    // show gives the same number at a fraction of the cost (a month's charges
    // are totalled in a third of the time).
    const auto shown = [](double v, int significant) {
        if (!std::isfinite(v))
            return vb::Val(vb::CStr(v));
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, significant - 1);
        double read = 0;
        if (std::from_chars(text, end.ptr, read).ec != std::errc())
            return vb::Val(QString::fromLatin1(text, end.ptr - text));   // beyond a double: Val's overflow
        return read;
    };
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double: {
        // An amount of at most four decimals and fifteen digits prints as
        // itself: a double that m / 10^4 gives exactly is the one nearest
        // that decimal, which is what its text reads back as.
        const double v = value.toDouble();
        const double m = std::nearbyint(v * 1e4);
        if (std::fabs(m) < 1e15 && m / 1e4 == v)
            return v;
        return shown(v, 15);
    }
    case QMetaType::Float:
        return listtext::ShownSingle(value.toFloat());
    default:
        return vb::Val(listtext::DefaultText(value));
    }
}

double ListedFen(const QString& text)
{
    // Each amount rounded to the fen as its text reads, as the list adds
    // them: yuan as binary fractions would drift on a long list.
    return std::round(vb::Format(vb::Val(text), QStringLiteral("0.00")).toDouble() * 100.0);
}

QString ListedTotalText(double total)
{
    return vb::Format(total, QStringLiteral("0.00"));
}

bool QueryStopped(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const dao::DaoError& e) {
        return dao::IsQueryStop(e.Number());
    } catch (...) {
        return false;
    }
}

RsPrinter::RsPrinter() = default;
RsPrinter::~RsPrinter() = default;

void RsPrinter::SetColWidthStr(const QString& value) { m_widths = value.split(QLatin1Char(',')); }
void RsPrinter::SetColAlignStr(const QString& value) { m_aligns = value.split(QLatin1Char(',')); }
void RsPrinter::SetRowSource(dao::RecordsetPtr rs)
{
    m_rs = std::move(rs);
    m_page = {};
    m_learnt.clear();
    m_facts = {};
    m_factsHeld = false;
}

namespace {

// The lists fitted to the fields (missing entries added as "0", entries past
// the last field dropped) and the values of this drawing derived from them.
Metrics Prepare(const TableTarget& obj, QStringList& widths, QStringList& aligns, int fields, const RsPrinter& m)
{
    widths.resize(fields);
    aligns.resize(fields);
    for (QString& w : widths)
        if (w.isEmpty())
            w = QStringLiteral("0");
    Metrics x;
    x.k = obj.FactorX();
    x.h = obj.TwipsY(m.RowHeight);
    x.gv = (m.VSpace - m.GridWidth) * x.k;
    x.gh = (m.HSpace - m.GridWidth) * x.k;
    x.d = m.BoarderDistance * x.k / 2;
    x.t = 3 * x.k;
    const int f = m.WordWrap ? int(Qt::AlignTop | Qt::TextWordWrap) : int(Qt::AlignVCenter | Qt::TextSingleLine);
    for (int i = 0; i < fields; ++i) {
        x.width.push_back(obj.TwipsX(vb::Val(widths[i])));
        x.format.push_back(AlignFlags(aligns[i]) | f);
    }
    return x;
}

}  // namespace

QList<int> PrintOrder(const QList<bool>& printedFlags, const QList<int>& order, int fields)
{
    const auto printed = [&](int i) { return i >= 0 && i < fields && i < printedFlags.size() && printedFlags[i]; };
    QList<int> columns;
    QList<bool> taken(std::max(fields, 0), false);
    for (int i : order)
        if (printed(i) && !taken[i]) {
            columns << i;
            taken[i] = true;
        }
    for (int i = 0; i < fields; ++i)
        if (printed(i) && !taken[i])
            columns << i;
    return columns;
}

long RsPrinter::GetWidth(const TableTarget& obj) const
{
    const double k = obj.FactorX();
    double s = 0;
    int z = 0;
    for (int i = 0; i < m_widths.size(); ++i) {
        if (i >= ColFiled.size() || !ColFiled[i])
            continue;
        const double w = obj.TwipsX(vb::Val(m_widths[i]));
        s += w;
        if (w == 0)
            ++z;
    }
    double width = R(s + (HSpace - GridWidth) * k * (iColNum - z));
    if (BoarderPrint)
        width = R(width + BoarderDistance * k);
    return long(width);
}

long RsPrinter::GetHeight(const TableTarget& obj, bool Including_FieldNames) const
{
    const double k = obj.FactorY();
    const double h = obj.TwipsY(RowHeight), gv = (VSpace - GridWidth) * k;
    const int rows = RowsPerPage + (Including_FieldNames ? 1 : 0);
    double height = (h + gv) * rows - gv;
    if (BoarderPrint)
        height += BoarderDistance * k;
    return long(R(height));
}

double RsPrinter::TableBottom(const TableTarget& obj, int rows) const
{
    // The steps of PrintOut, so that the bottom is the one it will draw.
    const double k = obj.FactorX();
    const double h = obj.TwipsY(RowHeight), gv = (VSpace - GridWidth) * k, d = BoarderDistance * k / 2;
    double y = (BoarderPrint ? PosTop + d : PosTop) + h + gv;
    double bottom = R(y - gv);
    for (int r = 0; r < rows; ++r) {
        bottom = R(R(y) + h);
        y += h + gv;
    }
    return BoarderPrint ? bottom + d : bottom;
}

void RsPrinter::PrintFields(TableTarget& obj)
{
    if (!m_rs)
        return;
    bool saved = false;
    try {
        const dao::Fields fields = m_rs->Fields();
        const int n = fields.Count();
        const Metrics m = Prepare(obj, m_widths, m_aligns, n, *this);
        double x = R(BoarderPrint ? PosLeft + m.d : PosLeft);
        const double y = R(BoarderPrint ? PosTop + m.d : PosTop);
        const double h = R(m.h);
        QPainter* p = obj.painter;
        const QPen grid = WinPen(GridStyle, GridWidth * m.k, GridColor);
        CellWriter text(p, obj, TextColor);
        if (p) {
            p->save();
            saved = true;
            p->setFont(obj.font);
            p->setPen(grid);
            p->setBrush(WinColor(FillColor));
        }
        for (int i : PrintedColumns(n)) {
            const ShownColumn* listed = shown(i);
            const QString name = listed ? listed->heading : fields.Item(i).Name();
            const double left = R(x), top = R(y);
            const double right = R(left + m.width[i]), bottom = R(top + h);
            if (p) {
                if (GridPrint) {
                    p->setPen(grid);
                    p->drawRoundedRect(QRectF(left, top, right - left, bottom - top), obj.TwipsX(RoundX) / 2,
                                       obj.TwipsY(RoundY) / 2);
                }
                const QRectF box(QPointF(R(left + m.t), R(top + m.t)), QPointF(R(right - m.t), R(bottom - m.t)));
                text.Draw(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);
            }
            if (m.width[i] != 0)
                x = R(x + m.width[i] + m.gh);
        }
        if (p && HorLines) {
            const double off = R(m.gv / 2);
            const double ly = y + h + off;
            p->setPen(grid);
            p->drawLine(QPointF(R(PosLeft), ly), QPointF(R(PosLeft + GetWidth(obj)), ly));
        }
        if (saved)
            obj.painter->restore();
        m_header = true;
    } catch (...) {
        // The header row ends where it failed; the rows then start at the
        // top of the table.
        if (saved)
            obj.painter->restore();
    }
}

void RsPrinter::ReadPage(long& PageNumber)
{
    LastError = nullptr;
    m_page = {};
    if (!m_rs)
        return;
    const long asked = PageNumber;
    dao::Recordset& rs = *m_rs;
    int n = 0;
    try {
        const dao::Fields fields = rs.Fields();
        n = fields.Count();
        for (int i = 0; i < n; ++i)
            m_page.types.push_back(i < int(m_learnt.size()) && m_learnt[size_t(i)] ? m_learnt[size_t(i)]
                                                                                   : int(fields.Item(i).Type()));
        // One jump to the page's first record; the pages before it are not
        // read (the record count is only needed when the jump ends past the
        // records, and then every record has been reached).
        long p = std::labs(PageNumber - 1);
        if (!(rs.Bof() && rs.Eof())) {
            // From the row the recordset stands on when it stands on one (the
            // next page starts where the last one ended): one step there.
            const long target = p * RowsPerPage;
            // (A table cursor counts its rows to learn its position: not there.)
            const long at = target > 0 && rs.Type() != dao::dbOpenTable ? rs.AbsolutePosition() : -1;
            if (at < 0) {
                rs.MoveFirst();
                if (target > 0)
                    rs.Move(target);
            } else if (at != target) {
                rs.Move(target - at);
            }
        }
        if (rs.Eof()) {
            const long records = rs.RecordCount();
            if (long(p) * RowsPerPage > records) {
                // A page past the end shows the last page, the one that holds
                // the totals row.
                while (p > 0 && long(p) * RowsPerPage > records)
                    --p;
                PageNumber = p + 1;
                if (records > 0) {
                    rs.MoveFirst();
                    if (p * RowsPerPage > 0)
                        rs.Move(p * RowsPerPage);
                }
            }
        }
    } catch (...) {
        LastError = std::current_exception();
        m_page.valid = true;
        m_page.page = asked;
        m_page.drawn = PageNumber;
        return;
    }
    // A stopped query ends the reading at once: it is kept as the failure.
    bool stopped = false;
    const auto failed = [&] {
        const std::exception_ptr error = std::current_exception();
        if (QueryStopped(error)) {
            stopped = true;
            LastError = error;
        } else if (!LastError) {
            LastError = error;
        }
    };
    for (int r = 0; r < RowsPerPage; ++r) {
        try {
            if (rs.Eof()) {
                m_page.final = true;
                break;
            }
        } catch (...) {
            failed();
            break;
        }
        m_page.rows.emplace_back(n);
        QStringList& row = m_page.rows.back();
        try {
            // A column printed as its list shows it reads the whole record.
            std::vector<QVariant> record;
            if (!ShownCols.empty())
                for (int i = 0; i < n; ++i)
                    record.push_back(rs.Value(i));
            for (int i = 0; i < n; ++i)
                if (i < ColFiled.size() && ColFiled[i]) {
                    const ShownColumn* listed = shown(i);
                    row[i] = listed ? listed->text(record.data()) : CellText(rs.Value(i), m_page.types[i]);
                }
        } catch (...) {
            // The row keeps the cells read so far; the next slot goes on.
            failed();
        }
        if (stopped)
            break;
        try {
            rs.MoveNext();
        } catch (...) {
            failed();
            break;
        }
    }
    // The records ran out exactly at the page's last slot: the totals row
    // stands in the first slot of the next page.
    if (m_page.final && !bCalcSUM && !stopped) {
        try {
            computeTotals();
        } catch (...) {
            failed();
        }
    }
    // What was read before a stop is not the page.
    if (stopped) {
        m_page.rows.clear();
        m_page.final = false;
    }
    m_page.valid = true;
    m_page.page = asked;
    m_page.drawn = PageNumber;
}

const ShownColumn* RsPrinter::shown(int field) const
{
    const auto it = ShownCols.find(field);
    return it != ShownCols.end() && it->second.text ? &it->second : nullptr;
}

bool RsPrinter::totalled(int field, int type) const
{
    const ShownColumn* listed = shown(field);
    return listed ? listed->totalled : Totalled(type);
}

void RsPrinter::PrintOut(TableTarget& obj, long& PageNumber)
{
    if (!m_rs)
        return;
    if (!m_page.valid || m_page.page != PageNumber)
        ReadPage(PageNumber);
    else
        PageNumber = m_page.drawn;
    const PageRows page = std::move(m_page);
    m_page = {};
    const int n = int(page.types.size());

    const Metrics m = Prepare(obj, m_widths, m_aligns, n, *this);
    QPainter* p = obj.painter;
    const long W = GetWidth(obj);
    const double x0 = BoarderPrint ? PosLeft + m.d : PosLeft;
    double y = BoarderPrint ? PosTop + m.d : PosTop;
    if (m_header) {
        y += m.h + m.gv;
        m_header = false;
    }
    const double off = R(m.gv / 2);
    const QPen grid = WinPen(GridStyle, GridWidth * m.k, GridColor);
    CellWriter text(p, obj, TextColor);
    const double rx = obj.TwipsX(RoundX) / 2, ry = obj.TwipsY(RoundY) / 2;
    if (p) {
        p->save();
        p->setFont(obj.font);
        p->setPen(grid);
        p->setBrush(WinColor(FillColor));
    }
    auto box = [&](const QRectF& cell) {
        if (p && GridPrint) {
            p->setPen(grid);
            p->drawRoundedRect(cell, rx, ry);
        }
    };
    auto write = [&](const QRectF& textBox, int format, const QString& s, bool number = false) {
        text.Draw(textBox, format, s, number);
    };
    auto cellAt = [&](double x, double top, int i) {
        const double left = R(x), t = R(top);
        return QRectF(QPointF(left, t), QPointF(R(left + m.width[i]), R(t + m.h)));
    };
    auto inset = [&](const QRectF& c) {
        return QRectF(QPointF(R(c.left() + m.t), R(c.top() + m.t)), QPointF(R(c.right() - m.t), R(c.bottom() - m.t)));
    };
    auto advance = [&](double x, int i) { return m.width[i] != 0 ? x + m.width[i] + m.gh : x; };
    const QList<int> columns = PrintedColumns(n);

    std::vector<double> leftEdge(n, 0.0);
    double bottom = 0;
    bool anyRow = false;
    for (size_t r = 0; r < page.rows.size(); ++r) {
        double x = x0;
        for (int i : columns) {
            const QRectF cell = cellAt(x, y, i);
            box(cell);
            write(inset(cell), m.format[i], page.rows[r][i], NumericField(page.types[i]));
            if (VerLines)
                leftEdge[i] = cell.left();
            x = advance(x, i);
        }
        bottom = R(R(y) + m.h);
        anyRow = true;
        y += m.h + m.gv;
        if (p && HorLines && long(r) != RowsPerPage - 1) {
            p->setPen(grid);
            const double ly = R(y - off);
            p->drawLine(QPointF(R(PosLeft), ly), QPointF(R(PosLeft + W), ly));
        }
    }
    m_final = false;
    if (page.final) {
        m_final = true;
        // "合计" stands in the first printed column that has no total of its
        // own, so that a total never covers it; when every printed column is
        // totalled, it goes before the first total where both fit, and on a
        // line of its own over the totals where they do not.
        const QString label = QStringLiteral("合计");
        const int first = columns.isEmpty() ? -1 : columns.first();
        int labelled = -1;
        for (int i : columns)
            if (!totalled(i, page.types[i])) {
                labelled = i;
                break;
            }
        const auto totalOf = [&](int i) {
            const double total = i < int(m_totals.size()) ? m_totals[i] : 0.0;
            return shown(i) ? ListedTotalText(total) : TotalText(total, page.types[i]);
        };
        const auto labelCell = [&](const QRectF& cell, int i) {
            box(cell);
            write(QRectF(QPointF(cell.left(), R(cell.top() + m.t)), cell.bottomRight()), m.format[i], label);
        };
        const QFontMetricsF fm(obj.font, obj.device);
        bool beside = false;
        if (labelled < 0 && first >= 0) {
            const QString both = label + QLatin1Char(' ') + totalOf(first);
            beside = fm.horizontalAdvance(both) <= inset(cellAt(x0, y, first)).width();
            if (!beside) {
                labelled = -2;   // on its own line: no total stands in its cell
                labelCell(cellAt(x0, y, first), first);
                bottom = R(R(y) + m.h);
                y += m.h + m.gv;
                if (p && HorLines) {
                    p->setPen(grid);
                    const double ly = R(y - off);
                    p->drawLine(QPointF(R(PosLeft), ly), QPointF(R(PosLeft + W), ly));
                }
            }
        }
        double x = x0;
        for (int i : columns) {
            const int type = page.types[i];
            const QRectF cell = cellAt(x, y, i);
            if (i == labelled) {
                labelCell(cell, i);
            } else if (totalled(i, type)) {
                QString s = totalOf(i);
                if (beside && i == first)
                    s = label + QLatin1Char(' ') + s;
                box(cell);
                write(inset(cell), m.format[i], s, true);
            }
            x = advance(x, i);
        }
        bottom = R(R(y) + m.h);
        anyRow = true;
    }
    if (!anyRow)
        bottom = R(y - m.gv);
    if (p)
        p->restore();

    CurX = float(PosLeft + W);
    CurY = float(BoarderPrint ? bottom + m.d : bottom);
    if (p && BoarderPrint) {
        p->save();
        p->setPen(WinPen(BoarderStyle, BoarderWidth * m.k, BoarderColor));
        p->setBrush(Qt::NoBrush);
        const double l = R(PosLeft), t = R(PosTop), r = R(PosLeft + W), b = R(bottom + m.d);
        const QPointF corners[] = {{r, b}, {l, b}, {l, t}, {r, t}};
        p->drawPolygon(corners, 4);
        p->restore();
    }
    if (p && VerLines) {
        const double voff = R(m.gh / 2);
        p->save();
        p->setPen(grid);
        // The first column's left is the border's: whichever field stands
        // first gets no line there, so that no second line runs inside the
        // border's room.
        for (int j : columns) {
            if (leftEdge[j] == 0 || j == columns.first())
                continue;
            const double lx = leftEdge[j] - voff;
            if (lx > PosLeft)
                p->drawLine(QPointF(lx, R(PosTop)), QPointF(lx, R(bottom + m.d)));
        }
        p->restore();
    }
}

}  // namespace tableprint
