#pragma once
// The initial password of a new operator, asked when the operators' grid
// commits: typed twice, masked; it may not be empty and the two must match.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class fChuShiMiMa : public QDialog {
    Q_OBJECT
public:
    fChuShiMiMa(QWidget* owner, const QString& name);

    QLabel* lblName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QLabel* lblMsg = nullptr;   // why OK was refused
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();
    QString Password() const;

    // The dialog modal over `owner`; true with the password when OK took it.
    static bool Ask(QWidget* owner, const QString& name, QString& password);
};
