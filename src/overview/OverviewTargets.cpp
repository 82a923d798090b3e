/*
 * Forwards the overview's requests to the windows of other subsystems, so that a caller needs only
 * plain Qt types and EditorResult, not those subsystems' headers. Apart from the focus helper,
 * each function makes one call and passes its arguments on unchanged. No state is kept here: the
 * last saved manufacturer name, for instance, is asked for afresh on each call.
 */
#include "overview/OverviewTargets.h"

#include "advice/Advice.h"
#include "app/MdiChild.h"
#include "coding/Coding.h"
#include "platform/ui/FormsRegistry.h"
#include "reports/Reports.h"
#include "spareparts/SpareParts.h"
#include "tables/Tables.h"

#include <QWidget>

namespace quorvel {

bool FocusLoadedWindow(const QString& name)
{
    QWidget* form = ui::findForm(name, Qt::CaseSensitive);
    if (!form)
        return false;
    ui::activateForm(form);
    return true;
}

void OpenSparePartCoding(const QString& articleMask)
{
    ShowSparePartCoding(articleMask);
}

void OpenEquipmentCoding()
{
    ShowEquipmentCoding();
}

QString OpenPartsDescriptionCaption()
{
    return PartsDescriptionCaption();
}

void OpenPartsDescription(const QString& buttonCaption)
{
    ShowPartsDescription(buttonCaption);
}

EditorResult EditOriginalManufacturer(const QString& name)
{
    // Every result other than Opened becomes NotFound, so a value added to
    // OrigManufacturerEditorResult would also arrive as NotFound unless it is mapped here.
    return EditOriginalManufacturerOn(name) == OrigManufacturerEditorResult::Opened ? EditorResult::Opened
                                                                                     : EditorResult::NotFound;
}
QString LastSavedOriginalManufacturer()
{
    return SavedOriginalManufacturerName();
}

void OpenAdvice(qint32 spirId, qint32 sparePartNo, qint32 partToSelect)
{
    ShowSpareAdvice(spirId, sparePartNo, partToSelect);
}

void OpenDrawingNumber(const QString& drawNo)
{
    OpenDrawNoChange(drawNo);
}

void OpenSpareList(const QString& parentPart)
{
    ShowSpareList(parentPart);
}

void OpenManageSpare()
{
    ShowManageSpare();
}

bool OpenSparePartEditor(qint32 sparePartId, qint32 spirId)
{
    return ShowSparePartEditor(sparePartId, spirId);
}

void OpenSearch()
{
    ShowSearch();
}

EditorResult OpenCompanyEditor(qint32 companyId, const QString& name)
{
    // Both arguments go on as they are, even an id of 0, so the choice between id and name falls
    // to OpenCompanyEditorOn. NotAvailable is never returned from here.
    return OpenCompanyEditorOn(companyId, name) == CompanyEditorResult::Opened ? EditorResult::Opened
                                                                               : EditorResult::NotFound;
}

} // namespace quorvel
