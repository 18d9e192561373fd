#include "admin/OperatorRules.h"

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

}  // namespace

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
