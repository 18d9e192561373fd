#pragma once
#include <QString>
#include <QVariant>

// Operator passwords (SysUser.Password). New passwords are stored as an
// Argon2id hash string (libsodium's crypto_pwhash_str, interactive limits), so
// the database file never holds them in the clear. Older databases hold plain
// passwords; those are still accepted by a plain comparison until the
// operator's password is next set, when the hash replaces them.
//
// The login, the password change and the shift hand-over all test passwords
// through OperatorPasswordMatches, so the three agree on every rule:
//   - a Null stored password matches nothing (not even an empty entry);
//   - an empty stored text matches an empty entry (the built-in administrator
//     starts that way);
//   - letter case matters.
namespace OperatorPassword {

// True when `stored` (the value of SysUser.Password) accepts `typed`.
bool Matches(const QVariant& stored, const QString& typed);

// The form to store for a new password: an Argon2id hash string with its own
// random salt (two calls for one password give different texts).
// Throws AppError when the hash cannot be made (out of memory).
QString Hash(const QString& plain);

// True when `stored` is a hash written by Hash(), false for a plain password.
bool IsHashed(const QString& stored);

}  // namespace OperatorPassword
