/*
 * Lets the user browse, add, edit and delete persons through a grid and a set of text boxes that
 * accept input only while a person is being added or edited. The first show fills the grid from
 * the database. Add and Edit unlock the boxes and set m_mode, and OK acts by that mode: it closes
 * the window while browsing and otherwise validates, saves and refills. Grid row 0 is the header,
 * and column 0 holds the person's id, which ties a row to its database record.
 */
#include "tables/mdiPersons.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/SpirFormWindow.h"
#include "app/WindowHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/FormSupport.h"
#include "tables/PersonsStore.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

// The errors Edit and Delete raise themselves carry no engine number.
[[noreturn]] void fail(const QString& description)
{
    throw runtime::Error(0, description);
}

} // namespace

mdiPersons::mdiPersons(QWidget* parent) : QWidget(parent), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiPersons"));
    setWindowTitle(QStringLiteral("Persons"));
    txtName = ui::textBox(this, "txtName", 20);
    txtDepartment = ui::textBox(this, "txtDepartment", 10);
    txtTelephone = ui::textBox(this, "txtTelephone", 25);
    txtFax = ui::textBox(this, "txtFax", 25);
    txtEmail = ui::textBox(this, "txtEmail", 50);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("Close"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdCancel->hide();
    std::tie(Frame1, PersonsGrid, cmdAdd, cmdEdit, cmdDelete) = NewEditorFrame(this, QStringLiteral("Persons"));
    PersonsGrid->setObjectName(QStringLiteral("PersonsGrid"));

    auto* layout = new QGridLayout(this);
    auto* form = new QFormLayout;
    const std::pair<const char*, ui::TextBox*> rows[] = {{"&Name:", txtName},
                                                         {"De&partment:", txtDepartment},
                                                         {"Telep&hone number:", txtTelephone},
                                                         {"Fa&x number:", txtFax},
                                                         {"E&mail:", txtEmail}};
    for (const auto& [caption, box] : rows) {
        box->setEnabled(false);
        form->addRow(ui::caption(this, QString::fromLatin1(caption), box), box);
    }
    layout->addLayout(form, 0, 0);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel}), 0, 1, Qt::AlignTop);
    auto* frameLayout = new QGridLayout(Frame1);
    // The grid spans four rows beside the buttons; Delete sits in row 3, which leaves row 2 empty
    // between it and Edit.
    frameLayout->addWidget(PersonsGrid, 0, 0, 4, 1);
    frameLayout->addWidget(cmdAdd, 0, 1);
    frameLayout->addWidget(cmdEdit, 1, 1);
    frameLayout->addWidget(cmdDelete, 3, 1);
    layout->addWidget(Frame1, 1, 0, 1, 2);
    SizeFrameOnFirstShow(this, 7400, 5075);

    m_roles->setDefaultButton(cmdOK);
    // While browsing, Close holds both roles; setEditing hands the cancel role to cmdCancel for
    // the edit and back afterwards.
    m_roles->setCancelButton(cmdOK);
    ConnectEditorButtons(this);
    CleanOnLeave({txtName, txtDepartment, txtEmail});
}

void mdiPersons::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Set before the fill, so a later show neither refills the grid nor tries again after an
    // error.
    m_loaded = true;
    ReportErrors([&] {
        if (!FillPersonsGrid())
            return;
        m_mode = BrowseMode;
        // Rows counts the header too: an empty list gives 1, three persons give 4.
        const bool any = PersonsGrid->Rows() > 1;
        cmdEdit->setEnabled(any);
        cmdDelete->setEnabled(any);
    });
}

