#include "platform/listprint/ListJob.h"

#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>

#include <utility>

#include "platform/Error.h"
#include "platform/listprint/ListPrint.h"
#include "platform/printer/CupsService.h"
#include "platform/printer/CurrentPrinter.h"
#include "platform/printer/PrinterImpl.h"

namespace platform {

namespace {

ListPrint::Dialogs& standIns()
{
    static ListPrint::Dialogs dialogs;
    return dialogs;
}

// The window the operator works in: the dialogs are modal over it.
QWidget* workingWindow()
{
    QWidget* w = QApplication::activeWindow();
    return w ? w->window() : nullptr;
}

// Null when the print service answers. A service that is not running is
// kept as the reason for a print on no printer: Qt finds no printer at once
// then, and the job can still go into a file. One that does not answer is
// thrown, as Qt would wait minutes on it.
std::exception_ptr askService()
{
    const PrintServiceState asked = AskPrintService();
    switch (asked.state) {
    case PrintService::Answers:
        return nullptr;
    case PrintService::NotRunning:
        return std::make_exception_ptr(PrinterError(asked.problem));
    case PrintService::Silent:
        break;
    }
    throw PrinterError(asked.problem);
}

}  // namespace

ListPrint::Dialogs ListPrint::SetDialogs(Dialogs dialogs)
{
    return std::exchange(standIns(), std::move(dialogs));
}

ListJob::ListJob(ListPrint* owner)
    : QObject(owner),
      m_owner(owner),
      m_unready(askService()),
      m_printer(QPrinter::HighResolution),
      m_doc(owner->m_doc),
      m_admin(owner->m_admin),
      m_rs(owner->m_setupRs),
      m_title(owner->m_setupTitle)
{
    // The printer picked for this run's lists, else the seat's printer,
    // else the system's default.
    const QString seat = ListPrinterName();
    if (!seat.isEmpty() && !QPrinterInfo::printerInfo(seat).isNull())
        m_printer.setPrinterName(seat);
    m_printer.setDocName(m_doc.title.isEmpty() ? QStringLiteral("列表") : m_doc.title);
    m_printer.setCopyCount(owner->m_count);
    m_printer.setFullPage(false);
    owner->m_settings.ApplyTo(m_printer);
    m_doc.fontSize = owner->m_settings.fontSize;
    // What the printer took (its least margins may be wider than the stored
    // ones): only what the operator changes afterwards counts as a change.
    m_begun = ListPageSettings::FromPrinter(m_printer, m_doc.fontSize);
}

ListJob::~ListJob()
{
    delete m_dialog.data();
}

void ListJob::StartPreview()
{
    if (const auto& standIn = standIns().preview) {
        standIn(m_printer, [this](QPrinter* printer) { paint(printer); });
        settle();
        deleteLater();
        return;
    }
    auto* dialog = new QPrintPreviewDialog(&m_printer, workingWindow());
    dialog->setObjectName(QStringLiteral("ListPreview"));
    dialog->setWindowTitle(QStringLiteral("打印预览 - %1").arg(m_doc.title));
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &ListJob::paint);
    connect(dialog, &QDialog::finished, this, [this] {
        settle();
        deleteLater();
    });
    addFontBox(dialog);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        dialog->resize(room.width() * 4 / 5, room.height() * 9 / 10);
    }
    show(dialog);
}

void ListJob::StartPrint()
{
    if (const auto& standIn = standIns().print) {
        if (standIn(m_printer)) {
            paint(&m_printer);
            settle();
        }
        deleteLater();
        return;
    }
    auto* dialog = new QPrintDialog(&m_printer, workingWindow());
    dialog->setObjectName(QStringLiteral("ListPrintDialog"));
    dialog->setWindowTitle(QStringLiteral("打印 - %1").arg(m_doc.title));
    connect(dialog, &QDialog::accepted, this, [this] {
        paint(&m_printer);
        settle();
    });
    connect(dialog, &QDialog::finished, this, [this] { deleteLater(); });
    show(dialog);
}

void ListJob::paint(QPrinter* printer)
{
    // The list is fitted to the page as the operator set it, not as the
    // last drawing turned it.
    const bool own = printer == &m_printer;
    if (own && m_turnedFrom && printer->pageLayout().orientation() != *m_turnedFrom)
        printer->setPageOrientation(*m_turnedFrom);
    m_turnedFrom.reset();
    const QPageLayout::Orientation chosen = printer->pageLayout().orientation();
    try {
        if (!DrawsPreview(printer))
            ready(printer);
        PaintList(m_doc, printer);
    } catch (...) {
        m_owner->report(std::current_exception());
    }
    if (own && printer->pageLayout().orientation() != chosen)
        m_turnedFrom = chosen;
}

void ListJob::ready(const QPrinter* printer) const
{
    if (printer->outputFormat() == QPrinter::NativeFormat) {
        ReadyCupsDestination(printer->printerName());
        return;
    }
    if (!printer->outputFileName().isEmpty())
        return;
    // The file writer Qt makes when it finds no printer, and no file chosen.
    if (m_unready)
        std::rethrow_exception(m_unready);
    ReadyCupsDestination(QString());
}

void ListJob::settle()
{
    if (!m_admin || !m_rs)
        return;
    ListPageSettings now = ListPageSettings::FromPrinter(m_printer, m_doc.fontSize);
    if (m_turnedFrom)
        now.orientation = *m_turnedFrom;
    if (now == m_begun)
        return;
    try {
        StoreListPageSettings(*m_rs, m_title, now);
    } catch (...) {
        m_owner->report(std::current_exception());
    }
}

// Modal over the working window and back at once; with no window to be modal
// over, modal over the whole program.
void ListJob::show(QDialog* dialog)
{
    m_dialog = dialog;
    m_owner->m_dialog = dialog;
    if (dialog->parentWidget()) {
        dialog->open();
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    }
}

// The font size is the one setting the page setup of the preview lacks.
void ListJob::addFontBox(QDialog* preview)
{
    auto* bar = preview->findChild<QToolBar*>();
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    if (!bar || !widget)
        return;
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" 字号 "), bar));
    auto* box = new QSpinBox(bar);
    box->setObjectName(QStringLiteral("ListFontSize"));
    box->setRange(6, 24);
    box->setValue(qRound(m_doc.fontSize));
    box->setToolTip(QStringLiteral("列表文字的大小（磅）"));
    bar->addWidget(box);
    connect(box, &QSpinBox::valueChanged, this, [this, widget](int points) {
        m_doc.fontSize = points;
        widget->updatePreview();
    });
}

}  // namespace platform
