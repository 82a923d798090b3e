/*
 * Lets the user name an export column set and tick its columns, then stores the result. The
 * constructor builds the boxes from a table into m_boxes, and loading, saving, the two bulk
 * buttons and the tab order all walk that list. A box is tied to its stored field by its object
 * name without "chk". The caller sets nID after construction and before the dialog is shown, with
 * -1 for a new set, because the stored values are read on the first show.
 */
#include "workbooks/frmExportSpKeuze_Supplier.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"
#include "workbooks/ExportSpSetsStore.h"
#include "workbooks/SparePartInformationStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString kRed = QStringLiteral("color: rgb(255, 0, 0);");
const QString kGreen = QStringLiteral("color: rgb(0, 128, 0);");

} // namespace

frmExportSpKeuze_Supplier::frmExportSpKeuze_Supplier(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportSpKeuze_Supplier"));
    setWindowTitle(QStringLiteral("Detail for set"));
    // Both frames come first, because the layouts and the tab order below use fraName, fraFields,
    // txtName and the filled m_boxes.
    buildNameFrame();
    buildFieldsFrame();

    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdSelectAll = ui::button(this, "cmdSelectAll", QStringLiteral("Select all"));
    cmdDeselectAll = ui::button(this, "cmdDeselectAll", QStringLiteral("Deselect all"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name box
    // could then press one.
    for (QPushButton* button : {cmdOK, cmdCancel, cmdSelectAll, cmdDeselectAll})
        button->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmExportSpKeuze_Supplier::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportSpKeuze_Supplier::cmdCancel_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmExportSpKeuze_Supplier::cmdSelectAll_Click);
    connect(cmdDeselectAll, &QPushButton::clicked, this, &frmExportSpKeuze_Supplier::cmdDeselectAll_Click);
    // Neither Enter nor Escape answers for a button: the set is stored or dropped by its buttons only.
    new ui::ButtonRoles(this);

    auto* left = new QVBoxLayout;
    left->addWidget(fraName);
    left->addWidget(fraFields, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel, cmdSelectAll, cmdDeselectAll}));

    // The focus runs from the name through the boxes in table order, so down the left column and
    // then the right, and ends at the buttons.
    QList<QWidget*> order{txtName};
    for (QCheckBox* box : m_boxes)
        order << box;
    order << cmdOK << cmdCancel << cmdSelectAll << cmdDeselectAll;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmExportSpKeuze_Supplier::buildNameFrame()
{
    fraName = ui::frame(this, "fraName", QStringLiteral("Name of set"));
    txtName = ui::textBox(fraName, "txtName");
    auto* layout = new QHBoxLayout(fraName);
    layout->addWidget(txtName);
    connect(txtName, &ui::TextBox::LostFocus, this, &frmExportSpKeuze_Supplier::txtName_LostFocus);
}

void frmExportSpKeuze_Supplier::buildFieldsFrame()
{
    fraFields = ui::frame(this, "fraFields", QStringLiteral("Select fields to export"));
    struct Box {
        QCheckBox** box;
        const char* name;
        const char* caption;
        bool red;
        int column;
        bool groupEnd;
    };
    // The object name and not the caption decides where a flag is stored: chkTypeIndicator reads
    // "Supplier SPIR ref." here, yet its flag goes under TypeIndicator.
    const Box boxes[] = {
        {&chkTypeIndicator, "chkTypeIndicator", "Supplier SPIR ref.", true, 0, false},
        {&chkSupplRef, "chkSupplRef", "Purchase order", true, 0, false},
        {&chkSpirDescrip, "chkSpirDescrip", "SPIR Description", true, 0, false},
        {&chkSpareDescr, "chkSpareDescr", "Spare Part Description", true, 0, true},
        {&chkManufactOrderNo, "chkManufactOrderNo", "Original manufacturer part no", false, 0, false},
        {&chkManufact, "chkManufact", "Original manufacturer name", false, 0, true},
        {&chkDimension, "chkDimension", "Dimension (modifiable)", false, 0, false},
        {&chkSparepartMaterial, "chkSparepartMaterial", "Material (modifiable)", false, 0, false},
        {&chkHazardous, "chkHazardous", "Hazardous (modifiable)", false, 0, false},
        {&chkShelfLife, "chkShelfLife", "Shelf Life (modifiable)", false, 0, false},
        {&chkUserDef1, "chkUserDef1", "Userdef1 (modifiable)", false, 0, false},
        {&chkSPIRItemNo, "chkSPIRItemNo", "Item no.", true, 1, false},
        {&chkSupplPrice, "chkSupplPrice", "Unit price", true, 1, false},
        {&chkCurrency, "chkCurrency", "Unit currency", true, 1, false},
        {&chkSupplDelivTime, "chkSupplDelivTime", "Delivery time && type", true, 1, true},
        {&chkSupplOrderNumb, "chkSupplOrderNumb", "Equipment manufacturer part no", true, 1, false},
        {&chkSupplOrderName, "chkSupplOrderName", "Equipment manufacturer name", true, 1, true},
        {&chkSupplCom, "chkSupplCom", "Supplier advice commission", false, 1, false},
        {&chkSupplInit, "chkSupplInit", "Supplier advice initial", false, 1, false},
        {&chkSupplNorm, "chkSupplNorm", "Supplier advice normal operation", false, 1, false},
        {&chkMeasure, "chkMeasure", "Unit of Measure", true, 1, false},
    };
    auto* grid = new QGridLayout(fraFields);
    grid->setVerticalSpacing(2);
    // Holds the next free grid row of each column. The left column's first four boxes take rows 0
    // to 3, the group end makes row 4 a gap of at least 8 pixels, and chkManufactOrderNo lands in
    // row 5. Both columns end their groups before rows 4 and 7, so the gaps line up.
    int rows[2] = {0, 0};
    for (const Box& b : boxes) {
        *b.box = ui::checkBox(fraFields, b.name, QString::fromLatin1(b.caption));
        (*b.box)->setStyleSheet(b.red ? kRed : kGreen);
        grid->addWidget(*b.box, rows[b.column]++, b.column);
        if (b.groupEnd)
            grid->setRowMinimumHeight(rows[b.column]++, 8);
        m_boxes << *b.box;
    }
    // The row after the longer column, row 13 with this table, takes the spare height and keeps
    // the boxes together at the top.
    grid->setRowStretch(std::max(rows[0], rows[1]), 1);
    // The item number belongs to every set: the box is disabled for the user, but code can still
    // change it, so loading and Deselect all tick it again.
    chkSPIRItemNo->setChecked(true);
    chkSPIRItemNo->setEnabled(false);
}

