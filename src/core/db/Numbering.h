#pragma once
// The numbering of subscribers, shared by the business window and the initial
// entry window: the serial number 流水号 (found once per run, then only
// advanced) and the district-based subscriber number (the four-character
// district code followed by the district's 最大编号 as "0000").
#include <QString>

class QLineEdit;

namespace dao {
class Database;
}

namespace ModDatabase {

// Finds the next serial once per run: while sngLiuShuiHao is 0, an empty
// 区域代码 (rQiYi) warns "请设置区域初始资料!" and answers False; otherwise
// sngLiuShuiHao becomes the highest numeric 流水号 + 1 and the answer is True.
// Later calls answer False and change nothing.
bool InitLiuShuiHao();

// Looks the district of the subscriber number in `txt` up (its first four
// characters) in rXiaoQi and leaves rXiaoQi on that row: its 最大编号 (an empty
// one is stored as 0 first), or -1 after the warning "没有找到小区代码'…" with
// the focus back in the box. Database errors go to ShowErr.
float GetXiaoQiMaxNo(QLineEdit* txt);

// ---- the steps the windows run around a new subscriber, as plain code ------

// A serial as the serial box shows it: at least six digits ("000124").
QString SerialText(float serial);

// The highest serial of 用户资料 that is all digits (0 without one). Serials
// with any other character are passed over.
float HighestSerial(dao::Database& db);

// What the number box holds after a key released in it, given the district's
// 最大编号 from GetXiaoQiMaxNo (not -1): exactly four characters and a key
// other than Backspace get the number as "0000" appended; anything else stays.
QString ProposedNumber(const QString& box, float maxNo, bool backspace);

// The proposal in the number box after a key released in it (four or more
// characters typed): the district is looked up (GetXiaoQiMaxNo, with its
// warning for an unknown code) and the box takes ProposedNumber, the caret
// at its end, when that differs from what it holds.
void ProposeNumber(QLineEdit* txt, bool backspace);

// The duplicate-number check: True when a subscriber has the number already.
bool NumberTaken(dao::Database& db, const QString& number);

// The free-serial step: `serial`, or the first serial after it whose text no
// subscriber has (other seats may have taken some since this seat started).
float FreeSerial(dao::Database& db, float serial);

}  // namespace ModDatabase
