#pragma once
// A database made by the schema code for the confirmation's writes, with the
// subscriber of ConfirmTestValues.h stored as the values say he was loaded,
// and a neighbour whose rows no confirmation of 000123 may touch:
//   000123 / 01010005 张三, TV: 普通, 1 terminal, 1 选通, paid 2024-02-03 for 3
//          months until 2024-05-31, "缴费", running, nothing pending, work
//          order 77; two earlier charges.
//   000200 / 01010004 李四, TV with work order 100; one charge.
//   District 0101 幸福小区 with 最大编号 5; areas 城东 (100) and 城西 (80); level 普通;
//   System.ShiGongDan 100.
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ConfirmTestValues.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

namespace confirmtest {

inline const QString kPassword = QStringLiteral("确认测试-7781");

class ConfirmDb : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }

public:   // the cases of a table read the database through these

    // A fresh database (each case of a table starts from it).
    void Reopen()
    {
        db.reset();
        ws = std::make_unique<dao::Workspace>();
        path = testenv::NewFolder(QStringLiteral("confirm")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(path, kPassword);
        db = ws->OpenDatabase(path, kPassword);
        Exec(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',100),('02','城西',80))");
        Exec(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                VALUES ('P','普通',300,20,50,5))");
        Exec(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('0101','幸福小区',5))");
        Exec(R"(UPDATE "System" SET "ShiGongDan" = 100)");
        AddSubscriber("000123", "01010005", "张三");
        AddTv("000123", "77");
        AddSubscriber("000200", "01010004", "李四");
        AddTv("000200", "100");
        AddCharge("01010005", "2024-02-03", 60);
        AddCharge("01010005", "2023-11-02", 60);
        AddCharge("01010004", "2024-01-05", 120);
    }

    void Exec(const char* sql, const QVariantList& params = {})
    {
        db->Execute(QString::fromUtf8(sql), params);
    }

    void AddSubscriber(const char* serial, const char* number, const char* name)
    {
        Exec(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","原用户名","身份证号","用户地址","区域名称","开户日期")
                VALUES (?,?,?,'5550000','','110','一街1号','城东','2020-03-01'))",
             {QString::fromUtf8(serial), QString::fromUtf8(number), QString::fromUtf8(name)});
    }
    void AddTv(const char* serial, const char* workOrder)
    {
        Exec(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","缴费月数",
                                        "操作时间","业务类型","报停状态","暂挂费用","施工单号","备注")
                VALUES (?,'普通',1,1,'2024-02-03','2024-05-31',3,'2024-02-03','缴费',0,NULL,?,'旧备注'))",
             {QString::fromUtf8(serial), QString::fromUtf8(workOrder)});
    }
    void AddCharge(const char* number, const char* date, double total)
    {
        Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","应收合计","实缴合计","收费日期","服务期限","操作员")
                VALUES (?,'电视缴费',?,?,?,'x','管理员'))",
             {QString::fromUtf8(number), total, total, QString::fromUtf8(date)});
    }

    // The stored TV record of 000123 as the form says it was loaded.
    void StoreLoadedTv(const Form& f)
    {
        Exec(R"(UPDATE "电视资料" SET "终端数量" = ?, "选通数量" = ?, "终止日期" = ?, "暂挂费用" = ?,
                "报停状态" = ?, "业务类型" = ? WHERE "流水号" = '000123')",
             {f.oldTerminals, f.oldXuanTong, dao::ToStorage(f.end), f.parked, f.stopped, f.businessType});
    }

    std::vector<Row> Rows(const char* sql, const QVariantList& params = {})
    {
        dao::RecordsetPtr rs = db->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, params);
        std::vector<Row> rows;
        for (; !rs->Eof(); rs->MoveNext()) {
            Row row;
            const dao::Fields fields = rs->Fields();
            for (int i = 0; i < fields.Count(); ++i)
                row[fields[i].Name().toStdString()] = Text(fields[i].Value());
            rows.push_back(row);
        }
        return rows;
    }
    Row One(const char* sql, const QVariantList& params = {})
    {
        const std::vector<Row> rows = Rows(sql, params);
        EXPECT_EQ(rows.size(), 1u) << sql;
        return rows.empty() ? Row() : rows.front();
    }
    long Count(const char* sql, const QVariantList& params = {})
    {
        return db->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, params)->Value(0).toInt();
    }
    long WorkOrderCounter() { return Count(R"(SELECT "ShiGongDan" FROM "System")"); }

    // Every row of every table a confirmation may write, as text: equal
    // before and after means nothing was written.
    std::string Fingerprint()
    {
        std::string all;
        for (const char* table : {"用户资料", "电视资料", "收费资料", "销户资料", "小区代码", "PrintRecord", "System"}) {
            all += table;
            const std::string sql = std::string("SELECT * FROM \"") + table + "\" ORDER BY rowid";
            for (const Row& row : Rows(sql.c_str())) {
                for (const auto& [k, v] : row)
                    all += "|" + k + "=" + v;
                all += "\n";
            }
        }
        return all;
    }

    QString path;
    std::unique_ptr<dao::Workspace> ws;
    dao::DatabasePtr db;
};

}  // namespace confirmtest
