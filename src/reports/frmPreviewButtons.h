#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvel::ui {
class TextBox;
}

namespace quorvel {

// The page to jump to as the Go button leaves it: below 1 (or no number) becomes "1", above the
// page count the page count; any other text stays as typed. The page count is the number that
// pagesText begins with, up to its first blank.
QString GoPageText(const QString& typed, const QString& pagesText);

// "Preview Buttons": the command buttons of a report page preview. The toolbar performs none of the
// commands: each button hands its number to the preview's owner (Command), which reads the print
// choice and the page fields from the controls. Collapsed it shows the navigation and the right-hand
// buttons; expanded also the Printing and Go Page frames.
class frmPreviewButtons : public QWidget {
    Q_OBJECT
public:
    explicit frmPreviewButtons(QWidget* parent = nullptr);

    // Command numbers: 0 first, 1 previous, 2 next, 3 last page, 4 print, 5 close, 6 zoom, 7 save,
    // 8 go to the page in txtGoNthPage.
    QGroupBox* fraNavigation = nullptr;
    QLabel* lblPages = nullptr;
    QList<QPushButton*> cmdPreview; // indexes 0 to 7
    QPushButton* CmdShow = nullptr;
    QGroupBox* fraPrinting = nullptr;
    QList<QRadioButton*> OptPrintOptions; // indexes 0 to 2
    QLabel* Label2 = nullptr;
    ui::TextBox* txtPageFrom = nullptr;
    QLabel* Label1 = nullptr;
    ui::TextBox* txtPageTo = nullptr;
    QGroupBox* fraGoPage = nullptr;
    QLabel* lblGoToPage = nullptr;
    ui::TextBox* txtGoNthPage = nullptr;
    QPushButton* CmdGo = nullptr;
    // The pictures of CmdShow by key: "ArrowUp" and "ArrowDown".
    QHash<QString, QIcon> ImageList1;

    bool expanded() const { return m_expanded; }
    // The key of the picture CmdShow shows.
    QString showPicture() const { return m_picture; }

    void Form_Load();
    void Form_Activate();
    void CmdShow_Click();
    void OptPrintOptions_Click(int index);
    void cmdPreview_Click(int index);
    void CmdGo_Click();

Q_SIGNALS:
    // A command number, as text, for the owner.
    void Command(const QString& number);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildNavigation();
    void buildPrinting();
    void buildGoPage();
    void setPicture(const QString& key);
    // 550 twips less for each layout value when Save is hidden.
    int saveOffset() const;

    bool m_expanded = false;
    QString m_picture;
};

} // namespace quorvel
