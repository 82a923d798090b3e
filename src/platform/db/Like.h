#pragma once

#include <QString>

struct sqlite3;

namespace quorvel::db {

// Jet's LIKE: "*" any run of characters, "?" one character, "#" one digit, "[abc]", "[a-z]" and
// "[!abc]" one character of (or not of) a set; letter case is ignored.
bool jetLike(const QString& text, const QString& pattern);

// Makes the connection's LIKE operator follow jetLike.
void installJetLike(sqlite3* db);

} // namespace quorvel::db
