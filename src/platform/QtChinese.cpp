#include "platform/QtChinese.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {
namespace {

// Texts of Qt's own windows that Qt's Chinese translation lacks, by context
// and source text. Looked up only after Qt's translation answered nothing.
class MissingQtChinese : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        static const QHash<QByteArray, QString> texts = {
            {"QAbstractFileIconProvider\nFolder", QStringLiteral("文件夹")},
            {"QAbstractFileIconProvider\nDrive", QStringLiteral("驱动器")},
            {"QAbstractFileIconProvider\n%1 File", QStringLiteral("%1 文件")},
            {"QAbstractFileIconProvider\nFile", QStringLiteral("文件")},
        };
        if (!context || !source)
            return QString();
        return texts.value(QByteArray(context) + '\n' + source);
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallQtChinese()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Installed first, so searched last: Qt's own translation wins where it has the text.
    static MissingQtChinese missing;
    QCoreApplication::installTranslator(&missing);
    static QTranslator qtChinese;
    if (!qtChinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&qtChinese);
    return true;
}

}  // namespace platform
