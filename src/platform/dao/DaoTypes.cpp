// Error numbers, declared types and the conversion of values between the
// program's QVariants and what the engine stores.
#include "platform/dao/DaoPrivate.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace dao {

// Passes the number and description to NumberedError together with a UTF-8 text of the form
// "number: description", so number 7 with description x gives "7: x".
DaoError::DaoError(int number, QString description)
    : NumberedError(number, description, QStringLiteral("%1: %2").arg(number).arg(description).toUtf8())
{
}

// Wraps a name in double quotes for use as an SQL identifier and doubles each embedded quote so it
// cannot end the identifier early: a"b becomes "a""b".
QString QuoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Makes text into a LIKE pattern that expects backslash as its escape character. Backslash,
// percent and underscore are escaped so they match literally. With wildcards set, * becomes % and
// ? becomes _, so a_b* gives a\_b% with wildcards and a\_b* without.
QString LikeText(const QString& text, bool wildcards)
{
    QString out;
    // Reserves a little beyond the input, since escaping only ever adds characters.
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (wildcards && c == QLatin1Char('*')) {
            out += QLatin1Char('%');
        } else if (wildcards && c == QLatin1Char('?')) {
            out += QLatin1Char('_');
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// yyyy-MM-dd and HH:mm:ss written out by hand, as Qt's format strings would
// write them for the years 1 to 9999: the format-driven toString costs more
// than all the rest of storing a value.
char* twoDigitsOut(char* p, int v)
{
    *p++ = char('0' + v / 10);
    *p++ = char('0' + v % 10);
    // Returns the position after the two digits so calls can be chained; v must lie between 0 and
    // 99 for both digits to be right.
    return p;
}

// Writes a date as exactly ten characters, yyyy-MM-dd, with no terminator, and returns the
// position after them. The year is padded by hand, so year 987 gives the digits 0, 9, then 87,
// that is 0987. This padding is correct only for years 1 to 9999, which is why callers test
// plainYear first.
char* dayOut(char* p, const QDate& d)
{
    const int y = d.year();
    *p++ = char('0' + y / 1000);
    *p++ = char('0' + y / 100 % 10);
    p = twoDigitsOut(p, y % 100);
    *p++ = '-';
    p = twoDigitsOut(p, d.month());
    *p++ = '-';
    return twoDigitsOut(p, d.day());
}

// True when the year fits the hand-written four-digit path; years outside 1 to 9999, negative ones
// included, go through Qt's formatter instead.
bool plainYear(const QDate& d)
{
    return d.year() >= 1 && d.year() <= 9999;
}

// Builds the 19-character yyyy-MM-dd HH:mm:ss text from a separate day and time, so callers that
// have only a QDate never construct a QDateTime; only years outside 1 to 9999 fall back to
// QDateTime's toString.
QString dayTimeText(const QDate& day, const QTime& time)
{
    if (!plainYear(day))
        return QDateTime(day, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Ten date characters, one space and eight time characters; no terminator is written because
    // fromLatin1 is given the length.
    char buf[19];
    char* p = dayOut(buf, day);
    *p++ = ' ';
    p = twoDigitsOut(p, time.hour());
    *p++ = ':';
    p = twoDigitsOut(p, time.minute());
    *p++ = ':';
    // The returned pointer is not needed, since the buffer is full after the seconds.
    twoDigitsOut(p, time.second());
    return QString::fromLatin1(buf, 19);
}

}  // namespace

// An invalid date gives an empty QString; other dates are written as ten characters, with the
// formatter used only for years outside 1 to 9999.
QString DateToText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    if (!plainYear(date))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    char buf[10];
    dayOut(buf, date);
    return QString::fromLatin1(buf, 10);
}

// An invalid date-time gives an empty string; otherwise seconds are the smallest unit written, so
// milliseconds are dropped.
QString DateTimeToText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dayTimeText(dateTime.date(), dateTime.time()) : QString();
}

// Converts a value for a column with no declared type. Null and invalid become an empty QVariant,
// Bool becomes 1 or 0, dates and times become text, Float widens to double, and every other type
// is returned unchanged for BindValue to handle.
QVariant ToStorage(const QVariant& value)
{
    if (detail::IsNull(value))
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return DateToText(value.toDate());
    case QMetaType::QDateTime:
        return DateTimeToText(value.toDateTime());
    case QMetaType::QTime:
        // Times alone are stored as eight-character HH:mm:ss text, so any milliseconds are
        // dropped.
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Float:
        return double(value.toFloat());
    default:
        return value;
    }
}

