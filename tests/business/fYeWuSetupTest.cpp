// The print-setup combo of the business window: each document opens the
// print settings window on what the document would hold now, one window
// for all of them, with no question asked, nothing printed and no card
// counter moved; a document that cannot be made ends the choice quietly.
#include <QComboBox>

#include "business/DocContent.h"
#include "fYeWuTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/printer/Printer.h"
#include "printing/fPrint.h"

using namespace yewutest;

namespace {

class SetupCombo : public YeWuWindow {
protected:
    void SetUp() override
    {
        YeWuWindow::SetUp();
        AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"),
                      QStringLiteral("5551234"), QStringLiteral("东街1号"));
        AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 2, 1);
        Exec(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000001',2,7))");
        platform::Printer::SetPrinterFactory([this] {
            ++jobs;
            return platform::Printer::ForNull();
        });
    }
    void TearDown() override
    {
        delete fPrint::Instance();
        platform::Printer::SetPrinterFactory(nullptr);
        YeWuWindow::TearDown();
    }
    static void Choose(fYeWu* w, const QString& item)
    {
        const int index = w->cbosetup->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        w->cbosetup->setCurrentIndex(index);
        emit w->cbosetup->activated(index);
    }
    static std::pair<int, int> Counters()
    {
        auto rs = dbMain->OpenRecordset(
            QStringLiteral(R"(SELECT "业务打印","缴费打印" FROM "PrintRecord" WHERE "流水号" = '000001')"),
            dao::dbOpenSnapshot);
        return {rs->Value(0).toInt(), rs->Value(1).toInt()};
    }
    // A document's items with the moment of the press read to the day.
    static QVariantList ToTheDay(QVariantList items)
    {
        for (QVariant& item : items)
            if (item.typeId() == QMetaType::QDateTime)
                item = item.toDateTime().date();
        return items;
    }
    int jobs = 0;
};

}  // namespace

TEST_F(SetupCombo, EachDocumentOpensTheSettingsWindowOnWhatItHoldsNow)
{
    fYeWu* w = Open(3);
    Load(w, QStringLiteral("000001"));
    ASSERT_TRUE(w->YongHuLoaded());
    const business::Session v = w->Gather();
    const struct {
        const char* item;
        int mode;
        QVariantList items;
    } cases[] = {
        {"用户表", 1, business::RegistrationContent(v)},
        {"业务记录", 2, business::BusinessLineContent(v, QStringLiteral("报停"))},
        {"收费记录", 3, business::PaymentLineContent(v)},
        {"收费凭证", 8, business::ReceiptContent(v)},
        {"施工单", 5, business::WorkOrderContent(v)},
    };
    platform::ScriptedDialogs d;
    fPrint* window = nullptr;
    int previous = 0;
    for (const auto& c : cases) {
        Choose(w, QString::fromUtf8(c.item));
        EXPECT_TRUE(w->DoSetupMode()) << c.item;
        fPrint* p = fPrint::Instance();
        ASSERT_NE(p, nullptr) << c.item;
        if (window) {
            EXPECT_EQ(p, window) << "one window for every document";
        }
        window = p;
        EXPECT_TRUE(p->isVisible()) << c.item;
        EXPECT_TRUE(frame.children.contains(p)) << "a child of the frame";
        EXPECT_EQ(p->Doc().mode, c.mode) << c.item;
        EXPECT_EQ(ToTheDay(p->Doc().items), ToTheDay(c.items)) << c.item;
        if (previous) {
            EXPECT_EQ(GetSetting("Kestrune", QStringLiteral("Print%1").arg(previous), "sngTop", "<none>"),
                      QStringLiteral("10"))
                << "the layout shown before is stored when the next comes in";
        }
        previous = c.mode;
    }
    EXPECT_TRUE(d.Requests().isEmpty()) << d.Requests()[0].text.toStdString();
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(Counters(), std::make_pair(2, 7));
    EXPECT_TRUE(notices.list.empty());

    // A card whose counter cannot be read: the choice ends without a word.
    Exec(R"(DROP TABLE "PrintRecord")");
    Choose(w, QStringLiteral("业务记录"));
    EXPECT_EQ(fPrint::Instance()->Doc().mode, 5) << "the window stays on the last document";
    EXPECT_TRUE(notices.list.empty());
    EXPECT_TRUE(d.Requests().isEmpty());
}
