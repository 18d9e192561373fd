#pragma once
// One preview or print of a list: its own copy of the list, its printer set
// to the page settings and the copies, and the dialog it shows. It ends
// (deletes itself) when its dialog closes; a stand-in dialog of a test ends
// it at once.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QPrinter>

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
    // Takes what `owner` holds now.
    explicit ListJob(ListPrint* owner);
    ~ListJob() override;

    // Each opens its dialog and returns; the job then lives until it closes.
    void StartPreview();
    void StartPrint();

private:
    void paint(QPrinter* printer);
    // After the dialog: the settings in force go back for the title when the
    // operator is an administrator and they differ from what the job began
    // with. A page the list turned itself goes back as the operator had it.
    void settle();
    void show(QDialog* dialog);
    void addFontBox(QDialog* preview);

    ListPrint* m_owner;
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
