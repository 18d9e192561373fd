// The initial-entry window's frame: the controls as the operator meets them,
// the load, the tabs, the enabling, the clearing, the count, 查看 and 启用.
#include "fStartTestSupport.h"
#include "core/common/EntryForm.h"

#include <QMdiSubWindow>

using namespace starttest;

namespace {

using InitialEntry = StartWindow;

// Reads the background through modFunctions::BackColor, so the tests compare what that helper
// reports against the two palette colours below.
QColor back(QWidget* w)
{
    return modFunctions::BackColor(w);
}
// The Base colour of the active palette group, which is the colour a box open for typing is
// expected to show.
QColor windowColor(QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Active, QPalette::Base);
}
// The Button colour of the active palette group, which is the colour a shut box is expected to
// show.
QColor faceColor(QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Active, QPalette::Button);
}

// Checks the caption, the five tabs with their texts and tips, every control by name, the button
// and label texts, and the enabled and colour state the window has straight after opening.
TEST_F(InitialEntry, OpensOnceWithItsCaptionTabsAndTips)
{
    // ASSERT rather than EXPECT, because every later line dereferences w.
    fStart* w = Open();
    ASSERT_NE(w, nullptr);
    // Show must reuse the window already open: Instance still returns w, and the frame still holds
    // a single child.
    fStart::Show();
    EXPECT_EQ(fStart::Instance(), w);
    EXPECT_EQ(frame.children.size(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("敲回车新增资料(F3检索  F5新增  F12 确认 F9 取消 ESC 退出)"));

    const QStringList tabs = {QStringLiteral("基本资料(&Z)"), QStringLiteral("电视资料(&D)"), QStringLiteral("宽带资料(&A)"),
                              QStringLiteral("其它资料(&S)"), QStringLiteral("资料修改(&E)")};
    const QStringList tips = {QStringLiteral("录入用户身份信息"), QStringLiteral("设置用户的电视资料"),
                              QStringLiteral("设置用户的宽带资料,该功能待扩展"),
                              QStringLiteral("设置用户的其它资料,该功能待扩展"), QStringLiteral("用户基本资料及业务资料修改。")};
    // ASSERT, because the loop below indexes tabs 0 to 4 and would read past a shorter tab bar.
    ASSERT_EQ(w->tbsOptions->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w->tbsOptions->tabText(i), tabs[i]);
        EXPECT_EQ(w->tbsOptions->tabToolTip(i), tips[i]);
    }
    // Opening leaves the base tab current.
    EXPECT_EQ(w->tbsOptions->currentIndex(), fStart::TabBase);

    // Every control is found by its name, as the form has it.
    for (const char* name : {"tbsOptions", "txtLiuShuiHao", "cmdFindLiuShuiHao", "txtBanHao", "cmdSetting", "txtName",
                             "txtShenFenZheng", "txtDianHua", "txtYuanYongHu", "dtpkaihu", "cboQiYi", "txtAddress",
                             "cboDSJiBue", "txtDSzhongduan", "txtDSxuantong", "cboStatus", "lblStatus", "dtpBaoTing",
                             "dtpYWjiaofei", "dtpDSEnd", "lblMonth", "txtQianFei", "txtBeiZhu", "lblYongHuShu",
                             "cmdView", "cmdStart", "cmdOk", "cmdCanCel", "lblTip", "lblTipEdit"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    EXPECT_EQ(w->cmdFindLiuShuiHao->toolTip(), QStringLiteral("按流水号检索用户"));
    EXPECT_EQ(w->cmdSetting->toolTip(), QStringLiteral("设定用户编号方法"));
    EXPECT_EQ(w->txtBanHao->toolTip(), QStringLiteral("支持手工编号及小区编号，两种编号方法可以系统设置中设置。"));
    EXPECT_EQ(w->cmdView->toolTip(), QStringLiteral("查看没有录入业务资料的用户。"));
    EXPECT_EQ(w->cmdStart->toolTip(), QStringLiteral("录入所有已登记的用户后，点此按扭。注意：您录入所有用户可能需要几周时间。"));
    // Being the default button, cmdOk is the one Enter presses.
    EXPECT_TRUE(w->cmdOk->isDefault());
    EXPECT_EQ(w->cmdOk->text(), QStringLiteral("确认(&O)"));
    EXPECT_EQ(w->cmdCanCel->text(), QStringLiteral("放弃(&C)"));
    EXPECT_EQ(w->dtpBaoTing->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(w->dtpDSEnd->calendarPopup());
    EXPECT_EQ(w->cboStatus->count(), 3);
    EXPECT_EQ(w->cboStatus->itemText(2), QStringLiteral("已强停"));
    // Only the start of the tip is fixed here; the rest of its text is not checked.
    EXPECT_TRUE(w->lblTip->text().startsWith(QStringLiteral("    提示：1 流水号系统自动生成。\n2 编号缺省为")));
    EXPECT_TRUE(w->lblTipEdit->text().contains(QStringLiteral("\n\n2 功能按扭为：F3检索  F5新增  F12 确认 F9 取消 ESC 退出 \n\n")));
    // The base tip shows and the edit tip is hidden; the edit tab swaps the two, as
    // TabsStartASubscriberLookOneUpOrCorrectIt checks.
    EXPECT_TRUE(w->lblTip->isVisible());
    EXPECT_FALSE(w->lblTipEdit->isVisible());

    // The design state: no tab handling has run at load.
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtLiuShuiHao, w->cboDSJiBue, w->txtDSzhongduan,
                                                      w->txtDSxuantong, w->cboStatus, w->txtBeiZhu, w->lblStatus}) {
        // The two lists differ: lblStatus is only checked for being shut, and txtQianFei is only
        // checked for the face colour.
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtLiuShuiHao, w->cboDSJiBue, w->txtDSzhongduan,
                                                      w->txtDSxuantong, w->cboStatus, w->txtQianFei, w->txtBeiZhu})
        EXPECT_EQ(back(c), faceColor(c)) << c->objectName().toStdString();
    EXPECT_TRUE(w->txtName->isEnabled());
    // isVisibleTo(w) makes the check independent of whether w itself is shown; the view button
    // appears only when the count finds subscribers without TV data.
    EXPECT_FALSE(w->cmdView->isVisibleTo(w));
}

