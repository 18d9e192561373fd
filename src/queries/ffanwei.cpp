/*
 * Finds the numbers of a typed range that no row of a chosen table uses, and lists them. Show
 * creates the single window, or reuses it, and sets the table and field for the next search.
 * cmdCheck_Click splits the two bounds, builds the range, and checks how big it is. It then reads
 * the numbers in use, keeps the result in m_session and fills List1. cmdPrint_Click prints
 * whatever List1 currently holds. An event filter keeps the list's three columns fitted to the
 * viewport, and closes the window when the main window is hidden by the program or destroyed.
 */
#include "queries/ffanwei.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/AppError.h"
#include "core/common/MainWindow.h"
#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "printing/modPrintOut.h"
#include "widgets/Cursors.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

// Nulls itself when the window deletes itself on close (WA_DeleteOnClose), so the next Show builds
// a fresh window.
QPointer<ffanwei>& instanceRef()
{
    static QPointer<ffanwei> window;
    return window;
}

// The boxes show the prefix in front of what the search read of them.
void showBound(QLineEdit* box, const QString& prefix, const queries::TypedNumber& typed)
{
    // Rewrites the box as the range prefix followed by the rest that the split kept from that
    // bound.
    box->setText(prefix + typed.rest);
}

}  // namespace

ffanwei* ffanwei::Instance()
{
    return instanceRef().data();
}

