// Which stored passwords let an operator in: hashed ones, the plain ones of
// older databases, the empty one of the built-in administrator, and never a
// missing one.
#include "core/db/OperatorPassword.h"

#include <gtest/gtest.h>

#include <QDir>

#include <map>

#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

namespace {

// Made once: each hash costs a deliberate fraction of a second.
const QString& hashOf(const QString& plain)
{
    // The cache lives for the whole run and is keyed by the plain text, so every test here that
    // asks for "Secret9" gets the same hash string back and pays its cost once.
    static std::map<QString, QString> made;
    auto it = made.find(plain);
    if (it == made.end())
        it = made.emplace(plain, OperatorPassword::Hash(plain)).first;
    // The returned reference stays valid while other passwords are added later, because std::map
    // never moves its elements on insert.
    return it->second;
}

// A null typed means the hash string of "Secret9" itself is typed in place of a password (see the
// loop below).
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
        // Typing the stored hash as the password must fail: a hashed row is verified against the
        // typed text, never compared with it as text.
        const QString typed = c.typed ? QString::fromUtf8(c.typed) : hashedSecret.toString();
        // The stored value is a QVariant so that Null can be told apart from empty text: in these
        // cases empty text lets in only an empty entry, and Null lets in nothing at all.
        EXPECT_EQ(OperatorPassword::Matches(c.stored, typed), c.accepted) << c.name;
    }
}

TEST(OperatorPassword, HashesAreSaltedArgon2idAndNeverThePassword)
{
    // Hash is called directly, not through the cache, so a and b are two separate hashes of the
    // same password.
    const QString a = OperatorPassword::Hash(QStringLiteral("Secret9"));
    const QString b = hashOf(QStringLiteral("Secret9"));
    EXPECT_NE(a, b);                           // a salt of its own each time
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(a.contains(QStringLiteral("Secret9")));
    EXPECT_LE(a.size(), 128);                  // fits SysUser.Password
    EXPECT_TRUE(OperatorPassword::IsHashed(a));
    EXPECT_FALSE(OperatorPassword::IsHashed(QStringLiteral("Secret9")));
    // An empty text is not a hash, so it is compared as the plain empty password it is.
    EXPECT_FALSE(OperatorPassword::IsHashed(QString()));
    // A fresh hash verifies against the password it was made from.
    EXPECT_TRUE(OperatorPassword::Matches(a, QStringLiteral("Secret9")));
}

// A stored text is a hash only when libsodium can read all of it; anything
// else is someone's plain password and compares as one.
TEST(OperatorPassword, OnlyAWholeHashStringIsTakenForAHash)
{
    const QString real = hashOf(QStringLiteral("Secret9"));
    // The last '$' comes just before the encoded hash: cutting at lastDollar + 5 keeps four of its
    // characters, and cutting at lastDollar + 1 keeps none.
    const qsizetype lastDollar = real.lastIndexOf(QLatin1Char('$'));
    QString badSalt = real;
    // Finds the '$' after the "p=" cost, which opens the salt, and puts '!' at the salt's second
    // character, so one character inside is spoiled while the string keeps its shape.
    badSalt[real.indexOf(QLatin1Char('$'), real.indexOf(QStringLiteral("p=")))+ 2] = QLatin1Char('!');
    const struct {
        const char* name;
        QString stored;
        bool hashed;
    } cases[] = {
        {"as Hash writes it", real, true},
        {"the prefix alone", QStringLiteral("$argon2id$"), false},
        {"prefix and a plain word", QStringLiteral("$argon2id$secret"), false},
        {"costs but no salt or hash", QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$$"), false},
        {"cut short", real.left(lastDollar + 5), false},
        {"without its hash", real.left(lastDollar + 1), false},
        {"a character no hash holds", badSalt, false},
        {"a blank after it", real + QLatin1Char(' '), false},
        {"another algorithm", QString(real).replace(QStringLiteral("$argon2id$"), QStringLiteral("$argon2i$")), false},
        {"Chinese after the prefix", QStringLiteral("$argon2id$收费员密码"), false},
        {"plain", QStringLiteral("Secret9"), false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OperatorPassword::IsHashed(c.stored), c.hashed);
        // What is no hash is compared as the text it is.
        if (!c.hashed)
            EXPECT_TRUE(OperatorPassword::Matches(c.stored, c.stored));
    }
    // A real hash compared with itself fails, because the hash string is not the password that
    // hash was made from.
    EXPECT_FALSE(OperatorPassword::Matches(real, real));
}

// The plain password of an older file is replaced by its hash once it has
// been typed right, and only while the row still holds it.
TEST(OperatorPassword, ReplacePlainHashesOnlyThePlainTextTheRowStillHolds)
{
    const QString path = QDir(testenv::NewFolder(QStringLiteral("pw"))).filePath(QStringLiteral("tvdata.Dat"));
    // The test relies on the new file holding a SysUser row whose 编号 is '01'; every case rewrites
    // that one row.
    CreateEmptyDatabase(path, QStringLiteral("k"));
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, QStringLiteral("k"));
    // Each call opens a new snapshot, so the check reads what ReplacePlain actually left in the
    // row.
    const auto stored = [&] {
        auto rs = db->OpenRecordset(QStringLiteral(R"(SELECT "Password" FROM "SysUser" WHERE "编号" = '01')"),
                                    dao::dbOpenSnapshot);
        return rs->Value(0);
    };
    const QString hashed = hashOf(QStringLiteral("Secret9"));
    // Shaped like an argon2id string, but IsHashed does not take it for a hash, so it counts as a
    // plain password; a null typed in the table below means this text is typed.
    const QString fakeHash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$not-base64$x");
    const struct {
        const char* name;
        QVariant inRow;     // what the row holds
        QVariant tested;    // what the login tested the typed text against
        const char* typed;
        bool replaced;
    } cases[] = {
        {"plain", QStringLiteral("Secret9"), QStringLiteral("Secret9"), "Secret9", true},
        {"empty text", QString(QLatin1String("")), QString(QLatin1String("")), "", true},
        {"a plain text shaped like a hash", fakeHash, fakeHash, nullptr, true},
        {"hashed already", hashed, hashed, "Secret9", false},
        {"Null", QVariant(), QVariant(), "", false},
        {"changed at another seat meanwhile", QStringLiteral("Other1"), QStringLiteral("Secret9"), "Secret9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first writes its own value into the row, so no case depends on what the one
        // before it left.
        db->Execute(QStringLiteral(R"(UPDATE "SysUser" SET "Password" = ? WHERE "编号" = '01')"), {c.inRow});
        const QString typed = c.typed ? QString::fromUtf8(c.typed) : fakeHash;
        // tested is what the login matched the typed text against; the row is rewritten only while
        // it still holds that value, so a change made at another seat, a row that is already
        // hashed, and Null all return false.
        EXPECT_EQ(OperatorPassword::ReplacePlain(*db, QStringLiteral("01"), c.tested, typed), c.replaced);
        const QVariant after = stored();
        // When replaced, the row holds a hash that verifies against what was typed; otherwise it
        // is exactly what the case put there, Null included.
        if (c.replaced) {
            EXPECT_TRUE(OperatorPassword::IsHashed(after.toString()));
            EXPECT_TRUE(OperatorPassword::Matches(after, typed));
        } else {
            EXPECT_EQ(after, c.inRow);
        }
    }
    // Whether or not it wrote, ReplacePlain must leave no transaction open on the workspace.
    EXPECT_FALSE(ws.InTransaction());
    db->Close();
}

}  // namespace
