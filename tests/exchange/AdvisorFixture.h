/*
 * Extends the test database so that the fields the advisor adds have something in them. SetUp lets
 * ExportFixture build its SPIR 7 first and then runs a fixed list of SQL statements on it, one by
 * one, through the shared db handle. The export and import tests both start from these rows, and
 * the golden advisor file and many expected texts contain their values, so a value changed here
 * has to be changed there too.
 */
#pragma once

#include "ExportFixture.h"

namespace quorvel::test {

// The SPIR of ExportFixture with what the advisor adds: advisor quantities and an article number,
// progress-control lines, a classification, an object type, stocks, order dates, manufacturer codes
// with their names in the manufacturer list (";" in some names) and the original manufacturers.
class AdvisorFixture : public ExportFixture {
protected:
    void SetUp() override
    {
        // Must run first: the statements below update rows by id, and an UPDATE that matches no
        // row does nothing and reports no error.
        ExportFixture::SetUp();
        // The order matters where foreign keys are enforced: classification, object type, material
        // and type indicator come before the equipment and parts that refer to them. A doubled
        // quote stores a single one, as in O'Neil, and INDEX stands in brackets because it is an
        // SQL keyword. Sealco gets a row without a supplier code, whereas Flowtec has FLW, so both
        // kinds of original manufacturer occur.
        for (const char* sql : {
                 "UPDATE SPIR SET SparePartAdvisor = 'Adv. Smith', SPIRIDSuppl = 70, AdvSpirNo = 'A-7', "
                 "OrgCurrency = 'GBP', ExportProgressControl = -1 WHERE SPIRID = 7",
                 "INSERT INTO ProgressControl (SpirID, Status0, Status1, Status4) VALUES (7, 'Quoted', 'Ordered', "
                 "'Closed')",
                 "UPDATE COMPANY SET SupplierCode = 'ACM' WHERE COMPANYID = 11",
                 "UPDATE COMPANY SET SupplierCode = 'ONM' WHERE COMPANYID = 12",
                 "UPDATE COMPANY SET SupplierCode = 'PCO' WHERE COMPANYID = 13",
                 "INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES ('ACM', 'Acme', "
                 "'Acme Pumps B.V.')",
                 "INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES ('ONM', 'ONeil', "
                 "'O''Neil Motors Ltd')",
                 "INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES ('PCO', 'P&C', "
                 "'Parts; and Co')",
                 "INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES ('FLW', 'Flow', "
                 "'Flowtec GmbH')",
                 "INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Flowtec', 'FLW')",
                 "INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Sealco')",
                 "INSERT INTO Classif (CLASSIFCODE, CLASSIFDESCR) VALUES ('PU', 'Pumps')",
                 "INSERT INTO ObjectType (ObjType, ObjText) VALUES ('PMP', 'Pump; centrifugal')",
                 "INSERT INTO Material (GROUPCODE, DESCRIPTION) VALUES ('M01', 'Seals')",
                 "INSERT INTO TypeIndicator ([INDEX], DESCRIPTION) VALUES ('S', 'Spare')",
                 "UPDATE SPIREQUIP SET UnitNo = 'U1', PenaltyCost = 'A', ClassifCode = 'PU', ObjectType = 'PMP', "
                 "EquipBoM = 'BoM; pump' WHERE SPIREQUIPID = 101",
                 "UPDATE SerialSpirEquip SET OperatorEquipNumber = 'FL-101A' WHERE SerialID = 501",
                 "UPDATE SerialSpirEquip SET SerialNumber = 'SN2' WHERE SerialID = 502",
                 "UPDATE SparePart SET AdvArtNo = 'ART-1', TypeIndicator = 'S', Material = 'M01', MinimalStock = 2, "
                 "ActualStock = 3.5, EmergencyStock = 1.5 WHERE SparePartID = 1001",
                 "UPDATE SparePart SET Manufact = 'Sealco' WHERE SparePartID = 1002",
                 "UPDATE SpareSuppl SET SupplDate = '2004-02-03' WHERE SpareSupplID = 2001",
                 "UPDATE SpirSpare SET AdvCom = '1', AdvInit = '2', AdvNorm = '4', OrderQnty = '5', TotalUnits = 6, "
                 "Ordered = '2024-03-04', sparepartdescr = 'Impeller (pump)' WHERE SparePartID = 1001",
             })
            db->execute(QString::fromUtf8(sql));
    }
};

} // namespace quorvel::test
