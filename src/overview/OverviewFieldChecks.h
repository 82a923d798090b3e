#pragma once

#include <QString>

namespace quorvel {

// The fault entry of a client purchase order (each line ending in a line feed), or an empty text when
// it passes: required, at least 5 letters and digits, none of the characters a file name or an
// exchange file cannot hold.
QString PurchaseOrderFault(const QString& purchaseOrder);

// True when the parts per unit are missing or not above 0 (read as the number the text begins with).
bool PartsPerUnitFaulty(const QString& partsPerUnit);

} // namespace quorvel
