#pragma once
// What a person sees of a window: texts that do not show whole, and the
// pictures a person looks at. With TUNVEX_SHOTS set to a folder, Shot saves
// the widget there as name.png (ShotScreen the whole screen); without it
// they do nothing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace screencheck {

inline QString NameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Texts a person cannot read in full, as "name: text": labels (wrapped ones
// by their height), buttons, check boxes and option buttons, tabs, and the
// items of combo boxes that cannot be typed into.
inline QStringList Clipped(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        const QString name = NameOf(w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            const QRect r = l->contentsRect();
            const bool cut = l->wordWrap() ? l->heightForWidth(r.width()) > r.height() + 1
                                           : l->sizeHint().width() > l->width() + 1
                                                 || l->fontMetrics().height() > r.height() + 1;
            if (cut)
                out << name + QStringLiteral(": ") + l->text();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString text = QString(b->text()).remove(QLatin1Char('&'));
            if (!text.isEmpty() && b->fontMetrics().horizontalAdvance(text) > b->width() - 8)
                out << name + QStringLiteral(": ") + b->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && (b->sizeHint().width() > b->width() + 1 || b->sizeHint().height() > b->height() + 1))
                out << name + QStringLiteral(": ") + b->text();
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->fontMetrics().horizontalAdvance(QString(t->tabText(i)).remove(QLatin1Char('&'))) > t->tabRect(i).width()
                    || t->tabRect(i).right() > t->width())
                    out << name + QStringLiteral(": ") + t->tabText(i);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > c->width() - 22)
                    out << name + QStringLiteral(": ") + c->itemText(i);
        }
    }
    return out;
}

inline void Shot(QWidget* what, const QString& name)
{
    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    QCoreApplication::processEvents();
    what->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

// The whole screen, as the operator sees the windows over one another.
inline void ShotScreen(const QString& name)
{
    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

}  // namespace screencheck
