#pragma once

#include <QWidget>

class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
}

// The stock-proposal export chooser: a SPIR list that is never filled, and OK and Cancel, which do
// nothing.
class mdiExportStock : public QWidget {
    Q_OBJECT
public:
    explicit mdiExportStock(QWidget* parent = nullptr);

    // Activates the open window or shows a new one.
    static void open();

    void Form_Load() {}
    void cmdOK_Click() {}
    void cmdCancel_Click() {}

    ui::ComboBox* cmbSPIR;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace quorvel
