// The print settings window at work: the arrows, 套打, the titles, the two
// buttons, and the page picture's size and drawing.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "core/common/ShowErr.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/printer/Printer.h"
#include "platform/printer/SeatPrinter.h"
#include "platform/printer/SeatPrinterDialog.h"
#include "platform/settings/Settings.h"
#include "printing/fPrint.h"
#include "printing/fPrintPreview.h"

namespace {

// The title each key prints while none is stored.
QString titleDefault(const QString& key)
{
    if (key == QStringLiteral("收费单"))
        return QString::number(core::Today().year()) + QStringLiteral(" 年 有 线 电 视 收 费 专 用 收 据");
    if (key == QStringLiteral("派工单"))
        return QStringLiteral("派 工 单");
    if (key == QStringLiteral("移机"))
        return QStringLiteral("移 机 登 记");
    if (key == QStringLiteral("用户登记表"))
        return QStringLiteral("用 户 登 记 表");
    return QString();
}

}  // namespace

void fPrint::ResizePaper()
{
    const printing::PaperFit fit = printing::FitPaper(platform::SeatPrintableTwips(), doc_.left, doc_.top, doc_.bi,
                                                      platform::TwipsPerPixelX(), platform::TwipsPerPixelY());
    doc_.scale = fit.scale;
    picP->resize(fit.pixels);
    PlacePage();
    picP->Refresh();
}

void fPrint::DrawPreview(platform::Printer& out)
{
    // What a layout could not draw is missing from the picture; a preview
    // never stops the window.
    try {
        doc_.Draw(out, doc_.scale);
    } catch (...) {
    }
}

void fPrint::UpDown3_Change()
{
    doc_.top = float(vb::Val(txtTop->text()));
    ResizePaper();
}

void fPrint::UpDown4_Change()
{
    doc_.left = float(vb::Val(txtLeft->text()));
    ResizePaper();
}

void fPrint::UpdBi_Change()
{
    doc_.bi = float(vb::Val(txtBi->text()) / 100);
    ResizePaper();
}

void fPrint::cekTaoDa_Click()
{
    doc_.taoDa = cekTaoDa->isChecked();
    picP->Refresh();
}

void fPrint::cboTitle_Click()
{
    const QString key = cboTitle->currentText();
    if (key.isEmpty())
        return;
    const QString app = QStringLiteral("Kestrune"), section = QStringLiteral("Print");
    QString value = GetSetting(app, section, key, titleDefault(key));
    // Cancel, or an answer left empty, keeps the title there is.
    if (platform::InputBox(this, QStringLiteral("请输入") + key + QStringLiteral(" 标题："), QString(), value)
        && !value.isEmpty())
        SaveSetting(app, section, key, value);
    picP->Refresh();
}

void fPrint::cmdPrint_Click()
{
    // Once, on paper at full size, with the offsets and 套打 as the window
    // has them now, stored or not.
    try {
        std::unique_ptr<platform::Printer> printer = platform::Printer::ForSeat();
        doc_.Draw(*printer, 1);
        printer->EndDoc();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fPrint::cmdSetup_Click()
{
    try {
        platform::ChooseSeatPrinter(this, [this] { ResizePaper(); });
    } catch (...) {
    }
}
