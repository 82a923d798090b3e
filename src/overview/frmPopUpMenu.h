#pragma once

#include <QWidget>

class QAction;
class QMenu;

namespace quorvel {

// The hidden window that holds the context menus of the overview tree and of the unit grid.
class frmPopUpMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmPopUpMenu(QWidget* parent = nullptr);

    // The loaded instance, made (hidden) on first use.
    static frmPopUpMenu* instance();

    QMenu* mnuTreeViewEdit = nullptr;
    QMenu* mnuTVAddMenu = nullptr;
    QAction* mnuTVAdd = nullptr; // the Add submenu's item
    QAction* mnuTVAddSpir = nullptr;
    QAction* mnuTVAddEquipment = nullptr;
    QAction* mnuTVAddSppart = nullptr;
    QAction* mnuTVAdvice = nullptr;
    QAction* mnuCopySpir = nullptr;
    QAction* mnuCopyEquipment = nullptr;
    QAction* mnuTVDelete = nullptr;
    QMenu* mnuSerialEdit = nullptr;
    QAction* mnuSerialAdd = nullptr;
    QAction* mnuSerialDelete = nullptr;

    // The commands, on the node selected in the overview's tree; the Supplier menu and the overview's
    // buttons run them too.
    void mnuTVAddEquipment_Click();
    void mnuTVAddSppart_Click();
    void mnuTVAdvice_Click();
    void mnuCopySpir_Click();
    void mnuCopyEquipment_Click();
    void mnuTVDelete_Click();
    void mnuSerialAdd_Click();
    void mnuSerialDelete_Click();
};

} // namespace quorvel