bool mdiPersons::FillPersonsGrid()
{
    // Dropping the old rows first keeps a refill from appending to the previous list.
    PersonsGrid->setRows(0);
    PersonsGrid->setCols(7);
    PersonsGrid->AddItem(QStringLiteral(" \t \tName\tDepartment\tTel. number\tFax. number\tE-mail"));
    PersonsGrid->setRow(0);
    // The second row is there while the header is made fixed, then dropped so that the first
    // person lands in row 1.
    PersonsGrid->setRows(2);
    PersonsGrid->setFixedRows(1);
    PersonsGrid->setFixedCols(0);
    PersonsGrid->setRows(1);
    // Width 0 hides the id column, which currentId still reads.
    const int widths[] = {0, 200, 2000, 1000, 1000, 1000, 1000};
    for (int col = 0; col < 7; ++col)
        PersonsGrid->setColWidth(col, widths[col]);
    if (!OpenDB(cdata().strDbName, false)) {
        // The unload goes through RunLater because callers still use the window after a false
        // return: endSave, for one, sets m_mode next.
        ui::RunLater(this, [this] { ui::UnloadForm(this); });
        return false;
    }
    for (const QString& item : PersonGridItems(*cdata().dbCurrent))
        PersonsGrid->AddItem(item);
    // A refill selects the first person, whichever row was current before.
    if (PersonsGrid->Rows() > 1)
        PersonsGrid->setRow(1);
    return true;
}

// Text that is no number gives 0, as the header's blank cell does when the grid holds no persons.
qint32 mdiPersons::currentId() const
{
    return PersonsGrid->TextMatrix(PersonsGrid->Row(), 0).toInt();
}

bool mdiPersons::ValidatePersonFields()
{
    int focus = 0;
    const QString list = PersonFieldProblems(
        {txtName->Text(), txtDepartment->Text(), txtTelephone->Text(), txtFax->Text(), txtEmail->Text()}, focus);
    if (list.isEmpty())
        return true;
    // PersonFieldProblems sets focus to an index into this array: 2 puts the cursor in the
    // department box, 0 leaves it where it is. The index must stay within 0 to 3; fax and e-mail
    // have no entry.
    ui::TextBox* boxes[] = {nullptr, txtName, txtDepartment, txtTelephone};
    if (boxes[focus])
        boxes[focus]->setFocus();
    ui::MsgBox(QStringLiteral("The following field(s) are required: \n") + list, ui::vbInformation);
    return false;
}

// Switches the controls between browsing and editing but leaves m_mode to the caller. Ending an
// edit also empties the boxes, and enables Edit and Delete without looking at the row count.
void mdiPersons::setEditing(bool editing)
{
    cmdAdd->setEnabled(!editing);
    cmdEdit->setEnabled(!editing);
    cmdDelete->setEnabled(!editing);
    // The grid is locked during an edit because cmdOK_Click reads the id from the current row
    // again when it saves.
    PersonsGrid->setEnabled(!editing);
    cmdCancel->setEnabled(editing);
    cmdCancel->setVisible(editing);
    cmdOK->setText(editing ? QStringLiteral("OK") : QStringLiteral("Close"));
    m_roles->setCancelButton(editing ? cmdCancel : cmdOK);
    for (ui::TextBox* box : {txtName, txtDepartment, txtTelephone, txtFax, txtEmail}) {
        box->setEnabled(editing);
        if (!editing)
            box->setText(QString());
    }
}

void mdiPersons::cmdAdd_Click()
{
    setEditing(true);
    for (ui::TextBox* box : {txtName, txtDepartment, txtTelephone, txtFax, txtEmail})
        box->setText(QString());
    m_mode = AddMode;
    txtName->setFocus();
}

void mdiPersons::cmdEdit_Click()
{
    ReportErrors([&] {
        setEditing(true);
        if (!OpenDB(cdata().strDbName, false))
            fail(QStringLiteral("Error opening Database file"));
        PersonsGrid->setCol(0);
        const std::optional<PersonFields> person = ReadPerson(*cdata().dbCurrent, currentId());
        if (!person)
            fail(QStringLiteral("Error opening recordset 'Peson'"));
        txtName->setText(person->name);
        txtDepartment->setText(person->department);
        txtTelephone->setText(person->phone);
        // An empty fax or e-mail needs no write, since setEditing empties the boxes whenever an
        // edit ends.
        if (!person->fax.isEmpty())
            txtFax->setText(person->fax);
        if (!person->email.isEmpty())
            txtEmail->setText(person->email);
        m_mode = EditMode;
        txtName->setFocus();
    });
}

