#pragma once
// The table print preview "记录打印": one page of a recordset table at a time
// on a page-shaped canvas, reduced by one of three zoom divisors (a click on
// the canvas steps 1.0 → 2.2 → 1.4 → 1.0), with scroll bars when the page is
// larger than the window, and the layout panel floating over it.
#include <QWidget>

#include "platform/dao/Dao.h"
#include "tableprint/RsPrinter.h"

class QScrollBar;
class TableCanvas;
class fRsDesen;

class fRsPrv : public QWidget {
    Q_OBJECT
public:
    // The result list's 打印全部: previews `res` (the caller hands a clone of
    // its own recordset, so its paging keeps its place) under `title`,
    // modeless, owned by the main window, maximised. An empty recordset gets
    // "没有打印内容!" and no window (null). `columns`: the fields the list
    // shows, as field positions in the order it shows them (empty: every
    // field, in field order); only those print, in that order. `shown`: the
    // columns that print as the list shows them (RsPrinter.h), by field. The
    // result is read under the guard of a person's query
    // (core/common/QueryRun.h): stopped as the first page is measured or
    // read, no window opens either (null), and the stop's notice says why.
    static fRsPrv* Open(dao::RecordsetPtr res, const QString& title, const QList<int>& columns = {},
                        tableprint::ShownColumns shown = {});

    explicit fRsPrv(QWidget* owner);
    ~fRsPrv() override;

    void DoSetZoom(int ZoomSize);
    void DoResize();
    void Scroll();

    TableCanvas* V = nullptr;
    QScrollBar* vScr = nullptr;
    QScrollBar* hScr = nullptr;
    fRsDesen* Desen = nullptr;   // the layout panel this window owns
    int iZoomState = 3;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // False when the reading of the result was stopped.
    bool load(dao::RecordsetPtr res, const QString& title, const QList<int>& columns, tableprint::ShownColumns shown);
    void redraw();
    void unloadPanel();
    bool m_unloaded = false;   // the panel's settings are saved
};
