#pragma once

#include <QString>

namespace quorvel {

// The open database's file name (fullPath False) or full path (True); empty when none is open.
QString GetDatabaseFolder(bool fullPath);

} // namespace quorvel
