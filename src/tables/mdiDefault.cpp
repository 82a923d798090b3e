/*
 * Lets the user choose the default company, contact name and currency, and writes them with a unit
 * of measure to the DEFAULTS row. The first show fills the lists from the database, then lays the
 * stored values over them and clears m_changed, which the control handlers set from then on. Codes
 * and their descriptions sit in pairs of lists that share an index, so the two must be filled
 * together and in the same order. OK validates, saves if something changed and unloads the window,
 * and then may rearrange the main form's menus.
 */
#include "tables/mdiDefault.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "app/WriteFailure.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/DefaultsStore.h"
#include "tables/Tables.h"
#include "tables/TablesLog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

constexpr int kCompanyNameLength = 30; // COMPANY.Name

// A value of the DEFAULTS row counts as empty when its text is.
bool isEmpty(const QVariant& value)
{
    return NullToString(value).isEmpty();
}

} // namespace

mdiDefault::mdiDefault(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiDefault"));
    setWindowTitle(QStringLiteral("Default values"));

    cmbSupplier = ui::comboBox(this, "cmbSupplier", ui::ComboBox::DropdownList);
    txtFPName = ui::textBox(this, "txtFPName", 50);
    cmbCurrency = ui::comboBox(this, "cmbCurrency", ui::ComboBox::DropdownList);
    lblCurrency = ui::label(this, "lblCurrency");
    cmbUnitMeasure = ui::comboBox(this, "cmbUnitMeasure", ui::ComboBox::DropdownList);
    lblUnitOfMeasure = ui::label(this, "lblUnitOfMeasure");
    lblUOM = ui::label(this, "lblUOM", QStringLiteral("U&nit of measure:"));
    // This hidden list runs parallel to cmbCurrency: row i holds the description of the code in
    // row i there. It serves as storage for lblCurrency, and cmbUnitDescrip does the same for the
    // units. Sorting or filtering one list of a pair without the other would put wrong
    // descriptions beside the codes.
    cmbCurrencyDescr = ui::comboBox(this, "cmbCurrencyDescr", ui::ComboBox::DropdownList);
    cmbCurrencyDescr->hide();
    cmbUnitDescrip = ui::comboBox(this, "cmbUnitDescrip", ui::ComboBox::DropdownList);
    cmbUnitDescrip->hide();
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    ui::showCharacters(cmbSupplier, kCompanyNameLength);

    auto* grid = new QGridLayout;
    ui::FormGrid form(grid);
    form.add(0, 0, ui::label(this, "lblSupplier", QStringLiteral("Operator compan&y:")), cmbSupplier, 2);
    form.add(1, 0, ui::label(this, "lblFPName", QStringLiteral("Focal &point name:")), txtFPName, 2);
    form.add(2, 0, ui::label(this, "lblCurrencyCaption", QStringLiteral("&Currency:")), cmbCurrency);
    form.place(2, 2, lblCurrency);
    form.add(3, 0, lblUOM, cmbUnitMeasure);
    form.place(3, 2, lblUnitOfMeasure);
    grid->setColumnStretch(2, 1);
    ui::showCharacters(cmbCurrency, 3);    // an ISO code
    ui::showCharacters(cmbUnitMeasure, 4); // Measure.MEASURECODE
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel}));

    new ui::ButtonRoles(this, cmdOK, cmdCancel);
    CleanOnLeave({txtFPName});

    connect(cmbSupplier, &ui::ComboBox::Click, this, &mdiDefault::cmbSupplier_Click);
    connect(cmbSupplier, &ui::ComboBox::Change, this, [this] { m_changed = true; });
    connect(txtFPName, &ui::TextBox::Change, this, [this] { m_changed = true; });
    connect(cmbCurrency, &ui::ComboBox::Click, this, &mdiDefault::cmbCurrency_Click);
    connect(cmbUnitMeasure, &ui::ComboBox::Click, this, &mdiDefault::cmbUnitMeasure_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiDefault::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiDefault::cmdCancel_Click);
}

void mdiDefault::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Set before the load, so the window loads on its first show and a later show keeps what
        // the user has entered.
        m_loaded = true;
        Form_Load();
    }
}

void mdiDefault::Form_Load()
{
    // No smaller than its controls need: the operator company shows a whole name.
    QWidget* outer = OuterWindow(this);
    outer->resize(QSize(ui::twipsToPixels(5735), ui::twipsToPixels(2100)).expandedTo(outer->minimumSizeHint()));
    LoadDefaultCombos();
    // Filling the controls can run the handlers that set m_changed, so the flag is cleared after
    // the load, not before it. Otherwise OK could write to the database although the user had
    // changed nothing.
    m_changed = false;
}

void mdiDefault::Requery()
{
    LoadDefaultCombos();
}

