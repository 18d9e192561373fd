#pragma once
// data.ini beside the program names the shared database: line 1 its path,
// line 2 a fixed comment for whoever opens the file by hand.
#include <QString>

inline const QString kDataIniComment = QStringLiteral("上面第一行是系统共享数据库的路径！");

// Writes both lines into `iniPath` (UTF-8), replacing the file whole or not
// at all. Throws AppError 75 when it cannot be written.
void WriteDataIni(const QString& iniPath, const QString& dataPath);
