// The main window's command table walked item by item: for an operator whose
// level lacks exactly one right, each command that needs it (and the toolbar
// button that repeats it) gives the refusal and opens nothing; with the right
// it opens its window under its caption. No item or button outside the fixed
// disabled set is disabled or without a command; the Shift+F keys open the
// business window on their tabs.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "admin/fMenu.h"
#include "admin/fZiLiaoSet.h"
#include "business/fShiDuanYouHui.h"
#include "business/fShouQian.h"
#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "queries/fDlgFind.h"
#include "queries/fPView.h"
#include "queries/fQuery.h"
#include "queries/fViewMoney.h"
#include "queries/ffanwei.h"
#include "platform/AppPath.h"
#include "shell/HelpPages.h"
#include "shell/MainCommands.h"
#include "shell/fHelp.h"
#include "MenuSession.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "widgets/fPopTip.h"

namespace {

using maincmd::Opens;

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// The commands a right stands in front of: every item that opens a window.
bool Opening(const maincmd::Command& c)
{
    return c.opens == Opens::Grid || c.opens == Opens::Dialog || c.opens == Opens::Window || c.opens == Opens::List
           || c.opens == Opens::Help;
}

// What is open: the visible windows (notices aside) and the main window's children.
QSet<QWidget*> OpenWindows(fMain& w)
{
    QSet<QWidget*> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &w && !qobject_cast<fPopTip*>(top))
            open.insert(top);
    for (QMdiSubWindow* s : w.MdiArea()->subWindowList())
        open.insert(s->widget());
    return open;
}

// Everything a command may open, noted as it opens and closed again: modal
// windows by their caption (the grid editor by its title), the answerable
// dialogs by their title.
class Opened {
public:
    Opened()
        : hand_([this](QWidget* modal) {
              QString caption = modal->windowTitle();
              if (auto* grid = qobject_cast<fZiLiaoSet*>(modal))
                  caption = grid->Caption();
              captions << caption;
              testenv::ModalHand::Closing(nullptr)(modal);
          })
    {
        // A question before a window (the import's warning) is answered Yes;
        // the file dialogs are cancelled once seen.
        previous_ = platform::SetDialogAnswerer([this](const platform::DialogRequest& r) {
            captions << r.title;
            return platform::DialogAnswer{r.kind == platform::DialogKind::YesNo, QString()};
        });
    }
    ~Opened() { platform::SetDialogAnswerer(previous_); }
    QStringList captions;

private:
    testenv::ModalHand hand_;
    platform::DialogAnswerer previous_;
};

class CommandWalk : public menutest::MenuSession {
protected:
    void SetUp() override
    {
        MenuSession::SetUp();
        // The logged-in operator, as the login leaves him (人员设置 reads his row afresh).
        sCaoZuoYuan = QStringLiteral("管理员");
        // Numbers by district and one business-fee table: every code-table
        // command opens its grid rather than a warning.
        bXiaoQiBanHao = true;
        bTongYiYeWuFei = true;
        w->FollowNumbering();
        // The help pages beside the program, as the build puts them there.
        ASSERT_TRUE(helppages::WritePages(platform::AppPath() + QStringLiteral("/help")));
        w->HelpFile = platform::AppPath() + QStringLiteral("/help/index.html");
    }
    void TearDown() override
    {
        delete fShouQian::Instance();
        delete fShiDuanYouHui::Instance();
        delete fDlgFind::Instance();
        delete fViewMoney::Instance();
        delete ffanwei::Instance();
        delete fQuery::Existing();
        delete fPView::Existing();
        delete fHelp::Instance();
        MenuSession::TearDown();
    }
    // The administrator's level with one right taken away or given back.
    void SetRight(const QString& right, bool granted)
    {
        dbMain->Execute(QStringLiteral(R"(UPDATE "权限设置" SET "%1"=?)").arg(right), {granted ? 1 : 0});
    }
    // Runs a command and reports whether it opened `caption` (checked after
    // the command, for the windows that stay open).
    bool OpensCaption(QAction* a, const maincmd::Command& c)
    {
        const QString caption = U(c.window);
        testenv::Notices notices;
        Opened opened;
        a->trigger();
        QTest::qWait(20);
        for (const QString& seen : opened.captions)
            if (seen.startsWith(caption))
                return true;
        for (QWidget* open : OpenWindows(*w))
            if (open->isVisible() && open->windowTitle().startsWith(caption))
                return true;
        ADD_FAILURE() << "opened " << opened.captions.join(QLatin1Char('|')).toStdString() << "; notices "
                      << notices.Texts().join(QLatin1Char('|')).toStdString();
        return false;
    }
};

