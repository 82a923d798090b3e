#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/Queries.h"
#include "support/TestSession.h"

#include <QDate>
#include <QStringList>
#include <QFile>
#include <gtest/gtest.h>

namespace quorvel::test {

// A line of an exchange file with field `index` replaced.
inline QString WithField(const QString& line, int index, const QString& value)
{
    QStringList fields = line.split(u';');
    fields[index] = value;
    return fields.join(u';');
}

// Replaces field `index` of line `line` of an exchange file's lines.
inline void SetField(QStringList& lines, int line, int index, const QString& value)
{
    lines[line] = WithField(lines[line], index, value);
}

// A session whose database holds SPIR 7: main equipment 101 (two units, two spare-part links: one part
// with and one without original manufacturer), its sub-equipment 102 (one unit, no links) and the
// bulk equipment 103 (no units, one link); a remark with ";", "|", quotes, a line break and accented
// letters; a history row; the chosen currency EUR at 0.92 per dollar.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        for (const char* sql : {
                 "INSERT INTO Project (ProjectCode, ProjectName, Operating) VALUES ('####', 'Own', 'OwnCo')",
                 "UPDATE Currencie SET EXCHANGERATE = 0.92 WHERE ISOCODE = 'EUR'",
                 "INSERT INTO COMPANY (COMPANYID, Name, Address1, Address2, Fax, FocalPoint, Country, Phone, EMail) "
                 "VALUES (11, 'Acme Pumps', '1 Main St', 'Delft', '+31 15 1', 'J. Doe', 'NL', '+31 15 2', "
                 "'sales@acme.example')",
                 "INSERT INTO COMPANY (COMPANYID, Name, Address1, Country) VALUES (12, 'O''Neil Motors', 'Mill Road', "
                 "'IE')",
                 "INSERT INTO COMPANY (COMPANYID, Name, FocalPoint, Country, Phone, EMail) "
                 "VALUES (13, 'Parts & Co', 'Anna', 'DE', '+49 1', 'a@b.de')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl, FocalPointSuppl, SupplRef, "
                 "SPIRDescrip, LastRevision, SpareItems) VALUES (7, '####', 'PO123', 11, 'J. Doe', 'SR-1', 'Pump set', "
                 "'1.00', 2)",
                 "INSERT INTO HistSpir (SPIRID, Hist_Plant_No, Hist_Plant, Hist_Project, Hist_Oper_Company) "
                 "VALUES (7, 'P-7', 'North; East', 'Refinery', 'OpCo')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipOrderRef, NumberUnits, EquipType, "
                 "EquipModel, EquipManuf, BulkIndicator) VALUES (101, 7, 101, 'ORD-1', 2, 'Centrifugal pump', "
                 "'CP-200', 12, 0)",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipOrderRef, NumberUnits, EquipType, "
                 "EquipModel, BulkIndicator) VALUES (102, 7, 101, 'ORD-1', 1, 'Motor', 'M-5', 0)",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipOrderRef, EquipType, EquipModel, "
                 "PathToDoc, EquipManuf, BulkIndicator) VALUES (103, 7, 103, 'ORD-2', 'Gaskets', 'G-1', "
                 "'docs\\g1.pdf', 12, -1)",
                 "INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) "
                 "VALUES (501, 101, 'SN1', 'P-101A')",
                 "INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, TAGNumber) VALUES (502, 101, 'P-101B')",
                 "INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber, ParentID) "
                 "VALUES (503, 102, 'SN3', 'M-101A', 501)",
                 "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Dimension, UserDef1, "
                 "Measure, SparePartMaterial) VALUES (1001, 'Impeller', 'Flowtec', 'FT-9', '200 mm', 'u1', 'EA', "
                 "'Bronze')",
                 "INSERT INTO SparePart (SparePartID, SpareDescr, Measure) VALUES (1002, 'Shaft seal', 'SET')",
                 // The catalogue's own supplier record of the part is not the SPIR's.
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency) "
                 "VALUES (2000, 1001, 0, 11, 99, 'USD')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                 "SupplSpareID, SupplPrice, Currency, SupplDelivTime, LeadTime, LeadTimeType) "
                 "VALUES (2001, 1001, 7, 13, 'PC-1', 'X1', 10, 'USD', 6, 2.5, 'weeks')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                 "SupplPrice, Currency) VALUES (2002, 1002, 7, 13, 'PC-2', 0, 'GBP')",
                 "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status) "
                 "VALUES (7, 1001, 1, '1', '2', '3', -1)",
                 "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, Status) VALUES (7, 1002, 2, -1)",
                 "INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo, "
                 "URLTechSpec) VALUES (301, 101, 1001, 2, 'D-1', '1', 'http://x/datasheet')",
                 "INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                 "VALUES (302, 101, 1002, 1, 'D-1', '2')",
                 "INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                 "VALUES (303, 103, 1001, 10, 'D-3', '4')",
             })
            db->execute(QString::fromUtf8(sql));
        db->execute(QStringLiteral("UPDATE SPIR SET Remarks = ? WHERE SPIRID = 7"),
                    {QStringLiteral("Seal kit; \"A|B\" O'Brien\r\ncafé crème")});
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {}) const { return Scalar(*db, sql, params); }

    // A file of tests/data/exchange with today's date in place of {DATE}.
    static QByteArray golden(const QString& name)
    {
        QFile file(QStringLiteral(QUORVEL_TEST_DATA "/exchange/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll().replace("{DATE}", QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toLatin1());
    }

    // The rows of a query with one parameter, each as its values joined by "|", sorted.
    QStringList rows(const QString& sql, qint32 param) const
    {
        QStringList result;
        for (db::Recordset rs = db->openRecordset(sql, {param}); !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << rs.field(i).toString();
            result << fields.join(u'|');
        }
        result.sort();
        return result;
    }

    // The catalogue holds the impeller's supplier part number PC-1 for the shaft seal, whose manufacturer
    // part number it also is: an import of the impeller finds it as a possible duplicate twice.
    void storeImpellerPartNoForTheShaftSeal()
    {
        db->execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, "
                                   "SupplOrderNumb, SupplOrderNumbClean) VALUES (2010, 1002, 0, 13, 'pc-1', 'PC1')"));
        db->execute(QStringLiteral("UPDATE SparePart SET ManufactOrderNoClean = 'PC1' WHERE SparePartID = 1002"));
    }

    // Each possible-duplicate line of an import log, with the line under it.
    static QStringList duplicateReports(const QStringList& log)
    {
        QStringList reported;
        for (qsizetype i = 0; i < log.size(); ++i)
            if (log[i].startsWith(QStringLiteral("Possible ")))
                reported << log[i] << log.value(i + 1);
        return reported;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestSession session;
    std::shared_ptr<db::Database> db;
};

} // namespace quorvel::test