// For each case, rebuilds the tables, reopens the window and checks the count label, its colour
// and tip, the view button, the next serial, the default dates and the recordsets the load opens.
TEST_F(InitialEntry, LoadFetchesTheSerialAndCountsWhatIsMissing)
{
    // In the third case, 3 subscribers with 1 TV record leave 3 - 1 = 2 without TV data, so the
    // label is red and carries the repair advice, and the view button shows.
    struct Case {
        const char* name;
        int subscribers, tv;
        const char* label;
        bool red, view;
    } const cases[] = {
        {"empty", 0, 0, "0 户", false, false},
        {"complete", 3, 3, "3 户", false, false},
        {"two without TV data", 3, 1,
         "3 户；2户未设置业务资料！(如果有错，请退出所有其它联机系统，并启动系统在登陆窗口选择压缩修复数据库)", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the open window makes Open build a new one whose load runs again; in the first
        // pass the delete receives whatever Instance returns.
        delete fStart::Instance();
        // Both tables are emptied, so each case counts only its own rows.
        Exec(R"(DELETE FROM "电视资料")");
        Exec(R"(DELETE FROM "用户资料")");
        for (int i = 1; i <= c.subscribers; ++i) {
            // Serials are padded to six digits and numbers built from "0101000": i = 2 gives
            // "000002" and "01010002".
            AddSubscriber(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("0101000%1").arg(i),
                          QStringLiteral("用户%1").arg(i));
            // Only the first tv subscribers get a TV record, so subscribers - tv of them have
            // none.
            if (i <= c.tv)
                AddTv(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("普通"), 1, 1);
        }
        // sngLiuShuiHao is reset before each load; the serial expected below is then one past the
        // stored count, so 3 stored gives "000004".
        sngLiuShuiHao = 0;
        fStart* w = Open();
        EXPECT_EQ(w->lblYongHuShu->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(w->lblYongHuShu->palette().color(QPalette::WindowText), c.red ? QColor(Qt::red) : QColor(Qt::black));
        // The tip repeats the label only when it is red.
        EXPECT_EQ(w->lblYongHuShu->toolTip(), c.red ? QString::fromUtf8(c.label) : QString());
        EXPECT_EQ(w->cmdView->isVisibleTo(w), c.view);
        EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("%1").arg(c.subscribers + 1, 6, 10, QLatin1Char('0')));
        EXPECT_FALSE(w->txtLiuShuiHao->isEnabled());
        // This is the same end date the clearing test expects when no payment date is known.
        EXPECT_EQ(w->dtpDSEnd->date(), QDate(2024, 12, 31));
        EXPECT_EQ(frame.panels.value(1), QStringLiteral("就绪"));
        EXPECT_EQ(w->cboQiYi->count(), 2);
        // The area list holds two entries, but none is chosen.
        EXPECT_EQ(w->cboQiYi->currentText(), QString());
        // The recordsets: the subscribers on the last one, TV data by serial.
        ASSERT_TRUE(w->rYongHu && w->rDianShi && w->rDianShiFeiYong);
        // After the load, rYeWu is the same object as rDianShi, which is also what the TV tab
        // sets.
        EXPECT_EQ(w->rYeWu, w->rDianShi);
        // With no subscribers the recordset has no row whose serial could be read.
        if (c.subscribers > 0)
            EXPECT_EQ(w->rYongHu->Value(QStringLiteral("流水号")).toString(),
                      QStringLiteral("%1").arg(c.subscribers, 6, 10, QLatin1Char('0')));
    }
    // After a stored TV record the wording is the short one.
    fStart* w = fStart::Instance();
    // ShowCount recounts on each call, so the rows added below change its result without reopening
    // the window.
    w->ShowCount(true);
    EXPECT_EQ(w->lblYongHuShu->text(), QStringLiteral("3 户；2户未设置业务资料！"));
    AddTv(QStringLiteral("000002"), QStringLiteral("普通"), 1, 1);
    AddTv(QStringLiteral("000003"), QStringLiteral("普通"), 1, 1);
    w->ShowCount(true);
    // With nobody missing, the label keeps its separator after the count and turns black.
    EXPECT_EQ(w->lblYongHuShu->text(), QStringLiteral("3 户；"));
    EXPECT_EQ(w->lblYongHuShu->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// The first-run wizard connects before its second step sets the areas: the
// standing area recordset is opened on an empty table, and the areas come
// after it, as the grid editor's commit writes them.
TEST_F(InitialEntry, TheAreaListHoldsTheAreasAddedAfterTheConnection)
{
    Exec(R"(DELETE FROM "区域代码")");
    // The connection must be ready before the areas are inserted, which is the order the test is
    // about.
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    Exec(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150),('02','城西',80),('03','城南',0),('04','城北',0))");
    // Collects the item texts in list order, so the comparisons check order as well as content.
    const auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };

    fStart* w = Open();
    // The four areas inserted after the connection are listed in insert order, with none chosen.
    EXPECT_EQ(items(w->cboQiYi), QStringList({"城东", "城西", "城南", "城北"}));
    EXPECT_EQ(w->cboQiYi->currentText(), QString());

    // One more set while the window is open: the edit's reload lists it.
    Exec(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('05','开发区',0))");
    // The result has five entries, not 4 + 5 = 9, so the reload rebuilds the list rather than
    // appending to it.
    w->ReloadFeeTables();
    EXPECT_EQ(items(w->cboQiYi), QStringList({"城东", "城西", "城南", "城北", "开发区"}));
}

// A load that fails part-way is reported and the window stays; every
// handler that needs the recordsets that were not opened reports it and
// does nothing else.
TEST_F(InitialEntry, HandlersWithoutTheirRecordsetsReportAndDoNothing)
{
    // Dropping the TV fee table makes the load fail part-way: one notice is raised and
    // rDianShiFeiYong stays null.
    Exec(R"(DROP TABLE "电视费用")");
    // The number typed on the edit tab belongs to this stored subscriber; the handler still only
    // reports.
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("01010001"), QStringLiteral("张三"));
    fStart* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(w->rDianShiFeiYong, nullptr);

    const QString missing = QStringLiteral("初始录入的数据没有打开!");
    struct Case {
        const char* name;
        std::function<void()> act;
    } const cases[] = {
        {"TV tab", [&] { w->SelectTab(fStart::TabTv); }},
        {"F3", [&] { Key(w->txtName, Qt::Key_F3); }},
        {"serial look-up", [&] { w->cmdFindLiuShuiHao_Click(); }},
        {"number on the edit tab", [&] {
             w->SelectTab(fStart::TabEdit);
             w->txtBanHao->setText(QStringLiteral("01010001"));
             // Calls the key-up handler directly with a digit, as if that key had been released in
             // the box.
             w->txtBanHao_KeyUp(Qt::Key_1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting the notices makes each count below the act's own.
        notices.Restart();
        // Marker text that any clearing or loading would replace; finding it still there shows the
        // handler did nothing but report.
        w->txtName->setText(QStringLiteral("留着"));
        c.act();
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_TRUE(notices.list[0].text.startsWith(missing)) << notices.list[0].text.toStdString();
        EXPECT_FALSE(w->bFind);
        EXPECT_EQ(w->txtName->text(), QStringLiteral("留着"));
    }
    // None of the reports closed the window.
    EXPECT_EQ(fStart::Instance(), w);
}

// Walks the tab switches and checks the status panel, the recordsets, the fee list, the serial
// box, the buttons and which subscriber data each switch keeps or resets.
TEST_F(InitialEntry, TabsStartASubscriberLookOneUpOrCorrectIt)
{
    fStart* w = Open();
    // This number is set before the switches; starting a new subscriber later keeps only its first
    // three characters, so "01010012" becomes "010".
    w->txtBanHao->setText(QStringLiteral("01010012"));

    // TV tab: searching, the level list refilled, the serial box open.
    w->SelectTab(fStart::TabTv);
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("查找并设置用户电视资料"));
    EXPECT_EQ(w->rYeWu, w->rDianShi);
    EXPECT_EQ(w->rYeWuJiBue, w->rDianShiFeiYong);
    // Every fee level, the built-in ones included, in table order.
    ASSERT_EQ(w->cboDSJiBue->count(), Count(R"(SELECT COUNT(*) FROM "电视费用")"));
    EXPECT_EQ(w->cboDSJiBue->itemText(w->cboDSJiBue->count() - 1), QStringLiteral("高级"));
    EXPECT_EQ(w->cboDSJiBue->currentText(), QString());
    EXPECT_TRUE(w->txtLiuShuiHao->isEnabled());
    EXPECT_EQ(back(w->txtLiuShuiHao), windowColor(w->txtLiuShuiHao));
    EXPECT_FALSE(w->cmdOk->isEnabled());   // nobody loaded
    EXPECT_FALSE(w->cmdCanCel->isEnabled());
    EXPECT_TRUE(w->lblTip->isVisible());

    // Broadband hands over to TV; the other tab back to the first tab.
    w->SelectTab(fStart::TabKuanDai);
    // The broadband tab is redirected to the TV tab.
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabTv));
    w->txtName->setText(QStringLiteral("张三"));
    // Setting bFind stands for a subscriber already loaded.
    w->bFind = true;
    w->SelectTab(fStart::TabEdit);
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("查找并设置用户资料"));
    EXPECT_TRUE(w->lblTipEdit->isVisible());
    EXPECT_FALSE(w->lblTip->isVisible());
    EXPECT_TRUE(w->cmdOk->isEnabled());   // the one loaded stays
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));

    w->SelectTab(fStart::TabOther);
    // The other tab is redirected to the base tab, which starts a new subscriber.
    EXPECT_EQ(w->CurrentTab(), int(fStart::TabBase));
    // A new subscriber: the next serial, the number's first three characters.
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("新增用户基本资料"));
    // With no subscriber stored, the next serial is "000001".
    EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000001"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("010"));
    // The caret stands after the three kept characters, so the operator types straight on.
    EXPECT_EQ(w->txtBanHao->cursorPosition(), 3);
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_FALSE(w->bFind);
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdCanCel->isEnabled());
    EXPECT_FALSE(w->txtLiuShuiHao->isEnabled());

    // After a stored TV record ("New") the first tab leaves the window be.
    w->txtName->setText(QStringLiteral("李四"));
    w->bFind = true;
    // With cmdOkTag set to "New", the base tab keeps the name and the number and drops only bFind.
    w->cmdOkTag = QStringLiteral("New");
    w->SelectTab(fStart::TabBase);
    EXPECT_EQ(w->txtName->text(), QStringLiteral("李四"));
    EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("010"));
    EXPECT_FALSE(w->bFind);
    EXPECT_TRUE(w->cmdOk->isEnabled());
}

