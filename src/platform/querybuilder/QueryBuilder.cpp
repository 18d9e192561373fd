#include "platform/querybuilder/QueryBuilder.h"

#include <QComboBox>

namespace querybuilder {

QueryBuilder::QueryBuilder(QWidget* owner) : QDialog(owner), cboView(new QComboBox(this)) {}
void QueryBuilder::Open(const QList<Source>&) {}
QString QueryBuilder::CboView() const { return cboView->currentText(); }
Source QueryBuilder::Chosen() const { return Source(); }

}  // namespace querybuilder
