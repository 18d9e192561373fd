#pragma once
// What the password window and the hand-over window do with the operators'
// rows, without a window: finding an operator by name, changing a password,
// and testing the password of the operator who takes the seat over. Every
// row is read afresh from the file, so that what another seat changed
// meanwhile (a password, a deleted operator) counts. Also the rule every
// writer of an operator's name follows.
#include <QString>
#include <QVariant>

#include <optional>

#include "platform/dao/Dao.h"

namespace admin {

// An operator's name as it is stored: in its composed form (NFC), without
// the blanks typed at either end, so that " 管理员 " is the name 管理员 (and
// repeats it), and so is 管理 followed by 员 typed in decomposed letters. A
// name that holds a character nobody sees (a zero-width space, a direction
// mark, a control character, a blank other than the plain one), or a
// combining mark that belongs to no letter once the name is composed, is
// refused: the login list would show two names that look alike and are not
// the same. A mark belongs to the letter before it when that letter is of a
// script that writes marks after its letters (Thai สมศักดิ์, Devanagari
// प्रिया, Tibetan བཀྲ་ཤིས, Arabic مُحَمَّد, pinyin ê̄), the mark is of that
// script or one every script shares, and the letter does not carry it
// already; marks may stack on one letter. A mark on an ideograph or a
// syllable of the East Asian scripts (管理员 with an acute accent after it
// is drawn as 管理员), at the start, after a blank, a digit or a sign, a
// mark of another script than its letter's, and the same mark twice on one
// letter, are on their own. The grid of operators and the import both store
// names by this rule.
struct OperatorName {
    QString stored;          // the typed name, composed and trimmed
    char32_t invisible = 0;  // the first character nobody sees; 0: none
    char32_t loneMark = 0;   // the first combining mark that belongs to no letter; 0: none
    bool Acceptable() const { return invisible == 0 && loneMark == 0; }
    // What is wrong with a refused name: "含有看不见的字符(U+200B)" or
    // "含有单独的附加符号(U+0301)"; empty for an acceptable one.
    QString Refusal() const;
};
OperatorName ReadOperatorName(const QString& typed);
// The character as an operator can look it up: "U+200B".
QString CodePoint(char32_t c);

// An operator as the windows choose one: the row's key and the name shown.
struct ChosenOperator {
    QString key;    // SysUser.编号
    QString name;   // SysUser.姓名
};

// The operator whose 姓名 is `name` (letter case ignored, as names compare
// everywhere), read afresh; none for an empty name or one no row has.
// Throws DaoError.
std::optional<ChosenOperator> FindOperator(dao::Database& db, const QString& name);

// What the password window holds: the chosen operator and the three boxes.
struct PasswordChange {
    QString key;           // 编号 of the operator chosen; empty: nobody is chosen
    QString present;       // 请输入原密码
    QString newPassword;   // 请输入新密码
    QString repeated;      // 请再次输入新密码
};

enum class PasswordOutcome {
    Changed,        // the new password's hash is stored
    NoOperator,     // nobody chosen, or the row is gone
    WrongPresent,   // the present password does not match (a Null one never does)
    NewDiffer,      // the two new ones differ (letter case counts)
};

// Tests the typed passwords and stores the new one, in this order:
// 1. nobody chosen: NoOperator;
// 2. the two new passwords differ: WrongPresent when the present one does
//    not match the stored one either, otherwise NewDiffer; nothing written;
// 3. the new password is hashed (slow on purpose), then one short
//    transaction takes the row under the write lock, reads it afresh, tests
//    the present password against it (NoOperator when the row is gone,
//    WrongPresent when it does not match) and stores the hash.
// Only Changed writes anything. Throws DaoError (3260 while another seat
// holds the file) or AppError (no hash); nothing is stored then.
PasswordOutcome ChangePassword(dao::Database& db, const PasswordChange& change);

// The hand-over's test of the operator who takes the seat.
struct HandOver {
    bool accepted = false;           // the password matched
    QString name;                    // the operator's name as the row holds it now
    QVariant stored;                 // the stored password it was tested against
    dao::RecordsetPtr operatorRow;   // accepted: a dynaset over SysUser on that operator's row
};

// Tests `typed` against the stored password of the operator whose 编号 is
// `key`, read afresh (a row that is gone, or a Null password, matches
// nothing). When it matches, a new dynaset over SysUser is opened and put on
// that row, ready to stand as the logged-in operator's row (rSysUser) for the
// rights check; nothing of the program-wide state is touched here. Throws
// DaoError.
HandOver TestHandOver(dao::Database& db, const QString& key, const QString& typed);

}  // namespace admin
