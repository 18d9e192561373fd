#include "core/db/Schema.h"

#include "platform/dao/Dao.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QVariantList>

// Declared types carry the Jet type (the DAO layer reads Type and Size back
// from them); text keys compare without letter case, as Jet does; every unique
// index is named "<table>__<column>" and answers to the column's name. Widths
// are generous but finite: the layer refuses a longer text with 3017, as Jet
// did, instead of storing it.
//
// Layout choices:
// - Serial numbers (流水号) are TEXT(20): six digits today, room for many more.
// - 用户资料.用户编号 and 收费资料.用户编号 are TEXT(30); 销户资料.用户编号 is TEXT(32),
//   two wider, for the "_1".."_9" suffix a cancelled number gets on a clash.
// - Names, levels, areas, districts, operators: TEXT(50); addresses TEXT(100);
//   remarks TEXT(100) (收费资料.备注 takes 80 typed characters plus "已追缴暂挂费用");
//   fee expressions TEXT(255).
// - 收费资料.服务期限 is TEXT(30) ("yyyy-mm-dd至yyyy-mm-dd" is 21) and the 18th field.
// - Amounts are SINGLE, 暂挂费用 included; counts of terminals and months INTEGER.
// - 业务费用 gets a first column 编号 TEXT(10), the key the grid deletes by.
// - 权限设置 gets a first column 编号 TEXT(10) before 权限级别, so the rights start at
//   the third column and the grid's delete guard (second field "管理员") protects
//   the administrator's level; 权限级别 is still found by name.
// - System.Month is LONG (the month as YYMM, e.g. 812); System.ShiGongDan and
//   ShouQian are LONG counters.
// - PrintSetup holds one row per list title: Title TEXT(100) and Settings LONGTEXT.
// - 宽带资料 mirrors 电视资料 with 宽带IP in place of the two terminal counts;
//   宽带费用 mirrors the first nine columns of 电视费用.
// - SysUser.Password is TEXT(128): an Argon2id hash string fits, as does a
//   legacy plain password.
// - 上机日志 has no id column of its own (the engine's row id is enough).

