// The simple find on a small register: what it lists, a quote found
// literally, a field name the table lacks, the type check when the text box
// is left, the right it asks for, one dialog at a time, and Esc. The screen
// test shows it over a main window of 1024 × 768.
#include "QueriesTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "core/common/MainWindow.h"
#include "queries/fDlgFind.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using querytest::ConnectedDb;

namespace {

class SimpleFind : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        main.setGeometry(0, 0, 1024, 768);
        SetMainWindow(&main);
        const struct {
            const char *serial, *number, *name, *address;
        } rows[] = {
            {"000001", "A0010001", "李小红", "幸福路1号"},
            {"000002", "A0010002", "王小红", "人民路8号"},
            {"000003", "A0010003", "O'Brien", "解放路3号"},
            {"000004", "A0010004", "张伟", "建设路5号"},
            {"000005", "A0010005", nullptr, "和平街2号"},
        };
        for (const auto& r : rows)
            dbMain->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\", \"用户地址\", "
                                           "\"开户日期\") VALUES (?, ?, ?, ?, '2024-05-01')"),
                            {QString::fromUtf8(r.serial), QString::fromUtf8(r.number),
                             r.name ? QVariant(QString::fromUtf8(r.name)) : QVariant(), QString::fromUtf8(r.address)});
    }
    void TearDown() override
    {
        delete fDlgFind::Instance();
        objLvw = nullptr;
        SetMainWindow(nullptr);
        ConnectedDb::TearDown();
    }

    fDlgFind* open()
    {
        fDlgFind::Show(QStringLiteral("用户资料"));
        return fDlgFind::Instance();
    }

    // The numbers listed, in order.
    static QStringList listed()
    {
        fPView* w = fPView::Existing();
        if (!w)
            return {QStringLiteral("no list")};
        QStringList out;
        for (int r = 0; r < w->Lvw->RowCount(); ++r)
            out << w->Lvw->Text(r, 1);
        return out;
    }

    QWidget main;
};

// What a search lists: the rows whose field holds the text anywhere, in
// number order; the result list becomes the current list under its title;
// the dialog stays open for the next search.
TEST_F(SimpleFind, ListsTheMatchingRows)
{
    const struct {
        const char* name;
        QString field;
        QString text;
        QStringList numbers;
    } cases[] = {
        {"a name part", QStringLiteral("用户名称"), QStringLiteral("小红"), {"A0010001", "A0010002"}},
        {"a quote, literally", QStringLiteral("用户名称"), QStringLiteral("O'B"), {"A0010003"}},
        {"letter case ignored", QStringLiteral("用户名称"), QStringLiteral("o'b"), {"A0010003"}},
        {"a percent sign, literally", QStringLiteral("用户名称"), QStringLiteral("%"), {}},
        {"the operator's wildcards", QStringLiteral("用户名称"), QStringLiteral("?小*"), {"A0010001", "A0010002"}},
        {"a star alone: every non-Null row", QStringLiteral("用户名称"), QStringLiteral("*"),
         {"A0010001", "A0010002", "A0010003", "A0010004"}},
        {"empty: every non-Null row", QStringLiteral("用户名称"), QString(),
         {"A0010001", "A0010002", "A0010003", "A0010004"}},
        {"a date as stored", QStringLiteral("开户日期"), QStringLiteral("2024-05"),
         {"A0010001", "A0010002", "A0010003", "A0010004", "A0010005"}},
    };
    fDlgFind* dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->parentWidget(), &main);
    EXPECT_EQ(dlg->cbo->count(), 10);
    EXPECT_EQ(dlg->cbo->itemText(0), QStringLiteral("流水号"));
    for (const auto& c : cases) {
        dlg->cbo->setEditText(c.field);
        dlg->txtEnter->setText(c.text);
        dlg->cmdOk->click();
        EXPECT_EQ(listed(), c.numbers) << c.name;
        ASSERT_NE(fPView::Existing(), nullptr);
        EXPECT_EQ(fPView::Existing()->windowTitle(), QStringLiteral("用户资料查询  总数: %1").arg(c.numbers.size()) +
                                                         (c.numbers.isEmpty() ? QStringLiteral(" ") : QString()))
            << c.name;
        EXPECT_EQ(objLvw, fPView::Existing()->Lvw);
        EXPECT_EQ(objLvw->Tag.toString(), QStringLiteral("用户资料查询"));
        EXPECT_EQ(fDlgFind::Instance(), dlg);
    }
}

