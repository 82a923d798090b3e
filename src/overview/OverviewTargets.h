#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace quorvel {

// The windows of other subsystems that the overview's buttons, its context menu and the Supplier
// menu open. Each opener sets the window's public members before showing it as the commands need.
// An opener whose window is not part of the program yet opens nothing.

// Gives the focus to the loaded window with exactly this name; false when none is loaded.
bool FocusLoadedWindow(const QString& name);

// The spare-part list; parentPart is the equipment id the list adds to, empty for none.
void OpenSpareList(const QString& parentPart);
// The advice screen on a SPIR (0: none) with the part number; then selects the node of the part
// partToSelect (0: none) and counts the screen as unchanged.
void OpenAdvice(qint32 spirId, qint32 sparePartNo, qint32 partToSelect);
void OpenSearch();
void OpenManageSpare();
// The spare-part editor on the part of a SPIR line (mode 4). False when the editor closed again
// because the part or its supplier record was not found.
bool OpenSparePartEditor(qint32 sparePartId, qint32 spirId);
void OpenDrawingNumber(const QString& drawNo);
// The spare-part coding window, with the article mask of the overview's article-number box.
void OpenSparePartCoding(const QString& articleMask);
void OpenEquipmentCoding();
// The caption of the open description window, empty when it is not open.
QString OpenPartsDescriptionCaption();
// The description window; its mode follows the caption of the overview's button that opens it.
void OpenPartsDescription(const QString& buttonCaption);

enum class EditorResult { Opened, NotFound, NotAvailable };
// The company editor on one company, by id or (id 0) by name.
EditorResult OpenCompanyEditor(qint32 companyId, const QString& name);
// The original-manufacturer editor on one name; returns once the editor has closed.
EditorResult EditOriginalManufacturer(const QString& name);
// The name the original-manufacturer editor saved last.
QString LastSavedOriginalManufacturer();

} // namespace quorvel
