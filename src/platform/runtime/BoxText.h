#pragma once

// Numbers kept as text, as a box shows them and as a box's text is kept.

#include <QString>
#include <QVariant>

namespace quorvel::runtime {

// A text kept in the database as a box shows it: a stored number in the user's form (CStr), so that
// CDbl reads it back; any other text as it stands; Null as "".
QString StoredTextForBox(const QVariant& value);

// A box's text as it is kept: a number in the user's form (as CDbl reads it) in the point form, any
// other text as it stands.
QString StoredTextFromBox(const QString& text);

} // namespace quorvel::runtime
