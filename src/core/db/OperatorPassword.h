#pragma once
#include <QString>
#include <QVariant>

namespace dao {
class Database;
}

// Operator passwords (SysUser.Password). New passwords are stored as an
// Argon2id hash string (libsodium's crypto_pwhash_str, interactive limits), so
// the database file never holds them in the clear. Older databases hold plain
// passwords; those are still accepted by a plain comparison, and the hash
// replaces them at the operator's next login or when the password is next set.
//
// The login, the password change and the shift hand-over all test passwords
// through OperatorPassword::Matches, so the three agree on every rule:
//   - a Null stored password matches nothing (not even an empty entry);
//   - an empty stored text matches an empty entry (the built-in administrator
//     starts that way);
//   - letter case matters.
namespace OperatorPassword {

// True when `stored` (the value of SysUser.Password) accepts `typed`.
bool Matches(const QVariant& stored, const QString& typed);

// The form to store for a new password: an Argon2id hash string with its own
// random salt (two calls for one password give different texts). Slow on
// purpose (a fraction of a second): never call it while a write transaction
// is open. Throws AppError when the hash cannot be made (out of memory).
QString Hash(const QString& plain);

// True when `stored` is a whole Argon2id hash string as Hash() writes it
// ("$argon2id$v=19$m=…,t=…,p=…$salt$hash", every part readable). Any other
// text, also a plain password that happens to begin "$argon2id$", is a plain
// password and is compared as such.
bool IsHashed(const QString& stored);

// After `typed` has been accepted against `stored`, the password of the
// operator whose 编号 is `key`: when `stored` is a plain text, its hash
// replaces it, in one short transaction on `db`'s workspace (the hash is made
// before the transaction begins). The row is changed only while it still
// holds that plain text, so a password set meanwhile at another seat stays.
// True when the row was changed; false for a hashed or Null `stored` and for a
// row that no longer holds it. Throws DaoError (3260 while another seat holds
// the file) or AppError (no hash could be made); nothing is changed then.
bool ReplacePlain(dao::Database& db, const QString& key, const QVariant& stored, const QString& typed);

}  // namespace OperatorPassword
