#pragma once
// The number and serial boxes of the business window and the initial entry:
// the numbering of core/db/Numbering with its warnings, the focus back in the
// number box, and the proposal typed into it.
class QLineEdit;

namespace NumberBox {

// Finds the next serial once per run (ModDatabase::InitLiuShuiHao): True when
// it was found now. An empty 区域代码 warns "请设置区域初始资料!" and answers
// False, at every call until there are areas; later calls answer False and
// change nothing.
bool InitLiuShuiHao();

// Looks the district of the subscriber number in `txt` up (its first four
// characters) in rXiaoQi and leaves rXiaoQi on that row: its 最大编号 (an empty
// one is stored as 0 first), or -1 after the warning "没有找到小区代码'…" with
// the focus back in the box. Database errors go to ShowErr.
float GetXiaoQiMaxNo(QLineEdit* txt);

// The proposal in the number box after a key released in it (four or more
// characters typed): the district is looked up (GetXiaoQiMaxNo, with its
// warning for an unknown code) and the box takes ProposedNumber, the caret
// at its end, when that differs from what it holds.
void ProposeNumber(QLineEdit* txt, bool backspace);

}  // namespace NumberBox
