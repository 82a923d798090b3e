#include "tables/mdiDefault.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/DefaultsStore.h"
#include "tables/FormSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

ui::ComboBox* pickList(QWidget* parent, const char* name)
{
    auto* combo = new ui::ComboBox(parent, ui::ComboBox::DropdownList);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}


// A value of the DEFAULTS row counts as empty when its text is.
bool isEmpty(const QVariant& value)
{
    return NullToString(value).isEmpty();
}

} // namespace

mdiDefault::mdiDefault(QWidget* parent) : QWidget(parent), m_roles(new ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiDefault"));
    setWindowTitle(QStringLiteral("Default values"));

    cmbSupplier = pickList(this, "cmbSupplier");
    txtFPName = new ui::TextBox(this);
    txtFPName->setObjectName(QStringLiteral("txtFPName"));
    txtFPName->setMaxLength(50);
    cmbCurrency = pickList(this, "cmbCurrency");
    lblCurrency = NewLabel(this, "lblCurrency", QString());
    cmbUnitMeasure = pickList(this, "cmbUnitMeasure");
    lblUnitOfMeasure = NewLabel(this, "lblUnitOfMeasure", QString());
    lblUOM = NewLabel(this, "lblUOM", QStringLiteral("U&nit of measure:"));
    cmbCurrencyDescr = pickList(this, "cmbCurrencyDescr");
    cmbCurrencyDescr->hide();
    cmbUnitDescrip = pickList(this, "cmbUnitDescrip");
    cmbUnitDescrip->hide();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    auto* lblSupplier = NewLabel(this, "lblSupplier", QStringLiteral("Operator compan&y:"));
    auto* lblFPName = NewLabel(this, "lblFPName", QStringLiteral("Focal &point name:"));
    auto* lblCurrencyCaption = NewLabel(this, "lblCurrencyCaption", QStringLiteral("&Currency:"));
    lblSupplier->setBuddy(cmbSupplier);
    lblFPName->setBuddy(txtFPName);
    lblCurrencyCaption->setBuddy(cmbCurrency);
    lblUOM->setBuddy(cmbUnitMeasure);
    grid->addWidget(lblSupplier, 0, 0);
    grid->addWidget(cmbSupplier, 0, 1, 1, 2);
    grid->addWidget(lblFPName, 1, 0);
    grid->addWidget(txtFPName, 1, 1, 1, 2);
    grid->addWidget(lblCurrencyCaption, 2, 0);
    grid->addWidget(cmbCurrency, 2, 1);
    grid->addWidget(lblCurrency, 2, 2);
    grid->addWidget(lblUOM, 3, 0);
    grid->addWidget(cmbUnitMeasure, 3, 1);
    grid->addWidget(lblUnitOfMeasure, 3, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    m_roles->setDefaultButton(cmdOK);
    m_roles->setCancelButton(cmdCancel);

    connect(cmbSupplier, &ui::ComboBox::Click, this, &mdiDefault::cmbSupplier_Click);
    connect(cmbSupplier, &ui::ComboBox::Change, this, [this] { m_changed = true; });
    connect(txtFPName, &ui::TextBox::Change, this, [this] { m_changed = true; });
    connect(txtFPName, &ui::TextBox::LostFocus, this, [this] { txtFPName->setText(CleanText(txtFPName->Text())); });
    connect(cmbCurrency, &ui::ComboBox::Click, this, &mdiDefault::cmbCurrency_Click);
    connect(cmbUnitMeasure, &ui::ComboBox::Click, this, &mdiDefault::cmbUnitMeasure_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiDefault::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiDefault::cmdCancel_Click);
}

void mdiDefault::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void mdiDefault::Form_Load()
{
    OuterWindow(this)->resize(ui::twipsToPixels(5735), ui::twipsToPixels(2100));
    LoadDefaultCombos();
    m_changed = false;
}

void mdiDefault::Requery()
{
    LoadDefaultCombos();
}

void mdiDefault::LoadDefaultCombos()
{
    try {
        db::Database& db = *cdata().dbCurrent;
        const auto companies = DefaultsCompanies(db);
        if (companies.isEmpty()) {
            cmbSupplier->setEnabled(false);
            ui::MsgBox(QStringLiteral("No supplier companies found, please add one"), ui::vbInformation);
            return;
        }
        cmbSupplier->setEnabled(true);
        cmbSupplier->Clear();
        for (const DefaultsListEntry& company : companies) {
            cmbSupplier->AddItem(company.text);
            cmbSupplier->setItemData(cmbSupplier->NewIndex(), company.data.toInt());
        }
        const auto units = DefaultsUnits(db);
        cmbUnitMeasure->setEnabled(!units.isEmpty());
        cmbUnitMeasure->Clear();
        cmbUnitDescrip->Clear();
        for (const DefaultsListEntry& unit : units) {
            cmbUnitMeasure->AddItem(unit.text);
            cmbUnitDescrip->AddItem(NullToString(unit.data));
        }
        const auto currencies = DefaultsCurrencies(db);
        cmbCurrency->setEnabled(!currencies.isEmpty());
        cmbCurrency->Clear();
        cmbCurrencyDescr->Clear();
        for (const DefaultsListEntry& currency : currencies) {
            cmbCurrency->AddItem(currency.text);
            cmbCurrencyDescr->AddItem(NullToString(currency.data));
        }
        if (const auto row = ReadDefaults(db)) {
            if (!isEmpty(row->SupplierCompany)) {
                if (const auto company = CompanyContactById(db, row->SupplierCompany.toLongLong()))
                    cmbSupplier->setText(company->name);
            }
            if (!isEmpty(row->FocalPointName))
                txtFPName->setText(row->FocalPointName.toString());
            if (!isEmpty(row->Currency))
                cmbCurrency->setText(row->Currency.toString());
            if (!isEmpty(row->UnitOfMeasure)) {
                if (const auto unit = FindMeasure(db, row->UnitOfMeasure.toString()))
                    cmbUnitMeasure->setText(*unit);
            }
        }
        cmbUnitMeasure->hide();
        lblUnitOfMeasure->hide();
        lblUOM->hide();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

void mdiDefault::cmbSupplier_Click()
{
    m_changed = true;
    try {
        const int index = cmbSupplier->ListIndex();
        if (index < 0)
            return;
        if (const auto company = CompanyContactById(*cdata().dbCurrent, cmbSupplier->ItemData(index)))
            txtFPName->setText(company->focalPoint);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

void mdiDefault::cmbCurrency_Click()
{
    const int index = cmbCurrency->ListIndex();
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

bool mdiDefault::ValidateDefaultFields()
{
    try {
        if (cmbUnitMeasure->ListIndex() < 0) {
            // "PC" is the installation's unit; databases of the current schema call it "EA".
            for (const QString& unit : {QStringLiteral("PC"), QStringLiteral("EA")}) {
                if (cmbUnitMeasure->findText(unit, Qt::MatchFixedString) >= 0) {
                    cmbUnitMeasure->setText(unit);
                    break;
                }
            }
        }
        QString missing;
        auto note = [&](const QString& name, QWidget* field) {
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
        if (missing.isEmpty())
            return true;
        ui::MsgBox(QStringLiteral("The following field(s) are required: ") + QLatin1Char('\n') + missing,
                   ui::vbInformation);
        return false;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
        return false;
    }
}

void mdiDefault::cmdOK_Click()
{
    try {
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
        const QString unit = cmbUnitMeasure->ListIndex() >= 0 ? cmbUnitMeasure->Text() : QString();
        try {
            SaveDefaults(db, *cdata().wspCurrent, *companyId, txtFPName->Text(), cmbCurrency->Text(), unit);
        } catch (const std::exception&) {
            ui::MsgBox(QStringLiteral("An error ocurred while updating the database, please try later"),
                       ui::vbInformation);
            return;
        }
        m_changed = false;

        bool otherWindow = false;
        for (QWidget* form : ui::loadedForms()) {
            const QString name = form->objectName();
            if (name.startsWith(QLatin1String("mdi")) && name != QLatin1String("mdiMainForm") &&
                name != QLatin1String("mdiDefault"))
                otherWindow = true;
        }
        ui::UnloadForm(this);
        mdiMainForm* main = mdiMainForm::instance();
        if (otherWindow || !main)
            return;
        if (cdata().strProject == QLatin1String("Administrator")) {
            main->InitStartUpForm();
            main->SetAdministrator();
            return;
        }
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
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
}

void mdiDefault::cmdCancel_Click()
{
    m_changed = false;
    ui::UnloadForm(this);
}

} // namespace quorvel
