// A new office's first day, from the empty database that an installation
// writes to the first payment, with nothing edited in the file by hand: the
// first-run wizard locates the file, fills the areas, the districts, a fee
// level and the business fees in the grid editor and confirms the options;
// the administrator logs in, enters one subscriber in the initial entry and
// goes live; at the next start the business window takes his first payment.
// Every window is the real one, driven as an operator drives it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "admin/fSetting.h"
#include "admin/fWizFistRun.h"
#include "admin/fZiLiaoSet.h"
#include "business/fStart.h"
#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"
#include "shell/DbConnect.h"
#include "shell/Startup.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "support/Keyboard.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/fPopTip.h"

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// One value read through a connection of its own, as another seat sees it.
QVariant Stored(const QString& path, const char* sql, const QVariantList& params = {})
{
    QCoreApplication::processEvents();
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
    auto rs = db->OpenRecordset(s(sql), dao::dbOpenSnapshot, params);
    const QVariant v = rs->Eof() ? QVariant() : rs->Value(0);
    rs->Close();
    db->Close();
    return v;
}

// The office at the screen: Yes to every question, the database file to
// every open-file dialog, and a printer that draws nothing.
class Office {
public:
    explicit Office(QString file) : file_(std::move(file))
    {
        previous_ = platform::SetDialogAnswerer([this](const platform::DialogRequest& r) {
            asked << r.text;
            if (r.kind == platform::DialogKind::OpenFile)
                return platform::DialogAnswer{true, file_};
            return platform::DialogAnswer{true, {}};
        });
        previousPrinter_ = platform::Printer::SetPrinterFactory([this]() -> std::unique_ptr<platform::Printer> {
            ++printed;
            return platform::Printer::ForNull();
        });
    }
    ~Office()
    {
        platform::SetDialogAnswerer(previous_);
        platform::Printer::SetPrinterFactory(previousPrinter_);
    }
    bool Asked(const QString& start) const
    {
        for (const QString& t : asked)
            if (t.startsWith(start))
                return true;
        return false;
    }
    QStringList asked;
    int printed = 0;

private:
    QString file_;
    platform::DialogAnswerer previous_;
    platform::Printer::Factory previousPrinter_;
};

// Types into a grid cell as the operator does; the editor takes the change.
void Cell(fZiLiaoSet* w, int line, const char* column, const QString& text)
{
    const int c = w->Model().ColumnOf(s(column));
    ASSERT_GE(c, 0) << column;
    ASSERT_LT(line, w->Grid->rowCount()) << column;
    QTableWidgetItem* item = w->Grid->item(line, c);
    ASSERT_NE(item, nullptr) << column;
    item->setText(text);
}

int LineOf(fZiLiaoSet* w, const char* column, const QString& value)
{
    const int c = w->Model().ColumnOf(s(column));
    for (int line = 0; line < w->Grid->rowCount(); ++line)
        if (w->Grid->item(line, c) && w->Grid->item(line, c)->text() == value)
            return line;
    return -1;
}

class FirstDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        QFile::remove(platform::AppPath() + QStringLiteral("/data.ini"));
        oldPause = DbConnect::SetPause([](int, std::function<void()> then) {
            QTimer::singleShot(0, qApp, std::move(then));
        });
        oldEnd = SetEndProgram([this] { ++ended; });
        // What the installation writes: the empty database, nothing more.
        dbPath = QDir(testenv::NewFolder(QStringLiteral("db"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(dbPath, DbPassword());
        sDataPath.clear();
        sCaoZuoYuan.clear();
    }
    void TearDown() override
    {
        delete fEnter::Instance();
        w.reset();
        DbConnect::SetPause(oldPause);
        SetEndProgram(oldEnd);
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
        // The next serial is fetched once a run; the next test starts a run of its own.
        sngLiuShuiHao = 0;
    }

    // A start of the program: the main window, then the start-up with the
    // administrator logging in with his empty password once the login shows.
    void StartProgram()
    {
        delete fEnter::Instance();
        w = std::make_unique<fMain>();
        w->show();
        fEnter* dlg = fEnter::Instance();
        auto* timer = new QTimer(w.get());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, dlg] {
            if (!dlg->isVisible())
                return;
            timer->stop();
            const int i = dlg->cboCZY->findText(s("管理员"));
            dlg->cboCZY->setCurrentIndex(i);
            emit dlg->cboCZY->activated(i);
            dlg->txtId->clear();
            dlg->cmdOk->click();
        });
        timer->start();
        RunStartup(*w);
        timer->stop();
    }

    QString dbPath;
    std::unique_ptr<fMain> w;
    testenv::Notices notices;
    int ended = 0;
    DbConnect::Pause oldPause;
    std::function<void()> oldEnd;
};

