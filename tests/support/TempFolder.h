#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorvel::test {

// A new empty folder for one test, removed afterwards. While it lives, the settings store
// (<path>/settings/Quorvel.ini), the temporary folder (<path>/temp) and the user's cache folder
// (<path>/cache, made on first use, so the work folder is <path>/cache/Quorvel/Temp) lie inside it;
// the folders in use before are given back at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing "/".
    QString path() const { return dir_.path(); }
    // path() + "/" + name.
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previousSettings_;
    QString previousTemp_;
    QString previousCache_;
};

// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// The status of the file a path leads to (its inode, links, owner, group and mode); the test fails
// when there is none.
struct stat StatOf(const QString& path);

// A test fixture with a TempFolder.
class TempFolderTest : public ::testing::Test {
protected:
    TempFolder temp;
};

} // namespace quorvel::test
