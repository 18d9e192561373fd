#pragma once
// A subscriber (用户资料) and his TV record (电视资料) as plain values: what the
// business window loads and compares, and what the initial entry shows and
// stores (StartEntry.h).
// Every field is typed; a stored Null is an empty text or nullopt, never a
// zero that could be taken for a real count or amount.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

#include "business/FeeCalc.h"

namespace dao {
class Recordset;
}

namespace business {

struct Subscriber {
    QString serial;                  // 流水号
    QString number;                  // 用户编号
    QString name;                    // 用户名称
    QString phone;                   // 电话号码
    QString formerName;              // 原用户名
    QString idNumber;                // 身份证号
    QString address;                 // 用户地址
    QString area;                    // 区域名称
    std::optional<QDate> openedOn;   // 开户日期
    QString district;                // 小区名称

    bool operator==(const Subscriber&) const = default;
};

struct TvRecord {
    bool exists = false;             // false: the subscriber has no TV record (every field empty)
    QString serial;                  // 流水号
    QString level;                   // 级别名称
    std::optional<int> terminals;    // 终端数量
    std::optional<int> enabled;      // 选通数量
    std::optional<QDate> paidOn;     // 缴费日期
    std::optional<QDate> endDate;    // 终止日期
    std::optional<int> months;       // 缴费月数
    std::optional<QDate> changedOn;  // 操作时间
    QString businessType;            // 业务类型
    std::optional<bool> stopped;     // 报停状态
    std::optional<Fen> parked;       // 暂挂费用: > 0 owed, < 0 in the subscriber's favour
    QString workOrder;               // 施工单号
    QString remark;                  // 备注

    bool operator==(const TvRecord&) const = default;
};

// The current row of a recordset over 用户资料 / 电视资料 (SELECT * or the
// table itself). A column the recordset lacks reads as Null. A date that is
// stored but not a date reads as nullopt; an amount beyond the money range
// throws AppError 6.
Subscriber ReadSubscriber(const dao::Recordset& rs);
TvRecord ReadTvRecord(const dao::Recordset& rs);

// A stored amount (a fee, 暂挂费用) in fen; Null is 0. Throws AppError 6 for an
// amount beyond the money range.
Fen StoredFen(const QVariant& stored);

// The fields a fee is computed from: another seat that changed one of them
// since the record was loaded makes the charge out of date.
bool SameFeeFields(const TvRecord& loaded, const TvRecord& stored);

}  // namespace business
