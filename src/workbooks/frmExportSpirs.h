#pragma once

#include "platform/db/Recordset.h"

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace quorvel {

namespace ui {
class ListView;
}

// The modeless list in which the user ticks SPIRs for one export of them all. The opener sets
// SpirCollection and strTAG (the mode) before showing it.
class frmExportSpirs : public QWidget {
    Q_OBJECT
public:
    explicit frmExportSpirs(QWidget* parent = nullptr);

    // The SPIRs to list (SPIRID, SUPPLREF, SPIRDESCRIP), read once when the window loads.
    void setSpirCollection(const db::Recordset& spirs) { m_spirs = spirs; }
    QString strTAG;

    ui::ListView* lstSpirs = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdExport = nullptr;

    void Form_Load();
    void cmdSelectAll_Click();
    void cmdExport_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Recordset m_spirs;
    bool m_loaded = false;
};

} // namespace quorvel
