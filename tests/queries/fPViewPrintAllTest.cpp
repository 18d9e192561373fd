// The result list's 打印全部: an empty result is refused by the list, a
// result opens the table print preview of the whole result under the list
// title while the list keeps the page it shows, a failure is reported, and
// the paper holds the columns the list shows.
#include "QueriesTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/common/MainWindow.h"
#include "platform/printer/PdfWords.h"
#include "platform/sound/AlertSound.h"
#include "support/Notices.h"
#include "tableprint/fRsDesen.h"
#include "queries/fToList.h"
#include "tableprint/TablePaper.h"
#include "tableprint/TableSettings.h"
#include "tableprint/fRsPrv.h"
#include "widgets/ListView.h"
#include "widgets/fPopTip.h"

using querytest::ConnectedDb;
using querytest::kCharges;

namespace {

class PrintAll : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        main = std::make_unique<QWidget>();
        SetMainWindow(main.get());
    }
    void TearDown() override
    {
        delete fToList::Existing();
        SetMainWindow(nullptr);
        main.reset();   // takes the previews along
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ConnectedDb::TearDown();
    }

    static QList<fRsPrv*> previews()
    {
        QList<fRsPrv*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<fRsPrv*>(w))
                out << p;
        return out;
    }

    std::unique_ptr<QWidget> main;
};

TEST_F(PrintAll, EmptyResultIsRefusedByTheList)
{
    fPView* w = list(kCharges, QStringLiteral("电视收费资料"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdPrintAll->isEnabled());
    testenv::Notices notices;
    w->cmdPrintAll->click();
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].text, QStringLiteral("没有打印内容!"));
    EXPECT_EQ(notices.list[0].sound, int(sndWarning));
    int ownedByList = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<fPopTip*>(t); tip && tip->objHost == w)
            ++ownedByList;
    EXPECT_EQ(ownedByList, 1);
    EXPECT_TRUE(previews().isEmpty());
}

// The preview walks a clone of the result: the list stays on its page and
// goes on paging from there.
TEST_F(PrintAll, WholeResultOpensThePreviewAndTheListKeepsItsPage)
{
    addCharges(250);
    fPView* w = list(kCharges, QStringLiteral("电视收费资料"));
    ASSERT_NE(w, nullptr);
    w->cmdNext->click();
    ASSERT_EQ(shown(w), QStringLiteral("101-200"));
    const long position = w->rFill->AbsolutePosition();

    testenv::Notices notices;
    w->cmdPrintAll->click();
    EXPECT_TRUE(notices.list.empty());
    const QList<fRsPrv*> open = previews();
    ASSERT_EQ(open.size(), 1);
    fRsPrv* preview = open[0];
    EXPECT_EQ(preview->parentWidget(), main.get());
    ASSERT_NE(preview->Desen, nullptr);
    ASSERT_NE(preview->Desen->Res, nullptr);
    EXPECT_NE(preview->Desen->Res, w->rFill);
    EXPECT_EQ(preview->Desen->Res->RecordCount(), 250);
    EXPECT_EQ(preview->Desen->L.sTitle, QStringLiteral("电视收费资料"));

    // The preview pages through its own rows.
    preview->Desen->Res->MoveLast();
    EXPECT_EQ(preview->Desen->Res->Value(0).toInt(), 250);
    EXPECT_EQ(w->rFill->AbsolutePosition(), position);
    EXPECT_EQ(shown(w), QStringLiteral("101-200"));
    w->cmdNext->click();
    EXPECT_EQ(shown(w), QStringLiteral("201-250"));
}

// A result that can no longer be read is reported, and nothing opens.
TEST_F(PrintAll, UnreadableResultIsReported)
{
    addCharges(3);
    fPView* w = list(kCharges, QStringLiteral("电视收费资料"));
    ASSERT_NE(w, nullptr);
    w->rFill->Close();
    testenv::Notices notices;
    w->cmdPrintAll->click();
    EXPECT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(previews().isEmpty());
}

