#pragma once

#include "records/RecordsWindow.h"
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// Copies the equipment selected in the overview when the window opened, with its sub-equipment, spare-part
// lines and units, into a chosen SPIR (as main equipment) or under a chosen equipment (as sub-equipment).
class mdiCopyEquipment : public RecordsWindow {
    Q_OBJECT
public:
    explicit mdiCopyEquipment(QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label4 = nullptr;
    ui::TextBox* txtOriginalEquipment = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    ui::ComboBox* cmbSPIR = nullptr;
    QLabel* Label2 = nullptr;
    ui::ComboBox* cmbEquipment = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmbSPIR_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The tree key of the equipment to copy ("E" + SPIREQUIPID), fixed when the window loads.
    QString sourceKey() const { return m_sourceKey; }

protected:
    void Form_Load() override;

private:
    void FillSpirCombo(qint32 spirId);
    void copy();
    // Rebuilds the overview's tree and opens it again down to the source equipment.
    void refreshOverview();

    QString m_sourceKey;
};

inline const QString CopyEquipmentSelectMessage = QStringLiteral("Select an equipment in the overview to copy.");
inline const QString CopyEquipmentSourceGoneMessage =
    QStringLiteral("The equipment you are about to copy no longer exists. Nothing was copied.");
inline const QString CopyEquipmentNoSpirMessage = QStringLiteral("A SPIR must be specified to copy an equipment");
inline const QString CopyEquipmentSpirGoneMessage =
    QStringLiteral("The destination SPIR no longer exists. Nothing was copied.");
inline const QString CopyEquipmentTargetGoneMessage =
    QStringLiteral("The destination equipment no longer exists. Nothing was copied.");
inline const QString CopyEquipmentInSpirMessage =
    QStringLiteral("The destination SPIR already contains this equipment");
inline const QString CopyEquipmentUnderParentMessage =
    QStringLiteral("The destination equipment already contains this equipment");
inline const QString CopyEquipmentEmptyUnitsMessage =
    QStringLiteral("The Serial- and TAGnumber(s) of the copied sub-equipment are empty and thus not unique.");

} // namespace quorvel
