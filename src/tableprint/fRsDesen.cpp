#include "tableprint/fRsDesen.h"

#include <QCloseEvent>

fRsDesen::fRsDesen(QWidget* owner) : QWidget(owner, Qt::Tool) {}
fRsDesen::~fRsDesen() = default;
void fRsDesen::Form_Load() {}
void fRsDesen::Form_Unload() {}
void fRsDesen::SetRecord() {}
void fRsDesen::Lst_Click() {}
void fRsDesen::Draw() {}
void fRsDesen::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }
void fRsDesen::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }
