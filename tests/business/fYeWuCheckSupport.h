#pragma once
// The business window's checks driven as the confirm button drives them: a
// press is what the button runs before it writes anything. Subscribers with
// a TV record in a given state, the walk of repeated presses, and what holds
// the focus after each.
#include <QComboBox>
#include <QPushButton>

#include "fYeWuTestSupport.h"
#include "core/common/basGlobal.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"

// The window's checks, as one press of the confirm button runs them.
class fYeWuProbe {
public:
    static bool Press(fYeWu* w) { return w->StateChecks(); }
    static bool CheckYeWu(fYeWu* w) { return w->CheckYeWu(); }
    static business::Session& Values(fYeWu* w) { return w->session; }
};

namespace checktest {

using namespace yewutest;

inline const QString kAlertA = QStringLiteral("由于该用户最后业务记录系强停，在未恢复之前，不能继续操作！");
inline const QString kAlertB = QStringLiteral("此用户已被销户，不能继续");

// The control that holds the focus, by name (a combo for its edit field).
inline QString Focused()
{
    QWidget* f = QApplication::focusWidget();
    if (f && qobject_cast<QComboBox*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

inline QStringList Asked(const platform::ScriptedDialogs& dialogs)
{
    QStringList texts;
    for (const platform::DialogRequest& r : dialogs.Requests())
        texts << r.text;
    return texts;
}

class Checks : public YeWuWindow {
protected:
    void SetUp() override
    {
        YeWuWindow::SetUp();
        Exec(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('A001','一号小区',5))");
    }

    // A subscriber with a TV record in the given state.
    static void AddTvSubscriber(const QString& serial, const QString& number, const QVariant& leiXing = QVariant(),
                                const QVariant& baoTing = QVariant(),
                                const QVariant& end = QStringLiteral("2024-05-31"), int terminals = 1)
    {
        AddSubscriber(serial, number, QStringLiteral("张三"), QStringLiteral("5551234"), QStringLiteral("东街1号"));
        AddTv(serial, QStringLiteral("普通"), terminals, 1, end);
        Exec(R"(UPDATE "电视资料" SET "业务类型" = ?, "报停状态" = ? WHERE "流水号" = ?)", {leiXing, baoTing, serial});
    }

    fYeWu* OpenOn(int tab)
    {
        fYeWu* w = Open(tab);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    fYeWu* Loaded(int tab, const QString& serial = QStringLiteral("000001"))
    {
        fYeWu* w = OpenOn(tab);
        Load(w, serial);
        EXPECT_TRUE(w->YongHuLoaded());
        EXPECT_EQ(w->YeWuOption(), tab);
        return w;
    }

    static bool Press(fYeWu* w) { return fYeWuProbe::Press(w); }

    // A question no case expects is answered No (or Cancel) rather than
    // waiting for someone at the screen.
    platform::ScriptedDialogs unexpected;

    // Presses until the checks pass (at most `max` presses): where each
    // press that stopped left the focus.
    struct Walked {
        QStringList stops;
        bool passed = false;
    };
    static Walked Walk(fYeWu* w, int max = 25)
    {
        Walked out;
        for (int i = 0; i < max; ++i) {
            if (Press(w)) {
                out.passed = true;
                break;
            }
            out.stops << Focused();
        }
        return out;
    }

    // Every field the walk would stop on has been looked at already.
    static void VisitAll(fYeWu* w, const QString& months = QStringLiteral("1"))
    {
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w->txtBanHao, w->txtName, w->txtDianHua, w->txtShenFenZheng, w->txtAddress, w->txtBeiZhu, w->cboQiYi,
                 w->cboDSJiBue, w->txtDSzhongduan, w->txtDSxuantong, w->txtYWMonth, w->txtYWshouCanMa, w->txtYouHui,
                 w->txtYWjiaolai})
            c->setProperty("Tag", QStringLiteral("T"));
        w->txtYWMonth->setText(months);
    }
};

}  // namespace checktest
