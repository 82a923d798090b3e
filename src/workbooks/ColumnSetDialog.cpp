/*
 * Builds and runs the form for one column set. The list given to build() creates the check boxes
 * and fills m_boxes, which the loading, select-all, tab order and storing code all walk. A box's
 * object name is its only link to a database column, so renaming one changes which flag it loads
 * and stores. nID must be set before the first show, because the stored set is read then. OK hands
 * the name and flags to StoreColumnSet, while Cancel closes without writing.
 */
#include "workbooks/ColumnSetDialog.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"
#include "tables/Tables.h"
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

ColumnSetDialog::ColumnSetDialog(const char* objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Detail for set"));
}

void ColumnSetDialog::build(std::initializer_list<Box> boxes)
{
    buildNameFrame();
    fraFields = ui::frame(this, "fraFields", QStringLiteral("Select fields to export"));
    auto* grid = new QGridLayout(fraFields);
    grid->setVerticalSpacing(2);
    // Holds the next free grid row of each column, so left and right fill independently. A left
    // box with groupEnd takes row 0 and its gap row 1, and the next left box lands in row 2
    // whatever the right column holds.
    int rows[2] = {0, 0};
    for (const Box& b : boxes) {
        *b.box = ui::checkBox(fraFields, b.name, QString::fromLatin1(b.caption));
        (*b.box)->setStyleSheet(b.red ? kRed : kGreen);
        grid->addWidget(*b.box, rows[b.column]++, b.column);
        if (b.groupEnd)
            grid->setRowMinimumHeight(rows[b.column]++, 8);
        m_boxes << *b.box;
    }
    // The first row below both columns takes the spare height, so the boxes stay packed at the top
    // when the dialog grows.
    grid->setRowStretch(std::max(rows[0], rows[1]), 1);
    // This column belongs to every set, so its box is ticked and locked. The result of box() is
    // used unchecked here, so each list passed to build() must contain "chkSPIRItemNo".
    box("chkSPIRItemNo")->setChecked(true);
    box("chkSPIRItemNo")->setEnabled(false);

    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdSelectAll = ui::button(this, "cmdSelectAll", QStringLiteral("Select all"));
    cmdDeselectAll = ui::button(this, "cmdDeselectAll", QStringLiteral("Deselect all"));
    for (QPushButton* button : {cmdOK, cmdCancel, cmdSelectAll, cmdDeselectAll})
        button->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &ColumnSetDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ColumnSetDialog::cmdCancel_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &ColumnSetDialog::cmdSelectAll_Click);
    connect(cmdDeselectAll, &QPushButton::clicked, this, &ColumnSetDialog::cmdDeselectAll_Click);
    // Neither Enter nor Escape answers for a button: the set is stored or dropped by its buttons only.
    new ui::ButtonRoles(this);

    auto* left = new QVBoxLayout;
    left->addWidget(fraName);
    left->addWidget(fraFields, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel, cmdSelectAll, cmdDeselectAll}));

    // Tab runs from the name through the boxes in list order, then to the buttons. Since list
    // order also fixes the order of the stored flags, moving an entry changes both.
    QList<QWidget*> order{txtName};
    for (QCheckBox* b : m_boxes)
        order << b;
    order << cmdOK << cmdCancel << cmdSelectAll << cmdDeselectAll;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ColumnSetDialog::buildNameFrame()
{
    fraName = ui::frame(this, "fraName", QStringLiteral("Name of set"));
    txtName = ui::textBox(fraName, "txtName");
    auto* layout = new QHBoxLayout(fraName);
    layout->addWidget(txtName);
    connect(txtName, &ui::TextBox::LostFocus, this, &ColumnSetDialog::txtName_LostFocus);
}

// Matches the exact case of the object name, unlike the field lookup in Form_Load. Gives null when
// this variant of the dialog has no such box.
QCheckBox* ColumnSetDialog::box(const char* name) const
{
    for (QCheckBox* b : m_boxes)
        if (b->objectName() == QLatin1String(name))
            return b;
    return nullptr;
}

void ColumnSetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, and loading again would overwrite what the user has
    // edited. The flag is set before the call so that a show event arriving during the load does
    // not start a second one.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void ColumnSetDialog::Form_Load()
{
    ReportErrors([&] {
        if (nID != -1) {
            // Each field of the stored set goes to the name box or to the check box called "chk"
            // plus the field name; a field without a box is passed over. Case is ignored, so a
            // field "UserDef2" would reach "chkUserdef2". Null and 0 both clear the box.
            for (const auto& [name, value] : ReadColumnSetFields(*cdata().dbCurrent, nID)) {
                if (name.compare(QLatin1String("SET_ID"), Qt::CaseInsensitive) == 0)
                    continue;
                if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
                    txtName->setText(NullToString(value));
                    continue;
                }
                for (QCheckBox* b : m_boxes) {
                    if (b->objectName().compare(QStringLiteral("chk") + name, Qt::CaseInsensitive) == 0)
                        b->setChecked(!value.isNull() && value.toInt() != 0);
                }
            }
        }
        // Repeated after the stored flags are applied, because a stored 0 would have cleared the
        // locked box.
        box("chkSPIRItemNo")->setChecked(true);
        if (OpenDB(cdata().strDbName, false)) {
            // Each user-defined field's box takes the installation's label of that field.
            const std::pair<const char*, QString (*)(db::Database&)> labels[] = {{"chkUserDef1", UserDefLabel1},
                                                                                 {"chkUserdef2", SecondUserFieldLabel}};
            for (const auto& [name, labelOf] : labels) {
                // A variant may lack either box, and an empty label leaves the caption given to
                // build().
                if (QCheckBox* b = box(name)) {
                    const QString label = labelOf(*cdata().dbCurrent);
                    if (!label.isEmpty())
                        b->setText(label + QStringLiteral(" (modifiable)"));
                }
            }
        }
    });
}

void ColumnSetDialog::txtName_LostFocus()
{
    QString text = txtName->text();
    txtName->setText(CleanText(text));
}

void ColumnSetDialog::cmdSelectAll_Click()
{
    for (QCheckBox* b : m_boxes)
        b->setChecked(true);
}

void ColumnSetDialog::cmdDeselectAll_Click()
{
    // Clears the locked box as well, since disabling stops only the user and not setChecked; the
    // line after the loop ticks it again.
    for (QCheckBox* b : m_boxes)
        b->setChecked(false);
    box("chkSPIRItemNo")->setChecked(true);
}

void ColumnSetDialog::cmdOK_Click()
{
    ReportErrors([&] {
        if (txtName->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Please give a name for this set"), ui::vbOKOnly | ui::vbInformation);
            txtName->setFocus();
            return;
        }
        // Dropping the three letters "chk" gives the column name, so "chkSPIRItemNo" is passed as
        // "SPIRItemNo". Unticked boxes are listed too, with false.
        QList<QPair<QString, bool>> flags;
        for (QCheckBox* b : m_boxes)
            flags.append({b->objectName().mid(3), b->isChecked()});
        // The inner handler gives a failed store the short message and leaves the dialog open with
        // its entries intact. The name is cleaned again here, so what is stored does not depend on
        // the focus having left the text box.
        const bool stored = ReportErrorsWith(
            [](int number, const QString& description) {
                ShowShortErrorMessage(number, description, ui::vbInformation);
            },
            [&] { StoreColumnSet(*cdata().dbCurrent, *cdata().wspCurrent, nID, CleanText(txtName->text()), flags); });
        if (stored)
            accept();
    });
}

void ColumnSetDialog::cmdCancel_Click()
{
    reject();
}

} // namespace quorvel
