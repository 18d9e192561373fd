// The table print preview: its opening, the zoom, the canvas's size and the
// placing of the canvas and the bars.
#include "tableprint/fRsPrv.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QScrollBar>
#include <QStyle>

#include "core/common/MainWindow.h"
#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "platform/Twips.h"
#include "platform/printer/PrintFace.h"
#include "tableprint/PreviewGeometry.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsPrvPointers.h"
#include "widgets/cMsg.h"

using tableprint::NextZoom;
using tableprint::PreviewPointer;

fRsPrv* fRsPrv::Open(dao::RecordsetPtr res, const QString& title, const QList<int>& columns,
                     tableprint::ShownColumns shown)
{
    long records = 0;
    if (res) {
        // The count, should the list not know it yet, is a reading too.
        QueryRun run;
        records = res->RecordCount();
    }
    if (records == 0) {
        objMsg()->DisplayAlert(MainWindow(), QStringLiteral("没有打印内容!"), 3000, sndError);
        return nullptr;
    }
    // One preview at a time, as the one layout panel holds one result: an
    // open one closes (saving its settings) before the new result opens.
    if (QWidget* frame = MainWindow())
        for (fRsPrv* open : frame->findChildren<fRsPrv*>(QString(), Qt::FindDirectChildrenOnly))
            open->close();
    auto* w = new fRsPrv(MainWindow());
    bool loaded = false;
    try {
        loaded = w->load(std::move(res), title, columns, std::move(shown));
    } catch (...) {
        // A half-loaded preview would stand empty; the caller reports why.
        w->m_unloaded = true;
        delete w;
        throw;
    }
    if (!loaded) {
        // Stopped as it read the result: the stop's notice has said why.
        w->m_unloaded = true;
        delete w;
        return nullptr;
    }
    return w;
}

fRsPrv::fRsPrv(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("fRsPrv"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("记录打印"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);
    setAutoFillBackground(true);

    V = new TableCanvas(this);
    V->setObjectName(QStringLiteral("V"));
    vScr = new QScrollBar(Qt::Vertical, this);
    vScr->setObjectName(QStringLiteral("vScr"));
    hScr = new QScrollBar(Qt::Horizontal, this);
    hScr->setObjectName(QStringLiteral("hScr"));
    for (QScrollBar* bar : {vScr, hScr}) {
        bar->hide();
        bar->setMinimum(0);
        bar->setMaximum(0);
    }
    vScr->setSingleStep(platform::TwipsToPixelsY(100));
    vScr->setPageStep(platform::TwipsToPixelsY(200));
    hScr->setSingleStep(platform::TwipsToPixelsX(100));
    hScr->setPageStep(platform::TwipsToPixelsX(200));

    // Scrolling only moves the canvas; the page on it stays drawn.
    connect(vScr, &QScrollBar::valueChanged, this, [this](int value) { V->move(V->x(), -value); });
    connect(hScr, &QScrollBar::valueChanged, this, [this](int value) { V->move(-value, V->y()); });
    connect(V, &TableCanvas::clicked, this, [this] { DoSetZoom(0); });
}

// A window closed with the frame (deleted without a close) still saves the
// panel's settings.
fRsPrv::~fRsPrv()
{
    unloadPanel();
}

bool fRsPrv::load(dao::RecordsetPtr res, const QString& title, const QList<int>& columns,
                  tableprint::ShownColumns shown)
{
    Desen = new fRsDesen(this);
    Desen->Res = std::move(res);
    if (!columns.isEmpty()) {
        Desen->Shown = QList<bool>(Desen->Res->Fields().Count(), false);
        for (int c : columns)
            if (c >= 0 && c < Desen->Shown.size())
                Desen->Shown[c] = true;
    }
    Desen->L.order = columns;
    Desen->L.sTitle = title;
    Desen->Form_Load();
    Desen->M->ShownCols = std::move(shown);
    Desen->V = V;
    showMaximized();
    Desen->show();
    Desen->SetRecord();
    if (Desen->bStopped)
        return false;
    DoSetZoom(2);
    Desen->bDraw = true;
    Desen->Lst_Click();
    // The canvas keeps its page: the first one is drawn here, once loaded.
    redraw();
    return !Desen->bStopped;
}

void fRsPrv::DoSetZoom(int ZoomSize)
{
    if (ZoomSize != 0)
        iZoomState = ZoomSize;
    const tableprint::ZoomStep step = NextZoom(iZoomState);
    iZoomState = step.state;
    if (Desen)
        Desen->L.Bi = step.Bi;
    V->setCursor(tableprint::PreviewCursor(step.pointer));
    DoResize();
    redraw();
}

void fRsPrv::DoResize()
{
    if (!Desen)
        return;
    double Bi = Desen->L.Bi;
    const double f = Desen->L.fontSize;
    if (f > 0 && Bi > 0) {
        QFont probe(platform::PrintFamily());
        probe.setPointSizeF(f / Bi);
        Bi = tableprint::CorrectedBi(Bi, f / Bi, QFontInfo(probe).pointSizeF());
    }
    const QSize canvas = tableprint::CanvasPixels(tableprint::kA4Twips, Bi, platform::TwipsPerPixelX(),
                                                  platform::TwipsPerPixelY());
    if (!canvas.isEmpty())
        V->SetPageSize(canvas);
    Desen->L.Bi = Bi;
    Scroll();
}

void fRsPrv::Scroll()
{
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vScr);
    const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hScr);
    const tableprint::PreviewPlacement p =
        tableprint::PlacePreview(size(), V->size(), barWidth, barHeight, vScr->value(), hScr->value());
    // The bars are set silently: the canvas goes where the placement says.
    const QSignalBlocker blockV(vScr);
    const QSignalBlocker blockH(hScr);
    vScr->setMaximum(p.vMax);
    vScr->setValue(p.vValue);
    hScr->setMaximum(p.hMax);
    hScr->setValue(p.hValue);
    if (p.vShown)
        vScr->setGeometry(p.vBar);
    if (p.hShown)
        hScr->setGeometry(p.hBar);
    vScr->setVisible(p.vShown);
    hScr->setVisible(p.hShown);
    V->move(p.canvas);
    vScr->raise();
    hScr->raise();
}

void fRsPrv::redraw()
{
    // Every resize of the canvas has cleared its page; the panel draws it.
    if (Desen)
        Desen->Draw();
    V->update();
}

void fRsPrv::unloadPanel()
{
    if (m_unloaded || !Desen)
        return;
    m_unloaded = true;
    try {
        Desen->Form_Unload();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fRsPrv::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Scroll();
}

void fRsPrv::closeEvent(QCloseEvent* e)
{
    unloadPanel();
    QWidget::closeEvent(e);
}