namespace detail {

const char* const kQueryDefsTable = "QueryDefs";

// Maps an error number to its default message. Any number without its own case, errGeneral
// included, gets the generic engine-error text. Throw uses this whenever no description is given.
QString JetText(int number)
{
    switch (number) {
    case errInvalidArgument: return QStringLiteral("无效的参数。");
    case errTooManyTransactions: return QStringLiteral("不能开始事务；已经嵌套了太多的事务。");
    case errQueryExists: return QStringLiteral("对象已存在。");
    case errFieldTooSmall: return QStringLiteral("字段太小，不能接受所要添加的数据。");
    case errNoIndex: return QStringLiteral("没有当前索引，操作无效。");
    case errUpdateWithoutEdit: return QStringLiteral("更新或取消更新时没有使用 AddNew 或 Edit。");
    case errNoCurrentRecord: return QStringLiteral("没有当前记录。");
    case errDuplicateKey:
        return QStringLiteral("由于将在索引、主关键字或关系中创建重复的值，请求对表的改变没有成功。"
                              "请改变字段中的数据，或删除、重新定义索引以允许重复的值，然后再试一次。");
    case errFileNotFound: return QStringLiteral("找不到文件。");
    case errNotUpdatable: return QStringLiteral("不能更新。数据库或对象为只读。");
    case errWrongPassword: return QStringLiteral("密码不对或文件已损坏。");
    case errTransaction: return QStringLiteral("试图提交或回滚事务，但没有启动事务。");
    case errTransactionAborted:
        return QStringLiteral("事务已因错误被数据库引擎撤消，其中的更改都未保存。请回滚事务后重试。");
    case errInUse: return QStringLiteral("无法使用文件；文件已在使用中。");
    case errCorrupt: return QStringLiteral("数据库已损坏，无法打开。");
    case errCannotOpen: return QStringLiteral("无法打开文件。");
    case errSyntax: return QStringLiteral("查询表达式中有语法错误。");
    case errNoSuchTable: return QStringLiteral("找不到输入表或查询。");
    case errInvalidBookmark: return QStringLiteral("不是有效的书签。");
    case errFieldNotUpdatable: return QStringLiteral("不能更新此字段。");
    case errRecordDeleted: return QStringLiteral("记录已被删除。");
    case errFieldExists: return QStringLiteral("字段已存在，不能定义字段多次。");
    case errFileExists: return QStringLiteral("数据库已存在。");
    case errNotTableType: return QStringLiteral("对于这种类型的对象，操作无效。");
    case errLocked:
        return QStringLiteral("数据库正被其他工作站使用并已锁定，等待超时。请稍后再试。");
    case errItemNotFound: return QStringLiteral("在此集合中找不到项目。");
    case errRequired: return QStringLiteral("字段不能包含 Null 值，因为此字段是必填字段。");
    case errValidation: return QStringLiteral("数据违反了表的验证规则。");
    case errNotADatabase: return QStringLiteral("不可识别的数据库格式。");
    case errNotOurDatabase: return QStringLiteral("不是本系统的加密数据库。");
    case errObjectInvalid: return QStringLiteral("对象无效或不再被设置。");
    case errConversion: return QStringLiteral("数据类型转换错误。");
    case errTypeMismatch: return QStringLiteral("条件表达式中数据类型不匹配。");
    default: return QStringLiteral("数据库引擎错误。");
    }
}

// Throws a DaoError. An empty description is replaced by the standard text for the number, so
// Throw(errLocked) and Throw(errLocked, JetText(errLocked)) throw the same message.
void Throw(int number, const QString& description)
{
    throw DaoError(number, description.isEmpty() ? JetText(number) : description);
}

// Turns an SQLite result code into a DaoError. The message is the connection's last error when a
// handle is given, or the code's generic text otherwise. A non-empty context is prefixed to it,
// but that detail appears only in the general and cannot-open errors.
void ThrowEngine(sqlite3* db, int rc, const QString& context)
{
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString detail = context.isEmpty() ? msg : context + QStringLiteral("：") + msg;
    // The low byte is the primary result code, so extended codes land on their primary case; the
    // nested constraint switch looks at the full extended code instead.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Busy and locked both become the lock-timeout error with its standard text, and the
        // engine's message is dropped.
        Throw(errLocked);
    case SQLITE_CONSTRAINT:
        switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID: {
            // "UNIQUE constraint failed: 表.列1, 表.列2": the key that refused it.
            DaoError e(errDuplicateKey, JetText(errDuplicateKey));
            QStringList fields;
            // Takes the text after the first colon, splits it on commas and keeps what follows the
            // last dot of each part, so "UNIQUE constraint failed: t.a, t.b" gives the key fields
            // a and b.
            for (const QString& part : msg.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                fields.append(part.trimmed().section(QLatin1Char('.'), -1));
            e.SetKeyFields(fields);
            // Thrown directly rather than through Throw, because the key fields must be set on
            // this object before it leaves.
            throw e;
        }
        case SQLITE_CONSTRAINT_NOTNULL: {
            // "NOT NULL constraint failed: 表.字段"
            QString field = msg.section(QLatin1Char(':'), 1).trimmed();
            // Keeps only what follows the last dot, so "t.name" becomes name in the message.
            field = field.section(QLatin1Char('.'), -1);
            Throw(errRequired, QStringLiteral("字段 '%1' 不能包含 Null 值，因为此字段是必填字段。请输入一个值。")
                                   .arg(field));
        }
        // Check failures and every other constraint kind map to the validation error, with the
        // engine's message appended in parentheses.
        case SQLITE_CONSTRAINT_CHECK:
            Throw(errValidation, JetText(errValidation) + QStringLiteral("（%1）").arg(msg));
        default:
            Throw(errValidation, JetText(errValidation) + QStringLiteral("（%1）").arg(msg));
        }
    // Format, corruption, read-only and type-mismatch codes map to fixed errors that carry only
    // their standard text.
    case SQLITE_NOTADB:
        Throw(errNotADatabase);
    case SQLITE_CORRUPT:
        Throw(errCorrupt);
    case SQLITE_READONLY:
        Throw(errNotUpdatable);
    case SQLITE_MISMATCH:
        Throw(errConversion);
    case SQLITE_ERROR:
        // A keyed page that fails its authentication code is reported while
        // reading as a bare SQLITE_ERROR with the engine's generic text.
        if (db && msg == QString::fromUtf8(sqlite3_errstr(SQLITE_ERROR)))
            Throw(errCorrupt);
        // Any other SQLITE_ERROR is a general error carrying the context and the engine text.
        Throw(errGeneral, JetText(errGeneral) + QStringLiteral("（%1）").arg(detail));
    case SQLITE_CANTOPEN:
        Throw(errCannotOpen, JetText(errCannotOpen) + QStringLiteral("（%1）").arg(detail));
    // Every remaining code becomes a general error with the detail in parentheses.
    default:
        Throw(errGeneral, JetText(errGeneral) + QStringLiteral("（%1）").arg(detail));
    }
}

