// What a saved document says when its text is read or searched: every
// document mode drawn by the renderer program into a PDF, read back whole with
// pdftotext. Names, addresses and labels full of the ideographs whose glyphs
// the CJK radicals share (用 户 日 月 金 角 见 门 长 车 黄 龙 马 页 …) read as
// the characters printed, and no radical or compatibility ideograph appears.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/printer/PdfWords.h"
#include "support/TestEnv.h"
#include "DocCheck.h"

namespace {

struct ModeCase {
    const char* name;
    int mode;
    QByteArray content;
    QStringList printed;   // texts of the page, each without blanks
};

const QByteArray kInvoiceWindow = R"({"cboQiYi": "城区", "txtDSxuantong": "1", "lblYWjifeiSUM": "209.50",
    "txtYouHui": "13", "dateEnd": "2024-12-31", "dtpDSEnd": "2025-12-31", "sngWeiHuFei": 15,
    "sngWeiHuFeiSUM": 184.5, "sngXieNaJing": 4.5})";

const ModeCase kModes[] = {
    {"registration form", 1,
     R"(["000123", "0101002003", "用户金日月", "0931-8801234", "2", "2024-05-06", "黄龙路门牌长车页马鸟鱼"])",
     {"用户编号", "用户金日月", "黄龙路门牌长车页马鸟鱼", "登记日期"}},
    {"business-record card line", 2, R"(["2025-03-07", "用户报停", "01"])", {"用户报停"}},
    {"payment-record card line", 3, R"(["2025-03-07", "2025-03-01 至 2025-03-31", "01", 12.5, 0, "用户王"])",
     {"用户王", "12.50"}},
    {"receipt", 4,
     R"(["010203", "用户金日月", "000123", "黄龙路门牌长车页", "城区普通用户", "壹佰玖拾陆元伍角整", "196.50",
         "2025-01-01 至 2025-12-31", "见习会计", "维护费", "180.00", "滞纳金", "4.50"])",
     {"用户编号:", "用户名称:", "用户金日月", "黄龙路门牌长车页", "城区普通用户", "壹佰玖拾陆元伍角整", "见习会计",
      "滞纳金"}},
    {"work order", 5,
     R"(["1057", "电视", "迁移", "用户金日月", "010203", "", "13800138000", "2", "1", "2025-03-07 09:30:15",
         "见习会计", "黄龙路门牌长车页", "角门路龙马家园"])",
     {"用户金日月", "黄龙路门牌长车页", "角门路龙马家园", "见习会计"}},
    {"charge detail", 8,
     R"(["010203", "用户金日月", "000123", "黄龙路门牌长车页", "城区普通用户", "壹佰玖拾陆元伍角整", "196.50",
         "2025-01-01 至 2025-12-31", "见习会计", "维护费", "180.00", "滞纳金", "4.50"])",
     {"用户金日月", "黄龙路门牌长车页", "城区普通用户", "见习会计", "滞纳金"}},
    {"maintenance-fee voucher", 9,
     R"(["010203", "用户金日月", "2", "黄龙路门牌长车页", "2025-01-01 至 2025-12-31", "2025-03-07", 180, 4.5,
         184.5, "见习会计"])",
     {"用户金日月", "黄龙路门牌长车页", "见习会计"}},
    {"invoice", 10,
     R"(["010203", "用户金日月", "000124", "黄龙路门牌长车页", "城区普通用户", "壹佰玖拾陆元伍角", "196.50",
         "迁往角门路", "见习会计", "维护费", "180.00", "滞纳金", "4.50"])",
     {"用户金日月", "黄龙路门牌长车页", "城区普通用户", "见习会计"}},
};

class DocTextLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        dir = testenv::NewFolder(QStringLiteral("textlayer"));
    }
    // The page as pdftotext reads it, with its blanks and line ends taken out
    // (a long text may be wrapped by its layout).
    static QString joined(const QString& pdf)
    {
        QString text = pdfwords::Text(pdf);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    }
    QString dir;
};

TEST_F(DocTextLayerTest, EveryDocumentReadsAsTheCharactersPrinted)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    const QString window = doccheck::WriteFile(dir, QStringLiteral("window.json"), kInvoiceWindow);
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        const QString items = doccheck::WriteFile(dir, QStringLiteral("mode%1.json").arg(c.mode), c.content);
        const QString pdf = QDir(dir).filePath(QStringLiteral("mode%1.pdf").arg(c.mode));
        QString errors;
        ASSERT_EQ(doccheck::RunRenderer({"--mode", QString::number(c.mode), "--content", items, "--window", window,
                                         "--today", "2025-03-07", "--out", pdf},
                                        &errors),
                  0)
            << errors.toStdString();
        const QString text = joined(pdf);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext reads " << pdf.toStdString();
        for (const QString& printed : c.printed)
            EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " in " << text.toStdString();
        EXPECT_EQ(pdfwords::LookAlikes(text).toStdString(), "") << text.toStdString();
    }
}

// Without the program's own faces beside it (a copy of the renderer alone in
// a folder) a document still prints, in the system face, and says why its
// text may read otherwise.
TEST_F(DocTextLayerTest, ADocumentPrintsWithoutTheProgramsFaces)
{
    if (doccheck::Renderer().isEmpty())
        GTEST_SKIP() << "tunvex-docprint is not built";
    const QString alone = QDir(testenv::NewFolder(QStringLiteral("alone"))).filePath(QStringLiteral("tunvex-docprint"));
    ASSERT_TRUE(QFile::copy(doccheck::Renderer(), alone));
    const QString items = doccheck::WriteFile(dir, QStringLiteral("receipt.json"), kModes[3].content);
    const QString pdf = QDir(dir).filePath(QStringLiteral("receipt.pdf"));
    QProcess p;
    p.start(alone, {"--mode", "4", "--content", items, "--today", "2025-03-07", "--out", pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("print faces are missing"))) << errors.toStdString();
    EXPECT_TRUE(joined(pdf).contains(QStringLiteral("196.50"))) << joined(pdf).toStdString();
}

}  // namespace
