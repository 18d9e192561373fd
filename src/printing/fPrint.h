#pragma once
// 打印设置: fits one layout to the paper. The operator moves the top and left
// offsets (mm) and the preview's zoom with the up-down arrows, switches the
// pre-printed form (套打资料) on or off, edits the printed titles, chooses
// the printer and paper, and prints the document once from here; the page
// picture on the right redraws the document after every change.
//
// The window works on its own copy of the document TblPrint bound when
// doSetup opened it (fPrintDoc); what it changes shows on the preview at
// once and reaches the stored settings of that layout (section "Print" +
// mode) only when it closes, or when the next doSetup brings another
// document into it. A title is stored as soon as it is edited.
//
// The class is spread over files by concern: fPrint.cpp (the controls, the
// window's life, the settings), fPrintActions.cpp (the arrows, 套打, the
// titles, the buttons, the page picture's size); the preview widgets are in
// fPrintPreview.h, the copy of the document in fPrintDoc.h.
#include <QWidget>

#include "printing/fPrintDoc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class UpDown;

namespace platform {
class Printer;
}

namespace printing {
class Backdrop;
class PreviewPage;
}

class fPrint : public QWidget {
    Q_OBJECT
public:
    // Shows the window on the document bound now (made when it is not open;
    // an open one first stores the settings of the layout it holds), as a
    // maximised child of the frame or, without one, a maximised window of
    // its own; then sizes the page picture. Not modal: returns at once.
    static void doSetup();
    // The open window, or null.
    static fPrint* Instance();
    // Stores the layout's settings (SaveSet), as closing the window does.
    ~fPrint() override;

    // Sizes the page picture for the seat's paper, the offsets and the zoom,
    // centres it and redraws it.
    void ResizePaper();
    // Stores the layout's settings: sngLeft, sngTop, bTaoDa, bSale, sngBi
    // and cekSize in section "Print" + mode. Errors are ignored.
    void SaveSet();
    const printing::fPrintDoc& Doc() const { return doc_; }

    QGroupBox* Frame1 = nullptr;           // 标准设置
    QLabel* Label3 = nullptr;
    QLineEdit* txtTop = nullptr;           // top offset, mm
    UpDown* UpDown3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtLeft = nullptr;          // left offset, mm
    UpDown* UpDown4 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtBi = nullptr;            // zoom, %
    UpDown* UpdBi = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboTitle = nullptr;         // the printed title to edit
    QCheckBox* cekSize = nullptr;          // disabled; only stored
    QCheckBox* cekTaoDa = nullptr;         // pre-printed form
    QPlainTextEdit* Text1 = nullptr;       // how to fit the paper
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSetup = nullptr;
    printing::Backdrop* Picture1 = nullptr;
    printing::PreviewPage* picP = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    fPrint();

    void BuildControls();
    void Form_Load();
    void Form_Resize();
    void PlacePage();
    void DrawPreview(platform::Printer& out);

    void UpDown3_Change();
    void UpDown4_Change();
    void UpdBi_Change();
    void cekTaoDa_Click();
    void cboTitle_Click();
    void cmdPrint_Click();
    void cmdSetup_Click();

    printing::fPrintDoc doc_;
    bool activationHooked_ = false;
};
