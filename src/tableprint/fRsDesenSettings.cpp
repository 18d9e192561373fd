// The panel's settings: loading them from the store and saving them, the
// bars and check boxes, the texts and the printer list.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "platform/printer/CupsService.h"
#include "platform/printer/CurrentPrinter.h"
#include "tableprint/TablePage.h"
#include "tableprint/TableSettings.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsDesenPrivate.h"

using namespace tableprint;

void fRsDesen::ShowError(std::exception_ptr error, const QString& routine)
{
    // A stopped query is no fault of the panel's: its notice says why.
    if (QueryStopped(error)) {
        bStopped = true;
        return;
    }
    setWindowTitle(tableprint::ErrorCaption(error, routine));
}

void fRsDesen::Form_Load()
{
    // A step that fails says so in the caption, and the next one runs.
    const auto failed = [this](const QList<SettingFailure>& failures) {
        for (const SettingFailure& f : failures)
            setWindowTitle(QStringLiteral("异常错误:") + QString::number(f.number) + QLatin1Char(',') + f.description);
    };
    try {
        cboPrinter->clear();
        // Qt's list waits a minute per request on a print service that does
        // not answer: the list stays empty then, and printing says why.
        if (platform::AskPrintService().state == platform::PrintService::Answers)
            cboPrinter->addItems(QPrinterInfo::availablePrinterNames());
        cboPrinter->setCurrentIndex(-1);
    } catch (...) {
        ShowError(std::current_exception(), QString());
    }

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    const PanelPlacement place = PlacePanel(StoredSettings(), platform::PixelsToTwipsX(screen.width()),
                                            platform::PixelsToTwipsY(screen.height()));
    cmdMore->setVisible(!place.expanded);
    fraSet->setVisible(place.expanded);
    resize(platform::TwipsToPixelsX(place.width), platform::TwipsToPixelsY(place.height));
    move(screen.left() + platform::TwipsToPixelsX(place.left), screen.top() + platform::TwipsToPixelsY(place.top));
    failed(place.failures);

    M = std::make_unique<RsPrinter>();

    // A stored value that differs from the control's runs its change effect.
    const PanelPositions stored = ReadPanelPositions(StoredSettings());
    const QList<QScrollBar*> bars = Bars();
    for (int i = 0; i < bars.size(); ++i)
        bars[i]->setValue(stored.bars[i]);
    const QList<QCheckBox*> checks = ChecksBoxes();
    for (int i = 0; i < checks.size(); ++i) {
        if (checks[i]->isChecked() != (stored.checks[i] != 0)) {
            checks[i]->setChecked(stored.checks[i] != 0);
            Check_Click(i);
        }
    }
    failed(stored.failures);
}

void fRsDesen::Form_Unload()
{
    m_unloading = true;
    CopyBoxesToLayout();
    // The expanded width is kept exactly, so that the next opening finds it.
    const int expanded = platform::TwipsToPixelsX(kExpandedWidth);
    const double width = this->width() == expanded ? kExpandedWidth : platform::PixelsToTwipsX(this->width());
    SavePanelSettings(L, width, platform::PixelsToTwipsY(pos().y()), platform::PixelsToTwipsX(pos().x()));
    ColumnSettings columns;
    columns.printed = ChecksToStore(L.printed, m_storedChecks, Shown);
    columns.sColWidStr = L.sColWidStr;
    columns.sColAlignStr = L.sColAlignStr;
    SaveColumnSettings(L.sTitle, columns);
    bDraw = false;
}

void fRsDesen::CopyBoxesToLayout()
{
    const QList<QScrollBar*> bars = Bars();
    for (int i = 0; i < bars.size(); ++i)
        L.*tableprint::Bars()[i].value = BarValue(tableprint::Bars()[i], bars[i]->value());
    const QList<QCheckBox*> checks = ChecksBoxes();
    for (int i = 0; i < checks.size(); ++i)
        L.*tableprint::Checks()[i].flag = checks[i]->isChecked();
    L.printed = QList<bool>(lst->count(), false);
    for (int row = 0; row < lst->count(); ++row) {
        const int field = FieldOfRow(row);
        if (field >= 0 && field < L.printed.size())
            L.printed[field] = lst->item(row)->checkState() == Qt::Checked;
    }
}

void fRsDesen::Bar_Change(int index)
{
    CopyBoxesToLayout();
    Boxes()[index]->setText(QString::number(L.*tableprint::Bars()[index].value));
    if (M)
        ApplyBar(index, L, *M);
    Draw();
}

void fRsDesen::Check_Click(int index)
{
    CopyBoxesToLayout();
    if (M)
        ApplyCheck(index, L, *M);
    Draw();
}

void fRsDesen::ClassSetup()
{
    try {
        CopyBoxesToLayout();
        if (!M)
            throw platform::NumberedError(91, QStringLiteral("对象变量或 With 块变量未设置"));
        bool summed = bCalcSUM;
        SetupPrinter(L, Res, *M);
        M->bCalcSUM = summed;
    } catch (...) {
        ShowError(std::current_exception(), QStringLiteral("ClassSetup"));
    }
}

void fRsDesen::EditText(const QString& prompt, QString& text)
{
    QString answer = text;
    if (platform::InputBox(this, prompt, QString(), answer) && !answer.isEmpty())
        text = answer;
    Draw();
}

void fRsDesen::cboPrinter_Click(int index)
{
    // This run's printer for tables and lists; the seat's own printer
    // settings stay as they are.
    if (index >= 0)
        platform::SetCurrentPrinterName(cboPrinter->itemText(index));
}
