// The table printer's one pass over a whole result: the totals of the
// totals row and, per column, what its widths need (TableFacts.h).
#include "tableprint/TableFacts.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/common/ListText.h"
#include "platform/listprint/ListText.h"
#include "tableprint/CellWriter.h"
#include "tableprint/RsPrinter.h"
#include "tableprint/TablePage.h"

namespace tableprint {

namespace {

int IntegerLength(std::int64_t n)
{
    int length = n < 0 ? 2 : 1;
    for (std::uint64_t m = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n); m >= 10; m /= 10)
        ++length;
    return length;
}

// The length of a number's general text (`significant` digits) for the
// number it reads back as, when that has at most four decimals and no
// exponent: the amounts of nearly every record.
int DecimalLength(double x, int significant)
{
    if (x == 0)
        return 1;   // "0"
    if (!std::isfinite(x))
        return -1;
    const double a = std::fabs(x);
    if (a >= (significant == 7 ? 1e7 : 1e15))
        return -1;   // written with an exponent
    const double m = std::nearbyint(a * 1e4);
    if (m == 0 || m >= 1e15 || m / 1e4 != a)
        return -1;
    const std::int64_t scaled = std::int64_t(m);
    const std::int64_t whole = scaled / 10000;
    std::int64_t fraction = scaled % 10000;
    int decimals = 4;
    while (decimals > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    const int digits = IntegerLength(whole);
    if (whole > 0 && digits + decimals > significant)
        return -1;
    return (x < 0 ? 1 : 0) + digits + (decimals > 0 ? 1 + decimals : 0);
}

// `number`: the number the value reads as (PrintedNumber); a Single's text
// has 7 digits, a Double's 15.
int LengthOf(const QVariant& value, int type, double number)
{
    if (type == dao::dbCurrency || type == dao::dbBoolean)
        return -1;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return IntegerLength(value.toLongLong());
    case QMetaType::Double:
        return DecimalLength(number, 15);
    case QMetaType::Float:
        return DecimalLength(number, 7);
    default:
        return -1;
    }
}

// The widest of a column's texts in the print face: the face is monospaced
// and printed without shaping, so a text's width is the sum of its
// characters' advances (every printable ASCII character's the same), known
// after the first of each; only a text that may be the widest is measured
// whole.
class TextWidths {
public:
    TextWidths() : m_fm(Face())
    {
        m_advance.assign(0x10000, -1.f);
        m_ascii = m_fm.horizontalAdvance(QLatin1Char('0'));
    }
    // Whether `s` may be wider than `width`: false only when it is not.
    bool MayBeWider(const QString& s, double width)
    {
        const qsizetype n = s.size();
        if (n == 0 || n * m_widestGlyph <= width)
            return false;
        const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
        double sum = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = c[i];
            if (u >= 0x20 && u < 0x7F) {
                sum += m_ascii;
                continue;
            }
            if (QChar::isSurrogate(u))
                return true;   // measured whole
            float& a = m_advance[u];
            if (a < 0)
                a = float(m_fm.horizontalAdvance(QChar(u)));
            sum += a;
        }
        // No wider than the widest (the many texts as wide as it, a code's
        // or a date's, among them): the glyphs' rounding is the cell's spare.
        return sum > width + 1;
    }
    // The same of a text's UTF-8 bytes, without making its string: what is
    // not one whole character of the Basic Multilingual Plane leaves it to
    // the measuring of the whole text.
    bool MayBeWider(const QByteArray& s, double width)
    {
        const qsizetype n = s.size();
        // n bytes hold n characters at most.
        if (n == 0 || n * m_widestGlyph <= width)
            return false;
        const auto* c = reinterpret_cast<const unsigned char*>(s.constData());
        const auto follows = [&](qsizetype i) { return i < n && (c[i] & 0xC0) == 0x80; };
        double sum = 0;
        for (qsizetype i = 0; i < n;) {
            const unsigned char b = c[i];
            if (b >= 0x20 && b < 0x7F) {
                sum += m_ascii;
                ++i;
                continue;
            }
            char32_t u = b;
            if (b >= 0x80) {
                if ((b & 0xE0) == 0xC0 && follows(i + 1)) {
                    u = char32_t(b & 0x1F) << 6 | (c[i + 1] & 0x3F);
                    if (u < 0x80)
                        return true;
                    i += 2;
                } else if ((b & 0xF0) == 0xE0 && follows(i + 1) && follows(i + 2)) {
                    u = char32_t(b & 0x0F) << 12 | char32_t(c[i + 1] & 0x3F) << 6 | (c[i + 2] & 0x3F);
                    if (u < 0x800 || QChar::isSurrogate(u))
                        return true;
                    i += 3;
                } else {
                    return true;   // past the plane, or broken
                }
            } else {
                ++i;
            }
            float& a = m_advance[u];
            if (a < 0)
                a = float(m_fm.horizontalAdvance(QChar(char16_t(u))));
            sum += a;
        }
        return sum > width + 1;
    }
    // Keeps `s` in `widest` (its width in `width`) when it is wider.
    void See(const QString& s, QString& widest, double& width)
    {
        if (!MayBeWider(s, width))
            return;
        const double exact = m_fm.horizontalAdvance(s);
        if (exact > width) {
            width = exact;
            widest = s;
        }
    }

private:
    static QFont Face()
    {
        static QImage twips = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.setDotsPerMeterX(56693);   // 1440 dots an inch
            image.setDotsPerMeterY(56693);
            return image;
        }();
        return PageFont(kPoints, false, &twips, true);
    }
    static constexpr double kPoints = 10;
    QFontMetricsF m_fm;
    double m_widestGlyph = platform::kWidestCharEms * kPoints * 20;
    double m_ascii = 0;
    std::vector<float> m_advance;
};

}  // namespace

