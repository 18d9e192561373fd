// The print settings window: its controls, its life and the settings it
// stores.
#include "printing/fPrint.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "core/Frame.h"
#include "core/common/VbConv.h"
#include "platform/Twips.h"
#include "platform/settings/Settings.h"
#include "printing/fPrintPreview.h"
#include "printing/fPrintUpDown.h"

namespace {

// A function-local QPointer becomes null when the window is deleted on close. Instance then
// returns null and doSetup builds a fresh window.
QPointer<fPrint>& theWindow()
{
    static QPointer<fPrint> w;
    return w;
}

// This is the same application name basPrintTv reads, so what SaveSet stores is what
// LoadPrintSettings finds.
const QString kApp = QStringLiteral("Kestrune");

// How to fit the paper, broken by hand to the width of the narrow box.
const char* const kHelp =
    "纸张大小设置：\n"
    "1.按表单的实际尺\n"
    "  寸定义纸张：点\n"
    "  “设置 S”，纸张\n"
    "  →自定义，填入\n"
    "  宽度和高度（也\n"
    "  可在系统的打印\n"
    "  机设置中定义）。\n"
    "2.为这台打印机选\n"
    "  用这种纸张。\n"
    "3.在本窗口调好上\n"
    "  边距和左边距，\n"
    "  然后关闭本窗口。";

// These are the spellings storedBoolean accepts.
QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

fPrint::fPrint()
{
    setObjectName(QStringLiteral("fPrint"));
    // Closing deletes the window. Nothing may keep a raw pointer to it past close; theWindow's
    // QPointer is the only reference kept.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印设置"));
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);
    resize(platform::TwipsToPixelsX(9870), platform::TwipsToPixelsY(8010));
    BuildControls();
    // The preview page asks this window to draw whenever it paints, handing it the page's surface.
    picP->SetDrawer([this](platform::Printer& out) { DrawPreview(out); });
    connect(UpDown3, &UpDown::Change, this, &fPrint::UpDown3_Change);
    connect(UpDown4, &UpDown::Change, this, &fPrint::UpDown4_Change);
    connect(UpdBi, &UpDown::Change, this, &fPrint::UpdBi_Change);
    connect(cekTaoDa, &QCheckBox::toggled, this, &fPrint::cekTaoDa_Click);
    connect(cboTitle, &QComboBox::activated, this, &fPrint::cboTitle_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fPrint::cmdPrint_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &fPrint::cmdSetup_Click);
}

// closeEvent has already saved and unregistered a closed window, so this saves only one destroyed
// without being closed, and never stores the same layout twice.
fPrint::~fPrint()
{
    // A window that goes with the frame, unclosed, stores its layout too.
    if (theWindow() == this)
        SaveSet();
}

void fPrint::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    SaveSet();
    // The window goes once the events are through; the next print-setup
    // makes a new one.
    if (theWindow() == this)
        theWindow() = nullptr;
}

