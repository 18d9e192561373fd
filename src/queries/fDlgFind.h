#pragma once
// The simple find ("简易查询"): the rows of one table whose chosen field
// holds a typed text, listed in the result list window. Modeless over the
// main window, one at a time; it stays open after a search so one search can
// follow another, and 取消 or Esc closes it. Its rules are in SimpleFind.h.
#include <QDialog>
#include <QString>

#include "queries/SimpleFind.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fDlgFind : public QDialog {
    Q_OBJECT
public:
    // Opens the find on `table` (brought forward when it is open already,
    // its field list read again). Nothing opens for an operator without the
    // right 业务查询.
    static void Show(const QString& table);
    // The open dialog, or none.
    static fDlgFind* Instance();

    // The table searched; set before DoShowDlg.
    QString sTabeldName;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbo = nullptr;
    QLineEdit* txtEnter = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Checks the right, fills the field list from sTabeldName's fields and
    // shows the dialog. A refused right or a failure closes it unseen (the
    // failure through ShowErr). False when it is not shown.
    bool DoShowDlg();
    // The check of the typed text against the chosen field's type: its
    // alert and the focus kept in txtEnter on a refusal. True when it fits
    // (or no field is chosen).
    bool txtEnter_Validate();
    // Lists the matching rows; nothing for a field name the table lacks or
    // a text its type refuses.
    void cmdOk_Click();
    void cmdCancel_Click();

    // What the boxes hold, as the rules take it.
    const queries::FindSession& Session();

private:
    explicit fDlgFind(QWidget* owner);
    void focusMoved(QWidget* from, QWidget* to);

    queries::FindSession m_session;
};
