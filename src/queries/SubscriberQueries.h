#pragma once
// The subscriber lists of the query dialogs (subscribers, new installations,
// relocations, suspensions, forced stops) and of the arrears query: what
// each dialog's boxes hold, and the statement, title and subtotal request
// each hands to the result list. Every list joins 用户资料 (alias u) one to
// one with the service table of its line of business (alias s), so a
// subscriber without a service record is never listed; every typed text is
// bound.
#include <QDate>
#include <QString>

#include "queries/QueryParts.h"

namespace queries {

// What the result list is asked to show: the statement, the title and the
// three subtotal numbers of ShowQuery (columns counted from 0; 0: none).
struct SubscriberList {
    Statement statement;
    QString title;
    int iListSUM = 0;
    int iListSum1 = 0;
    int iListSum2 = 0;
};

// 用户查询: by opening date while `byOpening` (cekKaiHuShiJian) is
// checked, otherwise by the keywords that are filled (none: everyone).
struct UserFindChoice {
    bool tv = true;           // bDs
    bool byOpening = false;   // cekKaiHuShiJian
    Period period;            // 开户日期
    QString name;             // txtMingCheng: in 用户名称
    QString oldName;          // txtOldName: in 原用户名
    QString remark;           // txtBeiZhu: in the service record's 备注
    Advanced advanced;
};

// 新装用户查询: opened in the period; while `onlyNew` (cekXinZhuang) is
// checked, only those whose last business is still the opening.
struct XinZhangChoice {
    bool tv = true;   // bDsBaoTing
    Period period;
    bool onlyNew = true;
    Advanced advanced;
};

// 迁移用户查询: last business done in the period; TV: while `lastWasMove`
// (cekQianQi) is checked that business is a relocation, while it is clear
// the subscriber has a former name. Broadband: always a relocation.
struct QianYiChoice {
    bool tv = true;
    Period period;
    bool lastWasMove = true;
    Advanced advanced;
};

// 报停用户查询 and 强停用户查询: last business, a suspension or a forced
// stop, done in the period.
struct StopChoice {
    bool tv = true;
    Period period;
    Advanced advanced;
};

// 未停用户欠费查询: service period ended before the day `end` (its time of
// day does not count) and not suspended.
struct QianFeiChoice {
    bool tv = true;   // bDsQianFei
    QDate end;
    Advanced advanced;
};

SubscriberList UserFindList(const UserFindChoice& choice);
SubscriberList XinZhangList(const XinZhangChoice& choice);
SubscriberList QianYiList(const QianYiChoice& choice);
SubscriberList BaoTingList(const StopChoice& choice);
SubscriberList QiangTingList(const StopChoice& choice);
SubscriberList QianFeiList(const QianFeiChoice& choice);

}  // namespace queries
