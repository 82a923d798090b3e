#pragma once

#include "spareparts/SparePartStore.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ButtonRoles;
class ImageList;
class ListItem;
class ListView;
class RowCommands;
class TextBox;
} // namespace ui

class mdiSparePart;

// What the two spare-part lists share: the find fields, the search into the list and the work table,
// sorting, and the restoring of sort and selection after an Edit.
class SpareListWindow : public QWidget {
    Q_OBJECT
public:
    SpareListKind kind() const { return m_kind; }

    // The equipment to which the selected part is added.
    QString parentpart;
    // "EditManage" after an Edit: the activation that the editor's return brings restores sort and selection.
    QString Mode;
    // The place (from 1) of the edited row when the Edit began.
    int EditIndex = 0;
    // The column (from 0) that activation sorts on again.
    int SortColumn = 0;

    QGroupBox* Frame1 = nullptr;
    ui::TextBox* txtPartnumber = nullptr;
    ui::TextBox* txtDescription = nullptr;
    ui::TextBox* txtOriginalpartnumber = nullptr;
    ui::TextBox* txtManufactorer = nullptr;
    ui::TextBox* txtSupplier = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdExport = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::ListView* SpareListView = nullptr;
    ui::ImageList* ImageList1 = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* chkShowSupplRef = nullptr;

    // Searches with the find fields and refills the list and the work table; showmsg shows the
    // messages about the number of rows found.
    virtual void Requery(bool showmsg) = 0;
    virtual void InitListView() = 0;
    virtual void Form_Load() = 0;
    void Form_Activate();
    void cmdFind_Click();
    void cmdExport_Click();
    void SpareListView_ColumnClick(int columnIndex);
    virtual void SpareListView_Click() = 0;
    virtual void SpareListView_DblClick() = 0;
    void cmdCancel_Click();

    // The Add, Edit and Copy commands.
    void cmdNew_Click();
    virtual void cmdEdit_Click() = 0;
    virtual void cmdCopy_Click() = 0;
    virtual void cmdDelete_Click() = 0;
    virtual void cmdOK_Click() = 0;

    // The list's hidden columns (from 0): the supplier record of the SPIR line, the spare part, and the
    // supplier record of the part.
    struct HiddenColumns {
        int supplierSpir;
        int part;
        int supplier;
    };
    static constexpr HiddenColumns SpareListColumns{7, 8, 9};
    static constexpr HiddenColumns ManageColumns{6, 7, 8};

protected:
    SpareListWindow(SpareListKind kind, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Builds the find frame, the list frame and the buttons; the article-number field is the window's.
    struct FindCaptions {
        const char* originalPartNumber;
        const char* supplier;
        const char* partNumberTip;
    };
    void buildFrames(const FindCaptions& captions, ui::TextBox* articleNumber, QLabel* articleLabel);
    // Lays out the frames with the window's own bottom row of buttons and extra widgets.
    QHBoxLayout* bottomRow();

    SpareSearchCriteria criteria() const;
    // Runs a handler's step; an error shows the window's message, naming the procedure where the window
    // does so.
    virtual bool report(const char* procedure, const std::function<void()>& step) = 0;
    // The text of a column (from 0) of the selected row; error 91 without a selected row.
    QString selectedColumn(int column) const;
    // The spare-part and supplier-record ids of the selected row, as the list shows them; error 91 without a
    // selected row.
    struct SelectedIds {
        QString part;
        QString supplier;
    };
    SelectedIds selectedIds() const;
    // Adds a row: its key, its text and icon from the record, its sub-items the given texts.
    void addRow(const SpareListRow& row, const QStringList& columns);
    // The sort column of the conditions, applied to the list.
    void sortOnCriteria();
    // Gives the loaded editor the focus.
    static void focusEditor(mdiSparePart* editor);
    // The loaded editor, after the message of what it is open for; nullptr when none is loaded.
    static mdiSparePart* editorAlreadyOpen();
    // The Edit commands: fills the editor with the selected row's part, its supplier record and their
    // ids (the supplier record only when the part exists, with partOnly), clears its changed flag and
    // remembers the row for the activation that the editor's return brings. An id "0" closes the editor after
    // missingMessage.
    void editSelected(mdiSparePart* editor, const SelectedIds& ids, const QString& missingMessage, bool partOnly);
    // Deletes the selected row's supplier record (and its part when it was the last) after the question
    // that names the supplier of the row's column supplierColumn (trimmed with trimSupplier), and removes
    // the row; false when nothing was deleted. showError shows an unexpected error, also error 91 without a
    // selected row.
    bool deleteSelected(int supplierColumn, bool trimSupplier,
                        const std::function<void(int, const QString&)>& showError);

    ui::ButtonRoles* m_roles = nullptr;
    // Edit, Copy, Delete and "Add to equip", which act on the list's chosen row: enabled through these only.
    ui::RowCommands* m_rowCommands = nullptr;

private:
    void findKeyPress(int& keyAscii);

    SpareListKind m_kind;
    ui::TextBox* m_articleNumber = nullptr; // the window's own article-number box
    bool m_activationHooked = false;
    // The editor of the last Edit and its row's key. The row is chosen again once: by the activation that the
    // editor's closing brings, never by a later one.
    QPointer<mdiSparePart> m_editEditor;
    QString m_editedKey;
    bool m_editorReturning = false;
};

} // namespace quorvel
