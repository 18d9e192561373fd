/*
 * Runs the one modeless help window. Open checks the contents file, then reuses or creates the
 * single window held in a guarded pointer, stores the help folder and contents page in the model
 * and shows that page. Every page change goes through ShowPage, which checks that the file exists,
 * scrolls instead of reloading when the same page is asked for, and keeps m.page in step with the
 * browser. Link clicks are resolved against m.folder and m.page by ResolveLink and handled by
 * kind. Search hits from SearchPages keep their file in each list item's UserRole data, which
 * lstResults_Click opens.
 */
#include "shell/fHelp.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/HelpLinks.h"
#include "widgets/cMsg.h"

namespace {

// Guarded pointer: the window deletes itself on close, so this becomes null and the next Open
// makes a new window.
QPointer<fHelp> theWindow;

void NoticeMissing(QObject* owner, const QString& file)
{
    objMsg()->DisplayAlert(owner, QStringLiteral("找不到帮助文件：") + file, 3000, sndWarning);
}

}  // namespace

fHelp* fHelp::ShowContents(QWidget* owner, const QString& contentsFile)
{
    return Open(owner, contentsFile, false);
}

fHelp* fHelp::ShowSearch(QWidget* owner, const QString& contentsFile)
{
    return Open(owner, contentsFile, true);
}

fHelp* fHelp::Instance()
{
    return theWindow;
}

fHelp* fHelp::Open(QWidget* owner, const QString& contentsFile, bool search)
{
    const QFileInfo info(contentsFile);
    // A missing contents file stops here, before any window is created or brought forward.
    if (!info.isFile()) {
        NoticeMissing(owner, contentsFile);
        return nullptr;
    }
    fHelp* w = theWindow;
    if (!w) {
        w = new fHelp(owner);
        theWindow = w;
    } else if (w->parentWidget() != owner) {
        // The one window moves over to its new owner: left under the main
        // window it would be blocked by the modal dialog that asks for it.
        const QRect place = w->geometry();
        w->setParent(owner, Qt::Window);
        w->setGeometry(place);
    }
    // Folder and contents are reset on every call, so a call with another contents file also moves
    // search and link resolution to that file's folder.
    w->m.folder = info.absolutePath();
    w->m.contents = info.absoluteFilePath();
    w->ShowPage(w->m.contents);
    // ShowContents hides the search pane even when an earlier ShowSearch showed it.
    w->fraSearch->setVisible(search);
    w->show();
    w->raise();
    w->activateWindow();
    if (search) {
        w->txtSearch->setFocus();
        w->txtSearch->selectAll();
    }
    return w;
}

fHelp::fHelp(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // Closing destroys the window and its model with it; only theWindow going null tells Open
    // about it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("帮助"));
    resize(960, 680);

    cmdContents = new QPushButton(QStringLiteral("目录"), this);
    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdBack = new QPushButton(QStringLiteral("后退"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setEnabled(false);
    cmdSearch = new QPushButton(QStringLiteral("搜索"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));

    auto* split = new QSplitter(Qt::Horizontal, this);
    fraSearch = new QWidget(split);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setPlaceholderText(QStringLiteral("搜索"));
    txtSearch->setClearButtonEnabled(true);
    lstResults = new QListWidget(fraSearch);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    auto* searchBox = new QVBoxLayout(fraSearch);
    searchBox->setContentsMargins(0, 0, 0, 0);
    searchBox->addWidget(txtSearch);
    searchBox->addWidget(lstResults);
    brwPage = new QTextBrowser(split);
    brwPage->setObjectName(QStringLiteral("brwPage"));
    // Links are followed here, by the rule of the help folder, never by Qt.
    brwPage->setOpenLinks(false);
    brwPage->setOpenExternalLinks(false);
    split->addWidget(fraSearch);
    split->addWidget(brwPage);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 720});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdContents);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdSearch);
    buttons->addStretch(1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(buttons);
    box->addWidget(split, 1);

    connect(cmdContents, &QPushButton::clicked, this, &fHelp::cmdContents_Click);
    connect(cmdBack, &QPushButton::clicked, brwPage, &QTextBrowser::backward);
    connect(cmdSearch, &QPushButton::clicked, this, &fHelp::cmdSearch_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, &fHelp::txtSearch_Change);
    // Return reruns the search even when the text has not changed.
    connect(txtSearch, &QLineEdit::returnPressed, this, &fHelp::txtSearch_Change);
    connect(lstResults, &QListWidget::itemClicked, this, &fHelp::lstResults_Click);
    connect(lstResults, &QListWidget::itemActivated, this, &fHelp::lstResults_Click);
    connect(brwPage, &QTextBrowser::anchorClicked, this, &fHelp::brwPage_AnchorClicked);
    connect(brwPage, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    // The page shown also changes by 后退.
    connect(brwPage, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { m.page = url.toLocalFile(); });
}

fHelp::~fHelp() = default;

void fHelp::cmdContents_Click()
{
    ShowPage(m.contents);
}

void fHelp::cmdSearch_Click()
{
    fraSearch->show();
    txtSearch->setFocus();
    txtSearch->selectAll();
}

void fHelp::txtSearch_Change()
{
    m.search = txtSearch->text();
    // Each keystroke runs a full search over the folder; the list is rebuilt from scratch, and
    // each item carries its full path for lstResults_Click.
    m.hits = helppages::SearchPages(m.folder, m.search);
    lstResults->clear();
    for (const helppages::Hit& hit : m.hits) {
        auto* item = new QListWidgetItem(hit.title, lstResults);
        item->setData(Qt::UserRole, hit.file);
        item->setToolTip(QFileInfo(hit.file).fileName());
    }
}

void fHelp::lstResults_Click(QListWidgetItem* item)
{
    // A result whose page has gone gets the notice inside ShowPage and no text search.
    if (!item || !ShowPage(item->data(Qt::UserRole).toString()))
        return;
    // The first place of the text searched for, marked.
    if (!m.search.trimmed().isEmpty())
        brwPage->find(m.search.trimmed());
}

void fHelp::brwPage_AnchorClicked(const QUrl& link)
{
    // Refused links are ignored without any notice; only Missing ones tell the operator.
    const helppages::LinkTarget t = helppages::ResolveLink(m.folder, m.page, link);
    switch (t.kind) {
    case helppages::LinkTarget::Anchor:
        brwPage->scrollToAnchor(t.fragment);
        break;
    case helppages::LinkTarget::Page:
        ShowPage(t.file, t.fragment);
        break;
    case helppages::LinkTarget::Missing:
        NoticeMissing(this, t.file);
        break;
    case helppages::LinkTarget::Refused:
        break;
    }
}

bool fHelp::ShowPage(const QString& file, const QString& fragment)
{
    if (!QFileInfo(file).isFile()) {
        NoticeMissing(this, file);
        return false;
    }
    // For the page already shown there is no reload, only a scroll to the top or to the fragment.
    // The source check stops a page that was recorded but never loaded from counting as shown.
    if (file == m.page && !brwPage->source().isEmpty()) {
        if (fragment.isEmpty())
            brwPage->verticalScrollBar()->setValue(0);
        else
            brwPage->scrollToAnchor(fragment);
        return true;
    }
    QUrl url = QUrl::fromLocalFile(file);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    // m.page is set before setSource; the sourceChanged handler then writes the URL's local file,
    // the same path, and it also follows 后退.
    m.page = file;
    brwPage->setSource(url);
    return true;
}
