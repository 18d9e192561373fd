// The panel's page and print buttons and the drawing of the page shown on
// the preview's canvas.
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

#include "platform/Error.h"
#include "platform/Twips.h"
#include "platform/sound/AlertSound.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/TablePage.h"
#include "tableprint/TablePaper.h"
#include "tableprint/TableTarget.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsDesenPrivate.h"
#include "widgets/cMsg.h"

using namespace tableprint;

void fRsDesen::Draw()
{
    if (!bDraw || !V || !M)
        return;
    QImage& page = V->Page();
    if (page.isNull())
        return;
    // The canvas is the screen: its image counts the screen's dots per inch.
    const double dpiX = 1440.0 / platform::TwipsPerPixelX(), dpiY = 1440.0 / platform::TwipsPerPixelY();
    page.setDotsPerMeterX(qRound(dpiX / 0.0254));
    page.setDotsPerMeterY(qRound(dpiY / 0.0254));
    page.fill(Qt::white);

    PageOutcome outcome;
    try {
        QPainter painter(&page);
        TableTarget target;
        target.painter = &painter;
        target.device = &page;
        target.printer = false;
        target.dpiX = dpiX;
        target.dpiY = dpiY;
        target.screenTppX = platform::TwipsPerPixelX();
        target.screenTppY = platform::TwipsPerPixelY();
        target.Bi = L.Bi;
        target.pagePixels = QSizeF(page.size());
        outcome = DrawPage(L, *M, target);
    } catch (...) {
        // The drawing says its own errors in its outcome; anything else that
        // escapes it still must not take the preview down.
        outcome = PageOutcome();
        outcome.caption = ErrorCaption(std::current_exception(), QStringLiteral("Draw"));
    }
    if (!outcome.caption.isEmpty())
        setWindowTitle(outcome.caption);
    cmdNext->setEnabled(outcome.nextEnabled);
    cmdPrevious->setEnabled(outcome.previousEnabled);
    // More rows asked for than the paper holds: the rows box says how many a
    // page takes.
    const QString rowsTip = M->RowsPerPage < int(std::nearbyint(L.rows))
                                ? QStringLiteral("纸上每页只放得下%1行，按每页%1行分页").arg(M->RowsPerPage)
                                : QString();
    txtRows->setToolTip(rowsTip);
    vsRows->setToolTip(rowsTip);
    // One alert a drawing, however many rows could not be read.
    if (outcome.alert)
        objMsg()->DisplayAlert(this, platform::Describe(outcome.alert).description, 3000, sndError);
    V->update();
}

void fRsDesen::cmdNext_Click()
{
    L.PageNumber += 1;
    Draw();
}

void fRsDesen::cmdPrevious_Click()
{
    L.PageNumber -= 1;
    Draw();
}

void fRsDesen::PrintPages()
{
    // A repaint of the canvas while the pages print must not use the table
    // printer the printing has set up.
    bDraw = false;
    try {
        if (!M)
            throw platform::NumberedError(91, QStringLiteral("对象变量或 With 块变量未设置"));
        std::unique_ptr<TablePaper> paper = CurrentPaper();
        if (!paper)
            throw platform::NumberedError(482, QStringLiteral("没有可用的打印机"));
        const PageOutcome outcome = tableprint::PrintPages(L, *M, *paper, bPrintCur);
        if (!outcome.caption.isEmpty())
            setWindowTitle(outcome.caption);
        cmdNext->setEnabled(outcome.nextEnabled);
        cmdPrevious->setEnabled(outcome.previousEnabled);
    } catch (...) {
        // No printer at all: the caption says why nothing printed.
        ShowError(std::current_exception(), QStringLiteral("Print"));
    }
    bDraw = true;
    bPrintCur = false;
}
