#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
}

// Tables > Currency Conversion: shows the conversion window, or brings the open one forward.
void mnuCurrency_Click();

// "Currency conversion": converts every price of the SPIR of the overview's selected node into the
// chosen currency.
class mdiCurrency : public QWidget {
    Q_OBJECT
public:
    explicit mdiCurrency(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::ComboBox* cmbCurrency = nullptr;
    QLabel* lblDesc = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmbCurrency_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
};

inline const QString SelectCurrencyMessage = QStringLiteral("Please select an currency value.");
inline const QString ConvertCurrencyQuestion = QStringLiteral("Are you sure you want to convert currency?");
inline const QString CurrencyConvertedMessage = QStringLiteral("Currency conversion is succesfully completed.");

} // namespace quorvel
