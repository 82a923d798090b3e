#pragma once

#include "spareparts/DrawNoStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvel {

namespace ui {
class TextBox;
}

// The overview's "..." button beside a spare-part line's drawing number: the drawing-number change
// for that number (the one window, loaded on first use).
void OpenDrawNoChange(const QString& drawNo);

// Replaces a drawing number on every spare-part line of the SPIR, or of the nearest equipment, above the
// overview's selected node that carries the same number.
class frmDrawNo : public QWidget {
    Q_OBJECT
public:
    explicit frmDrawNo(QWidget* parent = nullptr);

    QRadioButton* OptSpir = nullptr;
    QRadioButton* OptEquip = nullptr;
    QLabel* lblDrawNo = nullptr;
    ui::TextBox* txtSPDrawNo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Keeps the old drawing number and captions the window with it; then gathers the SPIR and the
    // equipment above the overview's selection afresh (Form_Load), which shows the window or, without an
    // equipment, says so and unloads it.
    void SetDrawNo(const QString& drawNo);

    void Form_Load();
    void OptSpir_Click();
    void OptEquip_Click();
    void txtSPDrawNo_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Counts the lines of the scope (SPIR or nearest equipment) with the old number and words the prompt.
    void BuildDrawNoPrompt(bool spirScope);

private:
    DrawNoLookUp lookUp(bool spirScope, const QString& drawNo) const;
    int normalPromptHeight() const;
    void placeBelowPrompt(int extraTwips);

    int m_extraTwips = 0;
    int m_innerWidth = 0; // twips: the options' and the prompt's width
    QString m_oldDrawNo;
    qint32 m_spirId = 0;
    QString m_spirText;
    QList<qint32> m_equipIds;
    QStringList m_equipTexts;
};

inline const QString NoEquipmentSelectedMessage = QStringLiteral("No Equipment selected");
inline const QString EnterDrawNoMessage = QStringLiteral("Please enter a value in the drawing number box.");
inline const QString DrawNoUpdateFailedMessage =
    QStringLiteral("An error ocurred while updating the database, please try again");

} // namespace quorvel
