#pragma once
// The list printer: our own component that prints and previews a table (its
// headings and its cells row after row) under a title, with a page head and
// foot, on pages laid out as ListLayout.h says, and keeps its page settings
// per title in table PrintSetup (ListPageSetup.h).
//
// The program hands a list over in this order: SetCount, SetPreview,
// SetTitle, SetOperator, SetPageHeadFoot, SetAdminMode, then LoadTable; only
// when the load answers true, PageSettings (which opens the preview in
// preview mode) and, when printing, PrintRequest (which opens the print
// dialog). The state carries over from one list to the next.
//
// Each preview or print is a job with its own copy of the list, its own
// printer and its own page settings. The preview (QPrintPreviewDialog, with
// a font-size box in its tool bar) and the print dialog (QPrintDialog) are
// modal over the window the operator works in and return at once; the job
// ends when they close. Paper, orientation, margins and font size changed in
// them are stored back for the title only in administrator mode; any other
// operator has them for that job only.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/listprint/ListLayout.h"
#include "platform/listprint/ListPageSetup.h"

class QPrinter;

namespace dao {
class Recordset;
}

namespace platform {

class ListJob;

class ListPrint : public QObject {
    Q_OBJECT
public:
    explicit ListPrint(QObject* parent = nullptr);
    ~ListPrint() override;

    // ---- the hand-over, in the program's order
    // Copies per print; 0 (and below) is taken as 1.
    void SetCount(int count);
    void SetPreview(bool preview);
    void SetTitle(const QString& title);
    void SetOperator(const QString& name);
    // The items of the page head and of the page foot, written one after
    // another: texts as they are, dates as yyyy-MM-dd, null items left out.
    void SetPageHeadFoot(const QVariantList& head, const QVariantList& foot);
    void SetAdminMode(bool on);
    // Takes the table (heads.size() columns; cells row after row, a short
    // last row read as blanks) and measures its columns. A long table shows
    // a progress window with 取消: false when the operator cancels (the table
    // is then dropped), true otherwise.
    bool LoadTable(const QStringList& heads, const QStringList& cells);
    // Takes the page settings stored for `title` in rs (the PrintSetup
    // recordset) when `startup` is true (the program has loaded and rs is
    // its standing recordset), else the defaults; in preview mode it then
    // opens the preview. True when settings were stored for the title.
    // Throws what the recordset throws.
    bool PageSettings(bool startup, const std::shared_ptr<dao::Recordset>& rs, const QString& title);
    // Opens the print dialog: 打印 prints the copies of the pages chosen (all,
    // or the range of 页码范围, each page once per copy) with the settings
    // taken last; Cancel prints nothing and says nothing.
    void PrintRequest();

    // ---- what it holds
    int Count() const { return m_count; }
    bool Preview() const { return m_preview; }
    QString Title() const { return m_doc.title; }
    QString Operator() const { return m_doc.operatorName; }
    QString PageHead() const { return m_doc.head; }
    QString PageFoot() const { return m_doc.foot; }
    bool AdminMode() const { return m_admin; }
    QStringList Heads() const { return m_doc.heads; }
    QStringList Cells() const { return m_doc.cells; }
    ListPageSettings Settings() const { return m_settings; }
    // The preview or print dialog while one is open, else null.
    QDialog* OpenDialog() const { return m_dialog; }

    // Failures of a print or preview (a print service that does not answer,
    // a queue that refuses the job, the print itself, storing the settings)
    // reach this handler, as nobody waits for them once a dialog is open;
    // without one they are logged (qWarning).
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    void SetErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    // ---- stand-ins for tests (null members restore the real windows)
    // print: gets the printer as the print dialog would show it and answers
    // true for 打印 (after pointing it at a PDF file, changing its page …),
    // false for Cancel. preview: gets the printer and the drawing of the
    // pages, which it may run on any printer, and returns when the preview
    // would close.
    struct Dialogs {
        std::function<bool(QPrinter& printer)> print;
        std::function<void(QPrinter& printer, const std::function<void(QPrinter*)>& paint)> preview;
    };
    static Dialogs SetDialogs(Dialogs dialogs);
    // Stands in for the progress window of LoadTable (for every table, long
    // or short); returns the previous one.
    static ListProgress SetProgress(ListProgress progress);

private:
    friend class ListJob;
    void report(std::exception_ptr error) const;
    // A job of what the component holds now; null when it could not begin
    // (the print service does not answer), which was reported.
    ListJob* newJob();

    ListDocument m_doc;
    int m_count = 1;
    bool m_preview = false;
    bool m_admin = false;
    ListPageSettings m_settings;
    std::shared_ptr<dao::Recordset> m_setupRs;   // where the settings go back, null: nowhere
    QString m_setupTitle;
    ErrorHandler m_onError;
    QPointer<QDialog> m_dialog;
};

}  // namespace platform
