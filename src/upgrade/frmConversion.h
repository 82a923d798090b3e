#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace quorvel {

namespace ui {
class TextBox;
}

// Converts the session's database into a database picked by hand (the old database list only shows
// and names the open one). Opened by no command.
class frmConversion : public QWidget {
    Q_OBJECT
public:
    explicit frmConversion(QWidget* parent = nullptr);

    QGroupBox* fraOldDatabase = nullptr;
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    ui::TextBox* txtFilename1 = nullptr;
    QGroupBox* fraNewDatabase = nullptr;
    QComboBox* Drive2 = nullptr;
    QListWidget* Dir2 = nullptr;
    QListWidget* File2 = nullptr;
    ui::TextBox* txtFilename2 = nullptr;
    ui::TextBox* Text1 = nullptr;
    ui::TextBox* Text2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdConvert = nullptr;
    QPushButton* cmdClose = nullptr;

    // The folder a folder list shows (ending with "/"); setting it refreshes the list and its file list.
    QString dirPath(const QListWidget* dir) const;
    void setDirPath(QListWidget* dir, const QString& folder);

    void Form_Load();
    void File1_Click();
    void File2_Click();
    void cmdConvert_Click();
    void cmdClose_Click();

private:
    QGroupBox* databaseFrame(const char* name, const QString& title, QComboBox*& drive, QListWidget*& dir,
                             QListWidget*& file, ui::TextBox*& fileName, const char* suffix);
    QListWidget* filesOf(const QListWidget* dir) const;
};

} // namespace quorvel