void fPrint::BuildControls()
{
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    Frame1 = named(new QGroupBox(QStringLiteral("标准设置"), this), "Frame1");
    platform::PlaceTwips(Frame1, 0, 60, 1932, 3435);
    // The frame is narrow for its captions: the rows are packed tight.
    auto* grid = new QGridLayout(Frame1);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // Each row is a caption, a read-only box and UpDown arrows tied to that box. Values change
    // only through the arrows, within min to max by step: 1 to 100 mm for the margins, 10 to 300 %
    // by 5 for the scale.
    const auto offsetRow = [&](int row, QLabel*& label, const char* labelName, const char* caption, QLineEdit*& box,
                               const char* boxName, UpDown*& arrows, const char* arrowsName, int min, int max,
                               int step) {
        label = named(new QLabel(QString::fromUtf8(caption), Frame1), labelName);
        box = named(new QLineEdit(Frame1), boxName);
        box->setReadOnly(true);
        box->setMinimumWidth(0);
        arrows = named(new UpDown(box, min, max, step, Frame1), arrowsName);
        arrows->setFixedWidth(13);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(arrows, row, 2);
    };
    offsetRow(0, Label3, "Label3", "上边距(mm):", txtTop, "txtTop", UpDown3, "UpDown3", 1, 100, 1);
    offsetRow(1, Label4, "Label4", "左边距(mm):", txtLeft, "txtLeft", UpDown4, "UpDown4", 1, 100, 1);
    offsetRow(2, Label1, "Label1", "比例:(%)", txtBi, "txtBi", UpdBi, "UpdBi", 10, 300, 5);
    // These hold the defaults, 10 mm and 100 %, until Form_Load fills the boxes from the bound
    // document.
    txtTop->setText(QStringLiteral("10"));
    txtLeft->setText(QStringLiteral("10"));
    txtBi->setText(QStringLiteral("100"));

    Label2 = named(new QLabel(QStringLiteral("标题:"), Frame1), "Label2");
    cboTitle = named(new QComboBox(Frame1), "cboTitle");
    cboTitle->addItems({QStringLiteral("收费单"), QStringLiteral("派工单"), QStringLiteral("用户登记表"),
                        QStringLiteral("移机")});
    // No title is chosen at first. The activated signal fires only on the operator's choice, not
    // on this setting.
    cboTitle->setCurrentIndex(-1);
    cboTitle->setMinimumContentsLength(1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(2);
    titleRow->addWidget(Label2);
    titleRow->addWidget(cboTitle, 1);
    grid->addLayout(titleRow, 3, 0, 1, 3);

    // The caption is longer than the frame is wide: it takes two lines.
    cekSize = named(new QCheckBox(QStringLiteral("启用打印设置\n自定义尺寸"), Frame1), "cekSize");
    // The operator cannot change this box, but Form_Load may still set it from the stored cekSize
    // and SaveSet stores it back as "1" or "0".
    cekSize->setChecked(true);
    cekSize->setEnabled(false);
    cekTaoDa = named(new QCheckBox(QStringLiteral("套打资料"), Frame1), "cekTaoDa");
    grid->addWidget(cekSize, 4, 0, 1, 3);
    grid->addWidget(cekTaoDa, 5, 0, 1, 3);
    // The empty last row takes the spare height, keeping the rows packed at the top.
    grid->setRowStretch(6, 1);

    Text1 = named(new QPlainTextEdit(this), "Text1");
    platform::PlaceTwips(Text1, 0, 3600, 1965, 3375);
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette help = Text1->palette();
    help.setColor(QPalette::Base, palette().color(QPalette::Button));
    help.setColor(QPalette::Text, QColor(0x40, 0x40, 0x40));
    Text1->setPalette(help);
    Text1->setPlainText(QString::fromUtf8(kHelp));

    cmdPrint = named(new QPushButton(QStringLiteral("打印 &P"), this), "cmdPrint");
    platform::PlaceTwips(cmdPrint, 0, 7065, 945, 390);
    cmdSetup = named(new QPushButton(QStringLiteral("设置 &S"), this), "cmdSetup");
    platform::PlaceTwips(cmdSetup, 1020, 7065, 945, 390);

    Picture1 = named(new printing::Backdrop(this), "Picture1");
    platform::PlaceTwips(Picture1, 2040, 60, 7725, 7725);
    picP = named(new printing::PreviewPage(Picture1), "picP");
    Picture1->SetPage(picP);
}

fPrint* fPrint::Instance() { return theWindow().data(); }

// When a window already exists, SaveSet first stores its current document under that document's
// mode section, before doc_ is replaced. Otherwise a new window is made and registered. Form_Load
// then fills the controls from the newly bound document.
void fPrint::doSetup()
{
    fPrint* w = theWindow();
    if (w) {
        // The layout it holds is stored before another takes its place.
        w->SaveSet();
    } else {
        w = new fPrint;
        theWindow() = w;
    }
    w->doc_ = printing::fPrintDoc::FromModule();
    w->Form_Load();
    if (core::Frame* frame = core::TheFrame()) {
        frame->ShowChild(w, true);
    } else {
        w->showMaximized();
        w->raise();
        w->activateWindow();
    }
    w->ResizePaper();
}

void fPrint::Form_Load()
{
    txtTop->setText(vb::CStr(doc_.top));
    txtLeft->setText(vb::CStr(doc_.left));
    // The box shows the zoom as a percentage: a zoom of 1.25 shows as 125.
    txtBi->setText(vb::CStr(float(doc_.bi * 100)));
    cekTaoDa->setChecked(doc_.taoDa);
    ResizePaper();
    // A stored value that cannot be read leaves the box as it stands.
    try {
        const QString section = QStringLiteral("Print") + QString::number(doc_.mode);
        cekSize->setChecked(vb::Val(GetSetting(kApp, section, QStringLiteral("cekSize"), QStringLiteral("1"))) != 0);
    } catch (...) {
    }
}

// Values come from doc_, not from the boxes, under the keys LoadPrintSettings reads. Any failure
// is swallowed so that closing or destroying the window never throws.
void fPrint::SaveSet()
{
    try {
        const QString section = QStringLiteral("Print") + QString::number(doc_.mode);
        SaveSetting(kApp, section, QStringLiteral("sngLeft"), vb::CStr(doc_.left));
        SaveSetting(kApp, section, QStringLiteral("sngTop"), vb::CStr(doc_.top));
        SaveSetting(kApp, section, QStringLiteral("bTaoDa"), boolText(doc_.taoDa));
        SaveSetting(kApp, section, QStringLiteral("bSale"), boolText(doc_.sale));
        SaveSetting(kApp, section, QStringLiteral("sngBi"), vb::CStr(doc_.bi));
        SaveSetting(kApp, section, QStringLiteral("cekSize"),
                    cekSize->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
    }
}

void fPrint::resizeEvent(QResizeEvent*) { Form_Resize(); }

void fPrint::Form_Resize()
{
    // The backdrop takes the width beside the 2100-twip control column and all but 200 twips of
    // the height. Both are clamped at zero, so a tiny window gives an empty backdrop rather than a
    // negative size.
    const int width = std::max(0, platform::TwipsToPixelsX(platform::PixelsToTwipsX(this->width()) - 2100));
    const int height = std::max(0, platform::TwipsToPixelsY(platform::PixelsToTwipsY(this->height()) - 200));
    Picture1->resize(width, height);
    PlacePage();
}

void fPrint::PlacePage()
{
    // The page is centred in the backdrop: a 300-pixel page in a 500-pixel backdrop goes to 100.
    // When the page is larger the offset clamps at 0, keeping its top left corner in view.
    picP->move(std::max(0, (Picture1->width() - picP->width()) / 2),
               std::max(0, (Picture1->height() - picP->height()) / 2));
    Picture1->update();
}

// The paper or the printer may have been changed elsewhere meanwhile.
void fPrint::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This serves only a free-standing window. One inside the frame is reached through the
    // sub-window hook set in showEvent.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        ResizePaper();
}

void fPrint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside the frame the window is activated through its sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !activationHooked_) {
        // The flag connects the sub-window once. Without it every show would add another
        // connection and ResizePaper would run once per connection on each activation.
        activationHooked_ = true;
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &fPrint::ResizePaper);
    }
}
