// The business window inside the main window at the two screen sizes the
// offices use, 1280 × 1024 and 1024 × 768: every caption, button, tab and
// check box shows its whole text, and no two fields overlap. With
// TUNVEX_SHOTS set to a folder, the window is also saved there as pictures
// (a loaded subscriber on tabs 1, 2, 3 and 8, and the picker after a name
// search), for a person to look at.
#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/common/Today.h"
#include "business/fPayFind.h"
#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "shell/fMain.h"
#include "support/ModalHand.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

namespace {

// Texts a person cannot read in full, as "name: text".
QStringList Clipped(QWidget* window)
{
    // Every descendant is walked, not just direct children, so captions nested inside tab pages
    // and group boxes are checked too.
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo(window) skips widgets hidden relative to the window, such as those on tab
        // pages that are not current.
        if (!w->isVisibleTo(window))
            continue;
        // A widget without an object name is reported by its class name, so a failure still says
        // what kind of widget it is.
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // An empty label or a label showing a picture has no text that could be cut.
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            // contentsRect leaves out the frame and margins, so the text is measured against the
            // room it really gets.
            const QRect r = l->contentsRect();
            if (l->wordWrap()) {
                // A wrapped label is cut when the height it needs at its current width exceeds its
                // height. The +1 here and in the checks below allows one pixel of rounding.
                if (l->heightForWidth(l->width()) > l->height() + 1)
                    out << name + QStringLiteral(": ") + l->text();
            } else if (l->fontMetrics().horizontalAdvance(l->text()) > r.width() + 1) {
                // An unwrapped label is cut when the width of its text in its own font exceeds the
                // contents width. For example, text 121 px wide in a 119 px contents rect is
                // reported.
                out << name + QStringLiteral(": ") + l->text();
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A button's size hint covers its text plus its box, indicator or bevel. So a hint
            // wider than the button means push buttons, check boxes and radio buttons alike show
            // less than their caption.
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
                out << name + QStringLiteral(": ") + b->text();
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            // A tab is reported when its text is wider than its tab rectangle, or when the tab
            // reaches past the bar's right edge.
            for (int i = 0; i < t->count(); ++i)
                if (t->fontMetrics().horizontalAdvance(t->tabText(i)) > t->tabRect(i).width()
                    || t->tabRect(i).right() > t->width())
                    out << name + QStringLiteral(": ") + t->tabText(i);
        } else if (auto* e = qobject_cast<QLineEdit*>(w); e && e->objectName() == QStringLiteral("txtlblEnter")) {
            // Only the line edit named txtlblEnter is measured. Its text must fit within its width
            // less 4 pixels.
            if (e->fontMetrics().horizontalAdvance(e->text()) > e->width() - 4)
                out << name + QStringLiteral(": ") + e->text();
        }
    }
    // The list holds one entry per cut widget, or per cut tab for a tab bar, so an empty list
    // means every text reads whole.
    return out;
}

// Fields that cover one another (the months box sits in its caption's
// blanks by design, so a field's own row is left out).
QStringList Overlapping(QWidget* window)
{
    QList<QWidget*> fields;
    // Only visible, named line edits, labels and buttons that have a parent are collected. Unnamed
    // widgets and other kinds are never compared.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && !w->objectName().isEmpty() && w->parentWidget()
            && (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            fields << w;
    QStringList out;
    // Each unordered pair is compared once, because j starts after i.
    for (int i = 0; i < fields.size(); ++i)
        for (int j = i + 1; j < fields.size(); ++j) {
            QWidget* a = fields[i];
            QWidget* b = fields[j];
            // Only siblings are compared. A widget inside another always lies within it, and
            // widgets under different parents have their geometry in different coordinates.
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || a->parentWidget() != b->parentWidget())
                continue;
            // The months box sits in the blanks of its caption: it may not
            // cover the caption's words.
            if (a->objectName() == QStringLiteral("lblYWMonth") || b->objectName() == QStringLiteral("lblYWMonth")) {
                // Whichever of the pair is lblYWMonth is the caption, and the other widget is the
                // box that must sit in its blanks.
                auto* caption = qobject_cast<QLabel*>(a->objectName() == QStringLiteral("lblYWMonth") ? a : b);
                QWidget* box = caption == a ? b : a;
                const QFontMetrics fm(caption->font());
                // Both ends are measured from caption->x() in the caption's font, so they are in
                // the parent's coordinates, like box->geometry().
                const int wordsEnd = caption->x() + fm.horizontalAdvance(QStringLiteral("本次缴费"));
                const int blanksEnd = caption->x() + fm.horizontalAdvance(QStringLiteral("本次缴费         "));
                // For example, take a caption at x 10 whose words are 56 px wide and whose words
                // plus blanks are 120 px. That gives wordsEnd 66 and blanksEnd 130, so a box from
                // 70 to 129 passes, while a box whose right edge is 130 is reported.
                if (box->geometry().left() < wordsEnd || box->geometry().right() >= blanksEnd)
                    out << a->objectName() + QLatin1Char('/') + b->objectName();
                // A pair that includes the caption is judged only by the rule above, never by
                // plain intersection.
                continue;
            }
            // Any other sibling pair is reported as soon as their rectangles share a pixel.
            if (a->geometry().intersects(b->geometry()))
                out << a->objectName() + QLatin1Char('/') + b->objectName();
        }
    return out;
}

