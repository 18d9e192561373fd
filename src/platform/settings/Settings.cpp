#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

QString SettingsFilePath(const QString& app)
{
    // Resolved on every call: tests move XDG_CONFIG_HOME after start-up.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(EscapeSettingName(app) + QStringLiteral(".ini"));
}

QString EscapeSettingName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("%");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

} // namespace platform

namespace {

// QSettings keeps the file in a shared cache and writes it back on sync(); one
// short-lived object per call keeps every call seeing the file as it is now.
QString keyPath(const QString& section, const QString& key)
{
    return platform::EscapeSettingName(section) + QLatin1Char('/') + platform::EscapeSettingName(key);
}

void ensureFolder(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
}

} // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    QSettings s(platform::SettingsFilePath(app), QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid())
        return defaultValue;
    // A file edited by hand may hold "a, b" without quotes, which the INI
    // reader hands back as a list; the caller asked for the text.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    const QString file = platform::SettingsFilePath(app);
    ensureFolder(file);
    QSettings s(file, QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& app, const QString& section)
{
    QSettings s(platform::SettingsFilePath(app), QSettings::IniFormat);
    s.remove(platform::EscapeSettingName(section));
    s.sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    QSettings s(platform::SettingsFilePath(app), QSettings::IniFormat);
    s.remove(keyPath(section, key));
    s.sync();
}
