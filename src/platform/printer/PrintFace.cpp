#include "platform/printer/PrintFace.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace platform {

namespace {

struct Families {
    QString mono, proportional;
};

// What the build's font step writes: each file holds both faces of a weight.
const char* const kFiles[] = {"tunvex-print-Regular.ttc", "tunvex-print-Bold.ttc"};
const Families kOwn{QStringLiteral("Tunvex Sans Mono CJK SC"), QStringLiteral("Tunvex Sans CJK SC")};
const Families kSystem{QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC")};

Families load()
{
    bool whole = true;
    for (const char* file : kFiles) {
        const int id = QFontDatabase::addApplicationFont(PrintFaceFolder() + QLatin1Char('/') + QLatin1String(file));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        whole = whole && families.contains(kOwn.mono) && families.contains(kOwn.proportional);
    }
    if (whole)
        return kOwn;
    // A half-loaded pair would draw bold as smeared regular: the system faces whole instead.
    qWarning("printer: the print faces are missing in %s (the build writes them); the system faces are used, "
             "and a PDF's text may read radicals in place of the ideographs printed",
             qPrintable(PrintFaceFolder()));
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {kSystem.mono, kSystem.proportional})
        if (!installed.contains(family))
            qWarning("printer: the face \"%s\" is not installed (package fonts-noto-cjk); "
                     "documents are printed in the nearest face and their columns may not line up",
                     qPrintable(family));
    return kSystem;
}

}  // namespace

QString PrintFaceFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

QString PrintFamily(PrintFace face)
{
    // Fonts can only be added once the application that draws exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return face == PrintFace::Mono ? kSystem.mono : kSystem.proportional;
    static const Families families = load();
    return face == PrintFace::Mono ? families.mono : families.proportional;
}

}  // namespace platform
