// A stored value as the windows show it: "" for Null, the value's own text
// otherwise.
#include <gtest/gtest.h>

#include <QDate>
#include <QMetaType>

#include "core/common/StoredText.h"

namespace {

// Both kinds of Null, an invalid QVariant and a typed one holding no value, give the same empty
// QString as an empty string does, so a caller cannot tell these three apart by the result.
TEST(StoredText, NullIsEmptyAndValuesAreTheirText)
{
    struct {
        const char* name;
        QVariant value;
        QString text;
    } const cases[] = {
        {"noValue", QVariant(), QString()},
        {"nullText", QVariant(QMetaType::fromType<QString>()), QString()},
        {"nullNumber", QVariant(QMetaType::fromType<int>()), QString()},
        {"emptyText", QVariant(QString()), QString()},
        {"text", QVariant(QStringLiteral("城区 01")), QStringLiteral("城区 01")},
        {"number", QVariant(12.5), QStringLiteral("12.5")},
        {"zero", QVariant(0), QStringLiteral("0")},
        {"date", QVariant(QDate(2024, 3, 9)), QStringLiteral("2024-03-09")},
    };
    // Zero is not treated as Null: it still gives "0", and each value that is not Null gives its
    // own text.
    for (const auto& c : cases)
        EXPECT_EQ(core::Text(c.value), c.text) << c.name;
}

}  // namespace