// Reports a failure to prepare sql. A primary SQLITE_ERROR counts as a missing table when the
// engine's message starts with "no such table", and as a syntax error otherwise. Other codes go
// through ThrowEngine. Whatever DaoError results is caught by reference, given the statement and
// rethrown as the same object.
void ThrowCompileError(sqlite3* db, int rc, const QString& sql)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    try {
        if ((rc & 0xff) == SQLITE_ERROR) {
            if (msg.startsWith(QLatin1String("no such table")))
                Throw(errNoSuchTable, JetText(errNoSuchTable) + QStringLiteral("（%1）").arg(msg));
            Throw(errSyntax, JetText(errSyntax) + QStringLiteral("（%1）").arg(msg));
        }
        ThrowEngine(db, rc);
    } catch (DaoError& e) {
        e.SetStatement(sql);   // the text only: values are bound later, never part of it
        throw;
    }
}

// ---- declared types -----------------------------------------------------------

TypeInfo ParseDeclaredType(const QString& declared)
{
    // Starts from the TypeInfo defaults; known is set true below and cleared only in the fallback
    // branch.
    TypeInfo t;
    // Upper-casing makes every comparison below case-insensitive, so varchar(20) and VARCHAR(20)
    // give the same type.
    QString d = declared.trimmed().toUpper();
    int size = -1;
    // Matches a type name followed by a size in parentheses, with an optional second number as in
    // DECIMAL(10,2) that is read and dropped. The name part is lazy so spaces before the
    // parenthesis go to \s*. The pattern is static so it is compiled once.
    static const QRegularExpression sizeRe(QStringLiteral("^([A-Z0-9_ ]*?)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\)"));
    auto m = sizeRe.match(d);
    if (m.hasMatch()) {
        // VARCHAR(20) gives size 20 and the name VARCHAR; without parentheses, size stays -1.
        size = m.captured(2).toInt();
        d = m.captured(1).trimmed();
    }
    // Only the first word names the type ("LONGTEXT", "TEXT", ...).
    d = d.section(QLatin1Char(' '), 0, 0);
    t.known = true;
    if (d == QLatin1String("TEXT") || d == QLatin1String("VARCHAR") || d == QLatin1String("CHAR")
        || d == QLatin1String("NVARCHAR") || d == QLatin1String("NCHAR") || d == QLatin1String("STRING")) {
        t.type = dbText;
        // Text takes the declared size when it is positive and 255 otherwise, so TEXT(0) and plain
        // TEXT both give 255.
        t.size = size > 0 ? size : 255;
    } else if (d == QLatin1String("LONGTEXT") || d == QLatin1String("MEMO") || d == QLatin1String("NOTE")
               || d == QLatin1String("LONGCHAR") || d == QLatin1String("CLOB")) {
        // Memo and long binary set no size and keep whatever TypeInfo starts with.
        t.type = dbMemo;
    } else if (d == QLatin1String("BOOLEAN") || d == QLatin1String("BIT") || d == QLatin1String("YESNO")
               || d == QLatin1String("LOGICAL") || d == QLatin1String("BOOL")) {
        t.type = dbBoolean;
        t.size = 1;
    } else if (d == QLatin1String("BYTE") || d == QLatin1String("TINYINT")) {
        t.type = dbByte;
        t.size = 1;
    } else if (d == QLatin1String("INTEGER") || d == QLatin1String("SMALLINT") || d == QLatin1String("SHORT")
               || d == QLatin1String("INTEGER2")) {
        t.type = dbInteger;
        t.size = 2;
    } else if (d == QLatin1String("LONG") || d == QLatin1String("INT") || d == QLatin1String("INTEGER4")
               || d == QLatin1String("COUNTER") || d == QLatin1String("AUTOINCREMENT")) {
        t.type = dbLong;
        t.size = 4;
    } else if (d == QLatin1String("SINGLE") || d == QLatin1String("REAL") || d == QLatin1String("FLOAT4")) {
        t.type = dbSingle;
        t.size = 4;
    } else if (d == QLatin1String("DOUBLE") || d == QLatin1String("FLOAT") || d == QLatin1String("FLOAT8")
               || d == QLatin1String("NUMBER") || d == QLatin1String("NUMERIC") || d == QLatin1String("DECIMAL")) {
        t.type = dbDouble;
        t.size = 8;
    } else if (d == QLatin1String("CURRENCY") || d == QLatin1String("MONEY")) {
        t.type = dbCurrency;
        t.size = 8;
    } else if (d == QLatin1String("DATE")) {
        t.type = dbDate;
        t.size = 8;
    } else if (d == QLatin1String("DATETIME") || d == QLatin1String("TIMESTAMP") || d == QLatin1String("TIME")) {
        t.type = dbDate;
        t.size = 8;
        t.withTime = true;
    } else if (d == QLatin1String("LONGBINARY") || d == QLatin1String("BLOB") || d == QLatin1String("BINARY")
               || d == QLatin1String("IMAGE") || d == QLatin1String("OLEOBJECT")) {
        t.type = dbLongBinary;
    } else {
        // An unrecognised or empty name is treated as 255-character text, with known cleared.
        t.known = false;
        t.type = dbText;
        t.size = 255;
    }
    return t;
}

// Gives the declared type name to write for a DataType. Each name it returns parses back through
// ParseDeclaredType to the same type, dbDate as DATETIME with withTime set. Text sizes above 255
// are cut to 255 and non-positive sizes become 50, so 300 gives TEXT(255) and 0 gives TEXT(50).
QString DeclaredTypeFor(DataType type, int size)
{
    switch (type) {
    case dbBoolean: return QStringLiteral("BOOLEAN");
    case dbByte: return QStringLiteral("BYTE");
    case dbInteger: return QStringLiteral("INTEGER");
    case dbLong: return QStringLiteral("LONG");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("SINGLE");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbText: return QStringLiteral("TEXT(%1)").arg(size > 0 ? qMin(size, 255) : 50);
    case dbMemo: return QStringLiteral("LONGTEXT");
    case dbLongBinary: return QStringLiteral("LONGBINARY");
    }
    // Reached only for a value with no case above, which is reported as an invalid argument.
    Throw(errInvalidArgument);
}

// ---- values -------------------------------------------------------------------

bool IsNull(const QVariant& v)
{
    // Both an invalid QVariant and one holding std::nullptr_t count as null; an empty string or a
    // zero does not.
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

// Reads column col of the current row by the type SQLite stored: integers as qlonglong, reals as
// double, text as QString, blobs as QByteArray and NULL as an invalid QVariant. No declared type
// is applied here; FromStorage does that.
QVariant ReadRaw(sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        // The length is fetched after the text pointer, in the order SQLite asks for, and passed
        // explicitly so embedded zero bytes are kept.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, col)));
    }
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, col));
        // A zero-length blob gives an empty QByteArray.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, col)));
    }
    default:
        return QVariant();
    }
}

