#pragma once

#include "records/RecordsWindow.h"
#include <QString>

class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class TextBox;
}

// Makes a new SPIR as a copy of the SPIR of the tree node whose key the opener sets in `key`, with a
// description the user types. The SPIR is the one of the node selected when the window opened, whatever
// the overview selects later.
class mdiCopySPIR : public RecordsWindow {
    Q_OBJECT
public:
    explicit mdiCopySPIR(QWidget* parent = nullptr);

    // The key of the overview node the window was opened for ("S" + SPIRID, or a node below a SPIR).
    QString key;

    QLabel* lblMessage = nullptr;
    ui::TextBox* txtSPIRname = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void txtSPIRname_LostFocus();

protected:
    void Form_Load() override;

private:
    qint32 m_spirId = 0; // the SPIR to copy; 0 when the key names nothing stored
};

inline const QString CopySpirNoNameMessage = QStringLiteral("Please fill in a name for the copy of the SPIR");
inline const QString CopySpirGoneMessage =
    QStringLiteral("The SPIR you are about to copy no longer exists. Nothing was copied.");
inline const QString CopySpirWarningMessage =
    QStringLiteral("WARNING: Please update the following fields of the SPIR you just copied:\r\n"
                   "Companyname, Projectname, Purchase Order Number, Supplier SPIR ref, Serialnumbers, Tagnumbers");

} // namespace quorvel
