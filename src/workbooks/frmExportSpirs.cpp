/*
 * Lists the given SPIRs with check boxes and passes the ids of the ticked ones to an export. The
 * first show fills the list from m_spirs; strTAG picks the title at that moment and the export
 * later, so both have to be set before the window is shown. Each row carries its SPIRID in a
 * zero-width column, from which the Export button collects the ids.
 */
#include "workbooks/frmExportSpirs.h"

#include "app/TextHelpers.h"
#include "exchange/Exchange.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "workbooks/SerialTagNumbers.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString kSelectAll = QStringLiteral("Select all");
const QString kTagNumbers = QStringLiteral("ExportTAGNumbers");
const QString kMultipleAdvisorSpirs = QStringLiteral("ExportMultipleAdvisorSpirs");

} // namespace

frmExportSpirs::frmExportSpirs(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmExportSpirs"));
    setWindowTitle(QStringLiteral("Export multiple SPIRs"));
    // Closing this list does not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    lstSpirs = ui::named<ui::ListView>(this, "lstSpirs");
    lstSpirs->setCheckboxes(true);
    lstSpirs->AddColumn(QString(), 300);
    // Zero width hides the SPIRID, which cmdExport_Click reads back through SubItems(1).
    lstSpirs->AddColumn(QString(), 0);
    lstSpirs->AddColumn(QStringLiteral("SPIR"), 5200);
    cmdSelectAll = ui::button(this, "cmdSelectAll", kSelectAll);
    cmdExport = ui::button(this, "cmdExport", QStringLiteral("Export"));
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmExportSpirs::cmdSelectAll_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmExportSpirs::cmdExport_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelectAll);
    buttons->addStretch(1);
    buttons->addWidget(cmdExport);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstSpirs, 1);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(6300), ui::twipsToPixels(4800));
}

void frmExportSpirs::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // A show event also arrives when the window is restored or shown again; without the flag
        // each one would append all the rows once more.
        m_loaded = true;
        Form_Load();
    }
}

void frmExportSpirs::Form_Load()
{
    if (m_spirs.fieldCount() > 0) {
        for (m_spirs.moveFirst(); !m_spirs.eof(); m_spirs.moveNext()) {
            ui::ListItem item = lstSpirs->AddItem(QString(), QString());
            item.setSubItems(1, NullToString(m_spirs.field(QStringLiteral("SPIRID"))));
            item.setSubItems(2, NullToString(m_spirs.field(QStringLiteral("SUPPLREF"))) + QStringLiteral(" - ") +
                                    NullToString(m_spirs.field(QStringLiteral("SPIRDESCRIP"))));
        }
    }
    // With a strTAG other than these three the title from the constructor stays.
    if (strTAG == kTagNumbers)
        setWindowTitle(QStringLiteral("Export TAG-numbers for multiple SPIRs"));
    else if (strTAG == kMultipleAdvisorSpirs)
        setWindowTitle(QStringLiteral("Export multiple SPIRs"));
    else if (strTAG == QLatin1String("ExportSparePartInformation"))
        setWindowTitle(QStringLiteral("Export Spare Part Information for multiple SPIRs"));
}

void frmExportSpirs::cmdSelectAll_Click()
{
    // The caption holds the toggle's state, not the ticks: if the user has ticked all rows by
    // hand, the first click still ticks them and only the second clears them.
    const bool tick = cmdSelectAll->text() == kSelectAll;
    for (int i = 1; i <= lstSpirs->Count(); ++i)
        lstSpirs->Item(i).setChecked(tick);
    cmdSelectAll->setText(tick ? QStringLiteral("Deselect all") : kSelectAll);
}

void frmExportSpirs::cmdExport_Click()
{
    QStringList ids;
    for (int i = 1; i <= lstSpirs->Count(); ++i) {
        if (lstSpirs->Item(i).Checked())
            ids << lstSpirs->Item(i).SubItems(1);
    }
    if (ids.isEmpty()) {
        ui::MsgBox(QStringLiteral("You have to select at least 1 SPIR"), ui::vbOKOnly);
        // The window stays open here, so the user can tick a row and try again.
        return;
    }
    if (strTAG == kTagNumbers) {
        ExportTAGNumbers(ids);
        close();
    } else if (strTAG == kMultipleAdvisorSpirs) {
        OpenMultipleExport(ids);
        close();
    }
}

} // namespace quorvel