int PrintedLength(const QVariant& value, int type)
{
    if (!value.isValid() || value.isNull() || !listtext::IsNumber(value))
        return -1;
    return LengthOf(value, type, PrintedNumber(value));
}

QString RsPrinter::PassText(int field, int type, const PassRecord& record) const
{
    if (const ShownColumn* listed = shown(field)) {
        // A column printed as its list shows it reads the whole record.
        std::vector<QVariant> whole(record.at->size());
        for (size_t f = 0; f < whole.size(); ++f)
            whole[f] = record.Value(int(f));
        return listed->text(whole.data());
    }
    return CellText(record.Value(field), type);
}

bool RsPrinter::PrintsOwnText(int, int type, bool calculated) const
{
    return !calculated && (type == dao::dbText || type == dao::dbMemo);
}

TableFacts RsPrinter::ReadFacts(bool texts) const
{
    TableFacts facts;
    facts.texts = texts;
    if (!m_rs)
        return facts;
    std::vector<int> columns;
    std::vector<listtext::ValueKinds> kinds;
    std::vector<double> widest;
    std::vector<bool> own;   // by k: the cell prints the field's own text
    std::vector<double> listedFen;   // by k: the total of a column printed as its list shows it
    std::optional<TextWidths> measure;
    try {
        const dao::Fields fields = m_rs->Fields();
        const int n = fields.Count();
        facts.columns.resize(size_t(n));
        std::vector<int> at(size_t(n), -1);
        for (int i = 0; i < n; ++i) {
            const dao::Field f = fields.Item(i);
            ColumnFacts& c = facts.columns[size_t(i)];
            c.name = f.Name();
            c.type = f.Type();
            c.calculated = f.Calculated();
            // Without the texts: what is never cut (numbers, dates, times)
            // and the calculated columns, which may hold amounts.
            // A column printed as its list shows it reads the whole record.
            c.read = texts || c.calculated || NumericField(c.type) || !ShownCols.empty();
            if (c.read) {
                at[size_t(i)] = int(columns.size());
                columns.push_back(i);
            }
        }
        kinds.resize(columns.size());
        for (int i : columns) {
            const ColumnFacts& c = facts.columns[size_t(i)];
            own.push_back(PrintsOwnText(i, c.type, c.calculated));
        }
        widest.assign(columns.size(), 0.0);
        listedFen.assign(columns.size(), 0.0);
        if (texts)
            measure.emplace();
        if (columns.empty())
            return facts;
        // Every value as it prints, in one pass of the engine over the
        // records in their order: a number read back from its text is added
        // to its column's total (a Single's 320.1 as 320.1).
        m_rs->ReadValues(columns, [&](const QVariant* v) {
            const PassRecord record{v, &at};
            ++facts.records;
            for (size_t k = 0; k < columns.size(); ++k) {
                const QVariant& value = v[k];
                const int i = columns[k];
                ColumnFacts& c = facts.columns[size_t(i)];
                // The texts a list shows (an amount with its months, a stop
                // state in words) are never cut: kept as a number's are.
                if (const ShownColumn* listed = shown(i)) {
                    const QString s = PassText(i, c.type, record);
                    if (s.size() > c.longestNumber.size())
                        c.longestNumber = s;
                    if (listed->totalled)
                        listedFen[k] += ListedFen(s);
                    continue;
                }
                if (!value.isValid() || value.isNull())
                    continue;
                if (!c.calculated && c.type == dao::dbDate && value.typeId() == QMetaType::QDateTime) {
                    (value.toDateTime().time() == QTime(0, 0) ? c.dates : c.times) = true;
                    continue;
                }
                if (!c.calculated && c.type == dao::dbDate && value.typeId() == QMetaType::QDate) {
                    c.dates = true;
                    continue;
                }
                if (!c.calculated && c.type == dao::dbBoolean) {
                    c.ticks = c.ticks || !PassText(i, c.type, record).isEmpty();
                    continue;
                }
                const bool number = c.calculated ? kinds[k].See(value) : listtext::IsNumber(value);
                if (number || (!c.calculated && NumericField(c.type))) {
                    // A calculated column's numbers print as a Double's.
                    const int type = c.calculated ? int(dao::dbDouble) : c.type;
                    int length = -1;
                    if (number) {
                        const double x = PrintedNumber(value);
                        if (c.calculated || Totalled(c.type))
                            c.total += x;
                        c.largest = c.numbers ? std::max(c.largest, x) : x;
                        c.smallest = c.numbers ? std::min(c.smallest, x) : x;
                        c.numbers = true;
                        length = LengthOf(value, type, x);
                    }
                    // The text itself only where it may be the longest yet.
                    if (length < 0 || length > c.longestNumber.size()) {
                        const QString s = PassText(i, type, record);
                        if (s.size() > c.longestNumber.size())
                            c.longestNumber = s;
                    }
                } else if (measure) {
                    // A field's own text as its bytes: made a string only
                    // when it may be the widest yet.
                    if (own[k] && value.typeId() == QMetaType::QByteArray) {
                        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
                        if (measure->MayBeWider(bytes, widest[k]))
                            measure->See(QString::fromUtf8(bytes), c.widestText, widest[k]);
                        continue;
                    }
                    // A field's own text is looked at where it stands; the
                    // text the cell prints is made only when it may be the
                    // widest yet.
                    if (own[k] && value.typeId() == QMetaType::QString &&
                        !measure->MayBeWider(*static_cast<const QString*>(value.constData()), widest[k]))
                        continue;
                    measure->See(PassText(i, c.calculated ? int(dao::dbText) : c.type, record), c.widestText,
                                 widest[k]);
                }
            }
        },
                        // A column printed as its list shows it reads the record's texts as strings.
                        texts && ShownCols.empty() ? dao::Recordset::PassTexts::Utf8
                                                   : dao::Recordset::PassTexts::Decoded);
    } catch (...) {
        facts.error = std::current_exception();
    }
    // A calculated column is an amount when its values are numbers and none
    // is a text; otherwise it prints every value as a text, without a total.
    for (size_t k = 0; k < columns.size(); ++k) {
        ColumnFacts& c = facts.columns[size_t(columns[k])];
        // A column printed as its list shows it: its heading, its texts, and
        // a total of two decimals as the list's 列表小计 writes it.
        if (const ShownColumn* listed = shown(columns[k])) {
            c.name = listed->heading;
            c.calculated = false;
            c.type = listed->totalled ? int(dao::dbCurrency) : int(dao::dbText);
            c.total = listed->totalled ? listedFen[k] / 100.0 : 0.0;
            c.numbers = listed->totalled;
            c.times = c.dates = c.ticks = false;
            c.widestText.clear();
            continue;
        }
        if (!c.calculated)
            continue;
        const bool amounts = kinds[k].Amounts();
        c.type = amounts ? dao::dbDouble : dao::dbText;
        if (!amounts) {
            c.total = 0;
            if (measure)
                measure->See(c.longestNumber, c.widestText, widest[k]);
            c.longestNumber.clear();
        }
    }
    return facts;
}

void RsPrinter::HoldFacts(TableFacts facts)
{
    const size_t n = facts.columns.size();
    m_learnt.assign(n, 0);
    std::vector<double> totals(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const ColumnFacts& c = facts.columns[i];
        totals[i] = c.total;
        // What the pass learnt of a calculated column holds for the pages
        // read from now on.
        if (c.calculated) {
            m_learnt[i] = c.type;
            if (i < m_page.types.size())
                m_page.types[i] = c.type;
        }
    }
    m_totals = std::move(totals);
    m_facts = std::move(facts);
    m_factsHeld = true;
    bCalcSUM = true;
}

const TableFacts& RsPrinter::Facts()
{
    if (!m_rs) {
        static const TableFacts none;
        return none;
    }
    if (!m_factsHeld || !bCalcSUM) {
        TableFacts facts = ReadFacts(false);
        if (facts.error)
            std::rethrow_exception(facts.error);
        HoldFacts(std::move(facts));
    }
    return m_facts;
}

void RsPrinter::computeTotals()
{
    TableFacts facts = ReadFacts(false);
    if (facts.error)
        std::rethrow_exception(facts.error);
    HoldFacts(std::move(facts));
}

}  // namespace tableprint
