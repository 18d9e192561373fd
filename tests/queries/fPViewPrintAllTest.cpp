// The result list's 打印全部: an empty result is refused by the list, a
// result opens the table print preview of the whole result under the list
// title while the list keeps the page it shows, and a failure is reported.
#include "QueriesTestSupport.h"

#include <QApplication>

#include "core/common/MainWindow.h"
#include "platform/sound/AlertSound.h"
#include "support/Notices.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsPrv.h"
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

}  // namespace
