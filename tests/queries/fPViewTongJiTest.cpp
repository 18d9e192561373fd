// The result list's "小计:" row totals the number columns of the whole
// result, not the page on show, adding the values as the list shows them,
// and leaves the list where it was in its pages.
#include "QueriesTestSupport.h"

#include <cmath>
#include <random>

#include "core/common/VbConv.h"

using querytest::ConnectedDb;

namespace {

class ListTotals : public ConnectedDb {
protected:
    // Charges 1..n: 实缴合计 = n, 滞纳金 0.1 (a Single: the list shows 0.1),
    // 优惠金额 empty on every third.
    void addPaid(int n)
    {
        dbMain->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"实缴合计\", \"滞纳金\", "
                                       "\"优惠金额\", \"收费日期\") "
                                       "SELECT i, 'U' || i, i, 0, "
                                       "CASE WHEN i % 3 = 0 THEN NULL ELSE -1 END, '2024-05-01' FROM n")
                            .arg(n));
        // The file keeps a Single as the value the program stored: 0.1f.
        dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"滞纳金\" = ?"), {double(0.1f)});
    }

    static const QString& kList()
    {
        static const QString sql = QStringLiteral(
            "SELECT \"收费编号\", \"用户编号\", \"实缴合计\", \"滞纳金\", \"优惠金额\", \"收费日期\" FROM \"收费资料\" "
            "ORDER BY \"收费编号\"");
        return sql;
    }
};

// On the second page of 250 records the totals are those of all 250; the
// page, its buttons and the place in the result stay as they were, and the
// next page follows on.
TEST_F(ListTotals, TotalsEveryRecordAndKeepsThePage)
{
    addPaid(250);
    fPView* w = list(kList());
    w->cmdNext->click();
    ASSERT_EQ(shown(w), QStringLiteral("101-200"));
    const long position = w->rFill->AbsolutePosition();
    w->TongJi();
    ASSERT_EQ(w->Lvw->RowCount(), 101);
    // 1 + … + 250; 250 × 0.1 as shown, not as the Single's digits; -1 on 167
    // records; no date total.
    EXPECT_EQ(row(w->Lvw, 100), (QStringList{"小计:", "", "31375", "25", "-167", ""}));
    EXPECT_EQ(w->rFill->AbsolutePosition(), position);
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->cmdPre->isEnabled());
    w->cmdNext->click();
    EXPECT_EQ(shown(w), QStringLiteral("201-250"));
    w->cmdPre->click();
    EXPECT_EQ(shown(w), QStringLiteral("101-200"));
}

// Hidden fields are left out of the list and of the totals: each column
// adds up its own field.
TEST_F(ListTotals, HiddenFieldsKeepEveryColumnOnItsField)
{
    addPaid(120);
    fPView* w = list(kList());
    w->bHideCol[1] = true;
    w->bHideCol[3] = true;
    w->doListFill();
    ASSERT_EQ(headers(w->Lvw), (QStringList{"收费编号", "实缴合计", "优惠金额", "收费日期"}));
    w->TongJi();
    // Sub-item 1 never gets a total; 优惠金额 of 1..120: 80 records of -1.
    EXPECT_EQ(row(w->Lvw, w->Lvw->RowCount() - 1), (QStringList{"小计:", "", "-80", ""}));
}

// A column whose field is a number is totalled whatever its first row
// holds, an empty cell included; a text that reads as a number (服务项目
// "01") is no amount and gets no total.
TEST_F(ListTotals, NumberFieldsAreTotalledAndAnEmptyResultGetsTheRowAlone)
{
    addPaid(5);
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"服务项目\" = '01'"));
    fPView* w = list(QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\", \"优惠金额\", \"服务项目\" "
                                    "FROM \"收费资料\" ORDER BY \"收费编号\" % 3, \"收费编号\""));
    ASSERT_EQ(w->Lvw->Text(0, 0), QStringLiteral("3"));
    ASSERT_EQ(w->Lvw->Text(0, 3), QString());
    w->TongJi();
    EXPECT_EQ(row(w->Lvw, 5), (QStringList{"小计:", "", "15", "-4", ""}));

    fPView* none = list(QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\" FROM \"收费资料\" WHERE 0"));
    none->TongJi();
    ASSERT_EQ(none->Lvw->RowCount(), 1);
    EXPECT_EQ(none->Lvw->Text(0, 0), QStringLiteral("小计:"));
}

