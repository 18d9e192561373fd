#pragma once
// The numbering of subscribers, shared by the business window and the initial
// entry window: the serial number 流水号 (found once per run, then only
// advanced) and the district-based subscriber number (the four-character
// district code followed by the district's 最大编号 as "0000").
class QLineEdit;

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

}  // namespace ModDatabase