// Same mapping as ReadRaw, for an sqlite3_value rather than a statement column.
QVariant ReadValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return QVariant();
    }
}

namespace {

// The stored forms are parsed by hand: Qt's format-driven parser costs more
// than reading the row itself.
int digits(const QString& s, int from, int count)
{
    // Reads count decimal digits starting at from; any non-digit gives -1, so callers test for a
    // negative result. The caller must keep the range within s.
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Fast check for a yyyy-MM-dd prefix. The dashes must be at positions 4 and 7 and the three fields
// all digits. The result is true only when they form a real day, so day 30 of month 2 fails.
// Anything after the tenth character is ignored here.
bool isoDate(const QString& s, QDate* out)
{
    if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return false;
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return false;
    *out = QDate(y, m, d);
    return out->isValid();
}

QDate parseDate(const QString& text)
{
    QDate quick;
    // The quick result is used only when the prefix ends the text or is followed by a space or T,
    // so a time part may follow; any other eleventh character falls through to the slower formats.
    if (isoDate(text, &quick) && (text.size() == 10 || text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))
        return quick;
    const QString t = text.trimmed();
    // Slower fallback. Each format is tried first on the first ten characters, accepted when the
    // text ends there or continues with whitespace or T, then on the whole trimmed text. This
    // admits single-digit months and days, slashes and dots.
    static const char* const formats[] = {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy/MM/dd", "yyyy.M.d"};
    for (const char* f : formats) {
        QDate d = QDate::fromString(t.left(10).trimmed(), QLatin1String(f));
        if (d.isValid() && (t.size() <= 10 || t.at(10).isSpace() || t.at(10) == QLatin1Char('T')))
            return d;
        d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // Text that no format reads gives an invalid QDate, which callers treat as not a date.
    return QDate();
}

// Reads a stored date-time. Exactly ten ISO characters give midnight of that day. Exactly
// nineteen, with a space or T at position 10 and colons at 13 and 16, are read by hand. Everything
// else goes through Qt's formats, milliseconds included, and finally through parseDate for a bare
// date.
QDateTime parseDateTime(const QString& text)
{
    QDate day;
    if (isoDate(text, &day)) {
        if (text.size() == 10)
            return QDateTime(day, QTime(0, 0));
        if (text.size() == 19 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T'))
            && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':')) {
            // digits returns -1 for a non-digit, which makes the QTime invalid, so a malformed
            // time falls through to the slower formats instead of being accepted.
            const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
            if (time.isValid())
                return QDateTime(day, time);
        }
    }
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                                          "yyyy-M-d H:m:s", "yyyy/M/d H:m:s", "yyyy-MM-dd HH:mm:ss.zzz"};
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    const QDate d = parseDate(t);
    // A date in another separator style with no time part becomes midnight; text longer than ten
    // characters is refused here, even when parseDate would read its date prefix.
    if (d.isValid() && t.size() <= 10)
        return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

// A number from what a person typed or the program passed; false when it is none.
bool toNumber(const QVariant& v, double* out)
{
    // Bool counts as 1 or 0. Built-in numeric types convert directly and fail when not finite, so
    // NaN and infinity are refused. Strings and byte arrays are trimmed and parsed in the C
    // locale, so only a dot separates decimals and blank text is no number. Every other type,
    // dates included, is refused.
    switch (v.typeId()) {
    case QMetaType::Bool:
        *out = v.toBool() ? 1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        return std::isfinite(*out);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        *out = QLocale::c().toDouble(s, &ok);
        return ok && std::isfinite(*out);
    }
    default:
        return false;
    }
}

bool integralValue(const QVariant& v, qint64* out)
{
    // Int and LongLong are taken as they are, so the full 64-bit range stays exact; everything
    // else becomes a double through toNumber first.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        *out = v.toLongLong();
        return true;
    }
    double d = 0;
    if (!toNumber(v, &d))
        return false;
    // Banker's rounding, as the program's own conversions round.
    d = std::nearbyint(d);
    // Values beyond about 9.2e18 are refused before the cast, since converting a double outside
    // the qint64 range is undefined.
    if (d < -9.2e18 || d > 9.2e18)
        return false;
    *out = qint64(d);
    return true;
}

// Counts Unicode code points, taking a high surrogate followed by a low one as a single character.
// A character outside the Basic Multilingual Plane therefore counts 1 though its QString size is
// 2, and a lone surrogate counts 1.
int codePoints(const QString& s)
{
    int n = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// Text form of a value for text and binary columns. Dates use the same stored form as date
// columns, and Bool becomes True or False. Doubles keep 15 significant digits and floats 7, so
// 0.1f is written 0.1 rather than its widened double's digits. Other types use QVariant::toString.
QString textOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return DateToText(v.toDate());
    case QMetaType::QDateTime:
        return DateTimeToText(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Float:
        return QString::number(v.toFloat(), 'g', 7);
    default:
        return v.toString();
    }
}

[[noreturn]] void conversionError(const ColumnInfo& col, const QVariant& value)
{
    // The value is what a person typed: the error names the field only, as
    // it goes to the operator's notice and the log.
    Q_UNUSED(value);
    // Every conversion failure for a typed field ends here, with errConversion and the field's
    // name.
    Throw(errConversion, QStringLiteral("数据类型转换错误：字段 '%1' 不能接受这个值。").arg(col.name));
}

}  // namespace

