#pragma once

#include <QString>

namespace quorvel {

// Opens the database at path as the session's database, or confirms that one is open (reopen False).
bool OpenDB(const QString& path, bool reopen);

// True when the workgroup file and the form template lie in folder; otherwise says which are missing.
// A folder without a trailing separator is completed (the caller's text changes).
bool CheckRequiredFiles(QString& folder);

// Appends a line for fileName to missing when folder holds no such file.
void AddIfMissing(const QString& fileName, const QString& folder, QString& missing);

// The settings that hold the workgroup logon; their defaults are the installation's account.
QString WorkgroupUser();
QString WorkgroupPassword();

// The supplier's own pseudo-project.
inline constexpr const char* SupplierProjectCode = "####";

} // namespace quorvel
