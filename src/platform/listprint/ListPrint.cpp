/*
 * Holds the list being handed over (m_doc), the copy count, the preview and administrator modes
 * and the page settings, and starts preview or print jobs from them. LoadTable measures the
 * columns on a copy and takes it only when measuring completes; PageSettings loads the stored
 * settings and, in preview mode, starts a preview job; PrintRequest starts a print job. A job that
 * fails to start, and any other reported failure, goes to the error handler or else to the log.
 */
#include "platform/listprint/ListPrint.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QProgressDialog>

#include <utility>

#include "platform/Error.h"
#include "platform/dao/Dao.h"
#include "platform/listprint/ListJob.h"

namespace platform {

namespace {

// Below this many rows the columns are measured in an instant.
constexpr int kProgressRows = 2000;

ListProgress& progressStandIn()
{
    // One function shared by every ListPrint in the process; while it is empty LoadTable picks its
    // own way of reporting progress.
    static ListProgress progress;
    return progress;
}

// Items are joined with no separator: "备注:", a null item, then "x" give "备注:x". A QDateTime keeps
// only its date.
QString itemsText(const QVariantList& items)
{
    QString text;
    for (const QVariant& item : items) {
        if (!item.isValid() || item.isNull())
            continue;
        if (item.typeId() == QMetaType::QDate)
            text += item.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        else if (item.typeId() == QMetaType::QDateTime)
            text += item.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            text += item.toString();
    }
    return text;
}

}  // namespace

ListPrint::ListPrint(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ListPrint"));
}

ListPrint::~ListPrint() = default;

ListProgress ListPrint::SetProgress(ListProgress progress)
{
    return std::exchange(progressStandIn(), std::move(progress));
}

void ListPrint::SetCount(int count)
{
    m_count = count < 1 ? 1 : count;
}

void ListPrint::SetPreview(bool preview)
{
    m_preview = preview;
}

void ListPrint::SetTitle(const QString& title)
{
    m_doc.title = title;
}

void ListPrint::SetOperator(const QString& name)
{
    m_doc.operatorName = name;
}

void ListPrint::SetPageHeadFoot(const QVariantList& head, const QVariantList& foot)
{
    m_doc.head = itemsText(head);
    m_doc.foot = itemsText(foot);
}

void ListPrint::SetAdminMode(bool on)
{
    m_admin = on;
}

bool ListPrint::LoadTable(const QStringList& heads, const QStringList& cells)
{
    // Works on a copy that keeps the title, operator, head and foot, so a cancelled load leaves
    // m_doc's table as cleared below rather than half measured.
    ListDocument doc = m_doc;
    doc.heads = heads;
    doc.cells = cells;
    doc.measures.clear();
    bool measured = false;
    if (const ListProgress& standIn = progressStandIn()) {
        measured = MeasureColumns(doc, standIn);
    } else if (doc.Rows() < kProgressRows) {
        measured = MeasureColumns(doc, nullptr);
    } else {
        QProgressDialog progress(QStringLiteral("正在准备打印“%1”…").arg(doc.title), QStringLiteral("取消"), 0,
                                 doc.Rows(), QApplication::activeWindow());
        progress.setWindowTitle(QStringLiteral("打印"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(800);
        measured = MeasureColumns(doc, [&progress](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    }
    if (!measured) {
        m_doc.heads.clear();
        m_doc.cells.clear();
        m_doc.measures.clear();
        m_doc.numeric.clear();
        return false;
    }
    m_doc = std::move(doc);
    return true;
}

bool ListPrint::PageSettings(bool startup, const std::shared_ptr<dao::Recordset>& rs, const QString& title)
{
    // The recordset is kept only at startup with an rs, even when no row exists yet, so a later
    // change can be stored; otherwise the settings stay with the job.
    m_setupRs.reset();
    m_setupTitle = title;
    m_settings = ListPageSettings();
    bool stored = false;
    if (startup && rs) {
        if (const auto found = ReadListPageSettings(*rs, title)) {
            m_settings = *found;
            stored = true;
        }
        m_setupRs = rs;
    }
    if (m_preview) {
        if (ListJob* job = newJob())
            job->StartPreview();
    }
    return stored;
}

void ListPrint::PrintRequest()
{
    if (ListJob* job = newJob())
        job->StartPrint();
}

ListJob* ListPrint::newJob()
{
    try {
        return new ListJob(this);
    } catch (...) {
        // Any exception from the ListJob constructor is reported here instead of reaching the
        // caller.
        report(std::current_exception());
        return nullptr;
    }
}

void ListPrint::report(std::exception_ptr error) const
{
    if (m_onError) {
        m_onError(error);
        return;
    }
    // Rethrown only to read the message of a std::exception for the log.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("list print: %s", e.what());
    } catch (...) {
        qWarning("list print: an unknown failure");
    }
}

}  // namespace platform
