#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QColor;
class QFont;
class QWidget;

// Every question the program asks a person (Yes/No boxes, message boxes, input
// boxes, file and folder dialogs) goes through these functions. Tests install
// an answerer that sees each request and gives the answer, so they can drive
// the real windows without anyone at the screen.
namespace platform {

enum class MsgIcon { None, Information, Question, Exclamation, Critical };

enum class DialogKind { YesNo, Message, Input, OpenFile, SaveFile, Folder, Color, Font };

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString text;      // the question or prompt
    QString title;
    MsgIcon icon = MsgIcon::None;
    QString proposed;  // default text, proposed file or start folder, the
                       // colour ("#rrggbb") or font (QFont::toString) shown first
    QString filter;    // file dialogs: "数据文件|*.dat|所有文件|*.*" style
    bool defaultNo = false;  // Yes/No: No is the default button (Enter answers No)
    bool masked = false;     // Input: the typed text is hidden (a password)
    bool cancellable = false;  // Yes/No: Esc and the close box leave it unanswered
};

struct DialogAnswer {
    bool accepted = false;  // Yes / OK / a file or folder chosen
    QString text;           // the typed text, the chosen path, colour or font
    bool cancelled = false; // a Yes/No question left unanswered (Esc, the close box)
};

// Installs an answerer (nullptr restores the real dialogs). Returns the previous one.
using DialogAnswerer = std::function<DialogAnswer(const DialogRequest&)>;
DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer);

// A Yes/No question; true for Yes. The title defaults to the program's title.
bool AskYesNo(QWidget* owner, const QString& text, MsgIcon icon = MsgIcon::Question,
              const QString& title = QString());
// The same question with No as the default button, for a step that is seldom
// meant and hard to undo: an Enter pressed out of habit answers No.
bool AskYesNoDefaultNo(QWidget* owner, const QString& text, MsgIcon icon = MsgIcon::Question,
                       const QString& title = QString());
// A Yes/No question whose No does something of its own: Esc and the close
// box leave it unanswered (Cancel) rather than answer No, so that a person
// who only wanted out gets nothing done. Yes is the default button.
enum class Answer { Yes, No, Cancel };
Answer AskYesNoOrCancel(QWidget* owner, const QString& text, MsgIcon icon = MsgIcon::Question,
                        const QString& title = QString());
// A message with an OK button.
void MsgBox(QWidget* owner, const QString& text, MsgIcon icon = MsgIcon::Information,
            const QString& title = QString());
// An input box; returns false when cancelled.
bool InputBox(QWidget* owner, const QString& prompt, const QString& title, QString& value);
// The same for a password: what is typed shows as dots, and nothing is proposed.
bool PasswordBox(QWidget* owner, const QString& prompt, const QString& title, QString& value);
// File dialogs: the chosen path, or an empty text when cancelled. The filter is
// given as pairs "description|pattern|description|pattern".
QString GetOpenFileName(QWidget* owner, const QString& title, const QString& proposed,
                        const QString& filter);
QString GetSaveFileName(QWidget* owner, const QString& title, const QString& proposed,
                        const QString& filter);
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder);
// The colour and font dialogs, opening on `color` / `font`; true with the
// choice in `color` / `font`, false and nothing changed when cancelled (or
// answered with a text that names no colour or font).
bool ChooseColor(QWidget* owner, QColor& color, const QString& title = QString());
bool ChooseFont(QWidget* owner, QFont& font, const QString& title = QString());

// A scripted answerer for tests: answers the requests in order from a list and
// records every request it saw. Yes/No answers are "Yes"/"No" (and "<cancel>"
// for Esc, which a plain Yes/No question takes as No); other answers are the
// text to return, or "<cancel>".
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(QStringList answers = {});
    ~ScriptedDialogs();
    void Add(const QString& answer) { answers_.append(answer); }
    const QList<DialogRequest>& Requests() const { return requests_; }
    int Remaining() const { return answers_.size(); }

private:
    QStringList answers_;
    QList<DialogRequest> requests_;
    DialogAnswerer previous_;
};
}