void frmExportSpKeuze_Supplier::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event can come more than once; the flag keeps a later one from overwriting what the
    // user has changed. It is set before loading, so a failed load is not repeated either.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmExportSpKeuze_Supplier::Form_Load()
{
    ReportErrors([&] {
        // A new set skips the reading and starts with no name and only the item number ticked.
        if (nID != -1) {
            for (const auto& [name, value] : ReadColumnSetFields(*cdata().dbCurrent, nID)) {
                if (name.compare(QLatin1String("SET_ID"), Qt::CaseInsensitive) == 0)
                    continue;
                if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
                    txtName->setText(NullToString(value));
                    continue;
                }
                // The field "Dimension" finds chkDimension, whatever its case; a field without a
                // box here is passed over. Null and 0 clear the box, any other number ticks it.
                for (QCheckBox* box : m_boxes) {
                    if (box->objectName().compare(QStringLiteral("chk") + name, Qt::CaseInsensitive) == 0)
                        box->setChecked(!value.isNull() && value.toInt() != 0);
                }
            }
        }
        // Has to follow the loop, since the stored flag may have cleared the box.
        chkSPIRItemNo->setChecked(true);
        if (OpenDB(cdata().strDbName, false)) {
            const QString label = UserDefLabel1(*cdata().dbCurrent);
            // A label "Colour" gives "Colour (modifiable)"; without a label the caption from the
            // table stays.
            if (!label.isEmpty())
                chkUserDef1->setText(label + QStringLiteral(" (modifiable)"));
        }
    });
}

void frmExportSpKeuze_Supplier::txtName_LostFocus()
{
    QString text = txtName->text();
    // Shows the user the cleaned name as soon as the focus leaves the box.
    txtName->setText(CleanText(text));
}

void frmExportSpKeuze_Supplier::cmdSelectAll_Click()
{
    for (QCheckBox* box : m_boxes)
        box->setChecked(true);
}

void frmExportSpKeuze_Supplier::cmdDeselectAll_Click()
{
    for (QCheckBox* box : m_boxes)
        box->setChecked(false);
    // The loop has cleared the item number too, and the user could not tick the disabled box
    // again.
    chkSPIRItemNo->setChecked(true);
}

void frmExportSpKeuze_Supplier::cmdOK_Click()
{
    ReportErrors([&] {
        if (txtName->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Please give a name for this set"), ui::vbOKOnly | ui::vbInformation);
            txtName->setFocus();
            return;
        }
        QList<QPair<QString, bool>> flags;
        // Dropping the first three characters turns "chkDimension" into "Dimension", the name that
        // Form_Load matches when the set is read back.
        for (QCheckBox* box : m_boxes)
            flags.append({box->objectName().mid(3), box->isChecked()});
        // The name is cleaned again, so what is stored does not depend on LostFocus having run.
        // When storing fails the error is shown and the dialog stays open with its entries,
        // because accept is called only after success.
        const bool stored = ReportErrorsWith(
            [](int number, const QString& description) {
                ShowShortErrorMessage(number, description, ui::vbInformation);
            },
            [&] { StoreColumnSet(*cdata().dbCurrent, *cdata().wspCurrent, nID, CleanText(txtName->text()), flags); });
        if (stored)
            accept();
    });
}

void frmExportSpKeuze_Supplier::cmdCancel_Click()
{
    // The edits live only in the controls until OK, so there is nothing to undo.
    reject();
}

} // namespace quorvel