// Each row gives YongHuEnabled's two arguments and the state they must produce; for example,
// (false, false) shuts the boxes to the face colour but opens the serial, the TV fields and the
// dates.
TEST_F(InitialEntry, YongHuEnabledHasThreeUses)
{
    fStart* w = Open();
    // Selects which palette colour, Button or Base, the seven subscriber boxes must show.
    enum State { Face, Window };
    struct Use {
        const char* name;
        bool bEnabled, bAllEnabled;
        State boxes;
        bool serial, area, tv, dates, opening;
    } const uses[] = {
        {"new subscriber", true, false, Window, false, true, false, false, true},
        {"TV data", false, false, Face, true, false, true, true, false},
        {"correction", true, true, Window, true, true, true, true, false},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        // The stop date is opened before each call, so the check at the end shows every use shuts
        // it again.
        w->dtpBaoTing->setEnabled(true);
        w->YongHuEnabled(u.bEnabled, u.bAllEnabled);
        for (QWidget* c : std::initializer_list<QWidget*>{w->txtBanHao, w->txtDianHua, w->txtAddress, w->txtShenFenZheng,
                                                          w->txtYuanYongHu, w->txtName, w->txtLiuShuiHao}) {
            EXPECT_EQ(back(c), u.boxes == Window ? windowColor(c) : faceColor(c)) << c->objectName().toStdString();
            // The serial box takes the boxes' colour, but whether it is enabled depends on its own
            // flag.
            if (c != w->txtLiuShuiHao)
                EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        }
        EXPECT_EQ(w->txtLiuShuiHao->isEnabled(), u.serial);
        EXPECT_EQ(w->cboQiYi->isEnabled(), u.area);
        EXPECT_EQ(back(w->cboQiYi), u.area ? windowColor(w->cboQiYi) : faceColor(w->cboQiYi));
        for (QWidget* c : std::initializer_list<QWidget*>{w->cboDSJiBue, w->cboStatus, w->txtQianFei, w->txtDSzhongduan,
                                                          w->txtDSxuantong, w->txtBeiZhu}) {
            EXPECT_EQ(c->isEnabled(), u.tv) << c->objectName().toStdString();
            EXPECT_EQ(back(c), u.tv ? windowColor(c) : faceColor(c)) << c->objectName().toStdString();
        }
        EXPECT_EQ(w->dtpYWjiaofei->isEnabled(), u.dates);
        EXPECT_EQ(w->dtpDSEnd->isEnabled(), u.dates);
        EXPECT_EQ(w->dtpkaihu->isEnabled(), u.opening);
        EXPECT_FALSE(w->dtpBaoTing->isEnabled());
    }
}

