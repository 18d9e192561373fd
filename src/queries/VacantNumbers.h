#pragma once
// The rules of the vacant-number finder (ffanwei): how a typed number splits
// into its prefix and its numeric part, the range the two bounds give, the
// numbers of a table in use inside it, and the numbers of the range nobody
// uses yet. No widgets: the window copies its boxes into a VacantSession
// and shows what the search leaves in it.
#include <QSet>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace queries {

// A typed number split at its first digit ("AB0012": prefix "AB", digits
// "0012", value 12, width 4). Without a digit the text stays whole and its
// value is 0.
struct TypedNumber {
    bool hasDigit = false;
    QString prefix;   // the characters before the first digit
    QString rest;     // the text from the first digit on (the whole text without a digit)
    double value = 0; // the leading number of `rest`
    int width = 0;    // how many digits `rest` begins with
};
TypedNumber SplitTyped(const QString& text);

// The numbers a search runs over: prefix, then n from `from` to `to`,
// written with at least `width` digits (zeros in front).
struct VacantRange {
    QString prefix;
    int width = 0;
    double from = 0;
    double to = 0;
    // The number n as the range writes it.
    QString Candidate(double n) const;
};

// The range of two typed bounds: the prefix of the end box when it has
// one, else that of the start box; the width of the start's digits; the
// bounds in ascending order. Bounds beyond the Currency range are AppError 6.
VacantRange MakeRange(const TypedNumber& start, const TypedNumber& end);

enum class RangeSize { Plain, Large, TooLarge };
// Up to 100000 between the bounds is plain; up to 500000 large (asked
// first); more is refused.
RangeSize SizeOf(const VacantRange& r);

// The values of `field` in `table` that may be numbers of the range, folded
// to one letter case: at least every value that folds to a number of the
// range. A text column is looked up in the stretches of the range (its
// index, when it has one, reads only those); any other is read in one
// forward pass, keeping the values whose leading number (after as many
// characters as the prefix has) lies inside the range. A Null holds no
// number and is passed over. A failure of the read throws.
QSet<QString> NumbersInUse(dao::Database& db, const QString& table, const QString& field, const VacantRange& r);

// The most numbers one search lists.
constexpr int kVacantLimit = 30001;

struct VacantList {
    QStringList numbers;   // ascending
    bool cut = false;      // the range holds more than kVacantLimit - 1 of them
};
// The numbers of the range that are not in use (compared in one letter
// case), ascending, ending after the first kVacantLimit.
VacantList FindVacant(const VacantRange& r, const QSet<QString>& inUse, int limit = kVacantLimit);

// What the finder holds: the two boxes as typed, and after a search the
// boxes as they are shown again and the numbers found.
struct VacantSession {
    QString startText;
    QString endText;
    VacantRange range;
    VacantList found;
};

// The window caption after a search: "共有:" n "个空缺编号！".
QString VacantCaption(int count);

// The printout: six column heads, and the numbers across the rows, six to a
// row, the last row filled up with empty cells.
QStringList VacantPrintHeads();
QStringList VacantPrintCells(const QStringList& numbers);

}  // namespace queries
