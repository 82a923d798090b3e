#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace quorvel::ui {
class MaskEdBox;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The modal dialog "Enter Code Range": the current project's range of article numbers (From, To and
// the digit appended to each number). It only checks the range; its caller stores it.
class frmEnterCodeRange : public QDialog {
    Q_OBJECT
public:
    explicit frmEnterCodeRange(QWidget* parent = nullptr);

    // Prepares the dialog, shows it modally and answers whether OK closed it with a valid range.
    bool RunEnterCodeRange(int gridRows);
    // The preparation alone: the masks from the article mask and the project's stored range.
    void prepare();

    void cmdSave_Click();
    void cmdCancel_Click();

    // From and To without the mask's literal characters.
    QString fromValue() const;
    QString toValue() const;

    bool blnRangeConfirmed = false;

    QGroupBox* fraRange;
    ui::MaskEdBox* txtFrom;
    ui::MaskEdBox* txtTo;
    ui::TextBox* txtAddition;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
};

} // namespace quorvel
