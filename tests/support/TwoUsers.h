#pragma once

#include "support/OtherProgram.h"

#include <QString>

namespace quorvel::test {

// Two users of one group, by their numbers alone (no group of the machine has these numbers): the
// owner of a shared database, and another member of its group, whose own group is another.
inline constexpr uid_t kOwner = 47101;
inline constexpr uid_t kMember = 47102;
inline constexpr gid_t kShared = 47201;
inline constexpr gid_t kOwnGroup = 47202;

// The member, as it runs its programs with the umask; and the same user outside the shared group.
inline UserIds Member(mode_t umask)
{
    return {kMember, kOwnGroup, {kShared}, umask};
}
inline UserIds Outsider()
{
    return {kMember, kOwnGroup, {}, 022};
}

// Shares the file in its folder with the group: the folder belongs to the group, open to everyone,
// with the setgid bit (new files take the folder's group) or without; the file belongs to the owner
// and the group, with the mode.
void ShareWithTheGroup(const QString& file, bool setgidFolder, mode_t mode);

} // namespace quorvel::test