// Whether a signal of an object has a receiver (QObject keeps the question
// to itself and its heirs).
struct Peek : QObject {
    static bool Connected(const QObject* o, const QMetaMethod& signal)
    {
        return (o->*(&Peek::isSignalConnected))(signal);
    }
};

// The buttons that run a command of the table.
std::vector<int> ButtonsFor(const maincmd::Command& c)
{
    std::vector<int> out;
    for (const maincmd::Button& b : maincmd::Buttons())
        if (b.repeats && qstrcmp(b.repeats, c.name) == 0)
            out.push_back(b.index);
    return out;
}

}  // namespace

TEST_F(CommandWalk, EachRightRefusesItsCommandsAndOpensThemWhenGranted)
{
    int walked = 0;
    for (const maincmd::Command& c : maincmd::Commands()) {
        if (!Opening(c) || !c.right)
            continue;
        SCOPED_TRACE(c.name);
        ++walked;
        QAction* item = w->Item(QString::fromLatin1(c.name));
        ASSERT_NE(item, nullptr);
        for (const char* right : {c.right, c.right2}) {
            if (!right)
                continue;
            SetRight(U(right), false);
            const QString refusal = QStringLiteral("对不起，您无'%1'权限!请通过管理员为您设置该权限!").arg(U(right));
            std::vector<QAction*> ways{item};
            for (int index : ButtonsFor(c))
                ways.push_back(w->TbrButton(index));
            for (QAction* way : ways) {
                const QSet<QWidget*> before = OpenWindows(*w);
                testenv::Notices notices;
                Opened opened;
                way->trigger();
                QTest::qWait(10);
                EXPECT_TRUE(notices.Has(refusal, sndError))
                    << right << " " << notices.Texts().join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(opened.captions.isEmpty()) << opened.captions.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(OpenWindows(*w), before);
            }
            SetRight(U(right), true);
        }
        EXPECT_TRUE(OpensCaption(item, c));
        for (int index : ButtonsFor(c))
            EXPECT_TRUE(OpensCaption(w->TbrButton(index), c)) << "button " << index;
    }
    EXPECT_GE(walked, 25);
}

TEST_F(CommandWalk, TheCommandsWithoutARightOpenTheirWindows)
{
    for (const maincmd::Command& c : maincmd::Commands()) {
        if (!Opening(c) || c.right)
            continue;
        SCOPED_TRACE(c.name);
        testenv::Notices notices;
        EXPECT_TRUE(OpensCaption(w->Item(QString::fromLatin1(c.name)), c));
    }
    // 交接班 repeats no item.
    const maincmd::Button* handOver = maincmd::FindButton(2);
    Opened opened;
    w->TbrButton(2)->trigger();
    EXPECT_TRUE(opened.captions.contains(U(handOver->window))) << opened.captions.join(QLatin1Char('|')).toStdString();
}

