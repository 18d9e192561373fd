#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/QtChinese.h"

TEST(Dialogs, ScriptedAnswersAreGivenInOrderAndRecorded)
{
    platform::ScriptedDialogs script({QStringLiteral("Yes"), QStringLiteral("No"),
                                      QStringLiteral("/tmp/x.dat"), QStringLiteral("<cancel>")});
    EXPECT_TRUE(platform::AskYesNo(nullptr, QStringLiteral("退出系统吗？")));
    EXPECT_FALSE(platform::AskYesNo(nullptr, QStringLiteral("终止系统运行吗?"), platform::MsgIcon::Exclamation));
    EXPECT_EQ(platform::GetOpenFileName(nullptr, {}, QStringLiteral("/p/tvdata.Dat"),
                                        QStringLiteral("数据文件|*.dat|所有文件|*.*")),
              QStringLiteral("/tmp/x.dat"));
    QString v = QStringLiteral("keep");
    EXPECT_FALSE(platform::InputBox(nullptr, QStringLiteral("?"), {}, v));
    EXPECT_EQ(v, QStringLiteral("keep"));
    // Unscripted questions are answered No / Cancel.
    EXPECT_FALSE(platform::AskYesNo(nullptr, QStringLiteral("again")));

    ASSERT_EQ(script.Requests().size(), 5);
    EXPECT_EQ(script.Requests()[1].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(script.Requests()[2].kind, platform::DialogKind::OpenFile);
    EXPECT_EQ(script.Requests()[2].proposed, QStringLiteral("/p/tvdata.Dat"));
}

// With no answerer the real file dialog comes up: Qt's own, belonging to the
// window that asks (so it opens over it), its list's columns fitted to what
// they show, and the file's date and size written in the program's language
// rather than the machine's.
TEST(Dialogs, TheFileDialogBelongsToItsOwnerAndSpeaksTheProgramsLanguage)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tvdata.Dat"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    QWidget owner;
    owner.show();

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        for (int c = 1; c < list->header()->count(); ++c)
            EXPECT_EQ(list->header()->sectionResizeMode(c), QHeaderView::ResizeToContents) << c;
        // The file's row, once the folder has been read.
        QModelIndex row;
        const QDeadlineTimer deadline(10000);
        while (!row.isValid() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QAbstractItemModel* m = list->model();
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < m->rowCount(root); ++r)
                if (m->index(r, 0, root).data().toString() == QStringLiteral("tvdata.Dat"))
                    row = m->index(r, 0, root);
        }
        ASSERT_TRUE(row.isValid());
        const QFileInfo info(file);
        const QLocale zh(QLocale::Chinese, QLocale::China);
        EXPECT_EQ(row.siblingAtColumn(3).data().toString(), zh.toString(info.lastModified(), QLocale::ShortFormat));
        EXPECT_EQ(row.siblingAtColumn(1).data().toString(), zh.formattedDataSize(3000));
        dialog->reject();
    });
    EXPECT_EQ(platform::GetOpenFileName(&owner, QStringLiteral("打开"), file, QStringLiteral("数据文件|*.dat|所有文件|*.*")),
              QString());
    EXPECT_TRUE(seen);
    QLocale::setDefault(before);
}

