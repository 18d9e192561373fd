#pragma once
#include <QString>

// The program's remembered settings, called the way the rest of the program
// has always called them: an application name, a section, a key.
//
// Each application name ("Kestrune", "Tunvex") is one UTF-8 INI file,
// <user configuration folder>/<app>.ini (XDG_CONFIG_HOME moves it). The
// file is written at once by every Save/Delete, so another window that reads
// the setting a moment later sees the new value.
//
// Sections and keys may be any text, including a fee level's name with "/" or
// "\" in it: they are escaped before they reach the INI file (see
// EscapeSettingName) and callers pass them unescaped.

// The value stored under app/section/key, or `defaultValue` when there is none.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores `value` under app/section/key, replacing what was there.
void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);

// Removes one key, or the whole section when `key` is left out. Removing
// something that is not there does nothing.
void DeleteSetting(const QString& app, const QString& section);
void DeleteSetting(const QString& app, const QString& section, const QString& key);

namespace platform {
// The INI file that holds the settings of `app`.
QString SettingsFilePath(const QString& app);

// How a section or key name is written into the INI file so that it stays one
// name: "%" -> "%25", "/" -> "%2F", "\" -> "%5C", and the empty name -> "%".
// Every other character is kept (the INI writer quotes what it must itself).
// Different names always give different escaped names.
QString EscapeSettingName(const QString& name);
}
