#include "platform/db/LegacyReader.h"

#include "platform/db/Error.h"

namespace quorvel::db {

void readJetFile(const QString& path, sqlite3*)
{
    throw Error(err::UnrecognizedFormat, errorText(err::UnrecognizedFormat, path));
}

} // namespace quorvel::db