// What the administrator types into each table of the wizard's step 2, and
// into the settings of step 3, as each editor comes up.
void FillWhatComesUp(QWidget* modal, QStringList& opened)
{
    if (auto* grid = qobject_cast<fZiLiaoSet*>(modal)) {
        opened << grid->Caption();
        QTimer::singleShot(0, grid, [grid] {
            // Where the platform activates no window, as the activation would.
            if (!grid->bNew && grid->Grid->rowCount() == grid->Model().Rows().size())
                grid->Form_Activate();
            const QString caption = grid->Caption();
            if (caption == s("区域代码")) {
                Cell(grid, 0, "区域代码", s("01"));
                Cell(grid, 0, "区域名称", s("城东"));
                Cell(grid, 0, "建设费用", s("150"));
            } else if (caption == s("小区代码")) {
                Cell(grid, 0, "小区代码", s("0101"));
                Cell(grid, 0, "小区名称", s("东一"));
                Cell(grid, 0, "最大编号", s("1"));
            } else if (caption == s("电视费用")) {
                // Below the three terminal rows, the office's one level.
                const int line = int(grid->Model().Rows().size());
                Cell(grid, line, "级别代码", s("A"));
                Cell(grid, line, "级别名称", s("普通"));
                Cell(grid, line, "初装费", s("100"));
                Cell(grid, line, "维护费", s("20"));
                Cell(grid, line, "付终端初装费", s("50"));
                Cell(grid, line, "付终端维护费", s("5"));
            } else if (caption == s("业务费用")) {
                const int line = LineOf(grid, "名称", s("电视报停"));
                ASSERT_GE(line, 0);
                Cell(grid, line, "费用", s("10"));
            }
            grid->cmdOk->click();
        });
    } else if (auto* settings = qobject_cast<fSetting*>(modal)) {
        opened << s("系统设置");
        QTimer::singleShot(0, settings, [settings] { settings->cmdOk->click(); });
    } else if (auto* notice = qobject_cast<fPopTip*>(modal)) {
        // A notice over a modal window waits for its OK: read, and OK.
        QTimer::singleShot(0, notice, [notice] { notice->cmdOk->click(); });
    }
}

}  // namespace

