#pragma once

#include "app/mdiMainForm.h"
#include "support/FakeOverview.h"
#include "support/SupplierSessionFixture.h"

#include <QApplication>
#include <QTest>

namespace quorvel::test {

// The supplier's session with SPIR 7 ("REF-7 - SPIR 7") selected in a stand-in overview, the code
// tables the coding grid offers, and builders for parts, lines and manufacturers.
class CodingFixture : public SupplierSessionFixture {
protected:
    void SetUp() override
    {
        SupplierSessionFixture::SetUp();
        cdata().strProject = QStringLiteral("Supplier");
        run("INSERT INTO Material (GROUPCODE, DESCRIPTION) VALUES ('M1', 'Steel'), ('M2', 'Rubber')");
        run("INSERT INTO TypeIndicator ([INDEX], DESCRIPTION) VALUES ('W', 'Wear part'), ('C', 'Capital')");
        addSpir(7);
        main.resize(1600, 900);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        overview = new FakeOverview;
        overview->select(QStringLiteral("S7"));
        overview->tree->SelectedItem().setText(QStringLiteral("REF-7 - SPIR 7"));
    }
    void TearDown() override
    {
        delete overview;
        QApplication::processEvents();
    }

    void addSpir(int id)
    {
        run("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, SupplRef, SPIRDescrip) "
            "VALUES (?, '####', 'PO-' || ?, 'REF-' || ?, 'SPIR ' || ?)",
            {id, id, id, id});
    }
    // A part with its supplier record (id part + 1000, company 1) as line itemNo of SPIR spir.
    void addLine(int spir, int part, int itemNo, const QVariant& articleNo = QString(),
                 const QString& manufact = QStringLiteral("Orig"), int company = 1)
    {
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, AdvArtNo) "
            "VALUES (?, 'Part ' || ?, ?, 'O-' || ?, ?)",
            {part, part, manufact, part, articleNo});
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb) "
            "VALUES (?, ?, ?, ?, 'S-' || ?)",
            {part + 1000, part, spir, company, part});
        run("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (?, ?, ?, ?)",
            {spir, part, part + 1000, itemNo});
    }

    mdiMainForm main;
    FakeOverview* overview = nullptr;
};

} // namespace quorvel::test
