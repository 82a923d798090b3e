/*
 * Declares the persons window, whose button handlers work together through m_mode: Add and Edit
 * set it, and OK reads it to choose between closing and saving.
 */
#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class ButtonRoles;
class FlexGrid;
class TextBox;
} // namespace ui

// The persons the SPIR forms offer as advisors: add, edit and delete.
class mdiPersons : public QWidget {
    Q_OBJECT
public:
    explicit mdiPersons(QWidget* parent = nullptr);

    // Returns false when the database did not open; the grid then holds just its header.
    bool FillPersonsGrid();
    bool ValidatePersonFields();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    ui::TextBox* txtName;
    ui::TextBox* txtDepartment;
    ui::TextBox* txtTelephone;
    ui::TextBox* txtFax;
    ui::TextBox* txtEmail;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QGroupBox* Frame1;
    ui::FlexGrid* PersonsGrid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;

    ui::ButtonRoles* roles() const { return m_roles; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // EditMode is 0, so m_mode needs its explicit BrowseMode start.
    enum Mode { EditMode = 0, AddMode = 1, BrowseMode = 2 };
    void setEditing(bool editing);
    // Returns to browsing; without refill the grid keeps the rows it has.
    void endSave(bool refill);
    qint32 currentId() const;

    ui::ButtonRoles* m_roles;
    int m_mode = BrowseMode;
    bool m_loaded = false;
};

} // namespace quorvel
