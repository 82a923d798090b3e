#include "overview/OverviewTargets.h"

#include "advice/mdiSpAdvice.h"
#include "app/MdiChild.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "reports/mdiSearch.h"
#include "spareparts/SpareParts.h"
#include "spareparts/frmDrawNo.h"
#include "tables/mdiConfigCompany.h"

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
void OpenSparePartCoding() {}
void OpenEquipmentCoding() {}
QString OpenPartsDescriptionCaption() { return {}; }
void OpenPartsDescription() {}
EditorResult EditOriginalManufacturer(const QString&) { return EditorResult::NotAvailable; }
QString LastSavedOriginalManufacturer() { return {}; }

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
    mdiSearch::open();
}

EditorResult OpenCompanyEditor(qint32 companyId, const QString& name)
{
    auto* editor =
        qobject_cast<mdiConfigCompany*>(ui::findForm(QStringLiteral("mdiConfigCompany"), Qt::CaseSensitive));
    const bool opened = editor != nullptr;
    if (!editor)
        editor = new mdiConfigCompany;
    editor->Load();
    ui::FlexGrid* grid = editor->ConfigGrid;
    int found = -1;
    for (int row = 1; row < grid->Rows() && found < 0; ++row) {
        const bool match = companyId != 0 ? runtime::Val(grid->TextMatrix(row, 0)) == companyId
                                          : grid->TextMatrix(row, 2).trimmed() == name.trimmed();
        if (match)
            found = row;
    }
    if (found < 0) {
        if (!opened)
            delete editor;
        return EditorResult::NotFound;
    }
    grid->setRow(found);
    grid->setCol(0);
    grid->setColSel(grid->Cols() - 1);
    // The editor for the one company: its list and the other companies' commands are hidden.
    editor->setCompactMode();
    ShowMdiChild(editor);
    editor->OpenedFrom = QStringLiteral("mdiOverview");
    editor->cmdEdit_Click();
    return EditorResult::Opened;
}

} // namespace quorvel
