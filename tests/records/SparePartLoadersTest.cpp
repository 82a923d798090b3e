/*
 * Checks how a spare part's stored fields, and one supplier record of that part, are written into
 * the controls of a window. A fake window takes the place of the real one and keeps what each
 * loader sets, while the fixture seeds part 5 with padded, empty and Null columns and gives two
 * controls old texts. Comparing the whole map of texts afterwards shows both what was written and
 * what was left alone.
 */
#include "CopyFixture.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Locale.h"
#include "records/Records.h"
#include "support/ScopedLocale.h"

#include <QMap>

namespace quorvel::test {
namespace {

using C = SparePartControl;

// The spare-part window's controls as texts, each set in turn.
class FakeSparePartWindow : public SparePartFieldsTarget {
public:
    void setControlText(SparePartControl control, const QString& text) override
    {
        texts[control] = text;
        order.append(control);
    }
    QMap<SparePartControl, QString> texts;
    // Records the calls themselves. The texts map is seeded by the tests, so a setter that
    // repeated a seeded text would go unnoticed there; an empty list here proves that no control
    // was set.
    QList<SparePartControl> order;
};

class SparePartLoaders : public CopyFixture {
protected:
    void SetUp() override
    {
        CopyFixture::SetUp();
        // Blanks around the values show the trimming, and the empty dimension and the Null
        // material show which columns are skipped.
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Measure, Dimension, "
            "SparePartMaterial, Hazardous, ShelfLife, UserDef1, UserDef2) "
            "VALUES (5, ' Seal ', ' Acme ', ' AB 12 ', 'SET', '', NULL, ' no ', ' 2y ', ' u1 ', ' u2 ')");
        run("DELETE FROM DEFAULTS");
        // A user-defined field follows its label: the first label is empty, so ' u1 ' must not
        // reach the window, while the second field is loaded as "u2".
        run("INSERT INTO DEFAULTS (UserDefLabel1, UserDefLabel2) VALUES ('', 'Label 2')");
        window.texts[C::txtDimension] = QStringLiteral("old dimension");
        window.texts[C::txtUserDef1] = QStringLiteral("old 1");
    }
    FakeSparePartWindow window;
};

TEST_F(SparePartLoaders, CatalogueFieldsTrimmedAndOnlyWhenFilled)
{
    const std::optional<db::Recordset> part = LoadSparePartFields(window, 5);
    ASSERT_TRUE(part.has_value());
    ASSERT_FALSE(part->eof());
    EXPECT_EQ(part->field(QStringLiteral("SparePartID")).toInt(), 5);

    // The two "old" texts must survive: the dimension is stored empty, and the first user field
    // has no label. The Null material must add no entry at all.
    const QMap<C, QString> expected{
        {C::txtSPDescription, "Seal"}, {C::cmbOrigManuf, "Acme"},          {C::txtSPOrgManuPartNo, "AB 12"},
        {C::cmbUnitOfMes, "SET"},      {C::txtDimension, "old dimension"}, {C::txtHazardous, "no"},
        {C::txtShelfLife, "2y"},       {C::txtUserDef1, "old 1"},          {C::txtUserDef2, "u2"},
    };
    EXPECT_EQ(window.texts, expected);
}

TEST_F(SparePartLoaders, MissingPartTouchesNothingAndNullFieldsLoadEmpty)
{
    const std::optional<db::Recordset> none = LoadSparePartFields(window, 6);
    // An unknown part is not an error: the result holds a recordset, but one without a row, so
    // callers have to test eof() as well.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->eof());
    EXPECT_TRUE(window.order.isEmpty());

    // These four fields are written even when Null, unlike the dimension, so the old manufacturer
    // name has to disappear.
    run("UPDATE SparePart SET SpareDescr = NULL, Manufact = NULL, ManufactOrderNo = NULL, Measure = NULL");
    window.texts[C::cmbOrigManuf] = QStringLiteral("old name");
    const std::optional<db::Recordset> part = LoadSparePartFields(window, 5);
    ASSERT_TRUE(part.has_value());
    EXPECT_FALSE(part->eof());
    // The fallback "unset" tells a control that was not set from one set to an empty text.
    for (const C control : {C::txtSPDescription, C::cmbOrigManuf, C::txtSPOrgManuPartNo, C::cmbUnitOfMes})
        EXPECT_EQ(window.texts.value(control, QStringLiteral("unset")), QString()) << int(control);
}

TEST_F(SparePartLoaders, SupplierFields)
{
    // Fixes the date pattern, so that the stored 2021-05-06 is shown as 06-05-2021 on any machine.
    ScopedLocale locale({QStringLiteral("."), QStringLiteral(","), QStringLiteral("dd-MM-yyyy"),
                         QStringLiteral("HH:mm:ss"), QStringLiteral("$")});
    run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, "
        "Currency, SupplDelivTime, LeadTimeType, SupplDate) VALUES (8, 5, 0, 2, ' S-1 ', 12.5, 'EUR', 6, ' weeks ', "
        "'2021-05-06')");
    window.texts[C::cmbLeadTime] = QStringLiteral("days");

    LoadSparePartSupplier(window, QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SPARESUPPLID] = ?"), {8});
    // The lead-time unit is trimmed, but the supplier's part number keeps its blanks. The company
    // id 2 is shown as the company's name.
    const QMap<C, QString> expected{
        {C::txtDimension, "old dimension"}, {C::txtUserDef1, "old 1"},       {C::txtSPUnitPrice, "12.5"},
        {C::txtSPEquipManuPartNo, " S-1 "}, {C::cmbSPEquipManuName, "Borg"}, {C::txtSPDeliveryTime, "6"},
        {C::cmbLeadTime, "weeks"},          {C::cmbCurrency, "EUR"},         {C::txtSupplDate, "06-05-2021"},
    };
    EXPECT_EQ(window.texts, expected);

    // Price and delivery time Null empty their boxes; no lead-time unit keeps the shown one.
    run("UPDATE SpareSuppl SET SupplPrice = NULL, SupplDelivTime = NULL, LeadTimeType = NULL");
    // The first load left "weeks" here; another text shows that the box is really left as it
    // stands.
    window.texts[C::cmbLeadTime] = QStringLiteral("days");
    LoadSparePartSupplier(window, QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SPARESUPPLID] = ?"), {8});
    EXPECT_EQ(window.texts[C::txtSPUnitPrice], "");
    EXPECT_EQ(window.texts[C::txtSPDeliveryTime], "");
    EXPECT_EQ(window.texts[C::cmbLeadTime], "days");

    // A record without part number, currency or date loads with those boxes empty, no error.
    run("UPDATE SpareSuppl SET SupplOrderNumb = NULL, Currency = NULL, SupplDate = NULL");
    LoadSparePartSupplier(window, QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SPARESUPPLID] = ?"), {8});
    EXPECT_EQ(window.texts[C::txtSPEquipManuPartNo], "");
    EXPECT_EQ(window.texts[C::cmbCurrency], "");
    EXPECT_EQ(window.texts[C::txtSupplDate], "");
    EXPECT_EQ(window.texts[C::cmbSPEquipManuName], "Borg");

    // Expected before the call, because the loader itself shows the box when no record has the id,
    // here 9.
    dialogs.expectMsgBox(SparePartSupplierNotFoundMessage, ui::vbInformation, ui::vbOK);
    LoadSparePartSupplier(window, QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SPARESUPPLID] = ?"), {9});
}

} // namespace
} // namespace quorvel::test