TEST_F(FirstDay, FromTheEmptyDatabaseToTheFirstPayment)
{
    Office office(dbPath);
    QStringList opened;
    int wizards = 0;
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* wizard = qobject_cast<fWizFistRun*>(modal);
        if (!wizard) {
            FillWhatComesUp(modal, opened);
            return;
        }
        ++wizards;
        QTimer::singleShot(0, wizard, [wizard] {
            // Step 1: the database the installation wrote.
            wizard->cmdOpen->click();
            ASSERT_TRUE(QTest::qWaitFor([wizard] { return wizard->cmdNav[1]->isEnabled(); }, 5000));
            EXPECT_EQ(sCaoZuoYuan, s("管理员"));
            wizard->cmdNav[1]->click();
            // Step 2: areas, districts, the fee level and the business fees;
            // each button waits until its editor has closed.
            ASSERT_EQ(wizard->Step(), 2);
            wizard->cmdQiYi->click();
            wizard->cmdXiaoQi->click();
            wizard->cmdDS->click();
            wizard->cmdYeWu->click();
            wizard->cmdNav[1]->click();
            // Step 3: the options, confirmed once.
            ASSERT_EQ(wizard->Step(), 3);
            EXPECT_FALSE(wizard->cmdNav[1]->isEnabled());
            wizard->cmdSetting->click();
            ASSERT_TRUE(wizard->cmdNav[1]->isEnabled());
            wizard->cmdNav[1]->click();
            ASSERT_EQ(wizard->Step(), 4);
            wizard->cmdNav[2]->click();
        });
    });

    // ---- The first start: the wizard, the login, the initial entry ---------
    StartProgram();
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(opened, (QStringList{s("区域代码"), s("小区代码"), s("电视费用"), s("业务费用"), s("系统设置")}));
    EXPECT_EQ(GetSetting(s("Kestrune"), s("System"), s("FistStart"), s("1")), s("0"));
    ASSERT_TRUE(w->bEnter);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Stored(dbPath, R"(SELECT "区域名称" FROM "区域代码" WHERE "区域代码" = '01')"), s("城东"));
    EXPECT_EQ(Stored(dbPath, R"(SELECT "维护费" FROM "电视费用" WHERE "级别名称" = '普通')").toDouble(), 20.0);
    EXPECT_EQ(Stored(dbPath, R"(SELECT "费用" FROM "业务费用" WHERE "名称" = '电视报停')").toDouble(), 10.0);
    EXPECT_EQ(Stored(dbPath, R"(SELECT count(*) FROM "上机日志" WHERE "操作" = '系统设置')").toInt(), 1);

    fStart* entry = fStart::Instance();
    ASSERT_NE(entry, nullptr);
    entry->activateWindow();

    // ---- One subscriber entered at the keyboard ------------------------------
    // The district proposes its next number.
    testenv::TypeInto(entry->txtBanHao, s("0101"));
    ASSERT_EQ(entry->txtBanHao->text(), s("01010001"));
    testenv::TypeInto(entry->txtName, s("张三"));
    testenv::TypeInto(entry->txtAddress, s("东街1号"));
    const QDate paidOn = QDate::currentDate().addMonths(-1);
    ASSERT_GT(testenv::Operate(entry, {{entry->cboQiYi, [&] { testenv::TypeInto(entry->cboQiYi, s("城东")); }}},
                               [&] { return entry->CurrentTab() == fStart::TabTv; }),
              0);
    ASSERT_GT(testenv::Operate(entry,
                               {{entry->cboDSJiBue, [&] { testenv::Choose(entry->cboDSJiBue, s("普通")); }},
                                {entry->txtDSzhongduan, [&] { testenv::TypeInto(entry->txtDSzhongduan, s("1")); }},
                                {entry->dtpYWjiaofei, [&] { testenv::TypeDate(entry->dtpYWjiaofei, paidOn); }}},
                               [&] { return entry->cmdOkTag == s("New"); }),
              0);
    const QString serial = Stored(dbPath, R"(SELECT "流水号" FROM "用户资料" WHERE "用户编号" = '01010001')").toString();
    ASSERT_FALSE(serial.isEmpty());
    // The district's counter moved on for the next subscriber.
    EXPECT_EQ(Stored(dbPath, R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')").toInt(), 2);
    const QDate endBefore = Stored(dbPath, R"(SELECT "终止日期" FROM "电视资料" WHERE "流水号" = ?)", {serial}).toDate();
    ASSERT_TRUE(endBefore.isValid());

    // ---- Go-live: the program ends, and starts again on the business window -
    QTest::mouseClick(entry->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->isVisible(); }, 5000));
    EXPECT_EQ(Stored(dbPath, R"(SELECT "Start" FROM "System")").toInt(), 1);

    StartProgram();
    ASSERT_TRUE(w->bEnter);
    ASSERT_TRUE(w->mnuYeWu->menuAction()->isVisible());

    // ---- The first payment: three months -----------------------------------
    w->mnuYWDianShiShouFei->trigger();
    fYeWu* desk = fYeWu::Instance();
    ASSERT_NE(desk, nullptr);
    desk->txtLiuShuiHao->selectAll();
    QTest::keyClicks(desk->txtLiuShuiHao, serial);
    ASSERT_TRUE(desk->YongHuLoaded());
    desk->txtYWMonth->setFocus();
    QTest::keyClicks(desk->txtYWMonth, QStringLiteral("3"));
    const int charges = Stored(dbPath, R"(SELECT count(*) FROM "收费资料")").toInt();
    const auto finals = [&] {
        int n = 0;
        for (const QString& t : office.asked)
            n += t.startsWith(s("系统将记录此次您的'")) ? 1 : 0;
        return n;
    };
    for (int press = 0; press < 25 && finals() == 0; ++press)
        desk->cmdOk_Click();
    ASSERT_EQ(finals(), 1);

    EXPECT_EQ(charges, 0);
    EXPECT_EQ(Stored(dbPath, R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = '01010001')").toInt(), 1);
    // Three months of the level's 20.00 for its one terminal.
    EXPECT_DOUBLE_EQ(Stored(dbPath, R"(SELECT "维护费" FROM "收费资料" WHERE "用户编号" = '01010001')").toDouble(), 60.0);
    EXPECT_EQ(Stored(dbPath, R"(SELECT "操作员" FROM "收费资料" WHERE "用户编号" = '01010001')"), s("管理员"));
    EXPECT_EQ(Stored(dbPath, R"(SELECT "终止日期" FROM "电视资料" WHERE "流水号" = ?)", {serial}).toDate(),
              endBefore.addMonths(3));
}