// The fixture writes a fresh database before each test: one district, one fee level, six
// subscribers, two TV records and eight charges.
class YeWuScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing settings and pinning today make the months and end dates the window derives
        // from today identical on every run.
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2024, 5, 10));
        sDataPath = testenv::NewFolder(QStringLiteral("shots")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            // The district here and the level below are the ones every subscriber row refers to by
            // name.
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东新区',150))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费","滞纳金计算方式")
                                         VALUES ('A','普通用户',300,20,80,5,'Q*0.05'))"));
            // With i = 1 the row gets serial "000101" (100 + i padded to six digits) and number
            // "A0010011". With i = 6 it gets "000106" and "A0010016".
            for (int i = 1; i <= 6; ++i)
                db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","身份证号","用户地址","区域名称","开户日期","原用户名")
                                             VALUES (?,?,?,?,?,?,'城东新区','2019-09-12','王老五'))"),
                            {QStringLiteral("%1").arg(100 + i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("A00100%1").arg(10 + i), QStringLiteral("张建国%1").arg(i),
                             QStringLiteral("0731-8866%1").arg(1000 + i), QStringLiteral("430102198001011234"),
                             QStringLiteral("城东新区幸福路%1号三单元502室").arg(i)});
            // 000101's service ended before the pinned today, while 000102 is paid beyond it. The
            // paid-ahead checks on tab 3 depend on this difference.
            db->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","施工单号","备注")
                                         VALUES ('000101','普通用户',2,2,'2023-12-05','2024-01-31','000318','客厅和卧室各一台'),
                                                ('000102','普通用户',3,3,'2024-01-05','2024-12-31','000319',NULL))"));
            // All eight charges belong to A0010011, subscriber 000101, and fall three months
            // apart. Loading that subscriber therefore lists eight rows, as the test asserts.
            for (int m = 1; m <= 8; ++m)
                db->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号","用户区域","用户级别","业务类型","服务项目","维护费","滞纳金","应收合计","优惠金额","实缴合计","收费日期","服务期限","操作员")
                                             VALUES ('A0010011','城东新区','普通用户','缴费','电视',60,0,60,0,60,?,?,'管理员'))"),
                            {QDate(2022, 3, 1).addMonths(3 * m).toString(QStringLiteral("yyyy-MM-dd")),
                             QStringLiteral("2022-04-01至2022-06-30")});
            // The setup connection is closed before ModDatabase::ConnectDb opens the same file.
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        // A failed ASSERT in SetUp stops the test before any window work.
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        sngLiuShuiHao = 0;
    }
    void TearDown() override
    {
        // Order matters: first the window, then the picker singleton, then the connection, then
        // the global recordsets, so nothing from this test is left for the next.
        w.reset();
        delete fPayFind::Instance();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        // A null date ends the pinning of today.
        core::SetTodayForTests(QDate());
    }
    static void Shot(QWidget* what, const QString& name) { screencheck::Shot(what, name); }
    // Typing goes through key events, so the window reacts as it would to a cashier. selectAll
    // makes the typed serial replace the old one, and an empty months string types nothing.
    void LoadOn(fYeWu* yw, int tab, const QString& serial, const QString& months)
    {
        fYeWu::doSetOptions(tab);
        yw->txtLiuShuiHao->selectAll();
        QTest::keyClicks(yw->txtLiuShuiHao, serial);
        yw->txtYWMonth->setFocus();
        QTest::keyClicks(yw->txtYWMonth, months);
    }
    // The default member initialiser builds the main window when the fixture is constructed,
    // before SetUp has created the database.
    std::unique_ptr<fMain> w = std::make_unique<fMain>();
};

}  // namespace

