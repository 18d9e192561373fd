#include "tableprint/fRsPrv.h"

#include <QCloseEvent>

fRsPrv* fRsPrv::Open(dao::RecordsetPtr, const QString&) { return nullptr; }
fRsPrv::fRsPrv(QWidget* owner) : QWidget(owner, Qt::Window) {}
fRsPrv::~fRsPrv() = default;
void fRsPrv::DoSetZoom(int) {}
void fRsPrv::DoResize() {}
void fRsPrv::Scroll() {}
void fRsPrv::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }
void fRsPrv::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }
