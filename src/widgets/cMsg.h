#pragma once
#include <QString>
#include <functional>

#include "platform/sound/AlertSound.h"
#include "widgets/BalloonRules.h"

class QObject;
class QWidget;
class fPop;

// The program's notices: small windows that grow from the bottom right corner
// of the screen, stay a while and shrink away.
class cMsg {
public:
    // Opens the balloon pop-up (see BalloonArgs and fPop). Its answer goes to
    // args.FormX by name: MsgBack(QString) with the caption of the button
    // pressed, InputBack(QString) with the text typed ("text1,text2", or
    // "text," with one box) or "Cancel". Modal (args.vbMod), it stands over
    // FormX (or over the whole program when FormX is no window) and the call
    // returns when it has closed, giving null; not modal, the call returns once
    // it is shown, giving the balloon, which releases itself when it closes.
    fPop* popUpBalloon(const BalloonArgs& args);

    // Shows MessageText for Duration milliseconds (0: until the user closes it
    // with its OK button or a click) and plays the sound resource Sound (an
    // AlertSound). FormX is the window that asks; it may be null. Returns at
    // once, except while a modal window is open: the notice is then modal over
    // the main window and the call returns when it has closed. The same text as
    // the newest notice is dropped until that one has gone. Returns an empty
    // text, or the description of a failure that could not be shown.
    QString DisplayAlert(QObject* FormX, const QString& MessageText, int Duration, int Sound);

    // Tests and other parts of the program see every notice that is accepted
    // for showing (a repeat of the notice on screen is not accepted).
    using Observer = std::function<void(const QString& text, int sound)>;
    static void SetObserver(Observer observer);

private:
    friend class fPopTip;
    static void Notify(const QString& text, int sound);
};

// The program-wide notice object: made on first use, released when the main
// window closes.
cMsg* objMsg();
void ReleaseObjMsg();

// The main window owns the notice that must be modal (while a dialog is open).
void SetAlertMainWindow(QWidget* mainWindow);
QWidget* AlertMainWindow();
