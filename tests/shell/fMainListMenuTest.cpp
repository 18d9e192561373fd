// The main window's list pop-up menu on a small list: the four views and
// back, the three switches, colours and font chosen and cancelled, the marks
// following the list the menu was opened on, and the lists of the business
// window and the subscriber picker handed to the menu.
#include <QAction>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fPayFind.h"
#include "business/fYeWu.h"
#include "core/common/ListFill.h"
#include "core/common/ListTools.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/Dialogs.h"
#include "shell/fMain.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

namespace {

using platform::DialogKind;
using platform::ScriptedDialogs;

QStringList wholeList(const ListView& lvw)
{
    QStringList texts;
    for (int c = 0; c < lvw.ColumnCount(); ++c)
        texts << lvw.ColumnText(c);
    for (int r = 0; r < lvw.RowCount(); ++r)
        for (int c = 0; c < lvw.ColumnCount(); ++c)
            texts << lvw.Text(r, c);
    return texts;
}

class ListMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        lvw.AddColumn(QStringLiteral("用户编号"));
        lvw.AddColumn(QStringLiteral("实缴合计"));
        lvw.AddRow(QStringLiteral("A0010011"))->setText(1, QStringLiteral("60"));
        lvw.AddRow(QStringLiteral("A0010012"))->setText(1, QStringLiteral("120"));
        lvw.resize(400, 200);
        objLvw = &lvw;
    }
    void TearDown() override
    {
        w.MnuPopMenu->hide();
        objLvw = nullptr;
    }
    fMain w;
    ListView lvw;
};

TEST_F(ListMenu, TheFourViewsAndBack)
{
    const QStringList before = wholeList(lvw);
    const struct {
        QAction* item;
        int view;
    } items[] = {{w.mnuLargeView, 0}, {w.mnuSmallView, 1}, {w.mnuList, 2}, {w.mnuReport, 3},
                 {w.mnuSmallView, 1}, {w.mnuReport, 3}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.item->text().toStdString());
        EXPECT_FALSE(i.item->isCheckable());
        i.item->trigger();
        EXPECT_EQ(lvw.View(), i.view);
    }
    EXPECT_EQ(wholeList(lvw), before);
}

