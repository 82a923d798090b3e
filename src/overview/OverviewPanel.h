#pragma once

#include "app/OverviewWindow.h"

#include <QGroupBox>
#include <QString>
#include <QVariant>

class QLabel;

namespace quorvel::db {
class Database;
}

namespace quorvel::ui {
class ComboBox;
}

namespace quorvel {

// What a detail panel asks of the overview window that shows it.
class OverviewPanelHost {
public:
    virtual ~OverviewPanelHost() = default;

    // The window's unsaved-changes flag (bDirty).
    virtual void setDirty(bool dirty) = 0;
    // True once the note to reconsider the spare-part advice has been shown.
    virtual bool adviceNoteShown() const = 0;
    virtual void setAdviceNoteShown(bool shown) = 0;
    // The key of the node whose record the panels show, and of the tree's selected node (empty: none).
    virtual QString panelKey() const = 0;
    virtual OverviewKey selectedKey() const = 0;
    // The window's check and save of the shown panel.
    virtual bool CheckOverviewFields(const QString& key) = 0;
    virtual void SaveOverviewDetails(const QString& key, bool& ok) = 0;
    // Fills the panels for the selected node again.
    virtual void ShowOverviewDetails() = 0;
    // Selects and shows the node of an equipment below equipKey, opening equipKey's placeholder first;
    // the changes of the panel left are kept without asking.
    virtual void showSubEquipment(const QString& equipKey, qint32 subEquipId) = 0;
};

// One frame of the overview's detail panel. It shows one record, checks its required fields before a
// save and hands the window what it saves; every edit marks the window changed.
class OverviewPanel : public QGroupBox {
    Q_OBJECT
public:
    OverviewPanel(OverviewPanelHost& host, QWidget* parent, const char* name);

    // Empties the panel's fields and the labels that show stored values.
    virtual void clear();
    // The check before a save: false after its message when a required field is missing or wrong.
    bool check(qint32 id);

protected:
    // Adds the faults of the panel's fields to faults, each entry ending in a line feed, and focuses the
    // faulty control; false when the check ends with its own message.
    virtual bool collectFaults(qint32 id, QString& faults) = 0;
    static void fault(QString& faults, QWidget* control, const QString& entry);

    // The session's database, which the panels read.
    static db::Database& database();
    void markEdited() { m_host.setDirty(true); }
    // Change (and Click for combos) of the controls mark the window changed.
    template <class Control>
    void editedOnChange(Control* control)
    {
        connect(control, &Control::Change, this, [this] { markEdited(); });
    }
    void editedOnPick(ui::ComboBox* combo);
    // A label that shows a stored value; clear() empties it.
    static QLabel* shownValue(QWidget* parent, const char* name);
    // Fills a company list with every company and selects the one with the id (none for Null).
    static void selectCompany(ui::ComboBox* combo, const QVariant& companyId);
    // The box's text is cleaned of disallowed characters when it loses the focus (endOnly: only at its
    // end); an unchanged text is not set again, so leaving does not mark the window changed.
    template <class Box>
    static void cleanOnLeave(Box* box, bool endOnly = false)
    {
        connect(box, &Box::LostFocus, box, [box, endOnly] { cleanText(box, endOnly); });
    }
    template <class Box>
    static void cleanText(Box* box, bool endOnly)
    {
        const QString cleaned = cleanedText(box->Text(), endOnly);
        if (cleaned != box->Text())
            box->setText(cleaned);
    }
    static QString cleanedText(const QString& text, bool endOnly);

    OverviewPanelHost& m_host;
};

} // namespace quorvel
