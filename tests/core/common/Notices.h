#pragma once
// Records the notices the program shows, through the notice object's
// observer, for the length of one test.
#include <QString>

#include <vector>

#include "widgets/cMsg.h"

struct Notice {
    QString text;
    int sound;
};

class NoticeRecorder {
public:
    NoticeRecorder()
    {
        cMsg::SetObserver([this](const QString& text, int sound) { notices.push_back({text, sound}); });
    }
    ~NoticeRecorder() { cMsg::SetObserver(nullptr); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::vector<Notice> take()
    {
        std::vector<Notice> out;
        out.swap(notices);
        return out;
    }

    std::vector<Notice> notices;
};
