/*
 * Reads, writes and deletes texts in an INI file through QSettings. The store is opened anew for
 * each call, on the path settingsFile() gives at that moment, so a folder set with
 * setSettingsFolder() counts from the next call on. Section and key names go through storedName()
 * against what the file holds before they are used, and both changing calls end in sync(), which
 * turns a failed write into an error.
 */
#include "platform/sys/Settings.h"

#include "platform/runtime/Error.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace quorvel::sys {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// The stored spelling of name among names, or name itself when none matches.
QString storedName(const QStringList& names, const QString& name)
{
    // The first match wins: with "Main" stored, "MAIN" gives "Main", so a save updates that entry
    // instead of adding a second spelling beside it.
    for (const QString& candidate : names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return name;
}

std::unique_ptr<QSettings> openStore()
{
    auto store = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    store->setFallbacksEnabled(false);
    return store;
}

// Writes the store to disk; a store that cannot be written is an error, not a silent loss.
void sync(QSettings& store)
{
    store.sync();
    if (store.status() != QSettings::NoError)
        throw runtime::Error(runtime::Error::PathFileAccessError);
}

} // namespace

QString settingsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quorvel");
}

void setSettingsFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString settingsFile()
{
    return settingsFolder() + QStringLiteral("/Quorvel.ini");
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    if (section.isEmpty() || key.isEmpty())
        return defaultValue;
    auto store = openStore();
    store->beginGroup(storedName(store->childGroups(), section));
    const QString storedKey = storedName(store->childKeys(), key);
    if (!store->contains(storedKey))
        return defaultValue;
    // The INI reader takes an unquoted comma as a list separator; the value is the text as stored.
    const QVariant value = store->value(storedKey);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        throw runtime::Error(runtime::Error::InvalidProcedureCall);
    // The result is not looked at here: where the folder cannot be made, the store cannot be
    // written either, and sync() raises.
    QDir().mkpath(settingsFolder());
    auto store = openStore();
    store->beginGroup(storedName(store->childGroups(), section));
    store->setValue(storedName(store->childKeys(), key), value);
    store->endGroup();
    sync(*store);
}

void DeleteSetting(const QString& section, const QString& key)
{
    if (section.isEmpty())
        return;
    auto store = openStore();
    // storedName() gives a name back unchanged when nothing matches, so removing a missing one
    // finds nothing to remove.
    const QString group = storedName(store->childGroups(), section);
    if (key.isEmpty()) {
        store->remove(group);
    } else {
        store->beginGroup(group);
        store->remove(storedName(store->childKeys(), key));
        store->endGroup();
    }
    sync(*store);
}

} // namespace quorvel::sys
