#include "admin/OperatorRules.h"

#include <QList>

#include "core/db/OperatorPassword.h"

namespace admin {

namespace {

const QString kByKey = QStringLiteral(R"("编号" = ?)");

// The stored password of the operator `key`, read afresh; nothing when the
// row is gone.
std::optional<QVariant> storedPassword(dao::Database& db, const QString& key)
{
    auto rs = db.OpenRecordset(QStringLiteral(R"(SELECT "Password" FROM "SysUser" WHERE "编号" = ?)"),
                               dao::dbOpenSnapshot, {key});
    if (rs->Eof())
        return std::nullopt;
    return rs->Value(0);
}

// Characters that show nothing: controls, format marks (zero-width spaces and
// joiners, direction marks, the byte-order mark), separators, unassigned and
// private code points, and the letters and marks that are drawn empty
// (fillers, variation selectors, the braille blank).
bool Invisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        // Inside a name only the plain blank: the others look the same.
        return c != U' ';
    default:
        break;
    }
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F)
           || c == 0x2800 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0
           || (c >= 0xE0100 && c <= 0xE01EF);
}

// Scripts whose letters are whole syllables or ideographs, and characters
// that belong to no one script: no mark is written on them, so a mark after
// one adds nothing to what is read (管理员 with an accent on 员 is drawn as
// 管理员, and lays a second name over the first).
bool TakesNoMarks(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hangul:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
    case QChar::Script_Tangut:
    case QChar::Script_Nushu:
    case QChar::Script_KhitanSmallScript:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Unknown:
        return true;
    default:
        return false;
    }
}

// A letter of a script that writes its vowels, tones and stacked consonants
// as marks after the letter (Thai, Devanagari, Tibetan, Arabic, Latin with
// its accents): the marks after it belong to it.
bool CarriesMarks(char32_t c)
{
    return QChar::isLetter(c) && !TakesNoMarks(QChar::script(c));
}

// A mark of another script than its letter's (a Thai vowel on a Latin
// letter) belongs to nothing there; the accents every script shares
// (inherited) go on any letter that takes marks.
bool MarkFits(char32_t mark, char32_t letter)
{
    const QChar::Script script = QChar::script(mark);
    return script == QChar::Script_Inherited || script == QChar::Script_Common || script == QChar::script(letter);
}

// The first mark that `cluster` (a letter and the marks after it) holds
// twice once it is decomposed: the same accent twice on one letter is drawn
// once, so é followed by another acute reads as é.
char32_t RepeatedMark(const QList<char32_t>& cluster)
{
    const QString decomposed =
        QString::fromUcs4(cluster.constData(), cluster.size()).normalized(QString::NormalizationForm_D);
    QList<char32_t> seen;
    for (const char32_t c : decomposed.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            continue;
        if (seen.contains(c))
            return c;
        seen.append(c);
    }
    return 0;
}

}  // namespace

OperatorName ReadOperatorName(const QString& typed)
{
    OperatorName name;
    // Composed first: a letter and its accent typed apart become the one
    // letter they draw, and only the marks that stand apart are left.
    name.stored = typed.normalized(QString::NormalizationForm_C).trimmed();
    // The letter that the marks read so far stand on, and those marks;
    // empty after anything that takes none.
    QList<char32_t> cluster;
    for (const char32_t c : name.stored.toUcs4()) {
        if (Invisible(c)) {
            name.invisible = c;
            break;
        }
        if (!QChar::isMark(c)) {
            cluster.clear();
            if (CarriesMarks(c))
                cluster.append(c);
            continue;
        }
        if (cluster.isEmpty() || !MarkFits(c, cluster.front())) {
            name.loneMark = c;
            break;
        }
        cluster.append(c);
        if (const char32_t repeated = RepeatedMark(cluster)) {
            name.loneMark = repeated;
            break;
        }
    }
    return name;
}

QString OperatorName::Refusal() const
{
    if (invisible)
        return QStringLiteral("含有看不见的字符(%1)").arg(CodePoint(invisible));
    if (loneMark)
        return QStringLiteral("含有单独的附加符号(%1)").arg(CodePoint(loneMark));
    return QString();
}

QString CodePoint(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<ChosenOperator> FindOperator(dao::Database& db, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    auto rs = db.OpenRecordset(QStringLiteral(R"(SELECT "编号", "姓名" FROM "SysUser" WHERE "姓名" = ?)"),
                               dao::dbOpenSnapshot, {name});
    if (rs->Eof())
        return std::nullopt;
    return ChosenOperator{rs->Value(0).toString(), rs->Value(1).toString()};
}

PasswordOutcome ChangePassword(dao::Database& db, const PasswordChange& change)
{
    if (change.key.isEmpty())
        return PasswordOutcome::NoOperator;

    if (change.newPassword != change.repeated) {
        // The present password is told wrong first, as the window checks it first.
        const std::optional<QVariant> stored = storedPassword(db, change.key);
        if (!stored)
            return PasswordOutcome::NoOperator;
        return OperatorPassword::Matches(*stored, change.present) ? PasswordOutcome::NewDiffer
                                                                   : PasswordOutcome::WrongPresent;
    }

    // The hash takes its time before the file is locked.
    const QString hash = OperatorPassword::Hash(change.newPassword);

    dao::Transaction tx(db);
    auto rs = db.OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
    rs->FindFirst(kByKey, {change.key});
    if (rs->NoMatch())
        return PasswordOutcome::NoOperator;
    // Edit takes the write lock and reads the row afresh: the password tested
    // is the one the row holds while it is changed.
    rs->Edit();
    if (!OperatorPassword::Matches(rs->Value(QStringLiteral("Password")), change.present)) {
        rs->CancelUpdate();
        return PasswordOutcome::WrongPresent;
    }
    rs->SetValue(QStringLiteral("Password"), hash);
    rs->Update();
    tx.Commit();
    return PasswordOutcome::Changed;
}

HandOver TestHandOver(dao::Database& db, const QString& key, const QString& typed)
{
    HandOver result;
    if (key.isEmpty())
        return result;
    auto rs = db.OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
    rs->FindFirst(kByKey, {key});
    if (rs->NoMatch())
        return result;
    result.stored = rs->Value(QStringLiteral("Password"));
    result.name = rs->Value(QStringLiteral("姓名")).toString();
    if (!OperatorPassword::Matches(result.stored, typed))
        return result;
    result.accepted = true;
    result.operatorRow = rs;
    return result;
}

}  // namespace admin