namespace {

const char* const kSchema[] = {
    // Subscribers. The column order shows in SELECT * lists.
    R"(CREATE TABLE "用户资料" (
        "流水号" TEXT(20) NOT NULL COLLATE NOCASE PRIMARY KEY,
        "用户编号" TEXT(30) NOT NULL COLLATE NOCASE,
        "用户名称" TEXT(50),
        "电话号码" TEXT(50),
        "原用户名" TEXT(50),
        "身份证号" TEXT(30),
        "用户地址" TEXT(100) COLLATE NOCASE,
        "区域名称" TEXT(50) COLLATE NOCASE,
        "开户日期" DATE,
        "小区名称" TEXT(50) COLLATE NOCASE))",
    R"(CREATE UNIQUE INDEX "用户资料__用户编号" ON "用户资料"("用户编号"))",
    R"(CREATE INDEX "用户资料__用户地址" ON "用户资料"("用户地址"))",

    // One TV service record per subscriber.
    R"(CREATE TABLE "电视资料" (
        "流水号" TEXT(20) NOT NULL COLLATE NOCASE PRIMARY KEY,
        "级别名称" TEXT(50) COLLATE NOCASE,
        "终端数量" INTEGER,
        "选通数量" INTEGER,
        "缴费日期" DATE,
        "终止日期" DATE,
        "缴费月数" INTEGER,
        "操作时间" DATE,
        "业务类型" TEXT(20),
        "报停状态" BOOLEAN,
        "暂挂费用" SINGLE,
        "施工单号" TEXT(20) COLLATE NOCASE,
        "备注" TEXT(100)))",
    // Every work order looks its number up.
    R"(CREATE INDEX "电视资料__施工单号" ON "电视资料"("施工单号"))",

    // Broadband service records: the line of business is switched off, but the
    // queries and the import name the table.
    R"(CREATE TABLE "宽带资料" (
        "流水号" TEXT(20) NOT NULL COLLATE NOCASE PRIMARY KEY,
        "级别名称" TEXT(50) COLLATE NOCASE,
        "宽带IP" TEXT(50),
        "缴费日期" DATE,
        "终止日期" DATE,
        "缴费月数" INTEGER,
        "操作时间" DATE,
        "业务类型" TEXT(20),
        "报停状态" BOOLEAN,
        "暂挂费用" SINGLE,
        "施工单号" TEXT(20) COLLATE NOCASE,
        "备注" TEXT(100)))",

    // Charges. The order is fixed: the charge history lists all fields in table
    // order and the undo reads 服务期限 as the 18th. Amounts have no default: a
    // field a row does not set stays empty.
    R"(CREATE TABLE "收费资料" (
        "收费编号" INTEGER PRIMARY KEY AUTOINCREMENT,
        "用户编号" TEXT(30) COLLATE NOCASE,
        "用户区域" TEXT(50) COLLATE NOCASE,
        "用户级别" TEXT(50) COLLATE NOCASE,
        "业务类型" TEXT(20),
        "服务项目" TEXT(10),
        "初装费" SINGLE,
        "维护费" SINGLE,
        "增机费" SINGLE,
        "付终端费" SINGLE,
        "建设费" SINGLE,
        "业务费" SINGLE,
        "滞纳金" SINGLE,
        "应收合计" SINGLE,
        "优惠金额" SINGLE,
        "实缴合计" SINGLE,
        "收费日期" DATE,
        "服务期限" TEXT(30),
        "操作员" TEXT(50) COLLATE NOCASE,
        "备注" TEXT(100)))",
    // A subscriber's history, undo and deletes go by number; statistics by date.
    R"(CREATE INDEX "收费资料__用户编号" ON "收费资料"("用户编号"))",
    R"(CREATE INDEX "收费资料__收费日期" ON "收费资料"("收费日期"))",

    // Cancelled subscribers.
    R"(CREATE TABLE "销户资料" (
        "用户编号" TEXT(32) NOT NULL COLLATE NOCASE,
        "原用户" TEXT(50),
        "原地址" TEXT(100),
        "销户日期" DATE))",
    R"(CREATE UNIQUE INDEX "销户资料__用户编号" ON "销户资料"("用户编号"))",

    // TV fee levels; the last seven columns are the per-level business fees.
    R"(CREATE TABLE "电视费用" (
        "级别代码" TEXT(10) NOT NULL COLLATE NOCASE,
        "级别名称" TEXT(50) NOT NULL COLLATE NOCASE,
        "初装费" SINGLE,
        "维护费" SINGLE,
        "付终端初装费" SINGLE,
        "付终端维护费" SINGLE,
        "优惠额计算方式" TEXT(255),
        "滞纳金计算方式" TEXT(255),
        "说明" TEXT(100),
        "迁移费" SINGLE,
        "报停费" SINGLE,
        "复机费" SINGLE,
        "过户费" SINGLE,
        "恢复费" SINGLE,
        "补卡费" SINGLE,
        "销户费" SINGLE))",
    R"(CREATE UNIQUE INDEX "电视费用__级别代码" ON "电视费用"("级别代码"))",
    R"(CREATE UNIQUE INDEX "电视费用__级别名称" ON "电视费用"("级别名称"))",

    // Broadband fee levels (switched off).
    R"(CREATE TABLE "宽带费用" (
        "级别代码" TEXT(10) NOT NULL COLLATE NOCASE,
        "级别名称" TEXT(50) NOT NULL COLLATE NOCASE,
        "初装费" SINGLE,
        "维护费" SINGLE,
        "付终端初装费" SINGLE,
        "付终端维护费" SINGLE,
        "优惠额计算方式" TEXT(255),
        "滞纳金计算方式" TEXT(255),
        "说明" TEXT(100)))",
    R"(CREATE UNIQUE INDEX "宽带费用__级别代码" ON "宽带费用"("级别代码"))",
    R"(CREATE UNIQUE INDEX "宽带费用__级别名称" ON "宽带费用"("级别名称"))",

    // Business fees when they do not differ by level. The item name is the
    // second field: the grid's delete guard looks there.
    R"(CREATE TABLE "业务费用" (
        "编号" TEXT(10) NOT NULL COLLATE NOCASE,
        "名称" TEXT(50) NOT NULL COLLATE NOCASE,
        "费用" SINGLE))",
    R"(CREATE UNIQUE INDEX "业务费用__编号" ON "业务费用"("编号"))",
    R"(CREATE UNIQUE INDEX "业务费用__名称" ON "业务费用"("名称"))",

    // Areas, in the order the grid selects them.
    R"(CREATE TABLE "区域代码" (
        "区域代码" TEXT(10) NOT NULL COLLATE NOCASE,
        "区域名称" TEXT(50) NOT NULL COLLATE NOCASE,
        "建设费用" SINGLE,
        "单位" TEXT(50),
        "说明" TEXT(100)))",
    R"(CREATE UNIQUE INDEX "区域代码__区域代码" ON "区域代码"("区域代码"))",
    R"(CREATE UNIQUE INDEX "区域代码__区域名称" ON "区域代码"("区域名称"))",

    // Districts: the code is the first four characters of a subscriber number;
    // 最大编号 is the number the next subscriber of the district receives.
    R"(CREATE TABLE "小区代码" (
        "小区代码" TEXT(4) NOT NULL COLLATE NOCASE,
        "小区名称" TEXT(50) COLLATE NOCASE,
        "最大编号" LONG,
        "责任人" TEXT(50)))",
    R"(CREATE UNIQUE INDEX "小区代码__小区代码" ON "小区代码"("小区代码"))",

    // Authorised discount codes, one per five-digit code.
    R"(CREATE TABLE "youhui" (
        "授权码" TEXT(10) NOT NULL COLLATE NOCASE,
        "用户流水号" TEXT(20) COLLATE NOCASE,
        "优惠金额" LONG,
        "备注" TEXT(100) NOT NULL,
        "授权人" TEXT(50),
        "授权时间" DATETIME))",
    R"(CREATE UNIQUE INDEX "youhui__授权码" ON "youhui"("授权码"))",

    // The next free line of each subscriber's two record cards.
    R"(CREATE TABLE "PrintRecord" (
        "流水号" TEXT(20) NOT NULL COLLATE NOCASE,
        "业务打印" INTEGER DEFAULT 0,
        "缴费打印" INTEGER DEFAULT 0))",
    R"(CREATE UNIQUE INDEX "PrintRecord__流水号" ON "PrintRecord"("流水号"))",

    // Page settings of the list printer, one row per list title.
    R"(CREATE TABLE "PrintSetup" (
        "Title" TEXT(100) NOT NULL COLLATE NOCASE,
        "Settings" LONGTEXT))",
    R"(CREATE UNIQUE INDEX "PrintSetup__Title" ON "PrintSetup"("Title"))",

    // One row of values shared by every seat.
    R"(CREATE TABLE "System" (
        "Ver" TEXT(10) NOT NULL,
        "Month" LONG,
        "Date" DATE,
        "Start" BOOLEAN,
        "ShiGongDan" LONG,
        "ShouQian" LONG))",

    // Operators.
    R"(CREATE TABLE "SysUser" (
        "编号" TEXT(10) NOT NULL COLLATE NOCASE,
        "权限级别" TEXT(50) COLLATE NOCASE,
        "姓名" TEXT(50) NOT NULL COLLATE NOCASE,
        "设置时间" DATE,
        "备注" TEXT(100),
        "Password" TEXT(128)))",
    R"(CREATE UNIQUE INDEX "SysUser__编号" ON "SysUser"("编号"))",
    R"(CREATE UNIQUE INDEX "SysUser__姓名" ON "SysUser"("姓名"))",

    // Rights levels: one Boolean column per right; Null refuses.
    R"(CREATE TABLE "权限设置" (
        "编号" TEXT(10) NOT NULL COLLATE NOCASE,
        "权限级别" TEXT(50) NOT NULL COLLATE NOCASE,
        "业务查询" BOOLEAN,
        "空号查询" BOOLEAN,
        "权限设置" BOOLEAN,
        "优惠金设置" BOOLEAN,
        "报停查询" BOOLEAN,
        "欠费查询" BOOLEAN,
        "收费统计" BOOLEAN,
        "费用设置" BOOLEAN,
        "区域设置" BOOLEAN,
        "人员设置" BOOLEAN,
        "开户业务" BOOLEAN,
        "缴费业务" BOOLEAN,
        "报停业务" BOOLEAN,
        "复机业务" BOOLEAN,
        "迁移业务" BOOLEAN,
        "过户业务" BOOLEAN,
        "变更业务" BOOLEAN,
        "增机业务" BOOLEAN,
        "补卡业务" BOOLEAN,
        "销户业务" BOOLEAN,
        "用户设置" BOOLEAN))",
    R"(CREATE UNIQUE INDEX "权限设置__编号" ON "权限设置"("编号"))",
    R"(CREATE UNIQUE INDEX "权限设置__权限级别" ON "权限设置"("权限级别"))",

    // Operation log: written, never read by the program.
    R"(CREATE TABLE "上机日志" (
        "操作员" TEXT(50),
        "操作" TEXT(50),
        "是否完成" BOOLEAN,
        "时间" DATETIME))",
};