// A field the table does not have, or none: no search at all.
TEST_F(SimpleFind, NoFieldNoSearch)
{
    fDlgFind* dlg = open();
    ASSERT_NE(dlg, nullptr);
    testenv::Notices notices;
    for (const QString& field : {QString(), QStringLiteral("用户"), QStringLiteral("没有的字段")}) {
        dlg->cbo->setEditText(field);
        dlg->txtEnter->setText(QStringLiteral("小红"));
        dlg->cmdOk->click();
        EXPECT_EQ(fPView::Existing(), nullptr) << field.toStdString();
    }
    EXPECT_TRUE(notices.list.empty());
}

// Leaving the text box for another control checks it against the field's
// type: the alert, and the focus stays; 确定 with that text lists nothing.
// Leaving it for 取消 checks nothing.
TEST_F(SimpleFind, TheTypeCheckKeepsTheFocus)
{
    main.show();
    fDlgFind* dlg = open();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    dlg->cbo->setEditText(QStringLiteral("开户日期"));
    dlg->txtEnter->setFocus();
    QTest::keyClicks(dlg->txtEnter, QStringLiteral("abc"));
    testenv::Notices notices;
    dlg->cbo->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.list.empty(); }, 2000));
    // The dialog's focus (the notice may take the screen's for a moment).
    EXPECT_EQ(dlg->focusWidget(), dlg->txtEnter);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].text, QStringLiteral("只能是日期!"));
    EXPECT_EQ(notices.list[0].sound, sndWarning);

    notices.Restart();
    QTest::keyClick(dlg->txtEnter, Qt::Key_Return);
    EXPECT_EQ(fPView::Existing(), nullptr);
    EXPECT_TRUE(notices.Has(QStringLiteral("只能是日期!"), sndWarning));

    // Offscreen, the notice took the activation.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    dlg->txtEnter->setFocus();
    notices.Restart();
    dlg->cmdCancel->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(notices.list.empty());
    EXPECT_EQ(QApplication::focusWidget(), dlg->cmdCancel);

    // A date as stored passes and is searched.
    dlg->txtEnter->setFocus();
    dlg->txtEnter->setText(QStringLiteral("2024-05-01"));
    dlg->cbo->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(notices.list.empty());
    EXPECT_EQ(QApplication::focusWidget(), dlg->cbo);
    dlg->cmdOk->click();
    EXPECT_EQ(listed().size(), 5);
}

// Without the right 业务查询 nothing opens, and an open dialog goes.
TEST_F(SimpleFind, WithoutTheRightNothingOpens)
{
    fDlgFind* dlg = open();
    ASSERT_NE(dlg, nullptr);
    QPointer<fDlgFind> first = dlg;
    dbMain->Execute(QStringLiteral("UPDATE \"权限设置\" SET \"业务查询\" = 0"));
    testenv::Notices notices;
    fDlgFind::Show(QStringLiteral("用户资料"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(fDlgFind::Instance(), nullptr);
    EXPECT_TRUE(notices.Has(QStringLiteral("对不起，您无'业务查询'权限!请通过管理员为您设置该权限!"), sndError));
}

// One dialog: a second Show brings it forward with its list read again;
// Esc closes it.
TEST_F(SimpleFind, OneDialogAndEscCloses)
{
    main.show();
    fDlgFind* dlg = open();
    dlg->cbo->setEditText(QStringLiteral("用户名称"));
    EXPECT_EQ(open(), dlg);
    EXPECT_EQ(dlg->cbo->count(), 10);
    EXPECT_EQ(dlg->cbo->currentText(), QString());
    QPointer<fDlgFind> alive = dlg;
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    QTest::keyClick(dlg->txtEnter, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// A table that is not there is reported and nothing opens.
TEST_F(SimpleFind, AMissingTableIsReported)
{
    testenv::Notices notices;
    fDlgFind::Show(QStringLiteral("没有的表"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fDlgFind::Instance(), nullptr);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(notices.list[0].text.contains(QStringLiteral("没有的表")));
}

SCREENS_TEST_F(SimpleFind, SimpleFindDialog)
{
    main.show();
    fDlgFind* dlg = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    dlg->cbo->setCurrentIndex(dlg->cbo->findText(QStringLiteral("用户名称")));
    dlg->txtEnter->setText(QStringLiteral("小红"));
    EXPECT_LE(dlg->frameGeometry().width(), 1024);
    EXPECT_EQ(screencheck::Clipped(dlg).join(QLatin1Char('|')).toStdString(), "");
    EXPECT_TRUE(main.geometry().contains(dlg->geometry()));
    screencheck::Shot(dlg, QStringLiteral("fDlgFind"));
    // The whole screen: the dialog over the main window.
    if (!qEnvironmentVariable("TUNVEX_SHOTS").isEmpty()) {
        QApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(qEnvironmentVariable("TUNVEX_SHOTS")).filePath(QStringLiteral("fDlgFind-over-main.png")));
    }
}

}  // namespace
