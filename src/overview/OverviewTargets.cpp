#include "overview/OverviewTargets.h"

#include "platform/ui/FormsRegistry.h"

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

// Windows that come with later parts of the program: nothing opens yet.
void OpenEquipmentWindow(const QString&, const QString&) {}
void OpenSpareList(const QString&) {}
void OpenAdvice(qint32, qint32, qint32) {}
void OpenSearch() {}
void OpenNewSpir() {}
void OpenManageSpare() {}
void OpenCopySpir(const QString&) {}
void OpenCopyEquipment() {}
bool OpenSparePartEditor(qint32, qint32) { return false; }
void OpenDrawingNumber(const QString&) {}
void OpenSparePartCoding() {}
void OpenEquipmentCoding() {}
QString OpenPartsDescriptionCaption() { return {}; }
void OpenPartsDescription() {}
EditorResult OpenCompanyEditor(qint32, const QString&) { return EditorResult::NotAvailable; }
EditorResult EditOriginalManufacturer(const QString&) { return EditorResult::NotAvailable; }
QString LastSavedOriginalManufacturer() { return {}; }
void OpenUnitNumberDialog(QWidget*, int) {}

} // namespace quorvel
