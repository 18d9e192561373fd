#include "core/db/OperatorPassword.h"

#include "core/common/AppError.h"
#include "platform/dao/Dao.h"

#include <sodium.h>

#include <QByteArray>

namespace OperatorPassword {
namespace {

// Every hash crypto_pwhash_str writes with the Argon2id algorithm begins so.
constexpr char kHashPrefix[] = "$argon2id$";

void initSodium()
{
    // sodium_init is safe to call more than once; a negative result means
    // the library cannot work at all.
    if (sodium_init() < 0)
        throw AppError(7, QStringLiteral("密码模块不能初始化!"));
}

bool isStoredText(const QVariant& stored)
{
    return stored.isValid() && !stored.isNull();
}

}  // namespace

bool IsHashed(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(kHashPrefix)) || stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    // A hash string is printable ASCII throughout; anything else is someone's
    // password, which may hold any character.
    for (const QChar c : stored)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    initSodium();
    // libsodium reads the whole string (version, costs, salt and hash, and
    // nothing after them) before it can answer; -1 is a text it cannot read.
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_argon2id_str_needs_rehash(text.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE)
           >= 0;
}

bool Matches(const QVariant& stored, const QString& typed)
{
    if (!isStoredText(stored))
        return false;
    const QString value = stored.toString();
    if (!IsHashed(value))
        return value == typed;   // a plain password of an older database; case matters
    initSodium();
    const QByteArray hash = value.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size()))
           == 0;
}

QString Hash(const QString& plain)
{
    initSodium();
    const QByteArray pw = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw AppError(7, QStringLiteral("内存不足，不能保存密码!"));
    return QString::fromLatin1(out);
}

bool ReplacePlain(dao::Database& db, const QString& key, const QVariant& stored, const QString& typed)
{
    if (!isStoredText(stored) || IsHashed(stored.toString()))
        return false;
    const QString hash = Hash(typed);
    dao::Transaction tx(db);
    // Password has no NOCASE collation: "=" compares the plain text exactly.
    const long changed = db.Execute(
        QStringLiteral(R"(UPDATE "SysUser" SET "Password" = ? WHERE "编号" = ? AND "Password" = ?)"),
        {hash, key, stored.toString()});
    tx.Commit();
    return changed > 0;
}

}  // namespace OperatorPassword
