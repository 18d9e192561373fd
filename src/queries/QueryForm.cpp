/*
 * Builds the parts shared by the query dialogs. These are the period buttons driven by
 * PeriodChoice, the advanced options group with its loaders, small widget makers and the one-way
 * 高级 expansion. PeriodChoice raises m_setting around every change the program makes, so
 * operatorChanged can tell those apart from the operator's edits. Only an edit by the operator
 * switches the selection to 自定义. LoadLevels also fills the global rJiBue recordset besides the
 * combo.
 */
#include "queries/QueryForm.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTime>

#include <exception>

#include "core/common/EntryForm.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "platform/dao/Dao.h"
#include "widgets/DateBox.h"

namespace queries {

std::array<QRadioButton*, 4> MakePeriodOptions(QWidget* parent)
{
    static const char* const texts[4] = {"自定义", "本月", "本季", "本年"};
    std::array<QRadioButton*, 4> options{};
    for (int i = 0; i < 4; ++i) {
        options[i] = new QRadioButton(QString::fromUtf8(texts[i]), parent);
        // The object names Options_0 to Options_3 follow the index.
        options[i]->setObjectName(QStringLiteral("Options_%1").arg(i));
    }
    options[0]->setChecked(true);
    return options;
}

PeriodChoice::PeriodChoice(const std::array<QRadioButton*, 4>& options, QDateTimeEdit* start, QDateTimeEdit* end,
                           QObject* parent)
    : QObject(parent), m_options(options), m_start(start), m_end(end)
{
    for (int i = 0; i < 4; ++i)
        connect(m_options[i], &QRadioButton::clicked, this, [this, i] { Options_Click(i); });
    // The start picker is optional, but the end picker is always connected and must not be null.
    if (m_start)
        connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this] { operatorChanged(); });
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, [this] { operatorChanged(); });
}

void PeriodChoice::Options_Click(int index)
{
    // An index outside 0 to 3 is ignored.
    if (index < 0 || index > 3)
        return;
    // When the call does not come from a click, the button is checked here, with m_setting raised
    // as it is for every program change.
    if (!m_options[index]->isChecked()) {
        m_setting = true;
        m_options[index]->setChecked(true);
        m_setting = false;
    }
    const bool custom = index == 0;
    if (m_start)
        m_start->setEnabled(custom);
    m_end->setEnabled(custom);
    // PresetPeriod gives nothing for 自定义, so choosing it keeps the current dates. A preset
    // overwrites both pickers through SetDays, so the preset button stays selected.
    if (const std::optional<Period> p = PresetPeriod(index, core::Today()))
        SetDays(p->start, p->end);
}

void PeriodChoice::Activate()
{
    m_setting = true;
    const QDate today = core::Today();
    if (m_start)
        m_start->setDateTime(QDateTime(today, QTime(0, 0)));
    // The start is set to today at midnight and the end to today at the current time of day.
    m_end->setDateTime(QDateTime(today, QTime::currentTime()));
    m_setting = false;
}

Period PeriodChoice::Days() const
{
    const QDate end = m_end->date();
    // Without a start picker the period is the single end day.
    return Period{m_start ? m_start->date() : end, end};
}

void PeriodChoice::SetDays(const QDate& start, const QDate& end)
{
    m_setting = true;
    if (m_start)
        m_start->setDateTime(QDateTime(start, QTime(0, 0)));
    m_end->setDateTime(QDateTime(end, QTime(0, 0)));
    m_setting = false;
}

void PeriodChoice::operatorChanged()
{
    // Program changes are ignored, and so are edits while 自定义 is already selected. Any other edit
    // selects 自定义 and enables the pickers.
    if (m_setting || m_options[0]->isChecked())
        return;
    Options_Click(0);
}

AdvancedBox::AdvancedBox(QWidget* parent) : QGroupBox(QStringLiteral("高级查询选项"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    CboJiBue = new QComboBox(this);
    CboJiBue->setObjectName(QStringLiteral("CboJiBue"));
    CboJiBue->addItem(QStringLiteral("所有级别"));
    // Nothing is shown until Load fills the list with levels.
    CboJiBue->setCurrentIndex(-1);
    cboQiYi = new QComboBox(this);
    cboQiYi->setObjectName(QStringLiteral("cboQiYi"));
    cboQiYi->setEditable(true);
    // Text the operator types is matched against the items but never added as a new item.
    cboQiYi->setInsertPolicy(QComboBox::NoInsert);
    cboXiaoQi = new QComboBox(this);
    cboXiaoQi->setObjectName(QStringLiteral("cboXiaoQi"));
    cboXiaoQi->setEditable(true);
    cboXiaoQi->setInsertPolicy(QComboBox::NoInsert);
    txtAddress = new QLineEdit(this);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    modFunctions::InstallComboAutoComplete(cboQiYi);
    modFunctions::InstallComboAutoComplete(cboXiaoQi);

    auto* grid = new QGridLayout(this);
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("用户级别：", CboJiBue), 0, 0);
    grid->addWidget(CboJiBue, 0, 1);
    grid->addWidget(label("所在区域：", cboQiYi), 1, 0);
    grid->addWidget(cboQiYi, 1, 1);
    grid->addWidget(label("小区名称：", cboXiaoQi), 2, 0);
    grid->addWidget(cboXiaoQi, 2, 1);
    grid->addWidget(label("地址(单位)关键字:", txtAddress), 3, 0);
    grid->addWidget(txtAddress, 3, 1);
    grid->setColumnStretch(1, 1);
}