// Turns what ReadRaw produced into the program's value for a column. Untyped columns return the
// stored value, narrowing an integer to int when it fits. Typed columns convert values held in a
// readable form. Anything that cannot be read is returned unchanged rather than raising an error,
// so reading never loses a stored value.
QVariant FromStorage(const ColumnInfo& col, const QVariant& raw)
{
    if (IsNull(raw))
        return QVariant();
    if (!col.typed) {
        if (raw.typeId() == QMetaType::LongLong) {
            const qlonglong n = raw.toLongLong();
            // 5 becomes int 5, while 5000000000 stays a qlonglong.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return QVariant(int(n));
        }
        return raw;
    }
    const int storage = raw.typeId();
    const bool numeric = storage == QMetaType::LongLong || storage == QMetaType::Double;
    switch (col.type) {
    case dbBoolean:
        if (numeric)
            return QVariant(raw.toDouble() != 0);
        if (storage == QMetaType::QString) {
            // Text is true or false by word, ignoring case, or else by its number, so "0" is false
            // and "2" is true; any other text is returned as it is.
            const QString s = raw.toString().trimmed().toLower();
            if (s == QLatin1String("true"))
                return QVariant(true);
            if (s == QLatin1String("false"))
                return QVariant(false);
            bool ok = false;
            const double d = QLocale::c().toDouble(s, &ok);
            if (ok)
                return QVariant(d != 0);
        }
        return raw;
    case dbByte:
    case dbInteger:
    case dbLong:
        if (storage == QMetaType::LongLong) {
            const qlonglong n = raw.toLongLong();
            // An integer beyond the int range is kept as a qlonglong instead of being cut.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return QVariant(int(n));
            return raw;
        }
        if (storage == QMetaType::Double)
            return QVariant(int(std::nearbyint(raw.toDouble())));
        if (storage == QMetaType::QString) {
            bool ok = false;
            // Text is accepted only as a whole decimal integer, so "2.0" stays text.
            const int n = raw.toString().trimmed().toInt(&ok);
            if (ok)
                return QVariant(n);
        }
        return raw;
    case dbSingle:
        if (numeric)
            return QVariant(float(raw.toDouble()));
        if (storage == QMetaType::QString) {
            bool ok = false;
            const double d = QLocale::c().toDouble(raw.toString().trimmed(), &ok);
            if (ok)
                return QVariant(float(d));
        }
        return raw;
    case dbDouble:
    case dbCurrency:
        // Currency reads back as a plain double; its four-decimal rounding happens only on
        // writing.
        if (numeric)
            return QVariant(raw.toDouble());
        if (storage == QMetaType::QString) {
            bool ok = false;
            const double d = QLocale::c().toDouble(raw.toString().trimmed(), &ok);
            if (ok)
                return QVariant(d);
        }
        return raw;
    case dbDate:
        if (storage == QMetaType::QString) {
            const QString s = raw.toString();
            // The column's withTime flag picks the parser. A date-only column gives a QDate, and a
            // date-time column gives a QDateTime, with a bare date read as midnight.
            if (col.withTime) {
                const QDateTime dt = parseDateTime(s);
                if (dt.isValid())
                    return QVariant(dt);
            } else {
                const QDate d = parseDate(s);
                if (d.isValid())
                    return QVariant(d);
            }
        }
        // Numeric storage, and text that no format reads, are returned as stored.
        return raw;
    case dbText:
    case dbMemo:
        if (storage == QMetaType::QString)
            return raw;
        if (storage == QMetaType::Double)
            return QVariant(QString::number(raw.toDouble(), 'g', 15));
        if (storage == QMetaType::LongLong)
            return QVariant(QString::number(raw.toLongLong()));
        // A blob in a text column is read as UTF-8 text.
        return QVariant(raw.toString());
    case dbLongBinary:
        if (storage == QMetaType::QString)
            return QVariant(raw.toString().toUtf8());
        return raw;
    }
    return raw;
}