// Fills every field, clears by three routes, and checks what is emptied, what is kept and which
// dates are reset.
TEST_F(InitialEntry, ClearingKeepsTheSerialAndTheNumber)
{
    fStart* w = Open();
    w->SelectTab(fStart::TabTv);   // fills the level list
    w->SelectTab(fStart::TabEdit);
    // Also enables the cancel button, since a disabled button's click() does nothing.
    const auto fill = [w](const QDate& lastPayment) {
        w->bFind = true;
        w->txtLiuShuiHao->setText(QStringLiteral("000007"));
        w->txtBanHao->setText(QStringLiteral("01010007"));
        for (QLineEdit* e : {w->txtName, w->txtYuanYongHu, w->txtShenFenZheng, w->txtAddress, w->txtDianHua,
                             w->txtDSzhongduan, w->txtDSxuantong, w->txtQianFei, w->txtBeiZhu})
            e->setText(QStringLiteral("x"));
        w->cboQiYi->setEditText(QStringLiteral("城东"));
        w->cboDSJiBue->setCurrentIndex(1);
        w->cboStatus->setCurrentIndex(2);
        w->dtpBaoTing->setDate(QDate(2024, 3, 1));
        w->dtpYWjiaofei->setDate(lastPayment);
        w->dtpDSEnd->setDate(QDate(2024, 6, 30));
        // Every child gets the Tag "T", the name box included, so the last check shows clearing
        // leaves the name's mark alone.
        for (QWidget* c : w->findChildren<QWidget*>())
            c->setProperty("Tag", QStringLiteral("T"));
        w->cmdCanCel->setEnabled(true);
    };
    // A known payment date survives the clear (2024-01-05 and 2024-06-30 stay), while 2000-01-01
    // is replaced by 2024-01-01 and 2024-12-31.
    struct Case {
        const char* name;
        QDate lastPayment;
        QDate shownPayment, shownEnd;
        std::function<void()> clear;
    } const cases[] = {
        {"放弃", QDate(2024, 1, 5), QDate(2024, 1, 5), QDate(2024, 6, 30), [w] { w->cmdCanCel->click(); }},
        {"F9", QDate(2024, 1, 5), QDate(2024, 1, 5), QDate(2024, 6, 30), [w] { Key(w->txtDianHua, Qt::Key_F9); }},
        // No date known: the year's first day and its last as the service end.
        {"no payment date", QDate(2000, 1, 1), QDate(2024, 1, 1), QDate(2024, 12, 31), [w] { w->ClearAllCtl(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.lastPayment);
        c.clear();
        EXPECT_FALSE(w->bFind);
        EXPECT_EQ(w->txtLiuShuiHao->text(), QStringLiteral("000007"));
        EXPECT_EQ(w->txtBanHao->text(), QStringLiteral("01010007"));
        for (QLineEdit* e : {w->txtName, w->txtYuanYongHu, w->txtShenFenZheng, w->txtAddress, w->txtDianHua,
                             w->txtDSzhongduan, w->txtDSxuantong, w->txtQianFei, w->txtBeiZhu})
            EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
        for (QComboBox* b : {w->cboQiYi, w->cboDSJiBue, w->cboStatus})
            EXPECT_EQ(b->currentText(), QString()) << b->objectName().toStdString();
        EXPECT_GT(w->cboDSJiBue->count(), 2);   // the list stays
        // Whatever it held before, the stop date is reset to 2049-12-31.
        EXPECT_EQ(w->dtpBaoTing->date(), QDate(2049, 12, 31));
        EXPECT_EQ(w->dtpYWjiaofei->date(), c.shownPayment);
        EXPECT_EQ(w->dtpDSEnd->date(), c.shownEnd);
        // Every visit mark is gone but the name's, which is not among them.
        for (QWidget* f : std::initializer_list<QWidget*>{
                 w->txtBanHao, w->txtYuanYongHu, w->txtShenFenZheng, w->txtAddress, w->cboQiYi, w->txtDianHua,
                 w->cboDSJiBue, w->txtQianFei, w->txtDSzhongduan, w->txtDSxuantong, w->dtpkaihu, w->dtpYWjiaofei,
                 w->dtpDSEnd, w->dtpBaoTing, w->cboStatus, w->txtBeiZhu})
            EXPECT_EQ(f->property("Tag").toString(), QString()) << f->objectName().toStdString();
        EXPECT_EQ(w->txtName->property("Tag").toString(), QStringLiteral("T"));
    }
}

// Clicks the view button under three scripted result sizes and checks the single query it runs and
// the notice each result brings.
TEST_F(InitialEntry, ViewListsSubscribersWithoutTvDataAndSaysWhatItFound)
{
    fStart* w = Open();
    const QString listed = QStringLiteral(
        "已将(由于失误或其它原因,仅录入了用户资料,)未设置业务资料的用户以列表显示，请在初始界面中点击电视资料选项卡,输入流水号,回车确认以设置业务资料！");
    const QString none = QStringLiteral(
        "用户资料数量与业务资料数量不一致：由于上次在您操作过程中出现意外，请退出系统，并在登陆时点击‘∨’选择修复压缩数据库。以便让系统压缩数据以获得最佳性能和修复不一致的错误！");
    struct Case {
        const char* name;
        int rows;   // what the result list answers; -1 nothing listed (refused)
        QString alert;
    } const cases[] = {{"rows", 2, listed}, {"none", 0, none}, {"refused", -1, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.queries.clear();
        notices.Clear();
        // Sets how many rows the frame's result list answers for the next query.
        frame.queryRows = c.rows;
        w->cmdView->click();
        // Each click runs exactly one query.
        ASSERT_EQ(frame.queries.size(), 1);
        EXPECT_EQ(frame.queries[0].sql,
                  QStringLiteral("SELECT [流水号], [用户编号], [用户名称], 区域名称, [用户地址] FROM 用户资料 WHERE 流水号 NOT IN (SELECT 流水号 FROM 电视资料);"));
        EXPECT_EQ(frame.queries[0].title, QStringLiteral("未设置业务资料的用户"));
        EXPECT_EQ(frame.queries[0].iListSUM + frame.queries[0].iListSum1 + frame.queries[0].iListSum2, 0);
        // A refused listing raises no notice; a listing with rows and an empty one each raise
        // their own information notice.
        if (c.alert.isEmpty())
            EXPECT_TRUE(notices.list.empty());
        else
            EXPECT_TRUE(notices.Has(c.alert, sndInfo)) << notices.Texts().join(QLatin1Char('|')).toStdString();
    }
}

// Answers the go-live question No, then Yes with the store failing, then Yes, and checks the Start
// flag, the window and the main-window close.
TEST_F(InitialEntry, GoLiveStoresStartAndClosesTheProgram)
{
    const QString question = QStringLiteral(
        "真的录入完所有用户的资料并设置好了其业务资料了吗? 选‘是’将退出本系统，并在下次启用本系统，‘否’继续录入资料！");
    fStart* w = Open();

    // No: the entry goes on.
    {
        // The scripted dialogs answer the next question and record it; the block ends their scope
        // before the checks that follow.
        platform::ScriptedDialogs dialogs({QStringLiteral("No")});
        w->cmdStart->click();
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].text, question);
        EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_EQ(Value(R"(SELECT "Start" FROM "System")").toInt(), 0);
    EXPECT_EQ(fStart::Instance(), w);
    EXPECT_EQ(frame.frameClosed, 0);

    // Yes, and the store fails: reported, nothing stored, the window stays.
    Exec(R"(CREATE TRIGGER "refuse" BEFORE UPDATE ON "System" BEGIN SELECT RAISE(ABORT, '只读'); END)");
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        w->cmdStart->click();
    }
    // The failure raises exactly one notice.
    EXPECT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(Value(R"(SELECT "Start" FROM "System")").toInt(), 0);
    EXPECT_EQ(frame.frameClosed, 0);
    // Lets any queued event run before checking that the window is still there; otherwise a
    // deferred close would not be seen yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(fStart::Instance(), w);

    // Yes: Start is True, the window closes and so does the main window.
    Exec(R"(DROP TRIGGER "refuse")");
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        w->cmdStart->click();
    }
    EXPECT_EQ(Value(R"(SELECT "Start" FROM "System")").toInt(), 1);
    EXPECT_EQ(frame.frameClosed, 1);
    // Polls for up to 5000 ms, because the window goes away only after the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([] { return fStart::Instance() == nullptr; }, 5000));
    // After the close, the status panel is back to 就绪.
    EXPECT_EQ(frame.panels.value(1), QStringLiteral("就绪"));
}

}  // namespace
