#pragma once
// The found-subscriber picker: the window that searched fills its list (one
// row per subscriber: 用户编号, 用户名称, 用户地址; tooltip the 流水号, tag the
// 用户地址), sets rUser and iYeWu and shows it modally over the main window;
// each choice is written into the caller's box at once, and sName holds the
// chosen serial after the window has closed ("" after 取消, Esc or the
// window's close box).
#include <QDialog>
#include <QString>

#include "platform/dao/Dao.h"

class ListView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class fPayFind : public QDialog {
    Q_OBJECT
public:
    // Loaded at the first use, afterwards only hidden and shown again.
    static fPayFind* Instance();

    ListView* lst = nullptr;
    dao::RecordsetPtr rUser;   // the caller's table recordset over 用户资料
    int iYeWu = 0;             // 0: the business window's search box; 2: the discount-code window's box
    QString sName;

    // The boxes that receive the choice for iYeWu 0 and 2; each window sets
    // its own when it loads (a box that is gone receives nothing).
    static void SetChoiceBox(int iYeWu, QLineEdit* box);

    // Adds one subscriber row to lst.
    void AddRow(const QString& number, const QString& name, const QString& address, const QString& serial);
    // Selects the first row and shows the picker modally over the main window;
    // returns when it is hidden.
    void ShowModal();

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblHint = nullptr;

    // The choice step for `item`: the subscriber is looked up by the row's
    // address in rUser (a row without an address is taken as it is); found,
    // sName becomes the serial of the row selected at that moment and goes
    // into the caller's box.
    void lst_ItemClick(QTreeWidgetItem* item);
    // Each time the window becomes active: the list takes the focus and the
    // choice runs for the first row.
    void Form_Activate();
    void OKButton_Click();
    void CancelButton_Click();

    // The address a row carries for the choice step.
    static QString RowTag(const QTreeWidgetItem* item);

protected:
    bool event(QEvent* e) override;
    // Esc and the close box act as 取消.
    void reject() override;

private:
    explicit fPayFind(QWidget* parent = nullptr);
};