// Checks and converts a value for writing into a column. Null stays null and untyped columns use
// ToStorage. Typed columns take a value only when it converts to the column's type and range, and
// throw otherwise. The results are text for text, memo and dates; 0 or 1 for booleans; integers
// for whole-number types; and doubles for reals.
QVariant ToFieldStorage(const ColumnInfo& col, const QVariant& value)
{
    if (IsNull(value))
        return QVariant();
    if (!col.typed)
        return ToStorage(value);
    switch (col.type) {
    case dbText:
    case dbMemo: {
        const QString s = textOf(value);
        // Only text columns have a limit, and it counts code points rather than UTF-16 units, so a
        // limit of 10 accepts 10 characters outside the Basic Multilingual Plane; memo has no
        // limit.
        if (col.type == dbText && col.size > 0 && codePoints(s) > col.size)
            Throw(errFieldTooSmall, QStringLiteral("字段 '%1' 的内容太长：最多只能有 %2 个字符。")
                                        .arg(col.name)
                                        .arg(col.size));
        return QVariant(s);
    }
    case dbBoolean: {
        // After trimming and ignoring case, true/false, yes/no, on/off and the Chinese forms
        // listed are accepted as words; any other value must be a number, where anything non-zero
        // means true.
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"),
                                            QStringLiteral("是"), QStringLiteral("真")};
            static const QStringList no = {QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off"),
                                           QStringLiteral("否"), QStringLiteral("假")};
            if (yes.contains(s))
                return QVariant(qlonglong(1));
            if (no.contains(s))
                return QVariant(qlonglong(0));
        }
        double d = 0;
        if (!toNumber(value, &d))
            conversionError(col, value);
        return QVariant(qlonglong(d != 0 ? 1 : 0));
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
        qint64 n = 0;
        // Fractions are rounded half to even first, so 254.5 written to a Byte column stores 254.
        if (!integralValue(value, &n))
            conversionError(col, value);
        // Byte allows 0 to 255, Integer -32768 to 32767 and Long the 32-bit range, so 300 in a
        // Byte column or 2.5e9 in a Long column fails.
        const qint64 lo = col.type == dbByte ? 0 : col.type == dbInteger ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = col.type == dbByte ? 255 : col.type == dbInteger ? 32767 : std::numeric_limits<qint32>::max();
        if (n < lo || n > hi)
            conversionError(col, value);
        return QVariant(qlonglong(n));
    }
    case dbSingle:
    case dbDouble:
    case dbCurrency: {
        double d = 0;
        if (!toNumber(value, &d))
            conversionError(col, value);
        if (col.type == dbSingle) {
            // A Single value beyond float's largest finite value is refused. Others are rounded to
            // float precision and stored as the widened double, so the stored number is one a
            // float can hold.
            if (std::fabs(d) > std::numeric_limits<float>::max())
                conversionError(col, value);
            d = double(float(d));
        } else if (col.type == dbCurrency) {
            // Currency keeps four decimal places: 1.23456 times 10000 is 12345.6, which rounds to
            // 12346, and dividing back gives 1.2346.
            d = std::nearbyint(d * 10000.0) / 10000.0;
        }
        return QVariant(d);
    }
    case dbDate: {
        // A day alone needs no QDateTime: making one looks the local time
        // zone up, which costs a system call.
        QDate day;
        // Midnight is used when the value carries no time.
        QTime time(0, 0);
        switch (value.typeId()) {
        case QMetaType::QDate:
            day = value.toDate();
            break;
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (dt.isValid()) {
                day = dt.date();
                time = dt.time();
            }
            break;
        }
        case QMetaType::QString:
            // Trimmed text of ten characters or fewer is read as a day alone; longer text must
            // read as a date-time, and its time part is kept.
            if (value.toString().trimmed().size() <= 10) {
                day = parseDate(value.toString());
            } else {
                const QDateTime dt = parseDateTime(value.toString());
                if (dt.isValid()) {
                    day = dt.date();
                    time = dt.time();
                }
            }
            break;
        // Numbers and other types are not accepted as dates and lead to the error below.
        default:
            break;
        }
        if (!day.isValid())
            conversionError(col, value);
        // A date-time column gets the 19-character text and a date-only column the 10-character
        // day, so a time given to a date-only column is dropped.
        return QVariant(col.withTime ? dayTimeText(day, time) : DateToText(day));
    }
    case dbLongBinary:
        // Byte arrays are stored as they are; anything else is stored as the UTF-8 bytes of its
        // textOf form.
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        return QVariant(textOf(value).toUtf8());
    }
    // Reached only for a column type with no case above.
    return ToStorage(value);
}