const char* const kAdministrator = "管理员";

void insertBuiltInRows(dao::Database& db)
{
    const QString admin = QString::fromUtf8(kAdministrator);
    const QDate today = QDate::currentDate();

    // Month holds the month of creation so the first start's clock guard reads
    // a number; Start False opens the initial entry.
    db.Execute(QStringLiteral(R"(INSERT INTO "System" ("Ver","Month","Date","Start","ShiGongDan","ShouQian")
                                 VALUES (?,?,?,?,?,?))"),
               {QString::fromUtf8(kDbVersion), today.year() % 100 * 100 + today.month(),
                dao::DateToText(today), 0, 1, 1});

    // The built-in operator logs in with an empty password (empty text: Null
    // would match nothing).
    db.Execute(QStringLiteral(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名","设置时间","Password")
                                 VALUES (?,?,?,?,?))"),
               {QStringLiteral("01"), admin, admin, dao::DateToText(today), QLatin1String("")});

    // The administrator's level holds every right.
    QStringList rightColumns;
    QStringList marks;
    const auto rights = QStringList{
        QStringLiteral("业务查询"), QStringLiteral("空号查询"), QStringLiteral("权限设置"),
        QStringLiteral("优惠金设置"), QStringLiteral("报停查询"), QStringLiteral("欠费查询"),
        QStringLiteral("收费统计"), QStringLiteral("费用设置"), QStringLiteral("区域设置"),
        QStringLiteral("人员设置"), QStringLiteral("开户业务"), QStringLiteral("缴费业务"),
        QStringLiteral("报停业务"), QStringLiteral("复机业务"), QStringLiteral("迁移业务"),
        QStringLiteral("过户业务"), QStringLiteral("变更业务"), QStringLiteral("增机业务"),
        QStringLiteral("补卡业务"), QStringLiteral("销户业务"), QStringLiteral("用户设置")};
    QVariantList rightValues{QStringLiteral("01"), admin};
    for (const QString& right : rights) {
        rightColumns << dao::QuoteIdent(right);
        marks << QStringLiteral("?");
        rightValues << 1;
    }
    db.Execute(QStringLiteral(R"(INSERT INTO "权限设置" ("编号","权限级别",%1) VALUES (?,?,%2))")
                   .arg(rightColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               rightValues);

    // The terminal rows of the fee table are not fee levels; the grid refuses to
    // delete them. Their code is their name, which no real level code takes. The
    // base fees are 0 so a level list that shows them computes nothing odd; the
    // per-level business fees stay empty (= use the uniform fee).
    for (const char* level : {"终端", "增机", "付终端"}) {
        const QString name = QString::fromUtf8(level);
        db.Execute(QStringLiteral(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                                     VALUES (?,?,0,0,0,0))"),
                   {name, name});
    }

    // The business items: the ten the grid protects, and the two the business
    // window reads that the fixed-row grid could never add.
    const char* const items[] = {"电视报停", "电视补卡", "电视过户", "电视迁移", "电视销户",
                                 "宽带报停", "宽带补卡", "宽带过户", "宽带迁移", "宽带销户",
                                 "电视恢复", "电视复机"};
    int number = 0;
    for (const char* item : items) {
        ++number;
        db.Execute(QStringLiteral(R"(INSERT INTO "业务费用" ("编号","名称","费用") VALUES (?,?,0))"),
                   {QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), QString::fromUtf8(item)});
    }
}

}  // namespace

void CreateEmptyDatabase(const QString& path, const QString& password)
{
    dao::Workspace ws;
    // Refuses an existing file (3204) before anything is written; nothing to undo then.
    dao::DatabasePtr db = dao::CreateDatabase(ws, path, password);
    try {
        {
            dao::Transaction tx(ws);
            for (const char* statement : kSchema)
                db->Execute(QString::fromUtf8(statement));
            insertBuiltInRows(*db);
            tx.Commit();
        }
        db->Close();
        ws.Close();
    } catch (...) {
        // A half-made database would later look like a sound one: remove the
        // file (the transaction rolled back as it left its scope).
        try {
            db->Close();
            ws.Close();
        } catch (...) {
        }
        db.reset();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
}
