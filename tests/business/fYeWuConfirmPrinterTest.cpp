// A confirmation whose documents the print server does not take, on a print
// server of the test's own: the cashier is told in a message that waits what
// became of the transaction. Where the documents print before the write,
// nothing is recorded and the entry stays, with its reserved numbers, for the
// next press; where the record is stored first (tabs 1 and 13), it stands
// once and the window is cleared. No write lock waits with the message.
#include <QCheckBox>
#include <QLibraryInfo>
#include <QTranslator>
#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>

#include "fYeWuConfirmSupport.h"
#include "platform/Error.h"
#include "support/CupsServer.h"
#include "support/ModalHand.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace yewutest;
using namespace confirmtest;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

QString PdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrinterDown : public ConfirmWindow {
protected:
    void SetUp() override
    {
        ConfirmWindow::SetUp();
        ASSERT_TRUE(server.Started());
        for (const char* serial : {"000001", "000002", "000003"}) {
            const QString number = s("A001") + s(serial).right(4);
            AddSubscriber(s(serial), number, s("张三") + s(serial).right(1));
            AddTv(s(serial), s("普通"), 1, 1, s("2024-05-31"));
            Exec(R"(INSERT INTO "PrintRecord" ("流水号") VALUES (?))", {s(serial)});
        }
        probeWs = std::make_unique<dao::Workspace>();
        probeDb = probeWs->OpenDatabase(sDataPath, DbPassword());
        probeWs->SetBusyTimeout(0);
    }
    void TearDown() override
    {
        probeDb->Close();
        probeDb.reset();
        probeWs.reset();
        ConfirmWindow::TearDown();
    }

    // Another seat writes at once, or finds the file locked.
    bool AnotherSeatWrites()
    {
        try {
            dao::Transaction tx(*probeWs);
            probeDb->Execute(QStringLiteral(R"(UPDATE "System" SET "ShiGongDan" = "ShiGongDan")"));
            return true;   // rolled back on leaving: nothing changes
        } catch (const dao::DaoError&) {
            return false;
        }
    }

    // What the printer says with the print service stopped, as this seat
    // gets it.
    static QString PrinterReason()
    {
        try {
            auto p = platform::Printer::ForSeat();
            p->Print(QStringLiteral("x"));
            p->EndDoc();
        } catch (const platform::NumberedError& e) {
            return e.Description();
        }
        ADD_FAILURE() << "a stopped print service took a job";
        return QString();
    }

    // What the cashier fills in for a new subscriber (tab 1) or for the TV
    // service of one without it (tab 13, the subscriber loaded).
    static void NewEntry(fYeWu* w, const QString& number, const QString& person)
    {
        if (w->YeWuOption() == 1) {
            w->txtBanHao->setText(number);
            w->txtName->setText(person);
            w->txtDianHua->setText(s("13700000007"));
            w->txtShenFenZheng->setText(s("110101199505050077"));
            w->txtAddress->setText(s("南街7号"));
            w->cboQiYi->setEditText(s("城东"));
        }
        w->cboDSJiBue->setEditText(s("普通"));
        w->txtDSzhongduan->setText(s("1"));
        w->txtDSxuantong->setText(s("1"));
        w->txtYWMonth->setFocus();
        w->txtYWMonth->selectAll();
        QTest::keyClicks(w->txtYWMonth, s("3"));
    }

    // Qt's own texts in Chinese while the pictures are taken, as the program
    // installs them: the message's button reads 确定.
    struct QtInChinese {
        QtInChinese()
        {
            if (qt.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(&qt);
        }
        ~QtInChinese() { QCoreApplication::removeTranslator(&qt); }
        QTranslator qt;
    };

    // The program's message boxes, answered as the cashier does: Yes to a
    // question, the one button of a message after saving it as the picture
    // `shot` names for its text. Each box's text is added to `seen`.
    static std::unique_ptr<testenv::ModalHand> AnswerBoxes(QStringList& seen,
                                                          std::function<QString(const QString&)> shot)
    {
        return std::make_unique<testenv::ModalHand>([&seen, shot](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            seen << box->text();
            QTimer::singleShot(0, box, [box, text = box->text(), shot] {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                    return;
                }
                EXPECT_EQ(box->buttons().size(), 1);
                EXPECT_EQ(screencheck::Clipped(box).join(QLatin1Char('|')).toStdString(), "");
                screencheck::Shot(box, shot(text));
                box->button(QMessageBox::Ok)->click();
            });
        });
    }

    // What the cashier sees of the entry and of the numbers on paper.
    static QStringList Screen(fYeWu* w)
    {
        return {w->txtLiuShuiHao->text(), w->txtBanHao->text(),   w->txtName->text(),
                w->txtYWMonth->text(),    w->lblYWjifeiSUM->text(), w->dtpDSEnd->text(),
                w->lblShiGongDan->text(), w->Values().chargeNumber, QString::number(w->YongHuLoaded()),
                QString::number(w->cmdOk->isEnabled())};
    }

    // The messages that waited for 确定.
    static QList<platform::DialogRequest> Messages(const Desk& desk)
    {
        QList<platform::DialogRequest> out;
        for (const auto& r : desk.asked)
            if (r.kind == platform::DialogKind::Message)
                out << r;
        return out;
    }

    testcups::CupsServer server;
    std::unique_ptr<dao::Workspace> probeWs;
    dao::DatabasePtr probeDb;
};

}  // namespace

