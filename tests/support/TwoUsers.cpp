/*
 * Sets real owners and modes on a shared file and its folder, which needs root's rights; a refused
 * call is a non-fatal test failure.
 */
#include "support/TwoUsers.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {

void ShareWithTheGroup(const QString& file, bool setgidFolder, mode_t mode)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    EXPECT_EQ(::chown(folder.constData(), 0, kShared), 0);
    EXPECT_EQ(::chmod(folder.constData(), setgidFolder ? 02777 : 0777), 0);
    const QByteArray name = QFile::encodeName(file);
    // The mode follows the owner because chown may clear setuid and setgid bits.
    EXPECT_EQ(::chown(name.constData(), kOwner, kShared), 0);
    EXPECT_EQ(::chmod(name.constData(), mode), 0);
}

} // namespace quorvel::test
