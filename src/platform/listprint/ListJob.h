#pragma once
// One preview or print of a list: its own copy of the list, its printer set
// to the page settings and the copies, and the dialog it shows. It ends
// (deletes itself) when its dialog closes; a stand-in dialog of a test ends
// it at once.
//
// The print service is asked, with a bounded wait, before the job's printer
// is made (QPrinter asks it for the default printer, and waits minutes on a
// service that takes connections and never answers): a service that does not
// answer ends the job at once. A service that is not running leaves a job
// that can print into a file only; printed on no file, it says why. A print
// on a printer asks the queue first and checks that the service took the job.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QPrinter>

#include <exception>
#include <memory>
#include <optional>

#include "platform/listprint/ListLayout.h"
#include "platform/listprint/ListPageSetup.h"


namespace dao {
class Recordset;
}

namespace platform {

class ListPrint;

class ListJob : public QObject {
    Q_OBJECT
public:
    // Takes what `owner` holds now. Throws platform::NumberedError 482 when
    // the print service does not answer.
    explicit ListJob(ListPrint* owner);
    ~ListJob() override;

    // Each opens its dialog and returns; the job then lives until it closes.
    void StartPreview();
    void StartPrint();

private:
    void paint(QPrinter* printer);
    // Before a print (not a preview's drawing): throws what keeps `printer`
    // from taking the job.
    void ready(const QPrinter* printer) const;
    // After the dialog: the settings in force go back for the title when the
    // operator is an administrator and they differ from what the job began
    // with. A page the list turned itself goes back as the operator had it.
    void settle();
    void show(QDialog* dialog);
    void addFontBox(QDialog* preview);

    ListPrint* m_owner;
    // Why there is no printer to print on (the service is not running), else
    // null. Made before m_printer, which asks the service.
    std::exception_ptr m_unready;
    QPrinter m_printer;
    ListDocument m_doc;
    ListPageSettings m_begun;
    bool m_admin;
    std::shared_ptr<dao::Recordset> m_rs;
    QString m_title;
    QPointer<QDialog> m_dialog;
    // The operator's orientation when the last drawing turned the page.
    std::optional<QPageLayout::Orientation> m_turnedFrom;
};

}  // namespace platform
