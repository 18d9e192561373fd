#pragma once
// The query builder's window ("创建查询报表"): the operator picks a source
// (CboView), composes the condition lines and the sort order from the
// source's own fields, and closes it. On closing it raises FindUnload with
// the condition text (QueryText.h's BuildCondition; empty when the window
// was cancelled or nothing is to be saved), and CboView still names the
// chosen source afterwards.
#include <QDialog>
#include <QList>
#include <QString>

#include "platform/querybuilder/QueryText.h"

class QComboBox;

namespace querybuilder {

class QueryBuilder : public QDialog {
    Q_OBJECT
public:
    explicit QueryBuilder(QWidget* owner = nullptr);

    // The sources offered, in the order listed; the first is chosen.
    void Open(const QList<Source>& sources);
    // The name of the chosen source.
    QString CboView() const;
    // The chosen source as given to Open.
    Source Chosen() const;

    QComboBox* cboView = nullptr;

signals:
    // sAllSQL: the whole statement over every field; sQureySql: the
    // condition text to follow the source; Cancel is not read.
    void FindUnload(const QString& sAllSQL, const QString& sQureySql, bool& Cancel);
};

}  // namespace querybuilder
