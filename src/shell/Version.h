#pragma once
#include <QString>
#include <QStringList>

// The program's version as the splash window and the About box show it:
// major.minor.revision. The build passes the project version in
// TUNVEX_VERSION; a version without a revision shows revision 0.
#ifndef TUNVEX_VERSION
#define TUNVEX_VERSION "7.63.0"
#endif

namespace shell {
inline QString ProgramVersion()
{
    QStringList parts = QStringLiteral(TUNVEX_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    QStringList out;
    for (int i = 0; i < 3; ++i)
        out << QString::number(parts[i].toInt());
    return out.join(QLatin1Char('.'));
}

// "版本:" followed by the version.
inline QString VersionLabel()
{
    return QStringLiteral("版本:") + ProgramVersion();
}
}