// A calculated column (the charge list's 优惠额, a CASE) is totalled when
// its values are numbers, whatever its first row holds (nothing, 0, an
// amount); a calculated text that reads as a number ("03") is not.
TEST_F(ListTotals, CalculatedNumberColumnsWhateverTheirFirstRow)
{
    addPaid(5);
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"业务类型\" = '电视开户' WHERE \"收费编号\" = 4"));
    struct Case {
        const char* name;
        const char* first;   // 优惠金额 of charge 3, the first row
        const char* total;
    };
    // Charges 1, 2, 5: -1; charge 4, a new installation: +1 as listed.
    const Case cases[] = {{"first row empty", "NULL", "-2"}, {"first row 0", "0", "-2"}, {"first row -1", "-1", "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"优惠金额\" = %1 WHERE \"收费编号\" = 3")
                            .arg(QString::fromLatin1(c.first)));
        fPView* w = list(QStringLiteral(
            "SELECT \"收费编号\", \"用户编号\", \"实缴合计\", CASE WHEN \"业务类型\" = '电视开户' THEN -\"优惠金额\" "
            "ELSE \"优惠金额\" END AS \"优惠额\", '0' || \"收费编号\" AS \"编码\" FROM \"收费资料\" "
            "ORDER BY \"收费编号\" % 3, \"收费编号\""));
        ASSERT_EQ(w->Lvw->Text(0, 0), QStringLiteral("3"));
        w->TongJi();
        EXPECT_EQ(row(w->Lvw, 5), (QStringList{"小计:", "", "15", QString::fromLatin1(c.total), ""}));
    }
}

// Over the statement's records with its values, its order and its limit, or
// over a saved query's: the totals to the fen as the list shows the
// Singles (0.01 × 1..n, not the Single's digits), Nulls adding nothing.
TEST_F(ListTotals, TheWholeResultOfTheStatementToTheFen)
{
    addPaid(250);
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"滞纳金\" = CAST(\"收费编号\" AS REAL) * 0.01"));
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"滞纳金\" = ? WHERE \"收费编号\" = 7"), {double(320.1f)});
    // A half in the eighth digit: the list shows 100000.3.
    dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"滞纳金\" = ? WHERE \"收费编号\" = 8"), {double(100000.25f)});
    dbMain->CreateQueryDef(QStringLiteral("前百"), QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"滞纳金\", "
                                                                 "\"优惠金额\" FROM \"收费资料\" WHERE \"收费编号\" <= 100"));
    const QString columns = QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"滞纳金\", \"优惠金额\" FROM \"收费资料\" ");
    struct Case {
        const char* name;
        QString source;
        QVariantList params;
        QStringList totals;
    };
    // 滞纳金: 0.01 × (1 + … + n), with 320.1 in place of 0.07 on record 7
    // and 100000.3 in place of 0.08 on record 8.
    const Case cases[] = {
        {"every record", columns + QStringLiteral("ORDER BY \"收费编号\""), {}, {"小计:", "", "100634", "-167"}},
        {"a condition with its values, an order and a limit",
         columns + QStringLiteral("WHERE \"收费编号\" > ? AND \"用户编号\" <> ? ORDER BY \"滞纳金\" DESC LIMIT 120"),
         {100, QStringLiteral("U250")},
         {"小计:", "", "227.4", "-80"}},
        {"a saved query", QStringLiteral("前百"), {}, {"小计:", "", "100370.75", "-67"}},
        {"no records", columns + QStringLiteral("WHERE \"收费编号\" < ?"), {0}, {"小计:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fPView* w = list(kList());
        w->doFill(true, dbMain->OpenRecordset(c.source, dao::dbOpenPaged, c.params));
        if (c.source == QStringLiteral("前百"))
            ASSERT_EQ(w->Lvw->Text(7, 2), QStringLiteral("100000.3"));
        w->TongJi();
        EXPECT_EQ(row(w->Lvw, w->Lvw->RowCount() - 1).mid(0, c.totals.size()), c.totals);
    }
}

// A thousand random amounts to the fen (Nulls among them) in two orders:
// "小计:" reads their exact sum, as the walk of every record reads them.
TEST_F(ListTotals, RandomAmountsAddUpToTheirExactSum)
{
    addPaid(1000);
    std::mt19937_64 random(615);
    dao::Transaction tx(*wsMain);
    for (int i = 1; i <= 1000; ++i) {
        const long fen = long(random() % 19999999) - 9999999;
        dbMain->Execute(QStringLiteral("UPDATE \"收费资料\" SET \"实缴合计\" = ? WHERE \"收费编号\" = ?"),
                        {random() % 9 == 0 ? QVariant() : QVariant(double(float(fen / 100.0))), i});
    }
    tx.Commit();
    for (const QString& order : {QStringLiteral("\"收费编号\""), QStringLiteral("\"实缴合计\" DESC")}) {
        const QString sql =
            QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\" FROM \"收费资料\" ORDER BY ") + order;
        fPView* w = list(sql);
        long long fen = 0;
        const dao::RecordsetPtr walk = dbMain->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (walk->MoveFirst(); !walk->Eof(); walk->MoveNext())
            if (walk->Value(2).isValid())
                fen += std::llround(double(walk->Value(2).toFloat()) * 100);
        w->TongJi();
        EXPECT_EQ(row(w->Lvw, w->Lvw->RowCount() - 1), (QStringList{"小计:", "", vb::CStr(double(fen) / 100)}));
    }
}

}  // namespace
