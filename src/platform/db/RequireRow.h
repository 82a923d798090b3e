#pragma once

#include "platform/db/Error.h"

#include <optional>
#include <utility>

namespace quorvel::db {

// The row a store's read found. A read that found none raises 3021 (no current record), as reading a
// field of an empty recordset does: for handlers whose next step needs the row.
template <class Row>
Row requireRow(std::optional<Row> row)
{
    if (!row)
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    return std::move(*row);
}

} // namespace quorvel::db
