#pragma once
// The notices the program shows, as the notice object reports them, for as
// long as one recorder lives. One recorder at a time: it owns the observer.
#include <QString>
#include <QStringList>

#include <vector>

#include "widgets/cMsg.h"
#include "widgets/fPopTip.h"

namespace testenv {

struct Notice {
    QString text;
    int sound;
};

class Notices {
public:
    Notices()
    {
        // A notice still on screen from an earlier case would swallow the
        // same text shown again; each recorder starts with none remembered.
        fPopTip::sTipText.clear();
        cMsg::SetObserver([this](const QString& text, int sound) { list.push_back({text, sound}); });
    }
    ~Notices() { cMsg::SetObserver(nullptr); }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const Notice& n : list)
            texts << n.text;
        return texts;
    }
    bool Has(const QString& text, int sound) const
    {
        for (const Notice& n : list)
            if (n.text == text && n.sound == sound)
                return true;
        return false;
    }
    bool HasStart(const QString& start) const
    {
        for (const Notice& n : list)
            if (n.text.startsWith(start))
                return true;
        return false;
    }

    // The notices so far; the recorder goes on with none.
    std::vector<Notice> Take()
    {
        std::vector<Notice> out;
        out.swap(list);
        return out;
    }
    void Clear() { list.clear(); }
    // As a new recorder: nothing recorded and no text remembered on screen.
    void Restart()
    {
        list.clear();
        fPopTip::sTipText.clear();
    }

    std::vector<Notice> list;
};

}  // namespace testenv
