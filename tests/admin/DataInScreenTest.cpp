// What a person sees of the import's last question and of the repair's
// closing report on a 1024 × 768 screen: the texts whole, the boxes on the
// screen. With TUNVEX_SHOTS set to a folder both are saved there (the box
// alone, and the whole screen where the platform can grab it).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include "admin/AdminCommands.h"
#include "admin/AdminTestSupport.h"
#include "admin/DataInTestSupport.h"
#include "admin/sRepair.h"
#include "platform/Dialogs.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "support/FakeFrame.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "support/TestEnv.h"
#include "support/Waits.h"

namespace {

// The box on screen: its texts whole and inside the screen, saved under
// `name`; then closed with its last button (No, or OK).
void LookAtAndClose(QWidget* modal, const QString& name, QStringList* texts)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    texts->append(box->text());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << name.toStdString();
    EXPECT_EQ(screencheck::Clipped(box).join(QLatin1Char('|')).toStdString(), "") << name.toStdString();
    screencheck::Shot(box, name);
    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    if (!shots.isEmpty()) {
        const QPixmap whole = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!whole.isNull())
            whole.save(QDir(shots).filePath(name + QStringLiteral("-screen.png")));
    }
    const QList<QAbstractButton*> buttons = box->buttons();
    QAbstractButton* last = buttons.isEmpty() ? nullptr : buttons.last();
    for (QAbstractButton* b : buttons)
        if (box->buttonRole(b) == QMessageBox::NoRole || box->buttonRole(b) == QMessageBox::RejectRole)
            last = b;
    QTimer::singleShot(0, box, [last, box] {
        if (last)
            last->click();
        else
            box->reject();
    });
}

class ImportScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        main.setGeometry(0, 0, 1024, 768);
        main.setWindowTitle(QStringLiteral("有线电视收费系统"));
        SetMainWindow(&main);
        main.show();
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        ModDatabase::CloseDb();
    }
    QWidget main;
    testenv::FakeFrame frame;
};

SCREENS_TEST_F(ImportScreens, ImportFinalQuestion)
{
    using namespace dataintest;
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    const QString backup = QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"));
    MakeLive(live);
    MakeBackup(backup);
    ConnectAsAdministrator(live);

    // The first question and the file answered; the last one is the real
    // box, which the hand looks at and answers No.
    QStringList texts;
    testenv::ModalHand hand([&texts](QWidget* modal) { LookAtAndClose(modal, QStringLiteral("import-final-question"), &texts); });
    int asked = 0;
    const auto previous = platform::SetDialogAnswerer([&](const platform::DialogRequest& r) {
        platform::DialogAnswer a;
        switch (++asked) {
        case 1:
            a.accepted = true;
            break;
        case 2:
            a.accepted = true;
            a.text = backup;
            break;
        default: {
            const auto mine = platform::SetDialogAnswerer(nullptr);
            a.accepted = platform::AskYesNo(&main, r.text, r.icon);
            platform::SetDialogAnswerer(mine);
        }
        }
        return a;
    });
    admin::ImportFromBackup(&main);
    platform::SetDialogAnswerer(previous);

    EXPECT_EQ(asked, 3);
    EXPECT_EQ(texts, QStringList{QStringLiteral("已输入要导入的数据，确定吗？注：确认后此操作将不可撤消！")});
    EXPECT_EQ(ReadTables(live)[QStringLiteral("用户资料")].size(), 2);
}

SCREENS_TEST_F(ImportScreens, RepairClosingReport)
{
    sDataPath = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    admintest::MakeDatabase(sDataPath, 2);
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
        dao::Transaction tx(ws);
        for (int i = 0; i < 400; ++i)
            db->Execute(QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"操作\") VALUES ('管理员', ?)"),
                        {QStringLiteral("操作%1").arg(i)});
        tx.Commit();
        db->Close();
    }
    QByteArray bytes = admintest::Bytes(sDataPath);
    for (int i = bytes.size() - 512; i < bytes.size() - 16; ++i)
        bytes[i] = char(i * 7);
    admintest::WriteBytes(sDataPath, bytes);

    QStringList texts;
    testenv::ModalHand hand([&texts](QWidget* modal) {
        if (qobject_cast<QMessageBox*>(modal))
            LookAtAndClose(modal, QStringLiteral("repair-closing-report"), &texts);
    });
    sRepair w(&main);
    w.show();
    EXPECT_TRUE(testenv::WaitUntilClosed(&w, 60000));
    EXPECT_EQ(w.Result(), sRepair::Repaired);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("上机日志：")));
}

}  // namespace
