#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The two lists of the manufacturer-list window: manufacturer codes with their full and abbreviated
// names, and object types with their texts.
enum class AbbrevList { Manufacturers, ObjectTypes };

// The cells of the list's rows as the grid shows them: manufacturers code, full name, abbreviated
// name (by full name, then code); object types code, text (by text, then code). Then, with only their
// code, the codes that companies and original manufacturers (object types: equipment) carry but the
// list lacks, in code order, each once.
QList<QStringList> AbbrevListRows(db::Database& db, AbbrevList list);

// The window height stored for the list in the project; none when the project has no row or no height.
std::optional<int> AbbrevWindowHeight(db::Database& db, AbbrevList list, const QString& projectCode);
void SaveAbbrevWindowHeight(db::Database& db, AbbrevList list, const QString& projectCode, int height);

// What deleting the code of a row means: the question to ask, or (refused) why it cannot go.
struct AbbrevDeleteCheck {
    bool refused = false;
    QString message;
};
AbbrevDeleteCheck CheckAbbrevDelete(db::Database& db, AbbrevList list, const QString& code);

// The codes that stand more than once among the rows' first cells, compared without regard to letter
// case as the table's key compares them; each repetition once, in the order found. Empty codes are
// no duplicates.
QStringList DuplicateAbbrevCodes(const QList<QStringList>& rows);

// Replaces the whole list by the rows, in one transaction: a refused row rolls everything back and
// raises db::Error.
void ReplaceAbbrevList(db::Database& db, db::Workspace& wsp, AbbrevList list, const QList<QStringList>& rows);

// Carries a changed code into the list and into the records that carry it (companies and original
// manufacturers, or equipment), in one transaction. Refused (false, nothing changed) when another code
// of the list or of those records already is the new one, letter case folded.
bool RenameAbbrevCode(db::Database& db, db::Workspace& wsp, AbbrevList list, const QString& oldCode,
                      const QString& newCode);

} // namespace quorvel