// The documents print before the write. With the print service stopped the
// press ends with a message that the transaction and its charge are not on
// record, and the file and the window are as after a No to the final
// question; the next press, with the service back or printing unticked,
// records the charge under the numbers already printed.
TEST_F(PrinterDown, BeforeTheWriteNothingIsRecordedAndTheNextPressRecordsIt)
{
    const struct {
        const char* name;
        int tab;
        const char* serial;
        bool untick;   // mended by unticking 打印票据 rather than the service's return
        int documents; // documents a press prints with the service running
    } cases[] = {
        {"payment, service back", 2, "000001", false, 2},
        {"payment, printing unticked", 2, "000002", true, 2},
        {"suspension with its work order, service back", 3, "000003", false, 2},
    };
    {
        // The seat that looks for a lock finds one while a write waits.
        dao::Transaction tx(*wsMain);
        Exec(R"(UPDATE "System" SET "ShiGongDan" = 100)");
        ASSERT_FALSE(AnotherSeatWrites());
    }
    int taken = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = s("A001") + s(c.serial).right(4);
        fYeWu* w = Ready(c.tab, s(c.serial));
        Desk desk;
        desk.PrintOnSeat();
        // Every question and message waits with the file free for the others.
        int lockedAt = 0;
        desk.atEvery = [&](const platform::DialogRequest&) { lockedAt += AnotherSeatWrites() ? 0 : 1; };

        // Printed, then No: the numbers on paper are reserved.
        desk.finalYes = false;
        ASSERT_GT(Confirm(w, desk), 0);
        ASSERT_EQ(desk.finals, 1);
        taken += c.documents;
        ASSERT_TRUE(server.WaitJobs(taken));
        const std::string afterNo = Everything();
        const QStringList screenAfterNo = Screen(w);
        const QString chargeNumber = w->Values().chargeNumber;
        const QString workOrder = w->lblShiGongDan->text();
        ASSERT_FALSE(chargeNumber.isEmpty());

        server.Stop();
        const QString reason = PrinterReason();
        desk.asked.clear();
        w->cmdOk_Click();
        const QList<platform::DialogRequest> told = Messages(desk);
        ASSERT_EQ(told.size(), 1) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("和收费都没有记录"))) << told[0].text.toStdString();
        EXPECT_TRUE(told[0].text.contains(reason)) << told[0].text.toStdString();
        EXPECT_EQ(told[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(desk.finals, 1);   // the final question is not asked
        EXPECT_EQ(Charges(number).size(), 0u);
        EXPECT_EQ(Everything(), afterNo);
        EXPECT_EQ(Screen(w), screenAfterNo);

        if (c.untick)
            w->cekPrint->setChecked(false);
        else
            ASSERT_TRUE(server.Start());
        desk.finalYes = true;
        desk.asked.clear();
        w->cmdOk_Click();
        EXPECT_TRUE(Messages(desk).isEmpty()) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
        const std::vector<Row> charges = Charges(number);
        ASSERT_EQ(charges.size(), 1u);
        EXPECT_EQ(charges[0].at(s("收费编号")).toString(), chargeNumber);
        if (c.tab == 3) {
            EXPECT_EQ(Tv(s(c.serial)).at(s("施工单号")).toString(), workOrder);
        }
        EXPECT_FALSE(w->cmdOk->isEnabled());   // cleared for the next subscriber
        EXPECT_EQ(lockedAt, 0);

        if (c.untick) {
            ASSERT_TRUE(server.Start());
            w->cekPrint->setChecked(true);
        } else {
            taken += c.documents;
            ASSERT_TRUE(server.WaitJobs(taken));
            // The last document of this press as the server took it: the
            // charge detail with the charge's number, or the work order.
            const QString text = PdfText(server.Jobs().back().file);
            const QRegularExpression printed(
                c.tab == 3 ? s("工单编号:\\s+") + workOrder + s("\\s")
                           : s("收费流水号:\\s+") + QStringLiteral("%1").arg(chargeNumber.toLongLong(), 6, 10, QLatin1Char('0')));
            EXPECT_TRUE(text.contains(printed)) << printed.pattern().toStdString() << " in:\n" << text.toStdString();
            EXPECT_TRUE(text.contains(s("张三") + s(c.serial).right(1))) << text.toStdString();
        }
        EXPECT_EQ(server.Jobs().size(), taken);
    }
}

