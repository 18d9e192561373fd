// The initial-entry window from the keyboard: the keys, the search chain,
// the serial and number boxes, the status, the remaining months and the
// focus highlight.
#include "business/fStart.h"

void fStart::ConnectHandlers() {}
bool fStart::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
bool fStart::Form_KeyDown(QKeyEvent*) { return false; }
bool fStart::SearchChain() { return false; }
bool fStart::FindYongHu(const QString&, const QString&, bool) { return false; }
void fStart::cmdFindLiuShuiHao_Click() {}
void fStart::txtLiuShuiHao_KeyUp(int) {}
void fStart::txtBanHao_KeyUp(int) {}
void fStart::cboStatus_Click() {}
void fStart::dtpDSEnd_Change() {}
void fStart::txtAddress_Click() {}
void fStart::F5NewSubscriber() {}
