#pragma once

#include "exchange/SupplierExport.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel {

namespace ui {
class ComboBox;
class MultiLineTextBox;
class TextBox;
} // namespace ui

// The SPIR properties dialog: confirms a SPIR before it leaves the program as an exchange file for the
// client (mode 0), as the printed SPIR form (1), as an advisor file (2) or in a multiple export (3).
// It shows the SPIR's description and takes the currency of the prices, a price adjustment in percent
// and the reason for the revision, which the exchange-file writers read while it is open.
class mdiProjectProperties : public QWidget {
    Q_OBJECT
public:
    explicit mdiProjectProperties(QWidget* parent = nullptr);

    enum Mode : int { ExportForClient = 0, Report = 1, AdvisorExport = 2, MultipleExport = 3 };
    qint32 formmode1 = ExportForClient;
    QString SpirID;
    QString SpirDescription;
    bool ReportV400 = false;
    QStringList arrMultiExport;
    QString PurchaseOrder;
    QString LastRevision;

    QLabel* lblSpirDescription = nullptr;
    ui::TextBox* txtSpirDescription = nullptr;
    QGroupBox* fraProjectgegevens = nullptr;
    QLabel* lblCurrency = nullptr;
    ui::ComboBox* cmbCurrency = nullptr;
    QCheckBox* chkChangeCurrency = nullptr;
    QLabel* lblPriceadjustment = nullptr;
    ui::TextBox* txtPriceadjustment = nullptr;
    QLabel* lblPercent = nullptr;
    QLabel* lblReason = nullptr;
    ui::MultiLineTextBox* txtReason = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

    bool CheckUniqueEquipmentModelType(qint32 spirId);
    bool CheckEmptyUniqueSerialTAG(qint32 spirId);
    bool CheckEmptyUniqueSerialTAG_Equipment(qint32 equipmentId);

    // Points the open dialog at a mode and a SPIR; another SPIR than the one shown is loaded afresh.
    void Retarget(int mode, const QString& spirId, const QString& description, bool reportV400);

    // What the supplier export reads from the dialog (the client texts are filled in by the caller).
    SupplierExportInput exportInput() const;

    void Form_Load();
    void chkChangeCurrency_Click();
    void cmdClose_Click();
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildDescription(QVBoxLayout* layout);
    void buildPropertiesFrame(QVBoxLayout* layout);
    void buildButtons(QVBoxLayout* layout);
    // Caption and reason label of the mode.
    void applyMode();
    // The mode's values: description, currency list, history, "Do not change" ticked.
    void loadValues();
    void FillCurrencyCombo();
    void LoadHistory();
    bool CheckFields();
    void exportForClient();
    // The advisor export of the SPIR.
    void exportAdvisor();
    // The multiple export of arrMultiExport.
    void exportMultiple();
    // The save dialog of an export; the chosen folder and name, or none when cancelled.
    std::optional<QString> chooseExportFile(const QString& fileName, const QString& title);
    // The report mode: prepares and requests the SPIR form.
    void RequestSpirForm();

    bool m_loaded = false;
};

// How the report commands and the SPIR form request show a failure, with the information icon:
// "Could not find the report" for 20533 and 20406, "Report error : " + number + " - " + description
// from 20000 on, else number + ": " + description.
void ShowReportError(int number, const QString& description);

// The export and report commands: finds the SPIR of the overview's selected node and opens the SPIR
// properties dialog on it ("Export1": export for the client, "spir": SPIR form, short form without
// drawing numbers when shortForm is true, "ExpAdvisorSpir": advisor export).
void RunSpirReport(const QString& command, bool shortForm);

// Writes the SPIR set by SetExportSpirID as a supplier exchange file at path with the open dialog's
// currency, price adjustment and reason and the client data; the dialog's LastRevision receives the
// new revision.
bool StartBatch(const QString& path);

// Writes the SPIR set by SetExportSpirID as an advisor exchange-file group at path (appended with
// append) with the open dialog's currency, price adjustment, reason and "Do not change", and the
// operating company shown for the SPIR.
bool ExportAdvisorSpir(const QString& path, bool append);

// The multiple export of the SPIRs of the list into one file: writes nothing and returns false.
bool ExportMultipleSpirs(const QStringList& spirIds, const QString& path);

// The name of an advisor or multiple export file from the name chosen in the save dialog (without its
// folder): a name ending in ".asc" stays; one that holds ".asc" elsewhere, in any letter case, ends
// at its first ".asc"; any other gets ".asc" appended.
QString AdvisorExportFileName(const QString& chosen);

} // namespace quorvel
