/*
 * Edits the serial and tag number of one grid row in a modal dialog. The first show copies the
 * row's two cells into the text boxes, and OK tests the typed numbers for duplicates inside the
 * grid itself. The object name of the grid then decides where they go: to the overview, which
 * saves them, or back into the cells of the equipment grid. Closing runs through done(), which
 * refreshes the overview's details when the overview's grid was the source.
 */
#include "records/mdiEquipNumbers.h"

#include "records/Records.h"

#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "records/TagChecks.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace quorvel {

mdiEquipNumbers::mdiEquipNumbers(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mdiEquipNumbers"));
    setWindowTitle(QStringLiteral("Equipment identification numbers"));

    lblSerialNo = new QLabel(QStringLiteral("&Serial number:"), this);
    lblTagNo = new QLabel(QStringLiteral("Ta&g number:"), this);
    txtEquipSerialNo = new ui::TextBox(this);
    txtEquipSerialNo->setObjectName(QStringLiteral("txtEquipSerialNo"));
    txtEQUIPTagNo = new ui::TextBox(this);
    txtEQUIPTagNo->setObjectName(QStringLiteral("txtEQUIPTagNo"));
    for (ui::TextBox* box : {txtEquipSerialNo, txtEQUIPTagNo}) {
        box->setMaxLength(30);
        // Both boxes clean their text as they lose the focus, which normally happens before a
        // click on OK reads them.
        connect(box, &ui::TextBox::LostFocus, this, [box] { box->setText(CleanText(box->Text())); });
    }
    lblSerialNo->setBuddy(txtEquipSerialNo);
    lblTagNo->setBuddy(txtEQUIPTagNo);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without this, Qt would make Cancel the default button whenever it has the focus.
    cmdCancel->setAutoDefault(false);

    // Labels, boxes and buttons in three columns; the labels take the width their texts need.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(ui::twipsToPixels(120), ui::twipsToPixels(120), ui::twipsToPixels(120),
                               ui::twipsToPixels(120));
    layout->setHorizontalSpacing(ui::twipsToPixels(120));
    layout->addWidget(lblSerialNo, 0, 0);
    layout->addWidget(txtEquipSerialNo, 0, 1);
    layout->addWidget(cmdOK, 0, 2);
    layout->addWidget(lblTagNo, 1, 0);
    layout->addWidget(txtEQUIPTagNo, 1, 1);
    layout->addWidget(cmdCancel, 1, 2);
    layout->setRowStretch(2, 1);
    // The boxes show a whole serial and tag number, never narrower than the design.
    for (ui::TextBox* box : {txtEquipSerialNo, txtEQUIPTagNo}) {
        ui::showLongestValues({box});
        // The wider of the two minimums wins. At 15 twips per pixel the design width is 190
        // pixels, so a measured 150 is raised to 190 and a measured 220 stays.
        box->setMinimumWidth(std::max(box->minimumWidth(), ui::twipsToPixels(2850)));
    }
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setMinimumWidth(ui::twipsToPixels(1215));
    setTabOrder(txtEquipSerialNo, txtEQUIPTagNo);
    setTabOrder(txtEQUIPTagNo, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    new ui::ButtonRoles(this, cmdOK, cmdCancel);
    ui::registerForm(this);
}

void mdiEquipNumbers::showEvent(QShowEvent* event)
{
    // A dialog gets another show event when it is hidden and shown again; loading twice would
    // overwrite what the user typed. The flag is set first so that a show event during the load
    // cannot start a second one.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void mdiEquipNumbers::Form_Load()
{
    ReportErrors([&] {
        resize(std::max(sizeHint().width(), ui::twipsToPixels(5855)), ui::twipsToPixels(1740));
        CenterForm(this);
        if (!Grid)
            return;
        // Text() reads the grid's current cell, so the row and column are moved before each read.
        // Trimming removes the leading space that cmdOK_Click writes into the equipment grid: "
        // 123" is shown as "123".
        Grid->setRow(row);
        Grid->setCol(1);
        txtEquipSerialNo->setText(runtime::Trim(Grid->Text()));
        Grid->setCol(2);
        txtEQUIPTagNo->setText(runtime::Trim(Grid->Text()));
    });
}

bool mdiEquipNumbers::isOverviewGrid() const
{
    // The mode hangs on the grid's object name. A grid with neither known name is still checked
    // for duplicates on OK, but its numbers are not written anywhere.
    return Grid && Grid->objectName() == QLatin1String("grdEquipSerNumbers");
}

bool mdiEquipNumbers::isEquipmentGrid() const
{
    return Grid && Grid->objectName() == QLatin1String("grdSerialGrid");
}

void mdiEquipNumbers::cmdOK_Click()
{
    ReportErrors([&] {
        // An empty serial number becomes "-", while an empty tag number stays empty.
        if (txtEquipSerialNo->Text().isEmpty())
            txtEquipSerialNo->setText(QStringLiteral("-"));
        if (Grid) {
            // The grid is checked with the typed numbers in the unit's row, then the row is put back.
            const QString oldSerial = Grid->TextMatrix(row, 1);
            const QString oldTag = Grid->TextMatrix(row, 2);
            Grid->setTextMatrix(row, 1, txtEquipSerialNo->Text());
            Grid->setTextMatrix(row, 2, txtEQUIPTagNo->Text());
            const bool unique = CheckDuplicateTags(*Grid, 2, QStringLiteral(" Tag Number not unique"), false, false);
            // The old cells return before the result is looked at, so a refused entry followed by
            // Cancel leaves the row as it was.
            Grid->setTextMatrix(row, 1, oldSerial);
            Grid->setTextMatrix(row, 2, oldTag);
            if (!unique) {
                txtEquipSerialNo->setFocus();
                return;
            }
        }
        if (isOverviewGrid()) {
            if (OverviewWindow* overview = LoadedOverview()) {
                QString serial = txtEquipSerialNo->Text();
                QString tag = txtEQUIPTagNo->Text();
                overview->Saveserials(serial, tag, serialid);
                if (serialid == 0)
                    overview->bMessageDisplayed = false;
            }
        } else if (isEquipmentGrid()) {
            Grid->setRow(row);
            // Cells of this grid carry a leading space, which Form_Load trims again: "12" is
            // written as " 12".
            Grid->setTextMatrix(row, 1, QLatin1Char(' ') + txtEquipSerialNo->Text());
            Grid->setTextMatrix(row, 2, QLatin1Char(' ') + txtEQUIPTagNo->Text());
        }
        // accept() ends in done(), so the refresh in Form_QueryUnload comes after the save above.
        accept();
    });
}

void mdiEquipNumbers::cmdCancel_Click()
{
    ReportErrors([&] {
        reject();
        // For the equipment grid this is the refresh that counts, because Form_QueryUnload returns
        // early for it.
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
    });
}

// Every close passes here: OK, Cancel, Escape and the close box.
void mdiEquipNumbers::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void mdiEquipNumbers::Form_QueryUnload()
{
    ReportErrors([&] {
        if (!isOverviewGrid())
            return;
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
    });
}

void ShowUnitNumbers(QWidget* parent, ui::FlexGrid* grid, int row, qint32 serialId)
{
    mdiEquipNumbers dialog(parent);
    // These fields must be set before exec(), since the show event it causes loads the boxes from
    // them. The grid is borrowed and has to outlive the dialog.
    dialog.row = row;
    dialog.serialid = serialId;
    dialog.Grid = grid;
    dialog.exec();
}

} // namespace quorvel
