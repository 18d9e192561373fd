#pragma once
// The Move family of the recordsets whose rows are numbered 0, 1, 2 … in the
// order the statement gives them (snapshots, paged results): one set of rules
// for BOF/EOF, Move n, AbsolutePosition and bookmarks (the row number), over
// two questions each kind answers its own way.
#include "platform/dao/DaoRecordsetImpl.h"

namespace dao {
namespace detail {

struct PositionalRecordset : RecordsetImpl {
    long pos = -1;

    // Makes row p current when there is one (atRow) and answers true; false
    // for a row before the first or past the last, nothing changed.
    virtual bool reach(long p) = 0;
    // The number of rows of the whole result.
    virtual long total() = 0;

    void toEmpty()
    {
        bof = eof = true;
        pos = -1;
        noCurrent = false;
    }

    void moveFirst() override
    {
        if (!reach(0)) {
            toEmpty();
            Throw(errNoCurrentRecord);
        }
    }
    void moveLast() override
    {
        if (!reach(total() - 1)) {
            toEmpty();
            Throw(errNoCurrentRecord);
        }
    }
    void moveNext() override
    {
        if (eof || noCurrent)
            Throw(errNoCurrentRecord);
        const long p = bof ? 0 : pos + 1;
        if (!reach(p)) {
            bof = bof && p == 0;
            eof = true;
            pos = p;
        }
    }
    void movePrevious() override
    {
        if (bof || noCurrent)
            Throw(errNoCurrentRecord);
        const long p = eof ? total() - 1 : pos - 1;
        if (!reach(p)) {
            eof = eof && p < 0;
            bof = true;
            pos = -1;
        }
    }
    void move(long n) override
    {
        if (noCurrent)
            Throw(errNoCurrentRecord);
        if (n == 0) {
            requireCurrent();
            return;
        }
        if ((n > 0 && eof) || (n < 0 && bof))
            Throw(errNoCurrentRecord);
        const long target = bof ? n - 1 : eof ? total() + n : pos + n;
        if (target < 0) {
            bof = true;
            eof = false;
            pos = -1;
        } else if (!reach(target)) {
            eof = true;
            bof = false;
            pos = target;
        }
    }
    // Where a Find of kind `how` (0 first, 1 last, 2 next, 3 previous)
    // starts and which way it goes; false when there is nowhere to look.
    bool findStart(int how, long& p, bool& forward)
    {
        forward = how == 0 || how == 2;
        if (how == 0 || (how == 2 && (bof || noCurrent)))
            p = 0;
        else if (how == 1 || (how == 3 && (eof || noCurrent)))
            p = total() - 1;
        else if ((how == 2 && eof) || (how == 3 && bof))
            return false;
        else
            p = forward ? pos + 1 : pos - 1;
        return true;
    }

    long absolutePosition() override { return hasCurrent() ? pos : -1; }
    void setAbsolutePosition(long p) override
    {
        if (!reach(p))
            Throw(errInvalidArgument, QStringLiteral("无效的记录位置 %1。").arg(p));
    }
    QByteArray bookmark() override
    {
        requireCurrent();
        return RowidBookmark(pos);
    }
    void setBookmark(const QByteArray& b) override
    {
        qint64 p = 0;
        if (!RowidFromBookmark(b, &p) || !reach(long(p)))
            Throw(errInvalidBookmark);
    }
};

}  // namespace detail
}  // namespace dao
