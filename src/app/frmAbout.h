#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

// The About window: the program's title, version and licence text.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* txtText = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

private:
    void Form_Load();
};

// The licence file's name in the program's folder.
inline constexpr const char* kLicenceFileName = "End User License Agreement Supplier.txt";

// The licence text as the About window shows it: every line of the file preceded by CR LF.
// Raises runtime::Error (53 for a missing file).
QString ReadLicenceText(const QString& path);

} // namespace quorvel