// Every text a person reads in the file dialog is Chinese: its labels,
// buttons and their tips, the list's headings and the types of the files and
// folders it lists (Qt's own translation leaves "Folder" and "… File" in
// English). Only names of files and folders and the filter's patterns may
// hold Latin letters.
TEST(Dialogs, EveryTextOfTheFileDialogIsChinese)
{
    const QLocale before;
    platform::InstallQtChinese();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("备份")));
    const QString file = dir.filePath(QStringLiteral("tvdata.Dat"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, '\x7f'));
    }
    QWidget owner;
    owner.show();

    QStringList english;
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    auto check = [&](const QString& where, const QString& text) {
        if (text.contains(latinWord))
            english << where + QStringLiteral(": ") + text;
    };
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        QModelIndex fileRow, folderRow;
        const QDeadlineTimer deadline(10000);
        while (!(fileRow.isValid() && folderRow.isValid()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QAbstractItemModel* m = list->model();
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < m->rowCount(root); ++r) {
                const QModelIndex i = m->index(r, 0, root);
                if (i.data().toString() == QStringLiteral("tvdata.Dat"))
                    fileRow = i;
                if (i.data().toString() == QStringLiteral("备份"))
                    folderRow = i;
            }
        }
        ASSERT_TRUE(fileRow.isValid() && folderRow.isValid());
        EXPECT_EQ(folderRow.siblingAtColumn(2).data().toString(), QStringLiteral("文件夹"));
        // A file's type may name its suffix, nothing else in Latin letters.
        check(QStringLiteral("file type"), fileRow.siblingAtColumn(2).data().toString().remove(QStringLiteral("Dat")));
        for (int c = 0; c < list->model()->columnCount(list->rootIndex()); ++c)
            check(QStringLiteral("heading"), list->model()->headerData(c, Qt::Horizontal).toString());
        check(QStringLiteral("title"), dialog->windowTitle());
        for (auto* label : dialog->findChildren<QLabel*>())
            check(QStringLiteral("label"), label->text());
        for (auto* button : dialog->findChildren<QAbstractButton*>()) {
            check(QStringLiteral("button"), button->text());
            check(QStringLiteral("tip"), button->toolTip());
        }
        if (auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
            for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
                const QString place = sidebar->model()->index(r, 0).data().toString();
                // The folders of the machine keep their own names.
                QStringList folders = dir.path().split(QLatin1Char('/'));
                folders << QDir::home().dirName();
                if (!folders.contains(place))
                    check(QStringLiteral("place"), place);
            }
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int r = 0; r < types->count(); ++r)
                check(QStringLiteral("type"), QString(types->itemText(r)).remove(QRegularExpression(QStringLiteral("\\(.*\\)"))));
        dialog->reject();
    });
    platform::GetOpenFileName(&owner, QStringLiteral("打开"), file, QStringLiteral("数据文件|*.dat|所有文件|*.*"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
    QLocale::setDefault(before);
}

// A question asked with No as the default: the real box has No as its
// default button (an Enter out of habit answers No), the plain question Yes;
// an answerer is told which.
TEST(Dialogs, AQuestionWithNoAsTheDefaultAnswersNoToEnter)
{
    for (const bool defaultNo : {true, false}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->defaultButton(), box->button(defaultNo ? QMessageBox::No : QMessageBox::Yes));
            box->defaultButton()->click();
        });
        const bool yes = defaultNo ? platform::AskYesNoDefaultNo(nullptr, QStringLiteral("跳空?"))
                                   : platform::AskYesNo(nullptr, QStringLiteral("退出?"));
        EXPECT_TRUE(seen);
        EXPECT_EQ(yes, !defaultNo);
    }
    platform::ScriptedDialogs script({QStringLiteral("Yes"), QStringLiteral("Yes")});
    platform::AskYesNoDefaultNo(nullptr, QStringLiteral("跳空?"), platform::MsgIcon::Exclamation);
    platform::AskYesNo(nullptr, QStringLiteral("退出?"));
    ASSERT_EQ(script.Requests().size(), 2);
    EXPECT_TRUE(script.Requests()[0].defaultNo);
    EXPECT_FALSE(script.Requests()[1].defaultNo);
}

// A question whose No does something of its own: Esc and the close box
// leave it unanswered, where a plain Yes/No question takes them for No. Its
// box shows Yes and No alone, Yes the default; an answerer is told that it
// can be left, and "<cancel>" leaves it.
TEST(Dialogs, AQuestionThatCanBeLeftTakesEscAndTheCloseBoxForNeither)
{
    using platform::Answer;
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> act;
        Answer answer;
    } cases[] = {
        {"Esc", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, Answer::Cancel},
        {"the close box", [](QMessageBox* b) { b->close(); }, Answer::Cancel},
        {"Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, Answer::Yes},
        {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, Answer::No},
        {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            c.act(box);
        });
        EXPECT_EQ(platform::AskYesNoOrCancel(nullptr, QStringLiteral("统计电视业务?")), c.answer);
        EXPECT_TRUE(seen);
    }

    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_FALSE(platform::AskYesNo(nullptr, QStringLiteral("退出?")));

    platform::ScriptedDialogs script(
        {QStringLiteral("<cancel>"), QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("<cancel>")});
    EXPECT_EQ(platform::AskYesNoOrCancel(nullptr, QStringLiteral("a")), Answer::Cancel);
    EXPECT_EQ(platform::AskYesNoOrCancel(nullptr, QStringLiteral("b")), Answer::No);
    EXPECT_EQ(platform::AskYesNoOrCancel(nullptr, QStringLiteral("c")), Answer::Yes);
    EXPECT_FALSE(platform::AskYesNo(nullptr, QStringLiteral("d")));
    ASSERT_EQ(script.Requests().size(), 4);
    EXPECT_TRUE(script.Requests()[0].cancellable);
    EXPECT_EQ(script.Requests()[0].kind, platform::DialogKind::YesNo);
    EXPECT_FALSE(script.Requests()[3].cancellable);
}

// A password is typed into a box that hides it, and nothing is put in for the
// person: a scripted answerer sees the request as masked, and the real box
// shows dots.
TEST(Dialogs, APasswordBoxHidesWhatIsTyped)
{
    {
        platform::ScriptedDialogs script({QStringLiteral("<cancel>")});
        QString v = QStringLiteral("old");
        EXPECT_FALSE(platform::PasswordBox(nullptr, QStringLiteral("请输入密码："), {}, v));
        EXPECT_EQ(v, QString());
        ASSERT_EQ(script.Requests().size(), 1);
        EXPECT_EQ(script.Requests()[0].kind, platform::DialogKind::Input);
        EXPECT_TRUE(script.Requests()[0].masked);
        EXPECT_EQ(script.Requests()[0].proposed, QString());
    }
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, [&echo] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        echo = edit->echoMode();
        edit->setText(QStringLiteral("秘密"));
        box->accept();
    });
    QString typed = QStringLiteral("old");
    EXPECT_TRUE(platform::PasswordBox(nullptr, QStringLiteral("请输入密码："), {}, typed));
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(typed, QStringLiteral("秘密"));
}
