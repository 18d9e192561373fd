// The business window's controls and their arrangement. No places are laid
// down for them, so layouts keep every caption whole from 1024 × 768 up: the
// tab strip on top, the subscriber and TV fields, the payment row, the
// buttons, the charge history taking the rest, and the hint line.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "business/SubscriberSearch.h"
#include "business/fYeWu.h"
#include "widgets/ListView.h"
#include "core/common/ListTools.h"
#include "widgets/Pictograms.h"

namespace {

// The months box sits in the blanks of its caption "本次缴费         个月",
// as it always has; the blanks are widened to take a box of a few digits.
class MonthsRow : public QWidget {
public:
    // Takes over the months box by reparenting it here, so it lies over the blanks of the caption,
    // and widens those blanks in the caption's font until they can hold it.
    MonthsRow(QLineEdit* box, QWidget* parent) : QWidget(parent), box_(box)
    {
        caption_ = new QLabel(QStringLiteral("本次缴费         个月"), this);
        caption_->setObjectName(QStringLiteral("lblYWMonth"));
        QFont f = caption_->font();
        const QFontMetrics plain(f);
        // Nine blanks wide enough for a box of five digits.
        const int wanted = plain.horizontalAdvance(QStringLiteral("0")) * 5 + 16;
        const int blanks = plain.horizontalAdvance(QStringLiteral("         "));
        // When the nine blanks are already wide enough the font is left as it is. Otherwise the
        // shortfall is spread over the nine blanks: if "0" is 8 px wide, wanted is 8 × 5 + 16 =
        // 56; nine blanks of 3 px give 27, so each blank gains (56 − 27) / 9 ≈ 3.2 px.
        if (wanted > blanks)
            f.setWordSpacing((wanted - blanks) / 9.0);
        caption_->setFont(f);
        box_->setParent(this);
        // The caption spans the full width of the row under the box, so the box must stay on top
        // of it to be seen and clicked.
        box_->raise();
    }
    // The width comes from the caption alone, since the box sits inside it. The height is the
    // taller of the two, so the box is never clipped.
    QSize sizeHint() const override
    {
        const QSize c = caption_->sizeHint();
        return {c.width() + 4, std::max(c.height(), box_->sizeHint().height())};
    }
    // Equal to the size hint, so a layout can never squeeze the row below its caption and cut it
    // off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Measures with the widened font the constructor set. The box starts 2 px after "本次缴费" and is
    // 4 px narrower than the blanks, but never narrower than 24 px. Both are centred vertically.
    // With left = 48 and gap = 56, the box goes at x = 50 with width 52.
    void resizeEvent(QResizeEvent*) override
    {
        const QFontMetrics fm(caption_->font());
        const int left = fm.horizontalAdvance(QStringLiteral("本次缴费"));
        const int gap = fm.horizontalAdvance(QStringLiteral("本次缴费         ")) - left;
        const int h = box_->sizeHint().height();
        caption_->setGeometry(0, (height() - caption_->sizeHint().height()) / 2, width(),
                              caption_->sizeHint().height());
        box_->setGeometry(left + 2, (height() - h) / 2, std::max(gap - 4, 24), h);
    }

private:
    QLineEdit* box_;
    QLabel* caption_ = nullptr;
};

// Gives a value label a sunken panel and a minimum width of a "0000-00-00" date plus 12 px. It is
// used for dates and amounts alike.
QLabel* frameLabel(QLabel* l)
{
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 12);
    return l;
}

}  // namespace

