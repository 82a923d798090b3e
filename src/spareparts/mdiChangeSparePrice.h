#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// The fields of the spare-part editor that the price change reads when it loads and refreshes after a
// save.
enum class PriceField { txtSPUnitPrice, cmbCurrency, txtSPDeliveryTime, cmbLeadTime, txtSupplDate };

// What the price change needs of the spare-part editor. The editor window (named "mdiSparePart")
// implements it; the price change finds the loaded editor by that name, when it loads and again after
// a save, so an editor closed in between is simply left alone.
class SparePriceEditor {
public:
    virtual ~SparePriceEditor() = default;
    // The editor's Mode: 4 for a SPIR's line opened from the overview, 0 for a catalogue part; the
    // refresh after a save leaves an editor in any other mode as it is.
    virtual int priceEditorMode() const = 0;
    virtual QString priceFieldText(PriceField field) const = 0;
    // Sets a field as typing would, so that the editor's own change handling runs.
    virtual void setPriceFieldText(PriceField field, const QString& text) = 0;
};

// The spare-part editor's Edit button: opens the price change of part sparePartId for the SPIR of the
// overview's selected node, or brings an open one forward.
void OpenChangeSparePrice(qint32 sparePartId);

// "Change spare part price": the price, delivery time and unit of a part's catalogue supplier record
// and of its copy bound to a SPIR, side by side; OK writes the changed record or records in one
// transaction and refreshes the open editor. Without a SPIR above the overview's selection the SPIR
// side shows the editor's values and cannot be changed.
class mdiChangeSparePrice : public QWidget {
    Q_OBJECT
public:
    explicit mdiChangeSparePrice(QWidget* parent = nullptr);

    // The SPAREPARTID of the part; set before the window loads.
    qint32 SparePartID = 0;

    QGroupBox* fraSparePart = nullptr;
    ui::TextBox* txtOrgSparePrice = nullptr;
    QLabel* lblOrgSpareCurrency = nullptr;
    ui::TextBox* txtOrgSpareDeliveryTime = nullptr;
    ui::ComboBox* cmbOrgSpareDelTime = nullptr;
    QGroupBox* fraSpir = nullptr;
    ui::TextBox* txtSpirSparePrice = nullptr;
    QLabel* lblSpirSparePrice = nullptr;
    ui::TextBox* txtSpirSpareDeliveryTime = nullptr;
    ui::ComboBox* cmbSpirSpareLeadTime = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The results of Save.
    enum SaveResult { SaveFailed = 0, SaveAborted = 1, SaveRetry = 2, SaveDone = 4 };

private:
    // One side: the frame with its price and currency, delivery time and unit, under these names.
    struct FrameNames {
        const char* frame;
        const char* price;
        const char* currency;
        const char* deliveryTime;
        const char* unit;
    };
    QGroupBox* makeFrame(const FrameNames& names, const QString& caption, ui::TextBox*& price, QLabel*& currency,
                         ui::TextBox*& deliveryTime, ui::ComboBox*& unit);
    // The three values of a side as shown: price, delivery time, unit.
    QStringList catalogueSide() const;
    QStringList spirSide() const;
    bool sideChanged(const QStringList& shown, const QStringList& loaded) const;
    int Save();
    void RefreshEditor();

    qint32 m_spirId = 0;
    bool m_hasSpir = false;
    QStringList m_loadedCatalogue;
    QStringList m_loadedSpir;
};

inline const QString IllegalPriceWarning = QStringLiteral("Warning - illegal price");

} // namespace quorvel
