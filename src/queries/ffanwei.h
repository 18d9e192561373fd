#pragma once
// The vacant-number finder ("空缺用户编号查询"): the numbers of a typed range
// that no row of a table uses yet, listed and printed six to a row. A window
// of its own, modeless and without an owner (it may stand behind the main
// window), one at a time; it closes with the main window. Its rules are in
// VacantNumbers.h.
#include <QString>
#include <QWidget>

#include "queries/VacantNumbers.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class ffanwei : public QWidget {
    Q_OBJECT
public:
    // Opens the finder on the numbers in use of `field` in `table`, or
    // brings the open one forward (it then searches that table next).
    static void Show(const QString& table, const QString& field);
    // The open window, or none.
    static ffanwei* Instance();
    ~ffanwei() override;

    // The table and the field that hold the numbers in use.
    QString strTable;
    QString strField;

    QLabel* Label4 = nullptr;
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdPrint = nullptr;
    QLabel* Label3 = nullptr;
    // The vacant numbers in ascending order, in three columns.
    QListWidget* List1 = nullptr;

    // 确定: lists the vacant numbers of the range typed (nothing with an
    // empty box). A range wider than 500000 is refused, one wider than
    // 100000 asked for first; the list ends after 30001 numbers. Both boxes
    // show the prefix and the numbers the search understood. A failure to
    // read the table lists nothing (ShowErr).
    void cmdCheck_Click();
    // 打印: previews the numbers six to a row under the title "空缺编号".
    void cmdPrint_Click();

    // What the last search held.
    const queries::VacantSession& Session() const { return m_session; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ffanwei();
    void fitColumns();

    queries::VacantSession m_session;
};