// Each control is created as a child of the window and given its object name. The layouts are
// built only after every member pointer is set, because the grid rows take those pointers.
void fYeWu::BuildControls()
{
    // The generic parameter hands back the concrete widget type, so the caller keeps a QLineEdit,
    // QLabel and so on, not a plain QWidget.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto edit = [&](const char* name) { return named(new QLineEdit(this), name); };
    // Captions carry no object name and are right-aligned, so each sits against the field to its
    // right.
    auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    tbsOptions = named(new QTabBar(this), "tbsOptions");
    const char* const tabs[13][2] = {
        {"开户", "录入用户身份信息，收取初装费、建设费、维护费；"},
        {"缴费", "收取维护费、欠费的收滞纳金；"},
        {"报停", "收报停费、欠费的收维护费、滞纳金；"},
        {"复机", "收维护费、重新进入计费状态；"},
        {"迁移", "收维护费、迁移费、欠费的收维护费、滞纳金；"},
        {"过户", "改变有线电视用户的身份信息,并收维护费,滞纳金"},
        {"变更", "变更用户身份信息及用户级别（如有的用户电话号码改了，地址门牌号码改了）"},
        {"增机", "增设有线电视用户终端"},
        {"补卡", "补打一份《用户缴费证》"},
        {"销户", "不再使用现有账户的有线电视服务，可以来办理销户手续"},
        {"强停", "用户欠费，强制停机"},
        {"恢复", "强制停机后再次恢复使用"},
        {"设置", "在仅有用户身份资料的前提下设置用户的业务资料,并收取初装费、建设费、维护费；"},
    };
    // The tooltip is set by the index of the tab just added, so tab i always shows the description
    // in row i of the table.
    for (int i = 0; i < 13; ++i) {
        tbsOptions->addTab(QString::fromUtf8(tabs[i][0]));
        tbsOptions->setTabToolTip(i, QString::fromUtf8(tabs[i][1]));
    }
    // The tabs keep their text widths and do not scroll, so all thirteen show in one strip.
    tbsOptions->setExpanding(false);
    tbsOptions->setUsesScrollButtons(false);

    // A read-only, frameless line edit that cannot take focus, with its base painted in the window
    // colour, so it looks like a caption. Its width is fixed by the text "检索用户", not by its
    // initial "流水号*".
    txtlblEnter = edit("txtlblEnter");
    txtlblEnter->setText(QStringLiteral("流水号*"));
    txtlblEnter->setFrame(false);
    txtlblEnter->setReadOnly(true);
    txtlblEnter->setFocusPolicy(Qt::NoFocus);
    txtlblEnter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette plain = txtlblEnter->palette();
    plain.setColor(QPalette::Base, plain.color(QPalette::Window));
    txtlblEnter->setPalette(plain);
    txtlblEnter->setFixedWidth(txtlblEnter->fontMetrics().horizontalAdvance(QStringLiteral("检索用户")) + 12);
    txtLiuShuiHao = edit("txtLiuShuiHao");
    txtLiuShuiHao->setToolTip(QStringLiteral("检索用户时可输入用户的名称，电话，地址，单位等资料检索用户."));
    // No searched field is longer.
    txtLiuShuiHao->setMaxLength(business::kSearchMaxLength);
    lblkaihu = frameLabel(named(new QLabel(this), "lblkaihu"));
    lblYuanYongHu = named(new QLabel(this), "lblYuanYongHu");
    lblYuanYongHu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblYuanYongHu->setMouseTracking(true);
    // The Ignored horizontal policy means a long former-user name cannot widen the grid; the label
    // is cut to the space the layout gives it.
    lblYuanYongHu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    txtBanHao = edit("txtBanHao");
    txtName = edit("txtName");
    txtDianHua = edit("txtDianHua");
    txtShenFenZheng = edit("txtShenFenZheng");
    txtAddress = edit("txtAddress");
    Lvw = named(new ListView(this), "Lvw");
    modFunctions::UseListMenu(Lvw);
    Lvw->setToolTip(QStringLiteral("能够查询到该用户的历史缴费情况,双击放大窗口,按Del删除最近的一次操作(即最后一次操作无效)"));
    Lvw->setMinimumHeight(90);
    txtBeiZhu = edit("txtBeiZhu");
    dtpYWjiaofei = frameLabel(named(new QLabel(this), "dtpYWjiaofei"));
    dtpDSEnd = frameLabel(named(new QLabel(this), "dtpDSEnd"));
    cboQiYi = named(new QComboBox(this), "cboQiYi");
    cboDSJiBue = named(new QComboBox(this), "cboDSJiBue");
    // Both boxes are editable but NoInsert keeps typed text out of the list. A minimum of eight
    // characters stops them from collapsing in a narrow window.
    for (QComboBox* c : {cboQiYi, cboDSJiBue}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // The area is sought as typed, letter by letter: no completion.
        c->setCompleter(nullptr);
        c->setMinimumContentsLength(8);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // A level is chosen from the list only.
    cboDSJiBue->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    // Together with the missing context menu, this leaves no paste by menu and no drop into the
    // level's text.
    cboDSJiBue->lineEdit()->setAcceptDrops(false);
    txtDSzhongduan = edit("txtDSzhongduan");
    txtDSxuantong = edit("txtDSxuantong");
    txtYWshouCanMa = edit("txtYWshouCanMa");
    txtYouHui = edit("txtYouHui");
    cekPrint = named(new QCheckBox(QStringLiteral("打印票据"), this), "cekPrint");
    cbosetup = named(new QComboBox(this), "cbosetup");
    cbosetup->setPlaceholderText(QStringLiteral("打印设置"));
    const char* const docs[] = {"用户表", "业务记录", "收费记录", "收费凭证", "施工单"};
    // The item data 1 to 5 is what cbosetup_Change switches on to pick a document. The order of
    // docs must match the cases there.
    for (int i = 0; i < 5; ++i)
        cbosetup->addItem(QString::fromUtf8(docs[i]), i + 1);
    // With no current item the placeholder shows, and picking any document, the first included, is
    // a real change.
    cbosetup->setCurrentIndex(-1);
    lblShiGongDan = frameLabel(named(new QLabel(QStringLiteral("□□□"), this), "lblShiGongDan"));
    txtYWMonth = edit("txtYWMonth");
    txtYWjiaolai = edit("txtYWjiaolai");
    txtYWjiaolai->setText(QStringLiteral("0"));
    lblYWZhaoShu = frameLabel(named(new QLabel(QStringLiteral("0.00"), this), "lblYWZhaoShu"));
    lblYWjifeiSUM = frameLabel(named(new QLabel(this), "lblYWjifeiSUM"));
    QFont big = lblYWjifeiSUM->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblYWjifeiSUM->setFont(big);
    // The width is measured in the enlarged bold font, so a negative total of five whole digits
    // still fits.
    lblYWjifeiSUM->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("-00000.00")) + 12);
    lblYWYingJiao = named(new QLabel(QStringLiteral("0.00"), this), "lblYWYingJiao");
    lblYWYingJiao->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblYWYingJiao->setWordWrap(true);
    // At least two text lines tall for the wrapped breakdown. With the Ignored horizontal policy,
    // long text wraps instead of widening the payment frame.
    lblYWYingJiao->setMinimumHeight(lblYWYingJiao->fontMetrics().height() * 2 + 8);
    lblYWYingJiao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    cmdOk = named(new QPushButton(QStringLiteral("确认(&O)"), this), "cmdOk");
    cmdOk->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("放弃(&C)"), this), "cmdCancel");
    cmdDsYeWu = named(new QPushButton(this), "cmdDsYeWu");
    cmdDsYeWu->setIcon(pictograms::Pictogram(QStringLiteral("电视")));
    cmdDsYeWu->setToolTip(QStringLiteral("打开电视业务界面"));
    cmdDsYeWu->setEnabled(false);
    cmdKuandai = named(new QPushButton(this), "cmdKuandai");
    cmdKuandai->setIcon(pictograms::Pictogram(QStringLiteral("宽带")));
    cmdKuandai->setToolTip(QStringLiteral("打开宽带业务界面"));
    cmdOthers = named(new QPushButton(this), "cmdOthers");
    cmdOthers->setIcon(pictograms::Pictogram(QStringLiteral("其它")));
    cmdOthers->setToolTip(QStringLiteral("打开加密电视业务界面"));
    for (QPushButton* b : {cmdDsYeWu, cmdKuandai, cmdOthers})
        b->setIconSize(QSize(24, 24));
    Label20 = named(new QLabel(QStringLiteral("(提示：按F5增加下一位,在缴费,报停等操作时可在检索栏输入名称、编号、流水号、电话、身份号后按F3或回车进行检索)"),
                               this),
                    "Label20");
    Label20->setWordWrap(true);
    Label20->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Subscriber and TV fields: three pairs of caption and field per row.
    auto* fields = new QFrame(this);
    fields->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* g = new QGridLayout(fields);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // Pairs fill columns 0/1, 2/3 and 4/5. The address and remark fields span three columns. In
    // row 2, txtAddress starts at column 3 and reaches column 5, taking the place of a third pair.
    auto row = [&](int r, std::initializer_list<std::pair<QWidget*, QWidget*>> cells) {
        int c = 0;
        for (const auto& [cap, field] : cells) {
            g->addWidget(cap, r, c);
            g->addWidget(field, r, c + 1, 1, field == txtAddress || field == txtBeiZhu ? 3 : 1);
            c += 2;
        }
    };
    row(0, {{txtlblEnter, txtLiuShuiHao}, {caption("编 号 *"), txtBanHao}, {caption("开户时间："), lblkaihu}});
    row(1, {{caption("名 称 *"), txtName}, {caption("电 话"), txtDianHua}, {caption("原用户名"), lblYuanYongHu}});
    row(2, {{caption("身份证"), txtShenFenZheng}, {caption("地址(单位) *"), txtAddress}});
    row(3, {{caption("所在区域"), cboQiYi}, {caption("费用级别*"), cboDSJiBue}, {caption("终 端 *"), txtDSzhongduan}});
    row(4, {{caption("选 通 *"), txtDSxuantong}, {caption("上 次"), dtpYWjiaofei}, {caption("期 限"), dtpDSEnd}});
    row(5, {{caption("施工单:"), lblShiGongDan}, {caption("备 注"), txtBeiZhu}});
    // Only the field columns stretch; captions keep their natural width.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);

    // Payment row, total and breakdown.
    auto* pay = new QFrame(this);
    pay->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* p = new QGridLayout(pay);
    p->setHorizontalSpacing(6);
    p->setVerticalSpacing(4);
    // The months row spans columns 0 and 1, over the total caption and total below it. The
    // breakdown label in row 1 takes columns 2 to 9.
    p->addWidget(new MonthsRow(txtYWMonth, pay), 0, 0, 1, 2);
    p->addWidget(caption("授 权"), 0, 2);
    p->addWidget(txtYWshouCanMa, 0, 3);
    p->addWidget(caption("优 惠"), 0, 4);
    p->addWidget(txtYouHui, 0, 5);
    p->addWidget(caption("收款:"), 0, 6);
    p->addWidget(txtYWjiaolai, 0, 7);
    p->addWidget(caption("找赎："), 0, 8);
    p->addWidget(lblYWZhaoShu, 0, 9);
    p->addWidget(caption("合计缴纳"), 1, 0);
    p->addWidget(lblYWjifeiSUM, 1, 1);
    p->addWidget(lblYWYingJiao, 1, 2, 1, 8);
    // The stretched columns are the entry and amount columns; the captions at even indices stay at
    // their own width.
    for (int c : {3, 5, 7, 9})
        p->setColumnStretch(c, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cekPrint);
    buttons->addWidget(cbosetup);
    // The stretch pushes the confirm, cancel and service buttons to the right edge and keeps the
    // print options on the left.
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addSpacing(12);
    buttons->addWidget(cmdDsYeWu);
    buttons->addWidget(cmdKuandai);
    buttons->addWidget(cmdOthers);

    auto* history = new QHBoxLayout;
    auto* lblDangAn = new QLabel(QStringLiteral("档 案"), this);
    lblDangAn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    history->addWidget(lblDangAn);
    history->addWidget(Lvw, 1);

    // Every control built above ends up in this column, top to bottom.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);
    v->addWidget(tbsOptions);
    v->addWidget(fields);
    v->addWidget(pay);
    v->addLayout(buttons);
    // The history row is the only item with a stretch factor, so any extra window height goes to
    // the charge list. Everything else keeps its hinted height.
    v->addLayout(history, 1);
    v->addWidget(Label20);
}
