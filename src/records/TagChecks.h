#pragma once

#include "records/Records.h"

#include <QString>

namespace quorvel {

// A tag number is valid when it has at least 3 characters after trimming.
bool IsValidTagNumber(const QString& tag);

} // namespace quorvel
