#pragma once
// The layout panel "打印记录集-设计": the small floating window over the table
// print preview that holds every layout choice of a recordset printout (the
// fields that print with their widths and alignment, title and texts, font
// sizes, margins, rows per page, spacing, boxes and lines, the printer),
// redraws the page shown after every change, pages and prints. Its settings
// are kept in section "RecordPrint" (TableSettings.h), the column ones per
// report title.
//
// The preview owns it (a tool window over the preview, gone with it): the
// preview sets Res and L.sTitle, calls Form_Load, sets V and L.Bi, calls
// SetRecord, sets bDraw and calls Lst_Click. Closing it by its close box
// only hides it; Form_Unload (run by the preview as it closes) saves the
// settings.
//
// SetRecord leaves the canvas's size alone: the preview sizes V from the
// printer page itself.
//
// Res is a person's query: SetRecord's measuring, every drawing and every
// printing read it under the guard the result list reads it under (a
// QueryRun: its progress window with 取消, the time limit, giving way to
// other seats' writes). A drawing stopped so leaves the canvas, the page
// number and the caption as they stood; a printing stopped ends where it
// stands, with no page begun on paper that it could not read whole, and
// the page number back at the page shown.
#include <QWidget>

#include <exception>
#include <memory>

#include "platform/dao/Dao.h"
#include "tableprint/RsPrinter.h"
#include "tableprint/TableLayout.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;
class QGroupBox;
class TableCanvas;

class fRsDesen : public QWidget {
    Q_OBJECT
public:
    explicit fRsDesen(QWidget* owner);
    ~fRsDesen() override;

    dao::RecordsetPtr Res;                       // the recordset to print
    // The fields the result list shows, one per field of Res (empty: all):
    // set before SetRecord; the others neither print nor stand in the list.
    // The list shows them in the order they print (L.order), each row of
    // lst holding its field position.
    QList<bool> Shown;
    tableprint::TableLayout L;                   // sTitle, texts, values, columns, PageNumber, Bi
    std::unique_ptr<tableprint::RsPrinter> M;    // new at each load
    TableCanvas* V = nullptr;                    // the preview's canvas
    bool bDraw = false;
    bool bPrintCur = false;
    bool bCalcSUM = false;
    // The last reading of Res (SetRecord's measuring, a drawing, a printing)
    // was stopped under the guard of a person's query (core/common/QueryRun.h),
    // whose notice has said why: nothing of it was shown or printed.
    bool bStopped = false;

    void Form_Load();
    void Form_Unload();
    void SetRecord();
    void Lst_Click();
    void Draw();

    // Controls, named as the program names them.
    QPushButton *cmdNext = nullptr, *cmdPrevious = nullptr, *cmdPrint = nullptr, *cmdPrintAll = nullptr,
                *cmdMore = nullptr, *cmdTitle = nullptr, *cmdS = nullptr, *cmdS2 = nullptr;
    QScrollBar *vsTitleSize = nullptr, *vsFontSize = nullptr, *vsRows = nullptr, *hscTop = nullptr,
               *hscLeft = nullptr, *vsRowHei = nullptr, *vsRow1 = nullptr, *vsCol1 = nullptr, *vsRect = nullptr;
    QLineEdit *txtTitleSize = nullptr, *txtFontSize = nullptr, *txtRows = nullptr, *txtTop = nullptr,
              *txtLeft = nullptr, *txtRowHei = nullptr, *txtRow1 = nullptr, *txtCol1 = nullptr, *txtRect = nullptr,
              *txtWid = nullptr;
    QCheckBox *cekGrid = nullptr, *cekVerLines = nullptr, *cekHorLines = nullptr, *cekBoarder = nullptr,
              *cekWrap = nullptr, *cekTitleP1 = nullptr, *cekCenter = nullptr;
    QListWidget* lst = nullptr;
    QComboBox* cboPrinter = nullptr;
    QFrame* fraSet = nullptr;                    // the settings, shown while expanded

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The bars and check boxes in the order of Bars() and Checks().
    QList<QScrollBar*> Bars() const;
    QList<QLineEdit*> Boxes() const;
    QList<QCheckBox*> ChecksBoxes() const;

    void BuildControls();
    void PlaceCollapsed();
    void cmdMore_Click();
    // The boxes, check boxes and field marks into L: the one place the panel's
    // controls reach the layout.
    void CopyBoxesToLayout();
    void Bar_Change(int index);
    void Check_Click(int index);
    void ClassSetup();
    void SetColFiled();
    void lst_ItemCheck(QListWidgetItem* item);
    void txtWid_LostFocus();
    void cekCenter_MouseUp();
    void EditText(const QString& prompt, QString& text);
    void cboPrinter_Click(int index);
    void cmdNext_Click();
    void cmdPrevious_Click();
    void PrintPages();
    void ShowError(std::exception_ptr error, const QString& routine);
    // The field of a row of lst, and the row of a field.
    int FieldOfRow(int row) const;
    int RowOfField(int field) const;

    bool m_unloading = false;
    QList<bool> m_storedChecks;   // the title's checks as read, kept for the fields not shown
    bool m_widEditing = false;   // the width box got the focus: its next loss commits once
};
