#pragma once
// The parts the query and statistics dialogs are built from: the period
// buttons with their date pickers, the advanced options of the subscriber
// queries, and the one-way expansion by 高级. Each dialog places them and
// keeps its own control names pointing at them.
#include <QGroupBox>
#include <QString>

#include <array>

#include "queries/QueryParts.h"

class QComboBox;
class QDateTimeEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace queries {

// The buttons "自定义", "本月", "本季", "本年" (index 0 to 3), made in
// `parent` with 自定义 selected; the caller places them.
std::array<QRadioButton*, 4> MakePeriodOptions(QWidget* parent);

// Drives the period buttons and the date pickers: a preset sets the days
// and disables the pickers, 自定义 enables them, and a date the operator
// changes selects 自定义 (a date the program sets does not). `start` may be
// null (a dialog with an end date only: the presets then set the end).
class PeriodChoice : public QObject {
public:
    PeriodChoice(const std::array<QRadioButton*, 4>& options, QDateTimeEdit* start, QDateTimeEdit* end,
                 QObject* parent);

    // A click on button `index`.
    void Options_Click(int index);
    // The dialog's activation: the start picker today, the end picker now.
    void Activate();
    // The two pickers as days (the time of day dropped). Without a start
    // picker, start equals end.
    Period Days() const;
    // Sets the pickers as the program does (自定义 stays as it is).
    void SetDays(const QDate& start, const QDate& end);

private:
    void operatorChanged();

    std::array<QRadioButton*, 4> m_options;
    QDateTimeEdit* m_start;
    QDateTimeEdit* m_end;
    bool m_setting = false;
};

// The advanced options of the subscriber queries ("高级查询选项"): level,
// area, district and address keyword, with their labels, and type-ahead in
// the two editable combos.
class AdvancedBox : public QGroupBox {
public:
    explicit AdvancedBox(QWidget* parent);

    QComboBox* CboJiBue = nullptr;   // "所有级别" and the levels; no typing
    QComboBox* cboQiYi = nullptr;    // areas, editable
    QComboBox* cboXiaoQi = nullptr;  // districts, editable
    QLineEdit* txtAddress = nullptr;

    // The load: areas and districts from the standing recordsets (texts
    // empty), the fee-level table of the line of business opened into
    // rJiBue and its levels listed after "所有级别" (none chosen). Each step
    // that fails is passed over; the first failure is thrown at the end.
    void Load(bool tv);
    Advanced Taken() const;
};

// Opens the fee-level table of the line of business (电视费用 or 宽带费用)
// as a snapshot into rJiBue, for the arrears column of the result list, and
// lists its level names after "所有级别" in `levels`, leaving out the
// built-in rows "终端", "增机", "付终端" and empty names. Nothing is chosen.
void LoadLevels(QComboBox* levels, bool tv);

// A date picker named `name` with its calendar: the program's date box, for
// a date and its time of day when `format` shows the time.
QDateTimeEdit* MakeDatePicker(const char* name, QWidget* parent,
                              const QString& format = QStringLiteral("yyyy-MM-dd"));
// A button with its caption and name.
QPushButton* MakeButton(const char* text, const char* name, QWidget* parent);
// A label that takes its box's focus by its accelerator.
QLabel* MakeLabel(const char* text, QWidget* buddy, QWidget* parent);

// The hint beside the advanced options: the information picture and the text.
QWidget* MakeHint(const QString& text, QWidget* parent);

// 高级: shows `part`, grows the dialog to hold it, disables the button and
// centres the dialog vertically on its screen (the left edge stays).
void ExpandDialog(QDialog* dialog, QWidget* part, QPushButton* cmdAdvance);

}  // namespace queries
