/*
 * Lets every list window share one pop-up menu. UseListMenu hooks a list's right click, focus and
 * destruction so that the list in use becomes the shared objLvw. Each menu procedure then acts on
 * whatever objLvw names when it runs. The colour and font choices hold the list in a QPointer
 * across their modal dialog, so a list closed meanwhile is noticed and left alone.
 */
#include "core/common/ListTools.h"

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPointer>

#include "core/Frame.h"
#include "core/common/ListFill.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "widgets/ListView.h"

namespace modFunctions {

namespace {

// Marks a list that is already hooked up, so a second UseListMenu does not connect its signals
// twice.
const char kUsesListMenu[] = "usesListMenu";

QMenu* listMenu()
{
    core::Frame* frame = core::TheFrame();
    return frame ? frame->ListPopupMenu() : nullptr;
}

enum class Colour { Back, Fore };

// The list may go away while the dialog is open (its window closed behind
// it): the choice is then dropped.
void chooseColour(Colour which)
{
    QPointer<ListView> lvw = objLvw;
    if (!lvw)
        return;
    QColor colour = which == Colour::Back ? lvw->BackColor() : lvw->ForeColor();
    if (!platform::ChooseColor(MainWindow(), colour) || !lvw)
        return;
    if (which == Colour::Back)
        lvw->SetBackColor(colour);
    else
        lvw->SetForeColor(colour);
}

}  // namespace

void UseListMenu(ListView* lvw)
{
    if (!lvw || lvw->property(kUsesListMenu).toBool())
        return;
    lvw->setProperty(kUsesListMenu, true);
    // objLvw is set before SyncListMenu, which reads the check marks from the current list; with
    // lvw as the context object, the connection ends with the list.
    QObject::connect(lvw, &ListView::MouseDown, lvw, [lvw](Qt::MouseButton button, const QPoint& pos) {
        if (button != Qt::RightButton)
            return;
        objLvw = lvw;
        SyncListMenu();
        if (QMenu* menu = listMenu())
            menu->popup(lvw->viewport()->mapToGlobal(pos));
    });
    QObject::connect(lvw, &ListView::GotFocus, lvw, [lvw] { objLvw = lvw; });
    // Only the address is compared, and objLvw is cleared only while it still names this list.
    QObject::connect(lvw, &QObject::destroyed, [lvw] {
        if (objLvw == lvw)
            objLvw = nullptr;
    });
}

void SetListBackColor()
{
    chooseColour(Colour::Back);
}

void SetListForeColor()
{
    chooseColour(Colour::Fore);
}

// Of the chosen font the list takes the face, weight, size, slant and
// underline; the rest of its font stays.
void SetListFont()
{
    QPointer<ListView> lvw = objLvw;
    if (!lvw)
        return;
    QFont chosen = lvw->ListFont();
    if (!platform::ChooseFont(MainWindow(), chosen) || !lvw)
        return;
    QFont font = lvw->ListFont();
    font.setFamilies(chosen.families().isEmpty() ? QStringList{chosen.family()} : chosen.families());
    font.setBold(chosen.bold());
    // A font set in pixels has no point size, so the size is taken in whichever unit the chosen
    // font carries; when it has neither, the list keeps its size.
    if (chosen.pointSizeF() > 0)
        font.setPointSizeF(chosen.pointSizeF());
    else if (chosen.pixelSize() > 0)
        font.setPixelSize(chosen.pixelSize());
    font.setItalic(chosen.italic());
    font.setUnderline(chosen.underline());
    lvw->SetListFont(font);
}

void SetListView(int view)
{
    if (objLvw)
        objLvw->SetView(view);
}

void SetListOption(ListOption option, bool on)
{
    if (!objLvw)
        return;
    switch (option) {
    case ListOption::MultiSelect: objLvw->SetMultiSelect(on); break;
    case ListOption::FullRowSelect: objLvw->SetFullRowSelect(on); break;
    case ListOption::GridLines: objLvw->SetGridLines(on); break;
    }
}

}  // namespace modFunctions
