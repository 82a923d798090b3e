/*
 * Gives the overview's detail panels their shared behaviour: emptying fields, checking before a
 * save, marking edits and filling company lists. check() hands an empty text to the derived
 * panel's collectFaults, which can add entries through fault(), and then shows them in one
 * message. Edits reach the window through the stored host reference, so the host must outlive the
 * panel's use of it.
 */
#include "overview/OverviewPanel.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "overview/OverviewStore.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "tables/Tables.h"

#include <QLabel>

namespace quorvel {

OverviewPanel::OverviewPanel(OverviewPanelHost& host, QWidget* parent, const char* name)
    : QGroupBox(parent), m_host(host)
{
    setObjectName(QString::fromLatin1(name));
}

db::Database& OverviewPanel::database()
{
    return *cdata().dbCurrent;
}

void OverviewPanel::clear()
{
    const auto boxes = findChildren<ui::TextBox*>();
    for (ui::TextBox* box : boxes) {
        if (box->property("editor").toBool())
            continue;
        if (auto* masked = qobject_cast<ui::MaskEdBox*>(box)) {
            const QString mask = masked->Mask();
            // The mask is lifted while the text is emptied, so the empty text is not held against
            // it, and is then restored.
            masked->setMask(QString());
            masked->setText(QString());
            masked->setMask(mask);
            continue;
        }
        box->setText(QString());
    }
    const auto combos = findChildren<ui::ComboBox*>();
    for (ui::ComboBox* combo : combos) {
        // A Dropdown combo has text of its own to empty; the other styles are cleared by selecting
        // no item.
        if (combo->ComboStyle() == ui::ComboBox::Dropdown)
            combo->setText(QString());
        else
            combo->setListIndex(-1);
    }
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->property("shows").toBool())
            label->clear();
}

bool OverviewPanel::check(qint32 id)
{
    QString faults;
    // False means the panel has already shown its own message, so none is added.
    if (!collectFaults(id, faults))
        return false;
    if (faults.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("The following field(s) are required or incorrect: \n") + faults, ui::vbInformation);
    return false;
}

void OverviewPanel::fault(QString& faults, QWidget* control, const QString& entry)
{
    // Each fault takes the focus, so the last one reported keeps it.
    control->setFocus(Qt::OtherFocusReason);
    faults += entry;
}

void OverviewPanel::editedOnPick(ui::ComboBox* combo)
{
    connect(combo, &ui::ComboBox::Click, this, [this] { markEdited(); });
}

QLabel* OverviewPanel::shownValue(QWidget* parent, const char* name)
{
    QLabel* label = ui::valueLabel(parent, name);
    label->setProperty("shows", true);
    return label;
}

void OverviewPanel::selectCompany(ui::ComboBox* combo, const QVariant& companyId)
{
    db::Recordset companies = CompanyComboRows(database());
    qint32 first = 0;
    FillCombo(combo, companies, first, false, QString());
    // Stays -1 for a Null id or one missing from the list, which leaves nothing selected.
    int found = -1;
    if (!IsNull(companyId)) {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == companyId.toInt()) {
                found = i;
                break;
            }
    }
    combo->setListIndex(found);
}

QString OverviewPanel::cleanedText(const QString& text, bool endOnly)
{
    return CleanText(text, endOnly);
}

} // namespace quorvel
