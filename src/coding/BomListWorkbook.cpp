/*
 * Builds a two-column list, of spare parts or of equipment, and writes it to a workbook that is
 * saved and then previewed. The work runs in a callback given to RunWorkbookWriter, and the file
 * shown comes back through a captured variable.
 */
#include "coding/BomListWorkbook.h"

#include "app/CApplication.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/db/RowReader.h"
#include "platform/sys/WorkFolder.h"
#include "platform/xl/Workbook.h"

#include <QDir>

namespace quorvel {

QString ExportBoMList(qint32 spirId, DescWindowMode mode, const QList<QStringList>& equipmentRows)
{
    // Assigned by the last step of the callback, so it stays empty when an earlier step throws.
    QString shown;
    RunWorkbookWriter([&](WorkbookWriter& writer) {
        db::Database& db = *cdata().dbCurrent;
        xl::Table records;
        QStringList headings;
        QString prefix;
        if (mode == DescWindowMode::SparePartDescriptions) {
            headings = {QStringLiteral("Item No."), QStringLiteral("Spare Parts Description")};
            prefix = QStringLiteral("BoM_Parts_List_");
            for (db::RowReader rows(db,
                                    QStringLiteral("SELECT SPIRItemNo, sparepartdescr FROM SpirSpare WHERE SPIRID = ? "
                                                   "ORDER BY SPIRItemNo ASC"),
                                    {spirId});
                 rows.next();)
                records.append({rows.text(0), rows.text(1)});
        } else {
            // Any other mode lands here; equipmentRows is used in this branch only. A row with
            // fewer than two cells gives empty text, as value() checks the index.
            headings = {QStringLiteral("Item"), QStringLiteral("Equipment Description")};
            prefix = QStringLiteral("BoM_Equipments_List_");
            for (const QStringList& row : equipmentRows)
                records.append({row.value(0), row.value(1)});
        }
        db::RowReader order(db, QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = ?"), {spirId});
        // Without a SPIR row the purchase order is empty and the export goes on.
        const QString purchaseOrder = order.next() ? order.text(0) : QString();
        writer.writeList(headings, records);
        const QString name = WorkFileName(prefix, CleanedKey(purchaseOrder));
        // The copy in the work folder is what the user keeps working on: a save that fails is told.
        if (const std::optional<QString> folder = sys::usableWorkFolder())
            writer.workbook().saveAs(QDir(*folder).filePath(name));
        shown = writer.previewEnding(name);
    });
    return shown;
}

} // namespace quorvel
