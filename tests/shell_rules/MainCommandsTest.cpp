// The command table the main window, the help pages and the tests share.
#include <gtest/gtest.h>

#include <QSet>

#include "shell/MainCommands.h"

TEST(MainCommands, EveryEntryHasOneNameAndAKnownMenu)
{
    QSet<QString> names;
    QSet<QString> menus{QString()};
    for (const maincmd::Command& c : maincmd::Commands()) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_FALSE(names.contains(name)) << c.name;
        names.insert(name);
        // Depth first: a menu's row stands before its entries.
        EXPECT_TRUE(menus.contains(QString::fromLatin1(c.parent))) << c.name;
        if (c.opens == maincmd::Opens::Menu)
            menus.insert(name);
        // What opens is named wherever there is a window to name.
        using O = maincmd::Opens;
        if (c.opens == O::Grid || c.opens == O::Dialog || c.opens == O::Window || c.opens == O::List
            || c.opens == O::Tab || c.opens == O::Help) {
            EXPECT_NE(c.window, nullptr) << c.name;
        }
    }
    for (const maincmd::Button& b : maincmd::Buttons())
        if (b.repeats) {
            EXPECT_NE(maincmd::Find(QString::fromLatin1(b.repeats)), nullptr) << b.index;
        }
}
