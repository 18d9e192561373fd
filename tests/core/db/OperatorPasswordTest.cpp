// Which stored passwords let an operator in: hashed ones, the plain ones of
// older databases, the empty one of the built-in administrator, and never a
// missing one.
#include "core/db/OperatorPassword.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Made once: each hash costs a deliberate fraction of a second.
const QString& hashOf(const QString& plain)
{
    static std::map<QString, QString> made;
    auto it = made.find(plain);
    if (it == made.end())
        it = made.emplace(plain, OperatorPassword::Hash(plain)).first;
    return it->second;
}

struct Case {
    const char* name;
    QVariant stored;
    const char* typed;
    bool accepted;
};

TEST(OperatorPassword, TheLoginRules)
{
    const QVariant hashedSecret = hashOf(QStringLiteral("Secret9"));
    const QVariant hashedEmpty = hashOf(QString());
    const QVariant hashedChinese = hashOf(QStringLiteral("收费员密码"));
    const Case cases[] = {
        {"plain, same", QStringLiteral("Secret9"), "Secret9", true},
        {"plain, other case", QStringLiteral("Secret9"), "secret9", false},
        {"plain, longer", QStringLiteral("Secret9"), "Secret9 ", false},
        {"plain, empty entry", QStringLiteral("Secret9"), "", false},
        {"hashed, same", hashedSecret, "Secret9", true},
        {"hashed, other case", hashedSecret, "SECRET9", false},
        {"hashed, empty entry", hashedSecret, "", false},
        {"hashed, the hash typed", hashedSecret, nullptr, false},
        {"hashed Chinese", hashedChinese, "收费员密码", true},
        {"empty text, empty entry", QString(QLatin1String("")), "", true},
        {"empty text, something typed", QString(QLatin1String("")), "x", false},
        {"hashed empty, empty entry", hashedEmpty, "", true},
        {"hashed empty, blank typed", hashedEmpty, " ", false},
        {"Null, empty entry", QVariant(), "", false},
        {"Null, anything", QVariant(), "Secret9", false},
    };
    for (const Case& c : cases) {
        const QString typed = c.typed ? QString::fromUtf8(c.typed) : hashedSecret.toString();
        EXPECT_EQ(OperatorPassword::Matches(c.stored, typed), c.accepted) << c.name;
    }
}

TEST(OperatorPassword, HashesAreSaltedArgon2idAndNeverThePassword)
{
    const QString a = OperatorPassword::Hash(QStringLiteral("Secret9"));
    const QString b = hashOf(QStringLiteral("Secret9"));
    EXPECT_NE(a, b);                           // a salt of its own each time
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(a.contains(QStringLiteral("Secret9")));
    EXPECT_LE(a.size(), 128);                  // fits SysUser.Password
    EXPECT_TRUE(OperatorPassword::IsHashed(a));
    EXPECT_FALSE(OperatorPassword::IsHashed(QStringLiteral("Secret9")));
    EXPECT_FALSE(OperatorPassword::IsHashed(QString()));
    EXPECT_TRUE(OperatorPassword::Matches(a, QStringLiteral("Secret9")));
}

}  // namespace