void AdvancedBox::Load(bool tv)
{
    // step runs each loader and keeps only the first exception. This way a failed area fill still
    // lets the districts and levels load and the texts be cleared.
    std::exception_ptr first;
    const auto step = [&first](auto&& fn) {
        try {
            fn();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    };
    step([this] { modFunctions::FillCombo(rQiYi, cboQiYi, QStringLiteral("区域名称")); });
    step([this] { modFunctions::FillCombo(rXiaoQi, cboXiaoQi, QStringLiteral("小区名称")); });
    step([this, tv] { LoadLevels(CboJiBue, tv); });
    // The texts are cleared after all three steps, even if one of them failed.
    cboQiYi->setCurrentIndex(-1);
    cboQiYi->setEditText(QString());
    cboXiaoQi->setCurrentIndex(-1);
    cboXiaoQi->setEditText(QString());
    if (first)
        std::rethrow_exception(first);
}

Advanced AdvancedBox::Taken() const
{
    return Advanced{CboJiBue->currentText(), cboQiYi->currentText(), cboXiaoQi->currentText(), txtAddress->text()};
}

void LoadLevels(QComboBox* levels, bool tv)
{
    // Each call rebuilds the list from "所有级别". Without dbMain, only that item remains.
    levels->clear();
    levels->addItem(QStringLiteral("所有级别"));
    levels->setCurrentIndex(-1);
    if (!dbMain)
        return;
    rJiBue = dbMain->OpenRecordset(tv ? QStringLiteral("电视费用") : QStringLiteral("宽带费用"), dao::dbOpenSnapshot);
    static const QStringList builtIn{QStringLiteral("终端"), QStringLiteral("增机"), QStringLiteral("付终端")};
    // Bof and Eof together mean the recordset is empty, so the loop is skipped.
    if (!(rJiBue->Bof() && rJiBue->Eof())) {
        for (rJiBue->MoveFirst(); !rJiBue->Eof(); rJiBue->MoveNext()) {
            const QVariant name = rJiBue->Value(QStringLiteral("级别名称"));
            if (!name.isValid() || name.isNull() || builtIn.contains(name.toString()))
                continue;
            levels->addItem(name.toString());
        }
    }
    levels->setCurrentIndex(-1);
}

QDateTimeEdit* MakeDatePicker(const char* name, QWidget* parent, const QString& format)
{
    // The format "yyyy-MM-dd HH:mm" gives a DateTimeBox, while the default "yyyy-MM-dd" gives a
    // DateBox.
    const bool withTime = format.contains(QLatin1Char('H'));
    QDateTimeEdit* picker = withTime ? static_cast<QDateTimeEdit*>(new DateTimeBox(parent)) : new DateBox(parent);
    picker->setObjectName(QString::fromUtf8(name));
    picker->setDisplayFormat(format);
    picker->setCalendarPopup(true);
    return picker;
}

QPushButton* MakeButton(const char* text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QLabel* MakeLabel(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setBuddy(buddy);
    return l;
}

QWidget* MakeHint(const QString& text, QWidget* parent)
{
    auto* hint = new QWidget(parent);
    hint->setObjectName(QStringLiteral("Label7"));
    auto* picture = new QLabel(hint);
    picture->setPixmap(hint->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    auto* words = new QLabel(text, hint);
    // Plain text keeps the hint from being read as rich text.
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(words, 1);
    return hint;
}

void ExpandDialog(QDialog* dialog, QWidget* part, QPushButton* cmdAdvance)
{
    part->setVisible(true);
    // The button is disabled because the expansion has no way back.
    cmdAdvance->setEnabled(false);
    dialog->adjustSize();
    if (QScreen* screen = dialog->screen()) {
        const QRect area = screen->availableGeometry();
        // With an available area of top 0 and height 1000 and a frame 600 high, the dialog's top
        // goes to 200. When the dialog is taller than the area, qMax keeps its top at the area's
        // top.
        const int top = area.top() + (area.height() - dialog->frameGeometry().height()) / 2;
        dialog->move(dialog->x(), qMax(area.top(), top));
    }
}

}  // namespace queries
