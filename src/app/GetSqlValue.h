#pragma once

#include <QString>

namespace quorvel {

// The first field of the first row of a query on the session's database, as text; an empty text when
// the query has no row or the value is Null. A failing query is shown and gives an empty text.
QString GetSqlValue(const QString& sql);

} // namespace quorvel
