// The panel's page and print buttons and the drawing of the page shown on
// the preview's canvas.
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

#include "core/common/QueryRun.h"
#include "platform/Dialogs.h"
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

namespace {

QString WideCaption(double mm) { return QStringLiteral("表格比纸宽%1毫米").arg(std::ceil(mm)); }

// What becomes of a table wider than the paper; empty when it fits.
QString WideNote(double mm)
{
    if (mm <= 0)
        return QString();
    return WideCaption(mm) + QStringLiteral("，右边的列接着打印在后面的页上，每页都先打印第一列");
}

}  // namespace

void fRsDesen::Draw()
{
    bStopped = false;
    if (!bDraw || !V || !M)
        return;
    QImage& page = V->Page();
    if (page.isNull())
        return;
    // The canvas is the screen: its image counts the screen's dots per inch.
    const double dpiX = 1440.0 / platform::TwipsPerPixelX(), dpiY = 1440.0 / platform::TwipsPerPixelY();
    // The page is drawn aside and shown once drawn: a reading stopped on the
    // way leaves the canvas with the page it showed.
    QImage drawn(page.size(), page.format());
    drawn.setDotsPerMeterX(qRound(dpiX / 0.0254));
    drawn.setDotsPerMeterY(qRound(dpiY / 0.0254));
    drawn.fill(Qt::white);

    PageOutcome outcome;
    {
        // The person's query is read under the guard the list reads it under.
        QueryRun run;
        try {
            QPainter painter(&drawn);
            TableTarget target;
            target.painter = &painter;
            target.device = &drawn;
            target.printer = false;
            target.dpiX = dpiX;
            target.dpiY = dpiY;
            target.screenTppX = platform::TwipsPerPixelX();
            target.screenTppY = platform::TwipsPerPixelY();
            target.Bi = L.Bi;
            target.pagePixels = QSizeF(drawn.size());
            outcome = DrawPage(L, *M, target);
        } catch (...) {
            // The drawing says its own errors in its outcome; anything else that
            // escapes it still must not take the preview down.
            outcome = PageOutcome();
            if (QueryStopped(std::current_exception()))
                outcome.stopped = true;
            else
                outcome.caption = ErrorCaption(std::current_exception(), QStringLiteral("Draw"));
        }
        bStopped = outcome.stopped || run.Stopped();
    }
    if (bStopped) {
        V->update();
        return;
    }
    page = drawn;
    // A table wider than the paper: the caption says by how much, the field
    // list's tip what becomes of the columns.
    const double over = OverhangMm(M ? AsPrinted(L, *M) : L);
    const QString wide = WideNote(over);
    if (!outcome.caption.isEmpty())
        setWindowTitle(wide.isEmpty() ? outcome.caption : outcome.caption + QStringLiteral("  ") + WideCaption(over));
    lst->setToolTip(QStringLiteral("请将要打印的字段打√") + (wide.isEmpty() ? QString() : QLatin1Char('\n') + wide));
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

// A page whose reading was stopped is not shown: the number stays with the
// page that is, and the button reads the page again.
void fRsDesen::cmdNext_Click()
{
    L.PageNumber += 1;
    Draw();
    if (bStopped)
        L.PageNumber -= 1;
}

void fRsDesen::cmdPrevious_Click()
{
    L.PageNumber -= 1;
    Draw();
    if (bStopped)
        L.PageNumber += 1;
}

void fRsDesen::PrintPages()
{
    bStopped = false;
    // Told before anything goes to the paper: the operator may rather narrow
    // the columns.
    const QString wide = WideNote(OverhangMm(M ? AsPrinted(L, *M) : L));
    if (!wide.isEmpty() &&
        !platform::AskYesNo(this, wide + QStringLiteral("。\n继续打印吗？（选“否”可以先把列改窄。）"))) {
        bPrintCur = false;
        return;
    }
    // A repaint of the canvas while the pages print must not use the table
    // printer the printing has set up.
    bDraw = false;
    try {
        if (!M)
            throw platform::NumberedError(91, QStringLiteral("对象变量或 With 块变量未设置"));
        std::unique_ptr<TablePaper> paper = CurrentPaper();
        if (!paper)
            throw platform::NumberedError(482, QStringLiteral("没有可用的打印机"));
        const long shownPage = L.PageNumber;
        PageOutcome outcome;
        {
            // Under the guard the list reads the person's query under.
            QueryRun run;
            outcome = tableprint::PrintPages(L, *M, *paper, bPrintCur);
            bStopped = outcome.stopped || run.Stopped();
        }
        if (bStopped) {
            // The pages read whole before the stop are printed; the panel
            // stays on the page it shows, and the notice says why it ended.
            L.PageNumber = shownPage;
        } else {
            if (!outcome.caption.isEmpty())
                setWindowTitle(outcome.caption);
            cmdNext->setEnabled(outcome.nextEnabled);
            cmdPrevious->setEnabled(outcome.previousEnabled);
        }
    } catch (...) {
        // No printer at all: the caption says why nothing printed.
        ShowError(std::current_exception(), QStringLiteral("Print"));
    }
    bDraw = true;
    bPrintCur = false;
}
