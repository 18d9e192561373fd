/*
 * Writes data.ini through QSaveFile, which writes to a temporary file first: the database path,
 * then the fixed comment line, as UTF-8 text.
 */
#include "core/db/DataIni.h"

#include <QSaveFile>

#include "core/common/AppError.h"

void WriteDataIni(const QString& iniPath, const QString& dataPath)
{
    QSaveFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw AppError(75, QStringLiteral("不能写入文件 ") + iniPath);
    file.write((dataPath + QLatin1Char('\n') + kDataIniComment + QLatin1Char('\n')).toUtf8());
    // Only commit puts the finished file in place; until then the old data.ini stays as it was.
    if (!file.commit())
        throw AppError(75, QStringLiteral("不能写入文件 ") + iniPath);
}
