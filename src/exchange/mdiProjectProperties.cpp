/*
 * Builds the dialog filled in before a SPIR is exported or printed, and runs the chosen job on OK.
 * The first show loads the values for the mode and SPIR, and Retarget reloads them when the open
 * dialog moves to another SPIR. OK validates the fields and branches on formmode1. Both
 * single-SPIR exports check the data, ask for a file name, call a writer and store the submission.
 * SetExportSpirID must run before the writer, and the dialog must stay open until the writer
 * returns, because the writer takes currency, adjustment and reason from it.
 */
#include "exchange/mdiProjectProperties.h"

#include "app/CApplication.h"
#include "app/CFileDlg.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "app/OverviewWindow.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeStore.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "tables/Tables.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

// The dialog's message frame: everything with the information icon.
void ShowInformationError(int number, const QString& description)
{
    ShowErrorMessage(number, description, ui::vbInformation);
}

template <class Step>
bool ReportInformation(Step&& step)
{
    // An error raised in the step ends here as a message, and a return inside the step leaves only
    // the step, so the calling method goes on after it. Methods with a result therefore preset it
    // to the failing value.
    return ReportErrorsWith(ShowInformationError, std::forward<Step>(step));
}

QString captionOf(int mode)
{
    switch (mode) {
    case mdiProjectProperties::ExportForClient: return QStringLiteral("Export project properties");
    case mdiProjectProperties::Report: return QStringLiteral("Report project properties");
    case mdiProjectProperties::AdvisorExport: return QStringLiteral("Export project properties advisor SPIR");
    case mdiProjectProperties::MultipleExport: return QStringLiteral("Export multiple SPIRS");
    default: return QStringLiteral("SPIR properties");
    }
}

QString timestamp()
{
    // In this format nn stands for minutes, since mm is the month. The fourteen digits from year
    // to second keep the proposed names in time order and distinct unless two are made within the
    // same second.
    return runtime::Format(QVariant(QDateTime::currentDateTime()), QStringLiteral("yyyymmddhhnnss"));
}

qint32 spirIdOf(const QString& text)
{
    return runtime::CLng(QVariant(text));
}

} // namespace

mdiProjectProperties::mdiProjectProperties(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiProjectProperties"));
    setWindowTitle(captionOf(-1));
    auto* layout = new QVBoxLayout(this);
    buildDescription(layout);
    buildPropertiesFrame(layout);
    buildButtons(layout);
    ui::setTabOrder(
        {txtSpirDescription, txtPriceadjustment, cmbCurrency, txtReason, cmdOK, cmdClose, chkChangeCurrency});
    resize(ui::twipsToPixels(7805), ui::twipsToPixels(4685));
}

void mdiProjectProperties::buildDescription(QVBoxLayout* layout)
{
    txtSpirDescription = ui::textBox(this, "txtSpirDescription");
    lblSpirDescription = ui::label(this, "lblSpirDescription", QStringLiteral("SPIR description:"), txtSpirDescription);
    auto* row = new QHBoxLayout;
    row->addWidget(lblSpirDescription);
    row->addWidget(txtSpirDescription, 1);
    layout->addLayout(row);
}

void mdiProjectProperties::buildPropertiesFrame(QVBoxLayout* layout)
{
    fraProjectgegevens = ui::frame(this, "fraProjectgegevens", QStringLiteral("SPIR properties"));
    QWidget* frame = fraProjectgegevens;
    cmbCurrency = ui::comboBox(frame, "cmbCurrency", ui::ComboBox::DropdownList);
    cmbCurrency->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chkChangeCurrency = ui::checkBox(frame, "chkChangeCurrency", QStringLiteral("Do not change"));
    txtPriceadjustment = ui::textBox(frame, "txtPriceadjustment", 5);
    txtPriceadjustment->setText(QStringLiteral("0"));
    txtPriceadjustment->setToolTip(QStringLiteral("Use 10 to increase with 10 % and use -10 to decrease with 10%"));
    txtPriceadjustment->setMaximumWidth(txtPriceadjustment->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) +
                                        16);
    lblPercent = ui::label(frame, "lblPercent", QStringLiteral("%"));
    txtReason = ui::named<ui::MultiLineTextBox>(frame, "txtReason");
    txtReason->setMaxLength(132);

    ui::FormGrid form(frame);
    // The currency list spans columns 1 and 2, so the tick box goes to column 3, while the percent
    // sign sits in column 2 beside the narrower adjustment box. The reason spans columns 1 to 4;
    // column 4 and row 2 take the spare space, so the reason box grows with the dialog.
    lblCurrency = form.add(0, 0, ui::label(frame, "lblCurrency", QStringLiteral("&Currency:")), cmbCurrency, 2);
    form.place(0, 3, chkChangeCurrency);
    lblPriceadjustment = form.add(1, 0, ui::label(frame, "lblPriceadjustment", QStringLiteral("Price &adjustment:")),
                                  txtPriceadjustment);
    form.place(1, 2, lblPercent);
    lblReason = form.add(2, 0, ui::label(frame, "lblReason", QStringLiteral("&Reason for revision:")), txtReason, 4);
    form.layout()->setAlignment(lblReason, Qt::AlignTop);
    form.layout()->setColumnStretch(4, 1);
    form.layout()->setRowStretch(2, 1);
    layout->addWidget(fraProjectgegevens, 1);

    connect(chkChangeCurrency, &QCheckBox::toggled, this, &mdiProjectProperties::chkChangeCurrency_Click);
    CleanOnLeave(txtReason);
}