// Tabs 1 and 13 store the record first. With the print service stopped the
// message says it is stored and only the papers are missing; the window is
// cleared as after any stored record, and pressing again stores nothing.
TEST_F(PrinterDown, AfterTheWriteTheRecordStandsOnce)
{
    AddSubscriber(s("000009"), s("A0010009"), s("王二"), s("13600000003"), s("西街3号"));
    server.Stop();
    const QString reason = PrinterReason();
    const struct {
        const char* name;
        int tab;
        const char* number;
        const char* person;
    } cases[] = {{"new subscriber", 1, "A0010007", "赵六"}, {"service set up", 13, "A0010009", "王二"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fYeWu* w = Open(c.tab);
        if (c.tab == 13) {
            Load(w, s("000009"));
            ASSERT_TRUE(w->YongHuLoaded());
        }
        NewEntry(w, s(c.number), s(c.person));

        Desk desk;
        desk.PrintOnSeat();
        int lockedAt = 0;
        desk.atEvery = [&](const platform::DialogRequest&) { lockedAt += AnotherSeatWrites() ? 0 : 1; };
        ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
        const QList<platform::DialogRequest> told = Messages(desk);
        ASSERT_EQ(told.size(), 1) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("和收费都已经记录"))) << told[0].text.toStdString();
        EXPECT_FALSE(told[0].text.contains(QStringLiteral("没有记录"))) << told[0].text.toStdString();
        EXPECT_TRUE(told[0].text.contains(reason)) << told[0].text.toStdString();
        EXPECT_EQ(told[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(lockedAt, 0);
        EXPECT_EQ(Charges(s(c.number)).size(), 1u);
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "用户资料" WHERE "用户编号" = ?)", {s(c.number)}), 1);
        EXPECT_EQ(frame.panels.value(1), s("成功新增记录:") + s(c.person));

        // Pressed again, by the button and by F12: nothing more is stored.
        const std::string stored = Everything();
        desk.asked.clear();
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        Key(w, Qt::Key_F12);
        EXPECT_TRUE(desk.asked.isEmpty()) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Everything(), stored);
        EXPECT_FALSE(w->cmdOk->isEnabled());
        EXPECT_TRUE(w->txtName->text().isEmpty());
    }
    EXPECT_TRUE(server.Jobs().isEmpty());
}

