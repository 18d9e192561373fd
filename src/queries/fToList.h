#pragma once
// The column picker "输出列表项": the fields of a result with a tick each.
// In mode "fPView" (sListMode) it works on the result list window: the ticked
// fields become its shown columns; it is modeless, owned by the main window,
// one at a time. In mode "IsQuery" it works on the saved-query window: the
// ticked fields (at least 2) become the field list of the new query; it is
// modal. The flags it edits are those of the window it works on. The ticks
// can be saved per source and fetched again (queries/ListOut.h).
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/dao/Dao.h"

class QListWidget;
class QPushButton;
class fPView;
class fQuery;

class fToList : public QDialog {
    Q_OBJECT
public:
    explicit fToList(QWidget* owner = nullptr);

    // Mode "fPView": shows the one picker over the result list (loaded
    // afresh when it stands already) and answers it.
    static fToList* ShowForList();
    // Mode "IsQuery": the picker, modal, on the saved-query window's source.
    static void ShowForQuery();
    // The picker of mode "fPView" if it stands, else null.
    static fToList* Existing();

    // Fills the list with the fields of R, ticked from the flags; false when
    // a step failed.
    bool DoAddFieldName(const dao::RecordsetPtr& R);
    // Ticks (true) or unticks every field.
    void DoSel(bool bSel);

    // The ticks as they stand, and the source name they are kept under.
    QList<bool> Ticks() const;
    QString SourceName() const { return m_source; }

    QListWidget* Lst = nullptr;
    QPushButton* CmdList = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdAllSel = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* CmdCanCel = nullptr;

    void CmdList_Click();
    void CmdOk_Click();
    void cmdSave_Click();
    void cmdGet_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void setTicks(const QList<bool>& ticks);
    QList<bool>* flags() const;

    QString m_mode;
    QString m_source;
    QPointer<fPView> m_view;
    QPointer<fQuery> m_query;
};
