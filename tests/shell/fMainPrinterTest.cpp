// The main window's 打印设置(&P): the seat's printer dialog over the main
// window, not waiting for it; OK stores the choice in section "Printer".
#include <QAction>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

#include "platform/settings/Settings.h"
#include "shell/fMain.h"
#include "support/TestEnv.h"

TEST(MainWindow, PrinterSettingsOpensTheSeatsPrinterDialog)
{
    testenv::ClearSettings();
    const QString pdf = QDir(testenv::NewFolder(QStringLiteral("printer"))).filePath(QStringLiteral("seat.pdf"));
    SaveSetting("Kestrune", "Printer", "OutputFile", pdf);
    SaveSetting("Kestrune", "Printer", "PageSize", "140x90");
    fMain w;
    QAction* item = w.Item(QStringLiteral("mnuSetPrintSheZhi"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());

    item->trigger();
    auto* dialog = w.findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr) << "the dialog stands over the main window";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->printer()->outputFileName(), pdf);
    dialog->accept();
    EXPECT_EQ(GetSetting("Kestrune", "Printer", "OutputFile"), pdf);
    EXPECT_EQ(GetSetting("Kestrune", "Printer", "PageSize"), QStringLiteral("140x90"));
    testenv::ClearSettings();
}