// The two messages as the cashier sees them, in the program's own message
// box: over the window, waiting for its one button. With TUNVEX_SHOTS set to
// a folder they are saved there as pictures.
SCREENS_TEST_F(PrinterDown, PrintFailureMessages)
{
    server.Stop();
    const QtInChinese chinese;
    QStringList seen;
    const auto hand = AnswerBoxes(seen, [](const QString& text) {
        return text.contains(s("没有记录")) ? s("业务-打印失败-没有记录") : s("业务-打印失败-已经记录");
    });

    // The presses walk the fields first, as the cashier's do.
    const auto press = [&](fYeWu* w) {
        for (int i = 0; i < 10 && seen.isEmpty(); ++i)
            w->cmdOk_Click();
    };
    fYeWu* w = Ready(2, s("000001"));
    press(w);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.last().startsWith(s("票据没有打印出来：此次'缴费'操作和收费都没有记录！")))
        << seen.join(s(" / ")).toStdString();
    EXPECT_TRUE(w->cmdOk->isEnabled());

    w = Open(1);
    NewEntry(w, s("A0010007"), s("赵六"));
    seen.clear();
    press(w);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.last().startsWith(s("此次'开户'操作和收费都已经记录，只是票据没有打印出来！")))
        << seen.join(s(" / ")).toStdString();
    EXPECT_EQ(Charges(s("A0010007")).size(), 1u);
}

// One payment through the real window as the print service goes from stopped
// to rejecting jobs to answering again: each failure says that the charge is
// not recorded and why, nothing is written until the server takes the
// documents, and then the charge is written once. With TUNVEX_SHOTS set the
// messages are saved as pictures.
SCREENS_TEST_F(PrinterDown, APaymentAsThePrintServiceComesBack)
{
    const QString number = s("A0010001");
    const QtInChinese chinese;
    QStringList seen;
    const auto hand = AnswerBoxes(seen, [](const QString& text) {
        return text.contains(s("没有运行")) ? s("业务-打印服务没有运行") : s("业务-打印机拒绝作业");
    });
    const auto press = [&](fYeWu* w) {
        seen.clear();
        for (int i = 0; i < 10 && seen.isEmpty(); ++i)
            w->cmdOk_Click();
    };
    const auto failures = [&] {
        QStringList out;
        for (const QString& text : seen)
            if (text.contains(s("没有记录")))
                out << text;
        return out;
    };

    fYeWu* w = Ready(2, s("000001"));
    server.Stop();
    press(w);
    ASSERT_EQ(failures().size(), 1) << seen.join(s(" / ")).toStdString();
    EXPECT_TRUE(failures()[0].contains(s("打印服务没有运行"))) << failures()[0].toStdString();
    EXPECT_EQ(Charges(number).size(), 0u);
    const QString reserved = w->Values().chargeNumber;

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.Reject(server.Queue(), s("纸盒空了")));
    seen.clear();
    w->cmdOk_Click();
    ASSERT_EQ(failures().size(), 1) << seen.join(s(" / ")).toStdString();
    EXPECT_TRUE(failures()[0].contains(s("不接受打印作业：纸盒空了"))) << failures()[0].toStdString();
    EXPECT_EQ(Charges(number).size(), 0u);
    EXPECT_TRUE(server.Jobs().isEmpty());
    // The entry waits for the next press as it was typed.
    EXPECT_EQ(w->txtYWMonth->text(), s("3"));
    EXPECT_EQ(w->Values().chargeNumber, reserved);
    screencheck::Shot(w, s("业务-打印失败后的录入"));

    ASSERT_TRUE(server.Accept(server.Queue()));
    seen.clear();
    w->cmdOk_Click();
    EXPECT_TRUE(failures().isEmpty()) << seen.join(s(" / ")).toStdString();
    const std::vector<Row> charges = Charges(number);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].at(s("收费编号")).toString(), reserved);
    EXPECT_TRUE(server.WaitJobs(2));
    EXPECT_EQ(server.Jobs().size(), 2);
}