SCREENS_TEST_F(YeWuScreens, EveryTextShowsWholeAtBothScreenSizes)
{
    // Both sizes run in one test. Each pass ends by closing the business window, so the next pass
    // opens a new one at the new size.
    for (const QSize size : {QSize(1280, 1024), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        w->resize(size);
        w->show();
        // Choosing tab 1 opens the business window. The wait lasts up to 5 s, until the window is
        // shown and wider than 600 px, so the measurements see its laid-out size.
        fYeWu::doSetOptions(1);
        fYeWu* yw = fYeWu::Instance();
        ASSERT_NE(yw, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return yw->isVisible() && yw->width() > 600; }, 5000));

        // On tab 2, 000101 with 3 months loads the subscriber and fills the list with its eight
        // charges.
        LoadOn(yw, 2, QStringLiteral("000101"), QStringLiteral("3"));
        ASSERT_TRUE(yw->YongHuLoaded());
        ASSERT_EQ(yw->Lvw->topLevelItemCount(), 8);
        EXPECT_EQ(Clipped(yw).join(QLatin1Char('|')).toStdString(), "") << tag.toStdString();
        EXPECT_EQ(Overlapping(yw).join(QLatin1Char('|')).toStdString(), "") << tag.toStdString();
        Shot(w.get(), tag + QStringLiteral("-2-缴费"));

        // Tab 3 for the lapsed subscriber, with no months typed.
        LoadOn(yw, 3, QStringLiteral("000101"), QString());
        EXPECT_EQ(Clipped(yw).join(QLatin1Char('|')).toStdString(), "") << tag.toStdString();
        Shot(w.get(), tag + QStringLiteral("-3-报停"));
        // Paid ahead: the months given back, and the longest breakdown.
        LoadOn(yw, 3, QStringLiteral("000102"), QString());
        // For 000102, which is paid ahead, tab 3 disables the months box.
        EXPECT_FALSE(yw->txtYWMonth->isEnabled());
        EXPECT_EQ(Clipped(yw).join(QLatin1Char('|')).toStdString(), "") << tag.toStdString();
        Shot(w.get(), tag + QStringLiteral("-3-报停-退还"));
        LoadOn(yw, 8, QStringLiteral("000101"), QStringLiteral("2"));
        // Three channels and three terminals on tab 8, set without key events.
        yw->txtDSxuantong->setText(QStringLiteral("3"));
        yw->txtDSzhongduan->setText(QStringLiteral("3"));
        EXPECT_EQ(Clipped(yw).join(QLatin1Char('|')).toStdString(), "") << tag.toStdString();
        Shot(w.get(), tag + QStringLiteral("-8-增机"));

        // Tab 1: a new subscriber being entered.
        fYeWu::doSetOptions(1);
        // Without a serial, tab 1's fields are filled directly, and only the months are typed.
        yw->txtBanHao->setText(QStringLiteral("A0010099"));
        yw->txtName->setText(QStringLiteral("李明"));
        yw->cboQiYi->setEditText(QStringLiteral("城东新区"));
        yw->cboDSJiBue->setEditText(QStringLiteral("普通用户"));
        yw->txtDSzhongduan->setText(QStringLiteral("1"));
        yw->txtDSxuantong->setText(QStringLiteral("1"));
        yw->txtYWMonth->setFocus();
        QTest::keyClicks(yw->txtYWMonth, QStringLiteral("12"));
        EXPECT_EQ(Clipped(yw).join(QLatin1Char('|')).toStdString(), "") << tag.toStdString();
        Shot(w.get(), tag + QStringLiteral("-1-开户"));

        // The picker after a partial name search.
        fYeWu::doSetOptions(2);
        int shown = 0;
        // The handler acts only on an fPayFind. It counts it, then after 50 ms measures and saves
        // it and presses Cancel.
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* picker = qobject_cast<fPayFind*>(modal);
            if (!picker)
                return;
            ++shown;
            // Because the timer's context object is the picker, the timer does not fire once the
            // picker is gone.
            QTimer::singleShot(50, picker, [this, picker, tag] {
                EXPECT_EQ(Clipped(picker).join(QLatin1Char('|')).toStdString(), "");
                Shot(picker, tag + QStringLiteral("-picker"));
                picker->CancelButton->click();
            });
        });
        yw->txtLiuShuiHao->setText(QStringLiteral("张建国"));
        // F3 with a partial name opens the picker. The modal picker is handled inside this call,
        // so shown is already 1 when it returns.
        QTest::keyClick(yw->txtLiuShuiHao, Qt::Key_F3);
        EXPECT_EQ(shown, 1);
        yw->close();
        // Instance() must return null before the next size begins, or that pass would reuse this
        // window.
        ASSERT_TRUE(QTest::qWaitFor([] { return fYeWu::Instance() == nullptr; }, 5000));
    }
}
