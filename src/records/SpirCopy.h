#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace quorvel::db {
class Database;
}

namespace quorvel {

// The SPIR a tree key belongs to: "S" + SPIRID, "E" + SPIREQUIPID (the equipment's SPIR) or
// "A" + SpareSpirEquipID (the SPIR of the line's equipment). None when nothing stored matches.
std::optional<qint32> SpirOfTreeKey(db::Database& database, const QString& key);

// The text of a SPIR's node in the overview: SupplRef + " - " + SPIRDescrip.
QString SpirNodeText(db::Database& database, qint32 spirId);

enum class SpirCopyOutcome { Copied, SourceMissing, Failed };

struct SpirCopyResult {
    SpirCopyOutcome outcome = SpirCopyOutcome::Failed;
    qint32 newSpirId = 0;
};

// Copies SPIR `sourceSpirId` in the session's database under a new id with the description: the SPIR row
// (new revision "0.00", no supplier reference, submitted `today`), every main equipment with its tree
// (CopyEquipmentTree) and a history row with the source's project name and operating company. One
// transaction: after a failure, which has been reported to the user, nothing of the copy remains.
// The source is read inside that transaction: one that is not stored, also one that another program
// deleted while the copy waited for the write lock, gives SourceMissing with nothing written and
// nothing shown.
SpirCopyResult CopySpir(qint32 sourceSpirId, const QString& description, const QDate& today);

inline const QString SpirCopyFailedMessage =
    QStringLiteral("An error ocurred while updating the databse, please try again");

} // namespace quorvel
