#include "core/db/OperatorPassword.h"

#include "core/common/AppError.h"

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

}  // namespace

bool IsHashed(const QString& stored)
{
    return stored.startsWith(QLatin1String(kHashPrefix));
}

bool Matches(const QVariant& stored, const QString& typed)
{
    if (!stored.isValid() || stored.isNull())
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

}  // namespace OperatorPassword
