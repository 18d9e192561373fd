#pragma once
// The numbering of subscribers, shared by the business window and the initial
// entry window: the serial number 流水号 (found once per run, then only
// advanced) and the district-based subscriber number (the four-character
// district code followed by the district's 最大编号 as "0000").
#include <QString>

#include <exception>
#include <vector>

namespace dao {
class Database;
}

namespace ModDatabase {

// What InitLiuShuiHao found.
enum class SerialStart {
    Known,     // found earlier in this run: nothing changed
    NoAreas,   // 区域代码 (rQiYi) is empty or unreadable: the window warns "请设置区域初始资料!"
    Found,     // sngLiuShuiHao is now the highest numeric 流水号 + 1
};

// Finds the next serial once per run: while sngLiuShuiHao is 0, an empty
// 区域代码 (rQiYi) answers NoAreas; otherwise sngLiuShuiHao becomes the
// highest numeric 流水号 + 1 (Found). Later calls answer Known and change
// nothing. The window's warning is NumberBox::InitLiuShuiHao.
SerialStart InitLiuShuiHao();

// The district of a subscriber number as GetXiaoQiMaxNo found it.
struct XiaoQiMaxNo {
    QString code;        // the district code looked up: the number's first four characters
    bool found = false;
    float maxNo = 0;     // the district's 最大编号, when found
    // The database failures met on the way, in the order met, for ShowErr:
    // a failed seek counts as not found; a 最大编号 that could not be stored
    // or read still answers what could be read (0 when nothing).
    std::vector<std::exception_ptr> errors;
};

// Looks the district of `number` up (its first four characters) in rXiaoQi
// and leaves rXiaoQi on that row: its 最大编号, an empty one stored as 0
// first. The window's warning for an unknown code, with the focus back in
// the box, is NumberBox::GetXiaoQiMaxNo.
XiaoQiMaxNo GetXiaoQiMaxNo(const QString& number);

// ---- the steps the windows run around a new subscriber, as plain code ------

// A serial as the serial box shows it: at least six digits ("000124").
QString SerialText(float serial);

// The highest serial that is all digits (0 without one) of 用户资料 and of
// the discount codes' 用户流水号. Serials with any other character are
// passed over.
float HighestSerial(dao::Database& db);

// What the number box holds after a key released in it, given the district's
// 最大编号 from GetXiaoQiMaxNo (when found): exactly four characters and a key
// other than Backspace get the number as "0000" appended; anything else stays.
QString ProposedNumber(const QString& box, float maxNo, bool backspace);

// The duplicate-number check: True when a subscriber has the number already.
bool NumberTaken(dao::Database& db, const QString& number);

// The free-serial step: `serial`, or the first serial after it whose text no
// subscriber has (other seats may have taken some since this seat started).
float FreeSerial(dao::Database& db, float serial);

}  // namespace ModDatabase