void mdiPersons::cmdCancel_Click()
{
    const bool any = PersonsGrid->Rows() > 1;
    setEditing(false);
    cmdAdd->setEnabled(true);
    // setEditing has just enabled these buttons, so they are disabled again here when the grid
    // holds only its header.
    cmdEdit->setEnabled(any);
    cmdDelete->setEnabled(any);
    PersonsGrid->setEnabled(any);
    m_mode = BrowseMode;
}

void mdiPersons::endSave(bool refill)
{
    setEditing(false);
    if (refill)
        FillPersonsGrid();
    m_mode = BrowseMode;
}

void mdiPersons::cmdOK_Click()
{
    if (m_mode == BrowseMode) {
        ui::UnloadForm(this);
        // Nothing after the unload touches a member of this window; the SPIR form is asked to
        // requery its advisors so that it picks up changes made here.
        if (SpirFormWindow* spir = LoadedSpirForm())
            spir->SpAdvisorRequery();
        return;
    }
    // Errors are handled at two levels. A refused save is reported by the inner handler and
    // returns with the boxes still filled and open for correction, as failed validation does. Any
    // other error reaches the outer handler, and the edit then ends without a refill.
    const bool ran = ReportErrors([&] {
        if (!ValidatePersonFields())
            return;
        if (m_mode == EditMode && !OpenDB(cdata().strDbName, false)) {
            // The refill tries to open the database once more, and unloads the window if that
            // fails too.
            endSave(true);
            return;
        }
        // Id 0 stands for a new person; editing a row whose column 0 reads 12 passes 12.
        const qint32 id = m_mode == EditMode ? currentId() : 0;
        const auto refused = [](int number, const QString& description) {
            ui::MsgBox(QString::number(number) + QStringLiteral(": ") + description, ui::vbInformation);
        };
        if (!ReportErrorsWith(refused, [&] {
                SavePerson(*cdata().dbCurrent, *cdata().wspCurrent, id,
                           {txtName->Text(), txtDepartment->Text(), txtTelephone->Text(), txtFax->Text(),
                            txtEmail->Text()});
            }))
            return;
        // The overview is refreshed only under a project login, and only if it is loaded.
        if (cdata().strProject != QLatin1String("Administrator")) {
            if (OverviewWindow* overview = LoadedOverview()) {
                overview->Requery();
                overview->RefreshTree(false);
            }
        }
        endSave(true);
    });
    if (!ran)
        endSave(false);
}

void mdiPersons::cmdDelete_Click()
{
    ReportErrors([&] {
        if (!OpenDB(cdata().strDbName, false))
            fail(QStringLiteral("Error opening Database file"));
        PersonsGrid->setCol(0);
        const qint32 id = currentId();
        // Read afresh from the database, so the question names the person as stored now and a row
        // whose record is gone is refused.
        const std::optional<PersonFields> person = ReadPerson(*cdata().dbCurrent, id);
        if (!person)
            fail(QStringLiteral("Error Locating Selected Item"));
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + person->name + QStringLiteral(" : ") +
                           person->department + QStringLiteral(" ?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        // The record can also disappear while the question is open, which ends in the same error.
        if (!DeletePerson(*cdata().dbCurrent, id))
            fail(QStringLiteral("Error Locating Selected Item"));
        FillPersonsGrid();
        // Deleting the last person takes Rows from 2 to 1, and both buttons go off.
        const bool any = PersonsGrid->Rows() > 1;
        cmdEdit->setEnabled(any);
        cmdDelete->setEnabled(any);
    });
}

} // namespace quorvel
