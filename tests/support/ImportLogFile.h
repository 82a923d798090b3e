#pragma once

#include <QString>

namespace quorvel::test {

// The log an import wrote beside the imported file, as it stands on disk (its Windows-1252 bytes read
// as Latin-1, CR LF kept); "<missing>" when the import wrote none.
QString ReadImportLog(const QString& importedFile);

} // namespace quorvel::test
