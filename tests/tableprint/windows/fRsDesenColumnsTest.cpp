// The layout panel's columns: the fields of the list that print, with the
// widths and alignments stored for the report's title, and the width and
// alignment edits of the selected field.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QTest>

#include "fRsDesenTestSupport.h"
#include "platform/sound/AlertSound.h"
#include "support/Notices.h"

using namespace paneltest;

namespace {

const QString kAtLeastOne = QStringLiteral("最少应有一列可打印内容!");

// Encodes the list's check boxes row by row as '1' for Checked and '0' otherwise, so six fields
// all checked read "111111".
QString Marks(fRsDesen& p)
{
    QString s;
    for (int i = 0; i < p.lst->count(); ++i)
        s += p.lst->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Uses the same encoding as Marks, but for the table printer's ColFiled flags, so the list and the
// printer can be compared as strings.
QString Printed(const QList<bool>& flags)
{
    QString s;
    for (bool f : flags)
        s += f ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

// With nothing stored for kTitle, binding checks every field and lays out widths and alignments
// from the data.
TEST_F(Panel, FirstPrintoutOfATitle)
{
    fRsDesen* p = OpenBound();
    EXPECT_EQ(p->lst->count(), 6);
    EXPECT_EQ(p->lst->item(0)->text(), QStringLiteral("用户名"));
    EXPECT_EQ(Marks(*p), QStringLiteral("111111"));
    EXPECT_EQ(Printed(p->M->ColFiled), QStringLiteral("111111"));
    // iColNum is the number of printed fields minus one: six give 5 here, and one and two give 0
    // and 1 in the test below.
    EXPECT_EQ(p->M->iColNum, 5);
    // Each column as wide as its heading or its widest value in the 10
    // points of 内容大小 (an ideograph 200 twips, a digit 100), 45 twips in
    // from each side and 40 to spare: 用户名, the total "12.50", the time
    // "2026-01-02 08:00:00", then three two-ideograph headings.
    EXPECT_EQ(p->L.sColWidStr, QStringLiteral("730,630,2030,530,530,530,"));
    // The default alignment list has nine entries for six fields, and only the first is 1, so row
    // 0 shows centred and later rows do not.
    EXPECT_EQ(p->L.sColAlignStr, QStringLiteral("1,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(p->M->RowSource(), p->Res);
    EXPECT_EQ(p->M->RowsPerPage, 41);
    EXPECT_EQ(p->M->BoarderDistance, 12);
    EXPECT_EQ(p->L.PageNumber, 1);

    // The first field shows first: centred, 730 twips.
    EXPECT_EQ(p->lst->currentRow(), 0);
    EXPECT_TRUE(p->cekCenter->isChecked());
    EXPECT_EQ(p->txtWid->text(), QStringLiteral("730"));
    EXPECT_EQ(p->txtWid->toolTip(), QStringLiteral("字段:用户名的宽度为:730"));
    // Selecting a row reloads cekCenter and txtWid from that field's entries in L's lists; entry 4
    // of the alignments is 0, so the box clears.
    p->lst->setCurrentRow(4);
    EXPECT_FALSE(p->cekCenter->isChecked());
    EXPECT_EQ(p->txtWid->text(), QStringLiteral("530"));
    p->lst->setCurrentRow(3);
    EXPECT_EQ(p->txtWid->text(), QStringLiteral("530"));
}

TEST_F(Panel, StoredColumnsOfTheTitle)
{
    // alerts is the count of notices raised while opening; a caption that starts with the panel's
    // own title means SetRecord finished, while an error caption means it stopped.
    struct Case {
        const char* name;
        QMap<QString, QString> stored;   // suffix → value
        const char* marks;
        int alerts;
        QString widths;
        QString caption;
    } cases[] = {
        {"nothing printed: the first field is, once said", {{"_Check", "0,0,0,0,0,0"}}, "100000", 1,
         "730,630,2030,530,530,530,", "打印记录集-设计"},
        {"a short check list: the rest print", {{"_Check", "0,1"}}, "011111", 0, "730,630,2030,530,530,530,", "打印记录集-设计"},
        {"a short width list: the defaults", {{"_sColWidStr", "1,2,3"}}, "111111", 0, "730,630,2030,530,530,530", "打印记录集-设计"},
        {"a longer width list as stored", {{"_sColWidStr", "1,2,3,4,5,6,7"}}, "111111", 0, "1,2,3,4,5,6,7", "打印记录集-设计"},
        {"a check list with a word in it stops the binding", {{"_Check", "1,是"}}, "111111", 0, "",
         "异常错误:13,类型不匹配 程序:SetRecord"},
    };
    // Cases run in order: a check list of all zeros forces the first field on with one notice, and
    // a short check list prints the fields it does not reach. A width list shorter than six falls
    // back to the defaults, here without the trailing comma, and a longer one is kept whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each case lets only that case's stored key apply.
        testenv::ClearSettings();
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            Store(kTitle + it.key(), it.value());
        // Notices is created after Store and before OpenBound, so only what binding raises is
        // counted.
        testenv::Notices notices;
        fRsDesen* p = OpenBound();
        EXPECT_EQ(Marks(*p), QString::fromLatin1(c.marks));
        EXPECT_EQ(int(notices.list.size()), c.alerts);
        if (c.alerts) {
            EXPECT_TRUE(notices.Has(kAtLeastOne, sndError));
        }
        EXPECT_EQ(p->L.sColWidStr, c.widths);
        EXPECT_EQ(p->windowTitle(), c.caption);
        // ColFiled is filled only when binding finished; after the type mismatch it stays empty.
        if (c.caption.startsWith(QStringLiteral("打印"))) {
            EXPECT_EQ(Printed(p->M->ColFiled), QString::fromLatin1(c.marks));
        } else {
            EXPECT_TRUE(p->M->ColFiled.isEmpty());
        }
        delete p;
    }
}

// Only field 2 is stored as printed, so unchecking it would leave nothing to print.
TEST_F(Panel, TheLastPrintedFieldCannotBeUnchecked)
{
    Store(kTitle + QStringLiteral("_Check"), QStringLiteral("0,0,1,0,0,0"));
    fRsDesen* p = OpenBound();
    // Notices is created after opening, so only the refusal below is counted.
    testenv::Notices notices;
    p->lst->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(notices.Texts(), QStringList{kAtLeastOne});
    // The refusal does not restore field 2; the check moves to the first field, as when a stored
    // list has nothing printed.
    EXPECT_EQ(Marks(*p), QStringLiteral("100000"));
    EXPECT_EQ(Printed(p->M->ColFiled), QStringLiteral("100000"));
    EXPECT_EQ(p->M->iColNum, 0);

    // Checking another field updates ColFiled and iColNum at once and raises no further notice,
    // since the count stays at one.
    p->lst->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(Printed(p->M->ColFiled), QStringLiteral("100100"));
    EXPECT_EQ(p->M->iColNum, 1);
    EXPECT_EQ(notices.list.size(), 1u);
}

// All steps share one panel, so each step starts from the widths the previous step left; from the
// first commit on, the trailing comma of the default list is gone.
TEST_F(Panel, WidthEditsOfTheSelectedField)
{
    fRsDesen* p = OpenBound();
    // A width is committed by leaving the box, with or without Return pressed first.
    enum By { LeavingTheBox, Enter };
    struct Step {
        const char* name;
        int row;
        QString typed;
        By by;
        QString widths;
    } steps[] = {
        {"a word is kept as typed", 1, "abc", LeavingTheBox, "730,abc,2030,530,530,530"},
        {"an emptied box leaves an empty entry", 2, "", Enter, "730,abc,,530,530,530"},
        {"the empty entry of another field becomes 500", 3, "90", LeavingTheBox, "730,abc,500,90,530,530"},
        {"a typed comma moves the later widths on", 0, "1,2", Enter, "1,2,abc,500,90,530,530"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        p->lst->setCurrentRow(s.row);
        // Entering the box first matters: the last lines show that leaving without having entered
        // commits nothing.
        Focus(p->txtWid, true);
        p->txtWid->setText(s.typed);
        if (s.by == Enter)
            QTest::keyClick(p->txtWid, Qt::Key_Return);
        Focus(p->txtWid, false);
        EXPECT_EQ(p->L.sColWidStr, s.widths);
    }
    // The width shown follows the list as it now stands.
    p->lst->setCurrentRow(1);
    EXPECT_EQ(p->txtWid->text(), QStringLiteral("2"));

    // Leaving the box without having entered it commits nothing.
    p->txtWid->setText(QStringLiteral("999"));
    Focus(p->txtWid, false);
    EXPECT_EQ(p->L.sColWidStr, QStringLiteral("1,2,abc,500,90,530,530"));
}

// The stored alignment list covers only three of the six fields.
TEST_F(Panel, AlignmentChangesOnAMouseRelease)
{
    Store(kTitle + QStringLiteral("_ColAlignStr"), QStringLiteral("1,0,0"));
    fRsDesen* p = OpenBound();
    p->lst->setCurrentRow(1);
    ASSERT_FALSE(p->cekCenter->isChecked());

    // The keyboard only changes what shows.
    p->cekCenter->setFocus();
    QTest::keyClick(p->cekCenter, Qt::Key_Space);
    EXPECT_TRUE(p->cekCenter->isChecked());
    EXPECT_EQ(p->L.sColAlignStr, QStringLiteral("1,0,0"));

    // Cases click the same box in turn. A right-button release does not toggle; it writes the
    // shown state into the field's entry and pads the list to six. A left click toggles, then
    // writes.
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool shown;
        QString aligns;
    } cases[] = {
        {"a right-button release applies what shows", Qt::RightButton, true, "1,1,0,0,0,0"},
        {"a click toggles and applies", Qt::LeftButton, false, "1,0,0,0,0,0"},
        {"and back", Qt::LeftButton, true, "1,1,0,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(p->cekCenter, c.button);
        EXPECT_EQ(p->cekCenter->isChecked(), c.shown);
        EXPECT_EQ(p->L.sColAlignStr, c.aligns);
    }

    // A field the stored list does not reach keeps the box as it was.
    testenv::ClearSettings();
    Store(kTitle + QStringLiteral("_ColAlignStr"), QStringLiteral("1,0"));
    fRsDesen* q = OpenBound();
    q->cekCenter->setChecked(true);
    q->lst->setCurrentRow(4);
    EXPECT_TRUE(q->cekCenter->isChecked());
    q->cekCenter->setChecked(false);
    q->lst->setCurrentRow(5);
    EXPECT_FALSE(q->cekCenter->isChecked());
    // The click toggles the box from false to true for row 5; zeros fill entries 2 to 4, giving
    // "1,0,0,0,0,1".
    QTest::mouseClick(q->cekCenter, Qt::LeftButton);
    EXPECT_EQ(q->L.sColAlignStr, QStringLiteral("1,0,0,0,0,1"));

    // A stored alignment that is no number: the width still shows.
    q->L.sColAlignStr = QStringLiteral("1,左");
    q->lst->setCurrentRow(1);
    EXPECT_EQ(q->txtWid->text(), QStringLiteral("630"));
    EXPECT_EQ(q->windowTitle(), QStringLiteral("异常错误:13,类型不匹配 程序:lstClick"));
}