// Fills the lists first and the stored values second, so that a stored text finds its entry in the
// list. Form_Load and Requery share it, which is why the lists are cleared before they are filled.
void mdiDefault::LoadDefaultCombos()
{
    ReportErrors([&] {
        db::Database& db = *cdata().dbCurrent;
        const auto companies = CompanyEntries(db);
        if (companies.isEmpty()) {
            cmbSupplier->setEnabled(false);
            ui::MsgBox(QStringLiteral("No supplier companies found, please add one"), ui::vbInformation);
            // Without a company the load ends here: the code lists and the stored values are not
            // read.
            return;
        }
        cmbSupplier->setEnabled(true);
        cmbSupplier->Clear();
        for (const CompanyEntry& company : companies) {
            cmbSupplier->AddItem(company.name);
            // The company's id travels with its row, and cmbSupplier_Click looks the company up by
            // that id instead of its name. NewIndex has to be read straight after AddItem, while
            // it still refers to this row.
            cmbSupplier->setItemData(cmbSupplier->NewIndex(), company.id);
        }
        const auto units = CodeListEntries(db, CodeList::UnitsOfMeasure);
        cmbUnitMeasure->setEnabled(!units.isEmpty());
        cmbUnitMeasure->Clear();
        cmbUnitDescrip->Clear();
        for (const CodeEntry& unit : units) {
            cmbUnitMeasure->AddItem(unit.code);
            cmbUnitDescrip->AddItem(unit.description);
        }
        const auto currencies = CodeListEntries(db, CodeList::Currencies);
        cmbCurrency->setEnabled(!currencies.isEmpty());
        cmbCurrency->Clear();
        cmbCurrencyDescr->Clear();
        for (const CodeEntry& currency : currencies) {
            cmbCurrency->AddItem(currency.code);
            cmbCurrencyDescr->AddItem(currency.description);
        }
        if (const auto row = ReadDefaults(db)) {
            // The company goes in before the focal point name. Should setting it run
            // cmbSupplier_Click, that handler puts the company's own contact in txtFPName, and the
            // stored name must come later to win. With "A" stored and "B" as the company's
            // contact, the box ends with "A".
            if (!isEmpty(row->SupplierCompany)) {
                if (const auto company = CompanyContactById(db, row->SupplierCompany.toLongLong()))
                    cmbSupplier->setText(company->name);
            }
            if (!isEmpty(row->FocalPointName))
                txtFPName->setText(row->FocalPointName.toString());
            if (!isEmpty(row->Currency))
                cmbCurrency->setText(row->Currency.toString());
            // The stored unit goes through FindCode and the box takes the code found there; a unit
            // that is not in the list leaves the box as it is.
            if (!isEmpty(row->UnitOfMeasure)) {
                if (const auto unit = FindCode(db, CodeList::UnitsOfMeasure, row->UnitOfMeasure.toString()))
                    cmbUnitMeasure->setText(unit->code);
            }
        }
        // The unit is not offered for choice: its box, caption and description are hidden after
        // the values are loaded. ValidateDefaultFields therefore picks one when none is selected.
        cmbUnitMeasure->hide();
        lblUnitOfMeasure->hide();
        lblUOM->hide();
    });
}

// Choosing a company replaces the focal point name with that company's contact, also when the user
// had typed another one.
void mdiDefault::cmbSupplier_Click()
{
    m_changed = true;
    ReportErrors([&] {
        const int index = cmbSupplier->ListIndex();
        if (index < 0)
            return;
        if (const auto company = CompanyContactById(*cdata().dbCurrent, cmbSupplier->ItemData(index)))
            txtFPName->setText(company->focalPoint);
    });
}

void mdiDefault::cmbCurrency_Click()
{
    const int index = cmbCurrency->ListIndex();
    // The lists can differ in length for a moment, since a code is added before its description.
    // If a click came with three codes and two descriptions, index 2 would fail this test and the
    // label would keep its text.
    if (index >= 0 && index < cmbCurrencyDescr->ListCount())
        lblCurrency->setText(cmbCurrencyDescr->List(index));
    m_changed = true;
}

void mdiDefault::cmbUnitMeasure_Click()
{
    const int index = cmbUnitMeasure->ListIndex();
    if (index >= 0 && index < cmbUnitDescrip->ListCount())
        lblUnitOfMeasure->setText(cmbUnitDescrip->List(index));
    m_changed = true;
}

