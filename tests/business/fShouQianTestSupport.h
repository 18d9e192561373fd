/*
 * Sets up a test desk for the discount-code window and tears it down: a new database file seeded
 * with subscribers, codes and the code counter, a shown main window, and the logged-in operator.
 * The static helpers run SQL and read rows back through the shared global database connection,
 * seeing the stored data rather than the window's view of it. Open shows the window singleton and
 * waits until it is active. The key helpers send input to whichever field has focus.
 * EnterWithPicker answers the modal picker from inside its own event loop and counts how often it
 * appeared.
 */
#pragma once
// The discount-code window on a database made by the schema code, with a
// main window to own it, the operator 张会计 logged in and the notices
// recorded. Three subscribers; codes 00005 (the newest) and 00007 issued;
// the counter at 7.
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "business/fPayFind.h"
#include "business/fShouQian.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

namespace shouqiantest {

class Desk {
public:
    Desk()
    {
        path = testenv::NewFolder(QStringLiteral("shouqian")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(path, DbPassword());
        wsMain = std::make_shared<dao::Workspace>();
        dbMain = wsMain->OpenDatabase(path, DbPassword());
        AddSubscriber("000001", "A001", "张三", "0731-88661111", "人民路1号");
        AddSubscriber("000002", "A002", "李四", "0731-22223333", "解放路8号");
        AddSubscriber("000003", "A003", "王五", "13900001111", "人民路5号");
        AddCode("00007", "000002", 20, "旧码");
        AddCode("00005", "000001", 50, "经理批准");
        // The counter is set to the highest code number issued, 7, not to the last one inserted,
        // 00005.
        Exec(R"(UPDATE "System" SET "ShouQian" = 7)");
        sCaoZuoYuan = QStringLiteral("张会计");
        main = std::make_unique<QMainWindow>();
        main->resize(800, 600);
        main->show();
        SetMainWindow(main.get());
    }
    ~Desk()
    {
        // The two window singletons are deleted first, while the main window and the database
        // still exist; the connection is then closed before it is released.
        delete fShouQian::Instance();
        delete fPayFind::Instance();
        main.reset();
        sCaoZuoYuan.clear();
        dbMain->Close();
        dbMain.reset();
        wsMain.reset();
    }

    // These helpers are static because they go through the global dbMain, so they work only
    // between the constructor and the destructor.
    static void Exec(const char* sql, const QVariantList& params = {})
    {
        dbMain->Execute(QString::fromUtf8(sql), params);
    }
    static void AddSubscriber(const char* serial, const char* number, const char* name, const char* phone,
                              const char* address)
    {
        Exec(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","用户地址") VALUES (?,?,?,?,?))",
             {QString::fromUtf8(serial), QString::fromUtf8(number), QString::fromUtf8(name), QString::fromUtf8(phone),
              QString::fromUtf8(address)});
    }
    static void AddCode(const char* code, const QVariant& serial, const QVariant& amount, const char* remark)
    {
        Exec(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注","授权人","授权时间")
                VALUES (?,?,?,?,'老会计','2024-01-02 08:00:00'))",
             {QString::fromUtf8(code), serial, amount, QString::fromUtf8(remark)});
    }
    // A code row as another seat reads it: serial, amount, remark, issuer.
    static QStringList Code(const char* code)
    {
        auto rs = dbMain->OpenRecordset(
            QStringLiteral(R"(SELECT "用户流水号","优惠金额","备注","授权人" FROM "youhui" WHERE "授权码" = ?)"),
            dao::dbOpenSnapshot, {QString::fromUtf8(code)});
        // A code with no row gives an empty list, so a test can check that a code is gone.
        if (rs->Eof())
            return {};
        return {rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString(), rs->Value(3).toString()};
    }
    static QDateTime Stamp(const char* code)
    {
        auto rs = dbMain->OpenRecordset(QStringLiteral(R"(SELECT "授权时间" FROM "youhui" WHERE "授权码" = ?)"),
                                        dao::dbOpenSnapshot, {QString::fromUtf8(code)});
        // A missing code gives a null QDateTime rather than failing.
        return rs->Eof() ? QDateTime() : rs->Value(0).toDateTime();
    }
    static long Count(const char* sql)
    {
        // There is no end-of-set check, so this fits only queries that always return one row, such
        // as COUNT(*).
        return dbMain->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot)->Value(0).toLongLong();
    }

    fShouQian* Open()
    {
        fShouQian::Show();
        fShouQian* w = fShouQian::Instance();
        // These are EXPECT checks, not ASSERT, so a failure does not stop the test and a null
        // window can still be returned.
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // A key as the operator presses it, into the field that has the focus.
    static void Key(fShouQian* w, Qt::Key key)
    {
        // With no focused field the key goes to the window itself.
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(target, key);
    }
    static void Type(fShouQian* w, const QString& text)
    {
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClicks(target, text);
    }
    // One character as an input method types it (QTest knows ASCII only).
    static void TypeChinese(fShouQian* w, const QString& text)
    {
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        for (const QChar c : text) {
            // The key is Key_unknown and the character travels as the event text, so a line edit
            // inserts it the way it would from an input method.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }
    // Presses Enter with the picker's answer given by `act` once it is up;
    // the number of times the picker came up.
    int EnterWithPicker(fShouQian* w, std::function<void(fPayFind*)> act)
    {
        int shown = 0;
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* picker = qobject_cast<fPayFind*>(modal);
            if (!picker)
                return;
            ++shown;
            // The answer is deferred with a zero timer parented to the picker, so it runs inside
            // the picker's modal loop once that loop has started, and it is dropped if the picker
            // is destroyed first.
            QTimer::singleShot(0, picker, [picker, act] { act(picker); });
        });
        // When Enter brings the picker up modally, this call returns only after act has closed it,
        // so shown is final here.
        Key(w, Qt::Key_Return);
        return shown;
    }
    static QStringList Listed(fPayFind* picker)
    {
        QStringList rows;
        // Rows are identified by the tooltip of column 0, in the order the list shows them.
        for (int i = 0; i < picker->lst->topLevelItemCount(); ++i)
            rows << picker->lst->topLevelItem(i)->toolTip(0);
        return rows;
    }

    QString path;
    std::unique_ptr<QMainWindow> main;
    testenv::Notices notices;
};

// gtest builds a new fixture for each test, so every test gets its own database file, window and
// notices.
class ShouQianWindow : public ::testing::Test, public Desk {};

}  // namespace shouqiantest