// With the marks set from the list, one click switches the setting and its
// mark together; a second switches both back.
TEST_F(ListMenu, ASwitchClickedTwiceAfterTheMarksWereSet)
{
    const struct {
        const char* name;
        QAction* item;
        std::function<bool()> setting;
    } switches[] = {
        {"多行选择", w.mnuMulicSel, [this] { return lvw.MultiSelect(); }},
        {"整行选择", w.mnuPopFullRow, [this] { return lvw.FullRowSelect(); }},
        {"网格行", w.mnuPopGrid, [this] { return lvw.GridLines(); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        SyncListMenu();
        const bool was = s.setting();
        EXPECT_EQ(s.item->isChecked(), was);
        s.item->trigger();
        EXPECT_EQ(s.setting(), !was);
        EXPECT_EQ(s.item->isChecked(), !was);
        s.item->trigger();
        EXPECT_EQ(s.setting(), was);
        EXPECT_EQ(s.item->isChecked(), was);
    }
    // The mark is not read back from the list: out of step, a click sets the
    // list to the turned-over mark.
    w.mnuPopGrid->setChecked(false);
    lvw.SetGridLines(true);
    w.mnuPopGrid->trigger();
    EXPECT_TRUE(w.mnuPopGrid->isChecked());
    EXPECT_TRUE(lvw.GridLines());
}

TEST_F(ListMenu, ColoursAndFontChosenAndCancelled)
{
    const QColor back = lvw.BackColor();
    const QColor fore = lvw.ForeColor();
    {
        ScriptedDialogs dialogs({QStringLiteral("#336699"), QStringLiteral("<cancel>"), QStringLiteral("#800000"),
                                 QStringLiteral("<cancel>")});
        w.nnuBackColor->trigger();
        EXPECT_EQ(lvw.BackColor(), QColor(0x33, 0x66, 0x99));
        EXPECT_EQ(lvw.ForeColor(), fore);
        w.nnuBackColor->trigger();
        EXPECT_EQ(lvw.BackColor(), QColor(0x33, 0x66, 0x99));
        w.mnuForeColor->trigger();
        EXPECT_EQ(lvw.ForeColor(), QColor(0x80, 0, 0));
        w.mnuForeColor->trigger();
        EXPECT_EQ(lvw.ForeColor(), QColor(0x80, 0, 0));
        ASSERT_EQ(dialogs.Requests().size(), 4);
        EXPECT_EQ(dialogs.Requests()[0].kind, DialogKind::Color);
        EXPECT_EQ(dialogs.Requests()[0].proposed, back.name());
        EXPECT_EQ(dialogs.Requests()[1].proposed, QStringLiteral("#336699"));
        EXPECT_EQ(dialogs.Requests()[2].proposed, fore.name());
    }

    QFont chosen(QStringLiteral("Noto Sans Mono CJK SC"), 15);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    const QFont before = lvw.ListFont();
    {
        ScriptedDialogs dialogs({chosen.toString(), QStringLiteral("<cancel>")});
        w.mnuFont->trigger();
        const QFont f = lvw.ListFont();
        EXPECT_EQ(f.family(), chosen.family());
        EXPECT_EQ(f.pointSize(), 15);
        EXPECT_TRUE(f.bold());
        EXPECT_TRUE(f.italic());
        EXPECT_TRUE(f.underline());
        EXPECT_EQ(f.strikeOut(), before.strikeOut());   // only face, weight, size, slant and underline
        w.mnuFont->trigger();
        EXPECT_EQ(lvw.ListFont(), f);
        ASSERT_EQ(dialogs.Requests().size(), 2);
        EXPECT_EQ(dialogs.Requests()[0].kind, DialogKind::Font);
        EXPECT_EQ(dialogs.Requests()[0].proposed, before.toString());
    }

    // Without a current list nothing is asked.
    objLvw = nullptr;
    ScriptedDialogs none;
    for (QAction* a : {w.nnuBackColor, w.mnuForeColor, w.mnuFont, w.mnuLargeView, w.mnuPopGrid})
        a->trigger();
    EXPECT_TRUE(none.Requests().isEmpty());
}

// Each time the menu shows, its marks are those of the list it is opened on.
TEST_F(ListMenu, TheMarksFollowTheListTheMenuIsOpenedOn)
{
    ListView other;
    other.AddColumn(QStringLiteral("甲"));
    other.SetMultiSelect(true);
    other.SetFullRowSelect(false);
    other.SetGridLines(true);
    other.resize(300, 200);
    modFunctions::UseListMenu(&lvw);
    modFunctions::UseListMenu(&other);
    w.show();
    lvw.show();
    other.show();

    auto marks = [this] {
        return QList<bool>{w.mnuMulicSel->isChecked(), w.mnuPopFullRow->isChecked(), w.mnuPopGrid->isChecked()};
    };
    QTest::mouseClick(other.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(objLvw, &other);
    ASSERT_TRUE(w.MnuPopMenu->isVisible());
    EXPECT_EQ(marks(), (QList<bool>{true, false, true}));
    w.MnuPopMenu->hide();

    QTest::mouseClick(lvw.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(objLvw, &lvw);
    ASSERT_TRUE(w.MnuPopMenu->isVisible());
    EXPECT_EQ(marks(), (QList<bool>{false, true, false}));
    w.MnuPopMenu->hide();

    // A list that became current by other means: the menu syncs as it shows.
    objLvw = &other;
    w.MnuPopMenu->popup(QPoint(10, 10));
    EXPECT_EQ(marks(), (QList<bool>{true, false, true}));
    w.MnuPopMenu->hide();
}

// The charge history of the business window and the picker's list take part.
class BusinessLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("lists")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        sngLiuShuiHao = 0;
    }
    void TearDown() override
    {
        w->MnuPopMenu->hide();
        w.reset();
        delete fPayFind::Instance();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        objLvw = nullptr;
    }
    std::unique_ptr<fMain> w = std::make_unique<fMain>();
    testenv::Notices notices;
};

TEST_F(BusinessLists, ARightClickOnTheHistoryOrThePickerPopsTheMenu)
{
    w->show();
    fYeWu::doSetOptions(2);
    fYeWu* yw = fYeWu::Instance();
    ASSERT_NE(yw, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return yw->Lvw->isVisible(); }, 5000));
    objLvw = nullptr;
    QTest::mouseClick(yw->Lvw->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(objLvw, yw->Lvw);
    EXPECT_TRUE(w->MnuPopMenu->isVisible());
    w->MnuPopMenu->hide();

    // The picker is modal over the main window; the menu still answers the
    // mouse there.
    fPayFind* picker = fPayFind::Instance();
    int shown = 0;
    testenv::ModalHand hand([&](QWidget* modal) {
        if (modal != picker)
            return;
        ++shown;
        QTest::mouseClick(picker->lst->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(objLvw, picker->lst);
        EXPECT_TRUE(w->MnuPopMenu->isVisible());
        EXPECT_FALSE(picker->lst->GridLines());
        QTest::mouseClick(w->MnuPopMenu, Qt::LeftButton, {}, w->MnuPopMenu->actionGeometry(w->mnuPopGrid).center());
        EXPECT_TRUE(picker->lst->GridLines());
        picker->CancelButton_Click();
    });
    picker->ShowModal();
    EXPECT_EQ(shown, 1);
}

}  // namespace

// 输出 writes the current list as it stands under its title; without a
// current list nothing is asked.
TEST_F(ListMenu, OutputWritesTheCurrentListUnderItsTitle)
{
    lvw.Tag = QStringLiteral("缴费/名单");
    const QString path = testenv::NewFolder(QStringLiteral("list-menu-out")) + QStringLiteral("/名单.csv");
    {
        ScriptedDialogs dialogs({path});
        w.mnuOut->trigger();
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].kind, DialogKind::SaveFile);
        EXPECT_TRUE(dialogs.Requests()[0].proposed.endsWith(QStringLiteral("缴费_名单.xlsx")))
            << dialogs.Requests()[0].proposed.toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("用户编号,实缴合计\r\nA0010011,60\r\n"
                                                                           "A0010012,120\r\n").toUtf8());

    objLvw = nullptr;
    ScriptedDialogs none;
    w.mnuOut->trigger();
    EXPECT_TRUE(none.Requests().isEmpty());
}