void mdiProjectProperties::buildButtons(QVBoxLayout* layout)
{
    lblWarning = ui::label(this, "lblWarning",
                           QStringLiteral("Warning: Print Quorvel before exporting file to ensure correct revision "
                                          "number on Quorvel print"));
    lblWarning->setWordWrap(true);
    layout->addWidget(lblWarning);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdClose = ui::button(this, "cmdClose", QStringLiteral("Close"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdOK);
    row->addWidget(cmdClose);
    layout->addLayout(row);
    new ui::ButtonRoles(this, cmdOK, cmdClose);
    connect(cmdOK, &QPushButton::clicked, this, &mdiProjectProperties::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &mdiProjectProperties::cmdClose_Click);
}

void mdiProjectProperties::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the dialog becomes visible again, but the values may load
    // only once or typed entries would be overwritten. The flag is set before the load so that a
    // show event raised during it can't start a second one.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void mdiProjectProperties::Form_Load()
{
    ReportInformation([&] {
        if (OuterWindow(this) != this)
            SizeWindowTwips(this, 7805, 4685);
        txtSpirDescription->setLocked(true);
        lblWarning->show();
        applyMode();
        loadValues();
    });
}

void mdiProjectProperties::applyMode()
{
    setWindowTitle(captionOf(formmode1));
    const bool export_ = formmode1 == AdvisorExport || formmode1 == MultipleExport;
    lblReason->setText(export_ ? QStringLiteral("&Reason for export") : QStringLiteral("&Reason for revision:"));
}

void mdiProjectProperties::loadValues()
{
    // A mode outside 0 to 3 leaves the description, currency list and history as they are. The
    // list is filled before the history is read, because LoadHistory selects entries in it.
    if (formmode1 >= ExportForClient && formmode1 <= MultipleExport) {
        txtSpirDescription->setText(formmode1 == MultipleExport ? QStringLiteral("Multiple Spirs") : SpirDescription);
        FillCurrencyCombo();
        LoadHistory();
    }
    // setChecked emits toggled only when the state changes. If the box was already ticked no
    // signal comes, so the handler is called directly to disable the currency list in either case.
    chkChangeCurrency->setChecked(true);
    chkChangeCurrency_Click();
}

void mdiProjectProperties::Retarget(int mode, const QString& spirId, const QString& description, bool reportV400)
{
    ReportInformation([&] {
        // Mode and caption are updated even for the SPIR already shown, but then the step ends
        // early so that the adjustment, currency and reason already entered survive.
        formmode1 = mode;
        ReportV400 = reportV400;
        applyMode();
        if (spirId == SpirID)
            return;
        SpirID = spirId;
        SpirDescription = description;
        // Reset first because LoadHistory writes only values that aren't null; otherwise the
        // previous SPIR's adjustment or reason would remain for a SPIR without history.
        txtPriceadjustment->setText(QStringLiteral("0"));
        txtReason->setText(QString());
        loadValues();
    });
}

void mdiProjectProperties::FillCurrencyCombo()
{
    ReportErrorsWith(
        [](int number, const QString& description) { ShowShortErrorMessage(number, description, ui::vbInformation); },
        [&] {
            // Each entry starts with a three-character currency code, which LoadHistory and
            // exportAdvisor read back with left(3). The entry's item data holds the rate that
            // exportAdvisor divides by 100.
            db::Recordset rows = CurrencyComboRows(database());
            qint32 select = 1;
            FillCombo(cmbCurrency, rows, select, false, QString(16, QLatin1Char(' ')));
        });
}

void mdiProjectProperties::LoadHistory()
{
    ReportErrorsWith(
        [](int number, const QString& description) {
            ui::MsgBox(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description,
                       ui::vbInformation);
        },
        [&] {
            // A multiple export has no single SPIR whose history could fill the fields, so it
            // takes the default currency alone.
            if (formmode1 != MultipleExport) {
                if (const auto history = LoadHistoryEntries(database(), spirIdOf(SpirID))) {
                    if (!IsNull(history->priceAdjustment))
                        txtPriceadjustment->setText(runtime::CStr(history->priceAdjustment));
                    if (!IsNull(history->remark))
                        txtReason->setText(history->remark.toString());
                    if (cmbCurrency->ListCount() > 0)
                        cmbCurrency->setListIndex(0);
                }
            }
            if (const auto code = DefaultCurrency(database())) {
                // Compares the first three characters of an entry with the code exactly, letter
                // case included, and takes the first match, which replaces the entry 0 chosen
                // above. Without a match the selection stays as it was.
                for (int i = 0; i < cmbCurrency->ListCount(); ++i) {
                    if (cmbCurrency->List(i).left(3) == *code) {
                        cmbCurrency->setListIndex(i);
                        break;
                    }
                }
            }
        });
}

bool mdiProjectProperties::CheckFields()
{
    // Starts as false so that an error raised during the checks blocks OK just like a bad entry.
    bool result = false;
    ReportInformation([&] {
        // A blank adjustment is turned into 0 before the numeric test, which then passes it.
        // exportAdvisor relies on this test when it converts the text with CDbl.
        if (txtPriceadjustment->Text().isEmpty())
            txtPriceadjustment->setText(QStringLiteral("0"));
        QString message;
        if (!runtime::IsNumeric(QVariant(txtPriceadjustment->Text()))) {
            message += QStringLiteral("Price adjustment isn't numeric\n");
            txtPriceadjustment->setFocus();
        }
        if (!message.isEmpty()) {
            ui::MsgBox(QStringLiteral("The following field(s) are required: \n") + message, ui::vbInformation);
            return;
        }
        result = true;
    });
    return result;
}

bool mdiProjectProperties::CheckUniqueEquipmentModelType(qint32 spirId)
{
    bool result = false;
    // The quorvel:: prefix is needed because the member hides the free function of the same name.
    // A database error is reported and yields false, so the export then stops as if the check had
    // failed.
    ReportInformation([&] { result = quorvel::CheckUniqueEquipmentModelType(database(), spirId); });
    return result;
}

bool mdiProjectProperties::CheckEmptyUniqueSerialTAG(qint32 spirId)
{
    bool result = false;
    ReportInformation([&] { result = quorvel::CheckEmptyUniqueSerialTAG(database(), spirId); });
    return result;
}

bool mdiProjectProperties::CheckEmptyUniqueSerialTAG_Equipment(qint32 equipmentId)
{
    bool result = false;
    ReportInformation([&] { result = quorvel::CheckEmptyUniqueSerialTAG_Equipment(database(), equipmentId); });
    return result;
}

SupplierExportInput mdiProjectProperties::exportInput() const
{
    return {cmbCurrency->Text(), txtPriceadjustment->Text(), txtReason->Text(), {}, {}};
}

void mdiProjectProperties::chkChangeCurrency_Click()
{
    cmbCurrency->setEnabled(!chkChangeCurrency->isChecked());
}

void mdiProjectProperties::cmdClose_Click()
{
    ui::UnloadForm(this);
}

void mdiProjectProperties::cmdOK_Click()
{
    // An export may unload the dialog, and message boxes let other events run, so self tells
    // afterwards whether the object still exists.
    QPointer<mdiProjectProperties> self(this);
    bool again = false;
    ReportErrorsWith(
        [&](int number, const QString& description) {
            ui::setMousePointer(ui::MousePointer::Default);
            // Run-time error 61 is a full disk. The handler only notes the retry, which starts
            // once ReportErrorsWith has returned and runs the whole command again, field check and
            // save dialog included.
            if (number == 61) {
                ui::MsgBox(QStringLiteral("Disk full please insert another disk"), ui::vbInformation);
                again = true;
            } else {
                ShowInformationError(number, description);
            }
        },
        [&] {
            if (!CheckFields())
                return;
            switch (formmode1) {
            case ExportForClient: exportForClient(); break;
            case Report: RequestSpirForm(); break;
            case AdvisorExport: exportAdvisor(); break;
            case MultipleExport: exportMultiple(); break;
            default: break;
            }
        });
    if (again && self)
        cmdOK_Click();
}

void mdiProjectProperties::exportForClient()
{
    db::Database& db = database();
    const qint32 spirId = spirIdOf(SpirID);
    PurchaseOrder = PurchaseOrderOf(db, spirId);
    // This check closes the dialog when it fails. The three after it leave it open, so OK can be
    // clicked again once the data is put right.
    if (!HasPartLines(db, spirId)) {
        ui::MsgBox(QStringLiteral("There are no spareparts to export"), ui::vbOKOnly);
        ui::UnloadForm(this);
        return;
    }
    if (!AllPartsAdvised(db, spirId)) {
        ui::MsgBox(QStringLiteral("Not all Spareparts have had an advice"), ui::vbInformation);
        return;
    }
    if (!CheckEmptyUniqueSerialTAG(spirId)) {
        ui::MsgBox(QStringLiteral("Not all equipment have (unique) Tag Numbers."), ui::vbInformation);
        return;
    }
    if (!CheckUniqueEquipmentModelType(spirId)) {
        ui::MsgBox(QStringLiteral("Not all equipments have a (unique) Description & Model/Type no."),
                   ui::vbInformation);
        return;
    }
    // For purchase order 4500 the proposed name is S4500_ followed by the fourteen-digit time. It
    // is asked for only after the checks, so nobody picks a name for an export they would stop.
    const std::optional<QString> chosen = chooseExportFile(
        QStringLiteral("S") + PurchaseOrder + QStringLiteral("_") + timestamp(),
        QStringLiteral("Set location and name for export spir file"));
    if (!chosen)
        return;
    // Folder and name are taken apart so that the extension is added to the name alone: A12
    // becomes A12.asc, and A12.asc stays.
    QString name = QFileInfo(*chosen).fileName();
    if (!name.endsWith(QLatin1String(".asc")))
        name += QStringLiteral(".asc");
    SetExportSpirID(spirId);
    if (!StartBatch(QFileInfo(*chosen).path() + QLatin1Char('/') + name)) {
        ui::MsgBox(QStringLiteral("Export aborted"), ui::vbInformation);
        return;
    }
    // StartBatch puts the new revision into LastRevision, so the submission can only be stored
    // after it, and an aborted export stores none.
    StoreSubmission(db, spirId, PurchaseOrder, LastRevision, QDate::currentDate());
    ui::MsgBox(QStringLiteral("Export completed"), ui::vbInformation);
    ui::UnloadForm(this);
}

} // namespace quorvel