// The columns the picker took off the list are not printed: 打印全部 of the
// list puts on paper the columns the list shows, in its order, with the
// title's stored widths; the stored layout keeps the hidden column ticked for
// the next printout.
TEST_F(PrintAll, PaperHoldsTheColumnsTheListShows)
{
    addCharges(3);
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"实缴合计\" = \"收费编号\" * 10 + 0.5"));
    const QString title = QStringLiteral("收费清单");
    const QString sql =
        QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\" FROM \"收费资料\" ORDER BY \"收费编号\"");
    tableprint::ColumnSettings stored;
    stored.printed = {true, true, true};
    stored.sColWidStr = QStringLiteral("1200,1300,1400");
    stored.sColAlignStr = QStringLiteral("0,0,0");
    tableprint::SaveColumnSettings(title, stored);

    QTemporaryDir dir;
    auto printAll = [&](bool hideUserNumber) {
        fPView* w = list(sql, title);
        EXPECT_NE(w, nullptr);
        if (!w)
            return std::vector<pdfwords::Word>();
        if (hideUserNumber) {
            w->cmdListCol->click();
            fToList* picker = fToList::Existing();
            EXPECT_NE(picker, nullptr);
            picker->Lst->item(1)->setCheckState(Qt::Unchecked);
            picker->CmdList->click();
        }
        w->cmdPrintAll->click();
        const QList<fRsPrv*> open = previews();
        EXPECT_EQ(open.size(), 1);
        if (open.size() != 1)
            return std::vector<pdfwords::Word>();
        EXPECT_EQ(open[0]->Desen->lst->item(1)->isHidden(), hideUserNumber) << "the panel lists the fields shown";
        const QString pdf = dir.filePath(hideUserNumber ? QStringLiteral("hidden.pdf") : QStringLiteral("all.pdf"));
        tableprint::PaperFactory before = tableprint::SetPaperFactory([&] { return tableprint::PdfPaper(pdf); });
        open[0]->Desen->cmdPrintAll->click();
        tableprint::SetPaperFactory(std::move(before));
        open[0]->close();   // saves the layout
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pdfwords::Read(pdf, 1);
    };
    auto find = [](const std::vector<pdfwords::Word>& words, const QString& text) -> const pdfwords::Word* {
        for (const auto& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };

    const auto hidden = printAll(true);
    ASSERT_FALSE(hidden.empty());
    EXPECT_FALSE(find(hidden, QStringLiteral("用户编号")));
    for (const char* value : {"U1", "U2", "U3"})
        EXPECT_FALSE(find(hidden, QString::fromLatin1(value))) << value;
    const auto* number = find(hidden, QStringLiteral("收费编号"));
    const auto* paid = find(hidden, QStringLiteral("实缴合计"));
    ASSERT_TRUE(number && paid);
    EXPECT_LT(number->x1, paid->x0) << "in the list's order";
    EXPECT_TRUE(find(hidden, QStringLiteral("30.5")));
    // 实缴合计 stands right after 收费编号's stored 1200 twips (a 600 dpi page:
    // 500 px, the margin and the border's room 168.75 px, one spacing 6.25 px).
    const double px = 72.0 / 600;
    const double paidLeft = (168.75 + 500 + 6.25) * px, paidRight = paidLeft + 1400 * 600 / 1440.0 * px;
    EXPECT_GT(paid->x0, paidLeft);
    EXPECT_LT(paid->x1, paidRight);
    EXPECT_EQ(tableprint::StoredSettings()(title + QStringLiteral("_Check"), QString()), QStringLiteral("1,1,1"))
        << "the stored layout keeps the hidden column";

    // A list that shows every column prints them all.
    const auto all = printAll(false);
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(find(all, QStringLiteral("用户编号")));
    EXPECT_TRUE(find(all, QStringLiteral("U3")));
}

// A heading dragged elsewhere in the list prints there: the paper and the
// layout panel's field list follow the list's order, and each column keeps
// its field's stored width.
TEST_F(PrintAll, PaperTakesTheColumnsInTheOrderTheListShows)
{
    addCharges(3);
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"实缴合计\" = \"收费编号\" * 10 + 0.5"));
    const QString title = QStringLiteral("收费清单");
    tableprint::ColumnSettings stored;
    stored.printed = {true, true, true};
    stored.sColWidStr = QStringLiteral("1200,1300,1400");
    stored.sColAlignStr = QStringLiteral("0,0,0");
    tableprint::SaveColumnSettings(title, stored);
    fPView* w = list(QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\" FROM \"收费资料\" "
                                    "ORDER BY \"收费编号\""),
                     title);
    ASSERT_NE(w, nullptr);
    // 实缴合计 dragged before 用户编号.
    w->Lvw->header()->moveSection(2, 1);
    ASSERT_EQ(w->Lvw->ShownHeads(), (QStringList{"收费编号", "实缴合计", "用户编号"}));

    w->cmdPrintAll->click();
    const QList<fRsPrv*> open = previews();
    ASSERT_EQ(open.size(), 1);
    fRsDesen* panel = open[0]->Desen;
    QStringList listed;
    for (int row = 0; row < panel->lst->count(); ++row)
        listed << panel->lst->item(row)->text();
    EXPECT_EQ(listed, (QStringList{"收费编号", "实缴合计", "用户编号"})) << "the panel lists them as they print";
    panel->lst->setCurrentRow(1);
    EXPECT_EQ(panel->txtWid->text(), QStringLiteral("1400")) << "实缴合计's own width";

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    tableprint::PaperFactory before = tableprint::SetPaperFactory([&] { return tableprint::PdfPaper(pdf); });
    panel->cmdPrintAll->click();
    tableprint::SetPaperFactory(std::move(before));
    open[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto words = pdfwords::Read(pdf, 1);
    auto find = [&](const QString& text) -> const pdfwords::Word* {
        for (const auto& word : words)
            if (word.text == text)
                return &word;
        return nullptr;
    };
    const auto* number = find(QStringLiteral("收费编号"));
    const auto* paid = find(QStringLiteral("实缴合计"));
    const auto* user = find(QStringLiteral("用户编号"));
    ASSERT_TRUE(number && paid && user);
    EXPECT_LT(number->x1, paid->x0);
    EXPECT_LT(paid->x1, user->x0) << "in the list's order";
    // 用户编号 stands after 收费编号's 1200 and 实缴合计's 1400 twips (a 600
    // dpi page: the margin and the border's room 168.75 px, two spacings).
    const double px = 72.0 / 600;
    const double userLeft = (168.75 + (1200 + 1400) * 600 / 1440.0 + 2 * 6.25) * px;
    EXPECT_GT(user->x0, userLeft);
    EXPECT_LT(user->x1, userLeft + 1300 * 600 / 1440.0 * px);
    EXPECT_EQ(tableprint::StoredSettings()(title + QStringLiteral("_sColWidStr"), QString()),
              QStringLiteral("1200,1300,1400"))
        << "the widths stay stored by field";
}

}  // namespace
