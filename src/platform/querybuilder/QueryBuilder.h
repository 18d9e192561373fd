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
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace querybuilder {

// What the operator has chosen so far: the window copies its boxes into it
// (gather) and shows it (showChoice), each in one place.
struct BuilderChoice {
    int source = -1;          // index into the sources given to Open
    QList<Term> terms;
    QList<Order> orders;
};

class QueryBuilder : public QDialog {
    Q_OBJECT
public:
    explicit QueryBuilder(QWidget* owner = nullptr);
    ~QueryBuilder() override;

    // The sources offered, in the order listed; the first is chosen.
    void Open(const QList<Source>& sources);
    // The name of the chosen source.
    QString CboView() const;
    // The chosen source as given to Open.
    Source Chosen() const;
    // What the boxes hold now.
    const BuilderChoice& Choice() const { return m_choice; }

    QComboBox* cboView = nullptr;
    // The condition lines; columns as kWhereColumns.
    QTableWidget* grdWhere = nullptr;
    QPushButton* cmdAddWhere = nullptr;
    QPushButton* cmdDelWhere = nullptr;
    // The sort order: field, 升序/降序.
    QTableWidget* grdOrder = nullptr;
    QPushButton* cmdAddOrder = nullptr;
    QPushButton* cmdDelOrder = nullptr;
    // The condition text as it is built (or why it cannot be).
    QLineEdit* txtSQL = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Columns of grdWhere.
    enum WhereColumn { colOpen, colNot, colField, colOp, colValue, colClose, colJoin };

signals:
    // sAllSQL: the whole statement over every field; sQureySql: the
    // condition text to follow the source; Cancel is not read.
    void FindUnload(const QString& sAllSQL, const QString& sQureySql, bool& Cancel);

protected:
    // Every way of closing (确定, 取消, Esc, the close box) raises
    // FindUnload once, after the window is gone from the screen.
    void done(int result) override;

private:
    void cboView_Click();
    void cmdAddWhere_Click();
    void cmdDelWhere_Click();
    void cmdAddOrder_Click();
    void cmdDelOrder_Click();
    void cmdOk_Click();

    void gather();
    void showChoice();
    void showText();
    void boxChanged();
    QStringList fieldNames() const;

    QList<Source> m_sources;
    BuilderChoice m_choice;
    bool m_showing = false;     // showChoice is filling the boxes
    bool m_unloaded = false;    // FindUnload raised for this opening
    QString m_allSql;           // what 确定 built
    QString m_condition;
};

}  // namespace querybuilder
