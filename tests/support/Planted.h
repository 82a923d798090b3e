#pragma once

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {

// What another member of a team may put at a name that the program makes or uses beside a database,
// leading to a file of the user's own elsewhere where it can.
enum class Planted { Link, HardLink, Pipe, Folder };
inline constexpr Planted kEveryPlanted[] = {Planted::Link, Planted::HardLink, Planted::Pipe, Planted::Folder};

// How the program's refusal (sys::InTheWayText) names what lies there.
inline QString PlantedIs(Planted planted)
{
    switch (planted) {
    case Planted::Link: return QStringLiteral("a symbolic link");
    case Planted::HardLink: return QStringLiteral("a second name (hard link) of another file");
    case Planted::Pipe: return QStringLiteral("a pipe");
    case Planted::Folder: return QStringLiteral("a folder");
    }
    return {};
}

// A file of the user's own, which nothing the program does through a name beside a database may change:
// "mine", for the user alone.
inline void WriteOwn(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("mine");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

// Puts it at `at`; a link and a hard link lead to `own`, which exists.
inline void Plant(Planted planted, const QString& at, const QString& own)
{
    const QByteArray name = QFile::encodeName(at);
    switch (planted) {
    case Planted::Link: ASSERT_TRUE(QFile::link(own, at)); break;
    case Planted::HardLink: ASSERT_EQ(::link(QFile::encodeName(own).constData(), name.constData()), 0); break;
    case Planted::Pipe: ASSERT_EQ(::mkfifo(name.constData(), 0666), 0); break;
    case Planted::Folder: ASSERT_TRUE(QDir().mkdir(at)); break;
    }
}

// Takes it away again.
inline void Unplant(const QString& at)
{
    struct stat found;
    if (::lstat(QFile::encodeName(at).constData(), &found) == 0 && S_ISDIR(found.st_mode))
        QDir(at).removeRecursively();
    else
        ::unlink(QFile::encodeName(at).constData());
}

} // namespace quorvel::test
