/*
 * Funnels every form of error into one notice. The exception_ptr forms rethrow to recover the
 * type, the std::exception form checks for a NumberedError, and all of them end in ShowErr(int,
 * QString). That overload drops the quiet cases and maps fixed numbers to texts. Notice turns any
 * throw of the alert into a returned failure text.
 */
#include "core/common/ShowErr.h"

#include <QDebug>
#include <QWidget>

#include "platform/dao/Dao.h"
#include "core/common/MainWindow.h"
#include "widgets/cMsg.h"

namespace modFunctions {

namespace {

constexpr int kNoticeMs = 3000;

QString contactSupplier()
{
    return QStringLiteral("如有问题，请与程序供应商联系!");
}

}  // namespace

QString Notice(const QString& text, int sound)
{
    try {
        return objMsg()->DisplayAlert(MainWindow(), text, kNoticeMs, sound);
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        // A throw with an empty what() still answers a non-empty text, so the caller sees that the
        // notice failed.
        return what.isEmpty() ? QStringLiteral("不能显示提示") : what;
    } catch (...) {
        return QStringLiteral("不能显示提示");
    }
}

void ShowErr(int number, const QString& description)
{
    if (description.isEmpty())
        return;
    if (number == 364)
        return;
    // A query the person started and that was stopped: the query's own
    // notice has said why (core/common/QueryRun.h).
    if (dao::IsQueryStop(number))
        return;

    QString text;
    switch (number) {
    case dao::errFieldTooSmall: text = QStringLiteral("记录内容太多!"); break;
    case dao::errNoCurrentRecord: text = QStringLiteral("没有当前记录!"); break;
    case dao::errDuplicateKey: text = QStringLiteral("由于号码重复等原因,导致不能更新记录!"); break;
    case dao::errConversion: text = QStringLiteral("由于数据类型不同或转换错误，导致更新数据失败!"); break;
    default: text = description + contactSupplier(); break;
    }
    const QString failure = Notice(text, sndWarning);
    // The second notice's own failure is dropped, so an error costs at most two attempts.
    if (!failure.isEmpty())
        Notice(failure + contactSupplier(), sndError);
}

void ShowErr(const platform::NumberedError& e)
{
    // The statement goes to the program's log for whoever looks into the
    // failure; the operator's notice never shows it.
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e); dao && !dao->Statement().isEmpty())
        qWarning().noquote() << "DAO" << e.Number() << e.Description() << "in:" << dao->Statement();
    ShowErr(e.Number(), e.Description());
}

void ShowErr(const std::exception& e)
{
    if (const auto* numbered = dynamic_cast<const platform::NumberedError*>(&e)) {
        ShowErr(*numbered);
        return;
    }
    ShowErr(0, QString::fromUtf8(e.what()));
}

void ShowErr(const std::exception_ptr& error)
{
    if (!error)
        return;
    try {
        // Rethrown only to recover its type for the catch clauses below.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowErr(e);
    } catch (...) {
        ShowErr(0, QStringLiteral("未知错误!"));
    }
}

void ShowErr()
{
    // std::current_exception is null outside a catch block, and the exception_ptr form then
    // returns.
    ShowErr(std::current_exception());
}

}  // namespace modFunctions
