#pragma once

#include <QString>

// The per-user settings store under the program's title "Quorvel": values in sections, as texts.
// Section and key names are compared without regard to case; a name keeps the spelling it was
// first saved with.

namespace quorvel::sys {

// The value of key in section; defaultValue when there is none.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());

// Stores the value under key in section (both made when missing) and writes the store to disk.
void SaveSetting(const QString& section, const QString& key, const QString& value);

// Removes key from section, or the whole section when key is empty. A missing one is left alone.
void DeleteSetting(const QString& section, const QString& key = QString());

// The file that holds the store: "Quorvel.ini" in the settings folder.
QString settingsFile();

// The settings folder: the user's configuration folder + "/Quorvel", unless one was set.
QString settingsFolder();
// Puts the store in another folder (tests); an empty text goes back to the user's folder.
void setSettingsFolder(const QString& folder);

} // namespace quorvel::sys