TEST_F(CommandWalk, NothingOutsideTheFixedSetIsDisabledOrDead)
{
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    QStringList disabled;
    for (const maincmd::Command& c : maincmd::Commands()) {
        if (c.opens == Opens::Separator || qstrcmp(c.name, "MnuPopMenu") == 0)
            continue;
        QAction* a = w->Item(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        if (!a->isEnabled()) {
            disabled << a->objectName();
            continue;
        }
        if (c.opens != Opens::Menu) {
            EXPECT_TRUE(Peek::Connected(a, triggered)) << c.name << " does nothing";
        }
    }
    // The broadband line and the other business, whole submenus among them.
    EXPECT_EQ(disabled, (QStringList{"mnuSetKuanDaiFeiYong", "mnuSetDSYouHuESheZhi", "mnuGLKDjiBueDaiMaBiao",
                                     "mnuKuanDai", "mnuYWKuanDaiKaiHu", "mnuYWkuanDaiShoufei", "mnuYWkuanDaiBaoTing",
                                     "mnuYWKuanDaiFuJi", "mnuYWkuanDaiQianYi", "mnuYWkuanDaiGeHu",
                                     "mnuYWKuandaibianGeng", "mnuYWKuandaiZengJi", "mnuYWKuanDaiKaZheng",
                                     "mnuYWkuanDaiXiaoHu", "mnuYWkuandaidangan", "mnuYWqita", "mnuYeWuKaiHu",
                                     "mnuTJKandaiXinZhangF", "mnuTJKuanDaibaoTingChaXun", "mnuTJKandaiQiangTingF",
                                     "mnuTJKDSqianFeichaXun", "mnuXiaoHukdFind", "mnuTjUserKDFind"}));
    // Every toolbar button is enabled and runs something.
    for (const maincmd::Button& b : maincmd::Buttons()) {
        if (!b.caption)
            continue;
        EXPECT_TRUE(w->TbrButton(b.index)->isEnabled()) << b.index;
        EXPECT_TRUE(Peek::Connected(w->TbrButton(b.index), triggered)) << b.index;
    }
    // 运营状态表 follows the numbering, and only that.
    bXiaoQiBanHao = false;
    w->FollowNumbering();
    EXPECT_FALSE(w->mnuRptJingYingZhuangTai->isEnabled());
    bXiaoQiBanHao = true;
    w->mnuTongJi->popup(w->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(w->mnuRptJingYingZhuangTai->isEnabled());
    w->mnuTongJi->hide();
}

TEST_F(CommandWalk, ShiftFKeysOpenTheBusinessWindowOnTheirTabs)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    int keys = 0;
    for (const maincmd::Command& c : maincmd::Commands()) {
        if (c.opens != Opens::Tab)
            continue;
        SCOPED_TRACE(c.name);
        const QKeyCombination key = QKeySequence(QString::fromLatin1(c.keys))[0];
        ASSERT_EQ(key.keyboardModifiers(), Qt::ShiftModifier);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        fYeWu* yw = fYeWu::Instance();
        ASSERT_NE(yw, nullptr);
        EXPECT_TRUE(yw->isVisible());
        EXPECT_EQ(yw->YeWuOption(), c.tab);
        EXPECT_EQ(yw->tbsOptions->tabText(c.tab - 1), U(c.window));
        ++keys;
    }
    EXPECT_EQ(keys, 11);
}

namespace {
using Shutdown = menutest::MenuSession;
}

TEST_F(Shutdown, ClosesAnOpenGridEditorWithItsMenu)
{
    sCaoZuoYuan = QStringLiteral("管理员");
    w->bUnload = true;  // no exit question
    QPointer<fZiLiaoSet> editor;
    QPointer<QMenu> menu;
    bool mainClosed = false;
    testenv::ModalHand hand([&](QWidget* modal) {
        editor = qobject_cast<fZiLiaoSet*>(modal);
        if (!editor)
            return;
        menu = editor->Menu()->mnuGrid;
        mainClosed = w->close();
    });
    w->mnuSetQiYiDaiMa->trigger();
    EXPECT_TRUE(mainClosed);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(menu.isNull());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(CommandWalk, ACommandThatFailsReportsItAndTheWindowGoesOn)
{
    // The formulas' levels cannot be read: the command's error reaches the
    // operator as the error reporter's notice.
    dbMain->Execute(QStringLiteral(R"(ALTER TABLE "电视费用" RENAME TO "电视费用_")"));
    testenv::Notices notices;
    Opened opened;
    w->mnuSetKDYouHuESheZhi->trigger();
    EXPECT_TRUE(opened.captions.isEmpty());
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(notices.list[0].text.endsWith(QStringLiteral("如有问题，请与程序供应商联系!")))
        << notices.list[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    dbMain->Execute(QStringLiteral(R"(ALTER TABLE "电视费用_" RENAME TO "电视费用")"));
}