// show() is called only for a new window. An open one keeps its list and title, and only the table
// and field it searches next are replaced.
void ffanwei::Show(const QString& table, const QString& field)
{
    QPointer<ffanwei>& window = instanceRef();
    if (!window) {
        window = new ffanwei;
        window->show();
    }
    window->strTable = table;
    window->strField = field;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// No parent and its own window flag, so it is a top-level window of its own.
ffanwei::ffanwei() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("ffanwei"));
    setWindowTitle(QStringLiteral("空缺用户编号查询"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label4 = new QLabel(QStringLiteral("   提示：请输入一定范围内的用户编号,然后确定可找出未使用的用户编号,例如，"
                                       "查找用户编号在00010000至00010099之间的未使用的空号，即输入00010000和00010099,"
                                       "然后按下确定。"),
                        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    txtStart = new QLineEdit(this);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtEnd = new QLineEdit(this);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    auto* from = new QLabel(QStringLiteral("从:"), this);
    from->setBuddy(txtStart);
    auto* to = new QLabel(QStringLiteral("至:"), this);
    to->setBuddy(txtEnd);
    cmdCheck = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
    cmdCheck->setDefault(true);
    cmdPrint = new QPushButton(QStringLiteral("打印 &P"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    Label3 = new QLabel(QStringLiteral("空缺编号:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Label3->setBuddy(List1);
    // Three columns that read downwards, then on to the next column, as a
    // list box in columns does; a long list scrolls sideways.
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setResizeMode(QListView::Adjust);
    List1->setUniformItemSizes(true);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched for resizes, so the column width follows the window.
    List1->viewport()->installEventFilter(this);

    auto* bounds = new QHBoxLayout;
    bounds->addWidget(from);
    bounds->addWidget(txtStart, 1);
    bounds->addSpacing(12);
    bounds->addWidget(to);
    bounds->addWidget(txtEnd, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCheck);
    buttons->addWidget(cmdPrint);

    auto* all = new QVBoxLayout(this);
    all->addWidget(Label4);
    all->addSpacing(4);
    all->addLayout(bounds);
    all->addLayout(buttons);
    all->addWidget(Label3);
    all->addWidget(List1, 1);
    resize(480, 440);

    connect(cmdCheck, &QPushButton::clicked, this, &ffanwei::cmdCheck_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &ffanwei::cmdPrint_Click);
    // Enter in either box searches, as the default button would.
    connect(txtStart, &QLineEdit::returnPressed, this, &ffanwei::cmdCheck_Click);
    connect(txtEnd, &QLineEdit::returnPressed, this, &ffanwei::cmdCheck_Click);

    // No owner keeps it from standing over the main window, but it goes with it.
    if (QWidget* main = MainWindow()) {
        // Watches the main window for a Hide event. The destroyed connection below covers the case
        // where the main window is deleted outright.
        main->installEventFilter(this);
        connect(main, &QObject::destroyed, this, &QWidget::close);
    }
}

ffanwei::~ffanwei() = default;

bool ffanwei::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == List1->viewport() && e->type() == QEvent::Resize)
        fitColumns();
    // The main window hidden by the program (not minimised): the run ends.
    if (watched == MainWindow() && e->type() == QEvent::Hide && !e->spontaneous())
        close();
    // Always passes the event on, so nothing watched here is swallowed.
    return QWidget::eventFilter(watched, e);
}

void ffanwei::fitColumns()
{
    // Row height is the font height plus 4. Column width is a third of the viewport less 2 px, but
    // never narrower than eight zeros plus 8 px. For example, a 452 px viewport gives (452-2)/3 =
    // 150 px, unless eight zeros are wider than 142 px.
    const int rowHeight = List1->fontMetrics().height() + 4;
    const int width = qMax(List1->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8,
                           (List1->viewport()->width() - 2) / 3);
    // Set only on a change, because each setGridSize lays the list out again on every resize
    // event.
    if (List1->gridSize() != QSize(width, rowHeight))
        List1->setGridSize(QSize(width, rowHeight));
}

void ffanwei::cmdCheck_Click()
{
    try {
        m_session.startText = txtStart->text();
        m_session.endText = txtEnd->text();
        // Returns before anything is cleared, so with an empty box the previous list and title
        // stay.
        if (m_session.startText.isEmpty() || m_session.endText.isEmpty())
            return;
        const queries::TypedNumber start = queries::SplitTyped(m_session.startText);
        const queries::TypedNumber end = queries::SplitTyped(m_session.endText);
        // Cleared before the size check, so a refused or declined range leaves an empty list while
        // the title keeps its old count.
        m_session.found = {};
        List1->clear();
        m_session.range = queries::MakeRange(start, end);
        const queries::VacantRange& range = m_session.range;
        // Rewritten before the size check, so even a refused range shows how its bounds were read.
        showBound(txtStart, range.prefix, start);
        showBound(txtEnd, range.prefix, end);

        switch (queries::SizeOf(range)) {
        case queries::RangeSize::TooLarge:
            objMsg()->DisplayAlert(this, QStringLiteral("数值太大!"), 3000, sndError);
            return;
        case queries::RangeSize::Large:
            if (!platform::AskYesNo(this, QStringLiteral("太大的范围！继续吗？"), platform::MsgIcon::Exclamation))
                return;
            break;
        case queries::RangeSize::Plain:
            break;
        }

        {
            WaitCursor wait;
            // With no database, the throw unwinds the wait cursor and is reported by ShowErr. The
            // list stays empty.
            if (!dbMain)
                throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
            // Read in full before anything is offered: a number that may be
            // in use is never listed as vacant.
            QueryRun run;
            const QSet<QString> inUse = queries::NumbersInUse(*dbMain, strTable, strField, range);
            m_session.found = queries::FindVacant(range, inUse);
            // Repaints are held during the bulk add, which can run to tens of thousands of items.
            List1->setUpdatesEnabled(false);
            List1->addItems(m_session.found.numbers);
            List1->setUpdatesEnabled(true);
        }
        // Shown after the wait cursor is gone, and after the list already holds the numbers that
        // were kept.
        if (m_session.found.cut)
            objMsg()->DisplayAlert(this, QStringLiteral("找到的编号已超过3万个，超过的未予列出！"), 3000, sndInfo);
        // The count comes from the list itself, so it matches what is shown and printed.
        setWindowTitle(queries::VacantCaption(List1->count()));
    } catch (...) {
        ShowErr();
    }
}

// Reads the list, not m_session, so it prints what is on screen. An empty list is still passed to
// PrintCollections.
void ffanwei::cmdPrint_Click()
{
    try {
        QStringList numbers;
        numbers.reserve(List1->count());
        for (int i = 0; i < List1->count(); ++i)
            numbers << List1->item(i)->text();
        modPrintOut::PrintCollections(true, queries::VacantPrintHeads(), queries::VacantPrintCells(numbers),
                                      QStringLiteral("空缺编号"), 0);
    } catch (...) {
        ShowErr();
    }
}
