// The main window's list pop-up menu: 预览(&V) and 打印(&P) act on the
// current list under its title.
#include <QAction>
#include <QPrinter>
#include <gtest/gtest.h>

#include "core/common/basGlobal.h"
#include "platform/listprint/ListPrint.h"
#include "printing/modPrintOut.h"
#include "shell/fMain.h"
#include "widgets/ListView.h"

namespace {

using platform::ListPrint;

TEST(MainWindow, ListMenuPreviewsAndPrintsTheCurrentList)
{
    fMain w;
    ListView lvw;
    lvw.AddColumn(QStringLiteral("编号"));
    lvw.AddColumn(QStringLiteral("名称"));
    lvw.AddRow(QStringLiteral("1"))->setText(1, QStringLiteral("甲"));
    lvw.Tag = QStringLiteral("收费资料");
    // The menu acts on whichever list objLvw points at, so the test points it at its own list and
    // clears it again at the end, before lvw goes out of scope.
    objLvw = &lvw;
    int previews = 0, prints = 0;
    // Both dialogs become counters. The first stands for the print dialog and returns false, so
    // nothing is printed. The second stands for the preview.
    ListPrint::SetDialogs({[&](QPrinter&) {
                               ++prints;
                               return false;
                           },
                           [&](QPrinter&, const std::function<void(QPrinter*)>&) { ++previews; }});

    w.mnuPreView->trigger();
    ASSERT_NE(modPrintOut::objListPrint, nullptr);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(modPrintOut::objListPrint->Preview());
    EXPECT_EQ(modPrintOut::objListPrint->Title(), QStringLiteral("收费资料"));
    EXPECT_EQ(modPrintOut::objListPrint->Cells(), (QStringList{"1", "甲"}));

    // Printing must not open a preview: previews stays at 1, and the same objListPrint now reports
    // Preview() as false.
    w.mnuPrint->trigger();
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(modPrintOut::objListPrint->Preview());

    objLvw = nullptr;
    // The lambdas capture locals of this test, so an empty pair is set before those locals go.
    ListPrint::SetDialogs({});
}

}  // namespace