// Binds v to the 1-based parameter index. Null binds SQL NULL, Bool binds 1 or 0, integer types a
// 64-bit integer, floating types a double and byte arrays a blob. Dates and times bind their
// stored text, and anything else its toString as UTF-8. Text and blobs use SQLITE_TRANSIENT
// because the local QByteArray is gone once this returns.
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (IsNull(v)) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, qint64(v.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        // Dates and times go through ToStorage, so a bound value has the same text as a stored one
        // and compares equal to it.
        const QByteArray t = ToStorage(v).toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// A bookmark is the rowid as eight little-endian bytes, so its bytes do not depend on the host's
// byte order; RowidFromBookmark reverses this.
QByteArray RowidBookmark(qint64 rowid)
{
    // No fill is needed because all eight bytes are written next.
    QByteArray b(8, Qt::Uninitialized);
    qToLittleEndian<qint64>(rowid, b.data());
    return b;
}

bool RowidFromBookmark(const QByteArray& bookmark, qint64* rowid)
{
    // Any bookmark that is not exactly eight bytes is refused and rowid is left untouched; eight
    // bytes of any content are accepted, whether or not that row exists.
    if (bookmark.size() != 8)
        return false;
    *rowid = qFromLittleEndian<qint64>(bookmark.constData());
    return true;
}

int TableInfo::ColumnIndex(const QString& column) const
{
    // Searches the columns in order, ignoring case, and returns the first match's position or -1;
    // of two names that differ only in case, the earlier one wins.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const IndexInfo* TableInfo::FindIndex(const QString& index) const
{
    // Looks an index up in three passes: by name, then the first primary index when the name is
    // PrimaryKey in any case, then by physical name. Each pass ignores case and the first match
    // wins, so a real index named PrimaryKey is found before the primary one.
    for (const IndexInfo& ix : indexes)
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0)
            return &ix;
    if (index.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0)
        for (const IndexInfo& ix : indexes)
            if (ix.primary)
                return &ix;
    for (const IndexInfo& ix : indexes)
        if (ix.physical.compare(index, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

}  // namespace detail
}  // namespace dao