// Chooses a unit where none is selected, then checks the required fields. The result starts as
// false, so an error on the way counts as not valid and cmdOK_Click stops.
bool mdiDefault::ValidateDefaultFields()
{
    bool valid = false;
    ReportErrors([&] {
        if (cmbUnitMeasure->ListIndex() < 0) {
            // "PC" is the installation's unit; databases of the current schema call it "EA".
            for (const QString& unit : {QStringLiteral("PC"), QStringLiteral("EA")}) {
                // "PC" is tried first and wins if both exist. MatchFixedString ignores case, so
                // "ea" in the list also matches. With neither in the list the unit stays
                // unselected, which is not reported as a missing field.
                if (cmbUnitMeasure->findText(unit, Qt::MatchFixedString) >= 0) {
                    cmbUnitMeasure->setText(unit);
                    break;
                }
            }
        }
        QString missing;
        auto note = [&](const QString& name, QWidget* field) {
            // Each name goes in front of the earlier ones while the checks run from the bottom
            // field to the top. With currency and company missing, the text grows from "Currency"
            // to "Operator company", "Currency", the order on screen. The last focus set is
            // likewise the topmost missing field that is enabled.
            missing = name + QLatin1Char('\n') + missing;
            if (field && field->isEnabled())
                field->setFocus();
        };
        if (cmbCurrency->Text().isEmpty())
            note(QStringLiteral("Currency"), cmbCurrency);
        if (txtFPName->Text().isEmpty())
            note(QStringLiteral("Focal point name"), txtFPName);
        if (cmbSupplier->ListIndex() < 0)
            note(QStringLiteral("Operator company"), cmbSupplier);
        valid = missing.isEmpty();
        if (!valid)
            ui::MsgBox(QStringLiteral("The following field(s) are required: ") + QLatin1Char('\n') + missing,
                       ui::vbInformation);
    });
    return valid;
}

void mdiDefault::cmdOK_Click()
{
    ReportErrors([&] {
        // Validation comes before the test for changes, so OK does not close an incomplete window
        // even when nothing was edited.
        if (!ValidateDefaultFields())
            return;
        if (!m_changed) {
            ui::UnloadForm(this);
            return;
        }
        db::Database& db = *cdata().dbCurrent;
        const auto companyId = CompanyIdByName(db, cmbSupplier->Text());
        if (!companyId) {
            ui::MsgBox(QStringLiteral("Supplier unknown"), ui::vbInformation);
            return;
        }
        // With no unit selected a null string is passed on to SaveDefaults.
        const QString unit = cmbUnitMeasure->ListIndex() >= 0 ? cmbUnitMeasure->Text() : QString();
        // A returned text means that the write failed. The window then stays open with m_changed
        // still set, so pressing OK again repeats the save.
        if (const auto failure = WriteFailure(
                lcTables(), QStringLiteral("An error ocurred while updating the database, please try later"), [&] {
                    SaveDefaults(db, *cdata().wspCurrent, *companyId, txtFPName->Text(), cmbCurrency->Text(), unit);
                })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        m_changed = false;

        // This has to be worked out before the unload. The main form and this window do not count:
        // with just those two loaded the result is false, and with mdiPassWord loaded as well it
        // is true.
        bool otherWindow = false;
        for (QWidget* form : ui::loadedForms()) {
            const QString name = form->objectName();
            if (name.startsWith(QLatin1String("mdi")) && name != QLatin1String("mdiMainForm") &&
                name != QLatin1String("mdiDefault"))
                otherWindow = true;
        }
        // From here on the code uses locals and the main form but no member of this window, which
        // may be gone after the unload. Keep it that way when adding steps.
        ui::UnloadForm(this);
        mdiMainForm* main = mdiMainForm::instance();
        if (otherWindow || !main)
            return;
        if (cdata().strProject == QLatin1String("Administrator")) {
            main->InitStartUpForm();
            main->SetAdministrator();
            return;
        }
        // Reached when no other "mdi" window is loaded and the project is not the administrator's:
        // the menus are cut down to the SPIR overview and the code tables.
        for (const char* item : {"mnuReportS", "mnuExtern", "mnuSystab"})
            main->setMenuVisible(QString::fromLatin1(item), false);
        main->setMenuEnabled(QStringLiteral("mnuSpirOverview"), true);
        main->setMenuVisible(QStringLiteral("mnuSpirOverview"), true);
        for (const char* item : {"mnuSearch", "mnuOptionsRefresh", "sep5", "mnuSPIR", "mnuEquipment", "mnuSpareParts",
                                 "mnuManSpareParts", "sept7", "mnuOptionDelete", "sept8", "mnuOptionCopySPIR",
                                 "mnuOptionCopyEquipment", "sep6", "mnuSparePartAdvice"})
            main->setMenuVisible(QString::fromLatin1(item), false);
        for (const char* item : {"mnuCurrencies", "mnuUpdateCurrencies", "mnuUnitsofMeasure"})
            main->setMenuEnabled(QString::fromLatin1(item), true);
        main->setWindowTitle(ui::programTitle());
    });
}

void mdiDefault::cmdCancel_Click()
{
    // Cleared before the unload, so that whatever asks changed() while the window closes finds
    // nothing pending.
    m_changed = false;
    ui::UnloadForm(this);
}

} // namespace quorvel