namespace quorvel {

std::optional<QString> mdiProjectProperties::chooseExportFile(const QString& fileName, const QString& title)
{
    CFileDlg dialog;
    dialog.sethWnd(this);
    dialog.setFilter(QStringLiteral("All files(*.asc)!*.asc"));
    dialog.setFileName(fileName);
    dialog.setDlgTitle(title);
    dialog.setVerify(true);
    dialog.setDefExt(QString());
    dialog.setAutoAppendExt(true);
    if (!dialog.SaveFile())
        return std::nullopt;
    // Path and name are joined with nothing between them, so Path has to end with its separator.
    // The callers split the result again with QFileInfo and settle the extension themselves.
    return dialog.Path() + dialog.FileName();
}

void mdiProjectProperties::exportAdvisor()
{
    db::Database& db = database();
    const qint32 spirId = spirIdOf(SpirID);
    if (!CheckEmptyUniqueSerialTAG(spirId)) {
        ui::MsgBox(QStringLiteral("Not all equipment have (unique) Tag Numbers."), ui::vbInformation);
        return;
    }
    if (!CheckUniqueEquipmentModelType(spirId)) {
        ui::MsgBox(QStringLiteral("Not all equipments have a (unique) Description & Model/Type no."),
                   ui::vbInformation);
        return;
    }
    PurchaseOrder = runtime::Trim(PurchaseOrderOf(db, spirId));
    const std::optional<QString> chosen =
        chooseExportFile(PurchaseOrder + QStringLiteral("_") + timestamp(),
                         QStringLiteral("Set location and name for export spir file"));
    if (!chosen)
        return;
    const QFileInfo file(*chosen);
    const QString path = file.path() + QLatin1Char('/') + AdvisorExportFileName(file.fileName());
    SetExportSpirID(spirId);
    if (!HasPartLines(db, spirId)) {
        ui::MsgBox(QStringLiteral("There are no spareparts to export"), ui::vbOKOnly);
        ui::UnloadForm(this);
        return;
    }
    // The next revision builds on the stored one; if there is none, it builds on what LastRevision
    // already holds. Here the dialog works out the revision itself, whereas in the client export
    // StartBatch does.
    if (const std::optional<QString> stored = StoredRevision(db, spirId))
        LastRevision = runtime::Trim(*stored);
    LastRevision = advisor::NextAdvisorRevision(LastRevision);
    StoreSubmission(db, spirId, PurchaseOrder, LastRevision, QDate::currentDate());
    if (!ExportAdvisorSpir(path, false)) {
        ui::MsgBox(QStringLiteral("Export aborted"), ui::vbInformation);
        return;
    }
    // Replaces the whole permission set with read rights, so the finished file is write-protected.
    // It has to follow the write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);

    ReportHistory history;
    history.priceAdjustment = runtime::CDbl(QVariant(txtPriceadjustment->Text()));
    history.currency = cmbCurrency->Text().left(3);
    // Item data holds the rate as whole hundredths, so 125 becomes 1.25; the divisor is 100.0 to
    // keep the decimals. With no entry selected ListIndex is negative and the rate is 0.
    history.exchangeRate = cmbCurrency->ListIndex() >= 0 ? cmbCurrency->ItemData(cmbCurrency->ListIndex()) / 100.0 : 0;
    history.remark = txtReason->Text();
    // The client texts come from the overview window, so they are added only when one is loaded.
    // Otherwise these four members keep the values ReportHistory starts with.
    if (OverviewWindow* overview = LoadedOverview()) {
        const OverviewWindow::ClientTexts texts = overview->clientTexts();
        history.plantNo = texts.plantNo;
        history.plant = texts.plant;
        history.project = texts.projectName;
        history.operatingCompany = texts.operatingCompany;
    }
    // The file is out: a history row the database refuses is told, rolled back, and the export ends
    // as completed.
    ReportErrorsWith(
        [](int, const QString&) {
            ui::setMousePointer(ui::MousePointer::Default);
            ui::MsgBox(QStringLiteral("An error ocurred while updating the database"), ui::vbInformation);
        },
        [&] { StoreReportHistory(*cdata().wspCurrent, spirId, history); });
    ui::MsgBox(QStringLiteral("Export completed"), ui::vbInformation);
    ui::UnloadForm(this);
}

void mdiProjectProperties::exportMultiple()
{
    const std::optional<QString> chosen = chooseExportFile(QStringLiteral("MultipleSPIRs_") + timestamp(),
                                                           QStringLiteral("Set location and name for export file"));
    if (!chosen)
        return;
    const QFileInfo file(*chosen);
    if (!ExportMultipleSpirs(arrMultiExport, file.path() + QLatin1Char('/') + AdvisorExportFileName(file.fileName()))) {
        ui::MsgBox(QStringLiteral("Export aborted"), ui::vbInformation);
        return;
    }
    ui::MsgBox(QStringLiteral("Export completed"), ui::vbInformation);
    ui::UnloadForm(this);
}

QString AdvisorExportFileName(const QString& chosen)
{
    const QString asc = QStringLiteral(".asc");
    // This test is case-sensitive, so A1.asc is returned as it is while A1.ASC goes on: indexOf
    // finds the extension at 2, and left(2) plus .asc gives A1.asc. A1.asc.txt is cut the same way
    // to A1.asc. For A1 the search gives -1, and .asc is appended.
    if (chosen.endsWith(asc))
        return chosen;
    const qsizetype at = chosen.indexOf(asc, 0, Qt::CaseInsensitive);
    return at >= 0 ? chosen.left(at) + asc : chosen + asc;
}

bool ExportMultipleSpirs(const QStringList&, const QString&)
{
    return false;
}

} // namespace quorvel
