#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "core/db/Salvage.h"

class QLabel;
class QProgressBar;

namespace dao {
class Database;
class Workspace;
}

// One element of the structure walk: the text shown for it, and whether it
// closes a table definition (the progress bar moves on after those).
struct RepairStep {
    QString text;
    bool endOfTable = false;
};

// The whole structure of an open database as the walk shows it, in the
// engine's order: for each table definition (the engine's own tables too) its
// name, each field's name followed by each of its properties (name, type
// number, inherited flag: "Name", "10", "False"…), each index's name and the
// names of its fields, then the end of the table; then the relations (this
// engine has none) and the saved queries by name. Reading it all makes the
// engine read every definition. Throws what the engine throws.
QList<RepairStep> RepairWalk(dao::Database& db);

// The check, repair and structure listing of the database file ("影射系统数据。"
// at the login, with the connection closed). A file the check finds damaged
// is repaired as far as its rows can still be read (core/db/Salvage.h): a
// new file takes its place, the damaged one is kept beside it, and the
// closing report says which tables lost how many rows. A sound file is left
// alone. The file is held alone for the repair and the walk: while other
// seats have it open both are refused with a notice.
//
// The walk shows one element per tick of a timer, so the labels and the
// progress bar repaint between elements and no handler runs inside another.
class sRepair : public QDialog {
    Q_OBJECT
public:
    explicit sRepair(QWidget* owner = nullptr);
    ~sRepair() override;

    enum Outcome {
        NotRun,      // no walk yet
        Walking,     // the timer is walking
        Sound,       // walked, the check found nothing wrong
        Repaired,    // damage found and repaired, then walked (Repair() tells)
        Damaged,     // damage found and not repaired (Damage() says what and why)
        InUse,       // another seat has the file open: nothing was done
        CannotOpen,  // the file did not open (Failure() says why)
    };

    QLabel* LblTip = nullptr;
    QLabel* LblDbObj = nullptr;
    QProgressBar* Prb = nullptr;
    QTimer tmrWalk;

    // Checks the file (held alone, with the database password), repairs it
    // when it is damaged, opens it for the walk and starts the walk; returns
    // then (the timer does the rest).
    void DoRepairDb(const QString& sRepairPath);
    // One element of the walk (the timer's tick).
    void tmrWalk_Timer();

    Outcome Result() const { return outcome; }
    bool IsWalking() const { return outcome == Walking; }
    QStringList Damage() const { return damage; }
    QString Failure() const { return failure; }
    // What the check and the repair came to.
    const RepairResult& Repair() const { return repair; }
    // Every text shown in LblDbObj during the walk, in order.
    const QStringList& Shown() const { return shown; }
    // The progress per table definition.
    float sngStep() const { return step; }

    // The job the window runs once it is shown: the walk of sDataPath, the
    // closing notice, then the window closes.
    void Form_Activate();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void WalkEnded();
    void Finish();
    void ShowSalvage(const QString& table, int index, int count);

    std::unique_ptr<dao::Workspace> ws;
    std::shared_ptr<dao::Database> db;
    QString path;
    QList<RepairStep> steps;
    int next = 0;
    int tablesCounted = 0;
    float step = 0;
    Outcome outcome = NotRun;
    RepairResult repair;
    QStringList damage;
    QString failure;
    int failureNumber = 0;
    QStringList shown;
    bool activated = false;
    bool finishing = false;
};

// The login's "影射系统数据。": the window modal over `owner`.
void ShowRepairWindow(QWidget* owner);
