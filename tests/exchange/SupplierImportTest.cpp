/*
 * Exports SPIR 7, reads the file into a second project of the same database and checks what the
 * import stores, logs, asks and returns. Most tests take the exported lines, change a few fields,
 * write them to one import path and call the import, which hands back the id of the SPIR it
 * stored. Snapshots of a SPIR's content, or of the tables an import writes, show whether a file
 * was taken over whole or not at all. The later tests cover duplicate checks, repeated lines, the
 * recount of total units and the question asked before a revision is overwritten.
 */
#include "ExportFixture.h"

#include "app/ImportLog.h"
#include "exchange/ImportedSpir.h"
#include "exchange/SupplierExport.h"
#include "exchange/SupplierImport.h"
#include "exchange/SupplierImportStore.h"
#include "support/HeldWriteLock.h"
#include "support/ImportLogFile.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace quorvel::test {
namespace {

const QString kAnotherOrder = QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing "
                                             "Purchase Order Number, or change the old one.");

// GoogleTest prints a std::string line by line when a comparison fails, which is far easier to
// read than a QStringList.
std::string text(const QStringList& rows)
{
    return rows.join(u'\n').toStdString();
}

// SPIR 7 of the export fixture written by our own export, then read into another project of the same
// database, where its purchase order is new.
class SupplierImportTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The export has to come before the switch to P2 below: the file is made from SPIR 7, and
        // changing the project afterwards makes PO123 unknown to the import, which looks for the
        // order within the current project.
        SetExportSpirID(7);
        QString revision;
        SupplierExportInput input{QStringLiteral("EUR"), QStringLiteral("0"), QStringLiteral("Rev; new"),
                                  QStringLiteral("Refinery X"), QStringLiteral("OpCo")};
        // A fatal failure in SetUp keeps the test body from running, so no test works on missing
        // lines.
        ASSERT_TRUE(ExportSupplierSpir(*db, exported, input, revision));
        db->execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P2', 'Second')"));
        cdata().strProjectCode = QStringLiteral("P2");
        cdata().strProject = QStringLiteral("Second");
        // The file is read as Latin-1 and written back as Latin-1 by file(), so each byte survives
        // the round trip.
        lines = QString::fromLatin1(contents(exported)).split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last line end
    }

    // The exported file with its lines changed as the test wants, as the file to import.
    QString file(const std::function<void(QStringList&)>& change = {})
    {
        // The change works on a copy, so one test can call file() several times and start from the
        // exported lines each time.
        QStringList changed = lines;
        if (change)
            change(changed);
        // Opening with WriteOnly empties the file first. Each call writes to the same path, so a
        // test can ignore the returned name and use path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // An empty list has to give an empty file. Without this check the last line end would
        // still be written, and the import would find one empty line.
        if (!changed.isEmpty())
            out.write((changed.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return path;
    }

    // The second argument is an output that receives the id of the SPIR, or 0 when none was
    // stored.
    SpirImportResult import(const QString& name) { return StartImportSupplierSpir(name, imported); }

    // SPIR 7 as an import of its file holds it: its bulk equipment gets a unit for its one line.
    QStringList exportedContent() const
    {
        // The added row has the form of the unit query in content(): model G-1 with no serial
        // number, tag or parent tag. It is appended behind sorted rows, so the list is sorted
        // again.
        QStringList expected = content(7) << QStringLiteral("G-1|||");
        expected.sort();
        return expected;
    }

    // What a SPIR holds, without its ids: equipment under their parents, units under theirs, parts
    // with their supplier records, lines and uses.
    QStringList content(qint32 spirId) const
    {
        // The inner join on ParentEquip needs a parent for each equipment, and main equipment is
        // its own parent. One whose parent is missing would drop out of the list and so fail the
        // comparison. Manufacturers and parent units may be absent, hence the left joins. Supplier
        // records are limited to those of this SPIR, which leaves out the copies with SupplSpirID
        // 0.
        QStringList all =
            rows(QStringLiteral("SELECT e.EquipModel, e.EquipType, e.EquipOrderRef, e.PathToDoc, e.BulkIndicator, "
                                "p.EquipModel, c.Name FROM SPIREQUIP e JOIN SPIREQUIP p ON p.SPIREQUIPID = "
                                "e.ParentEquip LEFT JOIN COMPANY c ON c.COMPANYID = e.EquipManuf WHERE e.SPIRID = ?"),
                 spirId) +
            rows(QStringLiteral("SELECT e.EquipModel, s.SerialNumber, s.TAGNumber, ps.TAGNumber FROM "
                                "SerialSpirEquip s JOIN SPIREQUIP e ON e.SPIREQUIPID = s.SpirEquipID LEFT JOIN "
                                "SerialSpirEquip ps ON ps.SerialID = s.ParentID WHERE e.SPIRID = ?"),
                 spirId) +
            rows(QStringLiteral("SELECT l.SPIRItemNo, l.SupplCom, l.SupplInit, l.SupplNorm, p.SpareDescr, "
                                "p.Manufact, p.ManufactOrderNo, p.Measure, p.Dimension, p.UserDef1, "
                                "p.SparePartMaterial, s.SupplOrderNumb, s.SupplSpareID, s.SupplDelivTime, "
                                "s.LeadTime, s.LeadTimeType, c.Name FROM SpirSpare l JOIN SparePart p ON "
                                "p.SparePartID = l.SparePartID JOIN SpareSuppl s ON s.SparePartID = l.SparePartID "
                                "AND s.SupplSpirID = l.SPIRID JOIN COMPANY c ON c.COMPANYID = s.CompanyID "
                                "WHERE l.SPIRID = ?"),
                 spirId) +
            rows(QStringLiteral("SELECT e.EquipModel, p.SpareDescr, u.NoPartsEquip, u.DrawNo, u.PosNo, "
                                "u.URLTechSpec FROM SPARESPIREQUIP u JOIN SPIREQUIP e ON e.SPIREQUIPID = "
                                "u.SPIREQUIPID JOIN SparePart p ON p.SparePartID = u.SparePartID WHERE e.SPIRID = ?"),
                 spirId);
        // Ids and the order of storing differ between the original and its import. Sorting the
        // finished rows takes the order out of the comparison, as leaving out the ids does for
        // them.
        all.sort();
        return all;
    }

    // Every row of the tables an import writes, to see that a refused file changes none.
    QStringList everything() const
    {
        QStringList all;
        // The helper rows() binds one value, but a whole table needs none. The condition ? IS NOT
        // NULL with 1 bound is true for each row and uses the value up.
        for (const char* table : {"SPIR", "SPIREQUIP", "SerialSpirEquip", "SparePart", "SpareSuppl", "SpirSpare",
                                  "SPARESPIREQUIP", "COMPANY", "HistSpir", "OrigSpareManuf", "ProgressControl"})
            all << rows(
                QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ? IS NOT NULL"), 1);
        return all;
    }

    // The log ends with a line end, so the last element is empty and the last real line stands at
    // size() - 2.
    QStringList logLines() const { return test::ReadImportLog(path).split(QStringLiteral("\r\n")); }

    // The base class and its session are built before these members, so their paths can be set
    // here and are ready in SetUp.
    QString exported = session.filePath(QStringLiteral("S7.asc"));
    QString path = session.filePath(QStringLiteral("import.asc"));
    QStringList lines;
    // It starts at -1 so that a refused import that reports 0 can be told from one that never set
    // the value.
    qint32 imported = -1;
};

TEST_F(SupplierImportTest, OurExportReadsBackAsTheSameSpir)
{
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    ASSERT_GT(imported, 0);
    EXPECT_EQ(strImportedSpirID(), QString::number(imported));
    // This compares the import with SPIR 7 as it is stored now, not with fixed texts, so a change
    // to the fixture's SPIR carries over to both sides.
    EXPECT_EQ(text(content(imported)), text(exportedContent()));

    const db::Recordset spir = db->openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {imported});
    EXPECT_EQ(spir.field("ProjectCode").toString(), QStringLiteral("P2"));
    EXPECT_EQ(spir.field("PurchaseOrder").toString(), QStringLiteral("PO123"));
    EXPECT_EQ(spir.field("SPIRDescrip").toString(), QStringLiteral("Pump set"));
    EXPECT_EQ(spir.field("Remarks").toString(), QStringLiteral("Seal kit; \"A B\" O'Briencaf crme"));
    EXPECT_EQ(spir.field("SubmitDateSuppl").toDate(), QDate::currentDate());
    // SPIR 7 itself still says 1.00, because the export does not store its new revision there;
    // 2.00 comes from the file.
    EXPECT_EQ(spir.field("LastRevision").toString(), QStringLiteral("2.00"));
    // SPIRIDSuppl keeps the id that the SPIR had where it was exported, while the stored SPIR has
    // an id of its own.
    EXPECT_EQ(spir.field("SPIRIDSuppl").toInt(), 7);
    EXPECT_EQ(spir.field("OrgCurrency").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(spir.field("AdvSpirNo").toString(), QStringLiteral("-"));
    // Prices come in the file's currency; the units are counted from what was stored.
    EXPECT_EQ(
        text(rows(QStringLiteral("SELECT p.SpareDescr, s.SupplPrice, s.Currency, s.SupplSpirID = 0 FROM SpareSuppl s "
                                 "JOIN SparePart p ON p.SparePartID = s.SparePartID JOIN SpirSpare l ON "
                                 "l.SparePartID = s.SparePartID WHERE l.SPIRID = ?"),
                  imported)),
        text(QStringList{QStringLiteral("Impeller|9.2|EUR|0"), QStringLiteral("Impeller|9.2|EUR|1"),
                         QStringLiteral("Shaft seal|0|GBP|0"), QStringLiteral("Shaft seal|0|GBP|1")}));
    EXPECT_EQ(text(rows(QStringLiteral("SELECT EquipModel, NumberUnits FROM SPIREQUIP WHERE SPIRID = ?"), imported)),
              text(QStringList{QStringLiteral("CP-200|2"), QStringLiteral("G-1|1"), QStringLiteral("M-5|1")}));
    // The check has no WHERE on the SPIR: after an import no unit in the whole table may still
    // hold a SerialID_Temp.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialID_Temp IS NOT NULL")).toInt(),
              0);

    const db::Recordset hist = db->openRecordset(QStringLiteral("SELECT * FROM HistSpir WHERE SPIRID = ?"), {imported});
    // The file holds this reason as Rev@#@# new; the import has turned the marker back into a
    // semicolon.
    EXPECT_EQ(hist.field("Remark").toString(), QStringLiteral("Rev; new"));
    // The history takes the name of the project imported into, Second, while the log below names
    // the project from the file, Refinery X.
    EXPECT_EQ(hist.field("Hist_Project").toString(), QStringLiteral("Second"));
    EXPECT_DOUBLE_EQ(hist.field("Hist_ExchangeRate").toDouble(), 0.92);
    EXPECT_EQ(hist.field("OldRevision").toString(), QStringLiteral("2.00"));

    const QStringList log = logLines();
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Import Spir,  ")));
    EXPECT_EQ(log.at(1), QStringLiteral("Projectname: Refinery X"));
    EXPECT_EQ(log.at(2), QStringLiteral("Spir Description: Pump set  Eqpt.Purch.Order: PO123"));
    EXPECT_TRUE(log.at(log.size() - 2).startsWith(QStringLiteral("End of file  ")));
    EXPECT_EQ(LastImportLog(), ImportLog::pathFor(path));

    // The same file again is refused as an overwrite of a SPIR with equipment: the user gives up.
    dialogs.expectInputBox(QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing "
                                          "Purchase Order Number, or change the old one."),
                           QString());
    const QStringList before = everything();
    EXPECT_EQ(import(file()), SpirImportResult::Failed);
    EXPECT_EQ(text(everything()), text(before));
    EXPECT_EQ(imported, 0);
    EXPECT_EQ(strImportedSpirID(), QString());
}

// The supplier file's remarks may hold several lines; its reason is one line and keeps a marker as text.
TEST_F(SupplierImportTest, OnlyTheRemarksTurnALineBreakMarkerIntoALineBreak)
{
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file([](QStringList& l) {
                  SetField(l, 1, 7, QStringLiteral("Reason one<CRLF>two"));
                  SetField(l, 2, 4, QStringLiteral("Seal kit<CRLF>O'Brien"));
              })),
              SpirImportResult::Completed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM HistSpir WHERE SPIRID = ?"), {imported}).toString(),
              QStringLiteral("Reason one<CRLF>two"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remarks FROM SPIR WHERE SPIRID = ?"), {imported}).toString(),
              QStringLiteral("Seal kit\r\nO'Brien"));
}

TEST_F(SupplierImportTest, AStoredFileTakesUnusedDuplicateCompaniesAway)
{
    // Two equal companies that nothing refers to. The import removes one of them and keeps the
    // other, so the expected count is 1 and not 0.
    for (int i = 0; i < 2; ++i)
        db->execute(QStringLiteral("INSERT INTO COMPANY (Name, Address1, CleanName) VALUES ('Twin Valves', 'Quay 1', "
                                   "'TWINVALVES')"));
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE Name = 'Twin Valves'")).toInt(), 1);
}

TEST_F(SupplierImportTest, AnotherPurchaseOrderIsAskedUntilItIsNewAndFits)
{
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    const qint32 first = imported;
    // " po123 " is still the stored order once spaces and case are set aside, and the second
    // answer, 19 characters long, does not fit. The third is accepted, and its apostrophe has to
    // be stored as typed.
    dialogs.expectInputBox(kAnotherOrder, QStringLiteral(" po123 "))
        .expectInputBox(kAnotherOrder, QStringLiteral("PO-0123456789012345"))
        .expectInputBox(kAnotherOrder, QStringLiteral("O'Brien 2"));
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_NE(imported, first);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = ?"), {imported}).toString(),
              QStringLiteral("O'Brien 2"));
    // The new order number changes nothing but the SPIR's own row, so both imports hold the same
    // content.
    EXPECT_EQ(text(content(imported)), text(content(first)));
}

// The import's questions hold nothing of the database: another program saves while they are up. What
// they were asked about is checked again once the import holds the database: a purchase order that
// another program took meanwhile is asked again, a revision that it changed is asked about again.
TEST_F(SupplierImportTest, AnotherProgramSavesWhileAQuestionIsUpAndItsAnswerIsCheckedAgain)
{
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    const qint32 first = imported;
    // Saving from outside can succeed only if the import holds no lock on the database while its
    // question is on screen; a held lock would fail the expectation in here.
    const auto takeOrder = [&] {
        EXPECT_TRUE(AnotherProgramSaves(db->path(), "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder) "
                                                    "VALUES (60, 'P2', 'PO-TAKEN')"));
    };
    // PO-TAKEN is free when the question appears and taken by the time it is answered. The import
    // must therefore check the answer again after getting the database, and ask a second time.
    dialogs.expectInputBox(kAnotherOrder, QStringLiteral("PO-TAKEN")).meanwhile(takeOrder);
    dialogs.expectInputBox(kAnotherOrder, QStringLiteral("PO-FREE"));
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    dialogs.verify();
    EXPECT_NE(imported, first);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT SPIRID, PurchaseOrder FROM SPIR WHERE PurchaseOrder IN ('PO-FREE', 'PO-TAKEN') "
                            "AND ? IS NOT NULL ORDER BY PurchaseOrder"),
             1),
        (QStringList{QString::number(imported) + "|PO-FREE", "60|PO-TAKEN"}));
    EXPECT_EQ(text(content(imported)), text(content(first)));

    // A SPIR without equipment whose revision another program changes while its question is up.
    db->execute(QStringLiteral("UPDATE SPIR SET PurchaseOrder = 'PO-60', LastRevision = '1.00' WHERE SPIRID = 60"));
    const QString question = QStringLiteral("Overwrite old revision: %1\rwith incoming revision:  2.00");
    // The first Yes was given for revision 1.00. Because 3.00 is stored by then, that consent no
    // longer counts: the question returns with the new number, and the notice about quantities
    // follows each Yes.
    dialogs.expectMsgBox(question.arg("1.00"), ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, ui::vbYes)
        .meanwhile([&] {
            EXPECT_TRUE(AnotherProgramSaves(db->path(), "UPDATE SPIR SET LastRevision = '3.00' WHERE SPIRID = 60"));
        });
    const QString quantities =
        QStringLiteral("Quantities of items might be changed.\r\nPlease reconsider spare parts advice.");
    dialogs.expectMsgBox(quantities, ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(question.arg("3.00"), ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, ui::vbYes);
    dialogs.expectMsgBox(quantities, ui::vbInformation, ui::vbOK);
    // The returned name is not needed, since file() writes to path. Only the project record
    // changes, and the import now looks for PO-60.
    file([](QStringList& l) { l[1].replace(QStringLiteral("PO123"), QStringLiteral("PO-60")); });
    ASSERT_EQ(import(path), SpirImportResult::Completed);
    dialogs.verify();
    EXPECT_EQ(imported, 60);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = 60")).toString(), "2.00");
}

TEST_F(SupplierImportTest, OverwritesAStoredRevisionWithoutEquipmentWhenTheUserAgrees)
{
    // SPIR 50 has a part line, a supplier record and a history row but no equipment, so it may be
    // overwritten. Its order is stored as po123, which has to match the file's PO123 despite the
    // case.
    for (const char* sql :
         {"INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, FocalPointSuppl, Remarks, LastRevision, AdvSpirNo) "
          "VALUES (50, 'P2', 'po123', 'J. Doe', 'old remark', '1.00', 'A-1')",
          "INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (5001, 'Old part')",
          "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID) VALUES (5002, 5001, 50, 11)",
          "INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (50, 5001, 5002, 9)",
          "INSERT INTO HistSpir (SPIRID, Remark, Price_adjustment) VALUES (50, 'first', 5)"})
        db->execute(QString::fromUtf8(sql));
    const QString question = QStringLiteral("Overwrite old revision: 1.00\rwith incoming revision:  2.00");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, ui::vbNo);
        const QStringList before = everything();
        // Saying No is a result of its own. Nothing is written, but the id of the SPIR that was
        // found is still returned, unlike a refused file, which returns 0.
        EXPECT_EQ(import(file()), SpirImportResult::StoppedByUser);
        EXPECT_EQ(text(everything()), text(before));
        EXPECT_EQ(imported, 50);
    }
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, ui::vbYes)
        .expectMsgBox(QStringLiteral("Quantities of items might be changed.\r\nPlease reconsider spare parts advice."),
                      ui::vbInformation, ui::vbOK);
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(imported, 50);
    // After the overwrite the SPIR holds the same as a fresh import would; nothing of the old line
    // for part 5001 is mixed in.
    EXPECT_EQ(text(content(50)), text(exportedContent()));
    // The line the file no longer holds is gone with its supplier record; the SPIR keeps its order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SpareSuppl WHERE SpareSupplID = 5002")).toInt(), 0);
    // The two columns are joined into one text: the order keeps its stored spelling po123, and
    // AdvSpirNo goes from A-1 to the "-" that a new SPIR gets.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PurchaseOrder || AdvSpirNo FROM SPIR WHERE SPIRID = 50")).toString(),
              QStringLiteral("po123-"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP WHERE CheckField <> 0")).toInt(), 0);
    // The history row takes the file's client data and keeps its price adjustment.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Remark || '/' || Price_adjustment FROM HistSpir WHERE SPIRID = 50")).toString(),
        QStringLiteral("Rev; new/5.0"));
    const QStringList log = logLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Remarks  old remark  -->  Seal kit; \"A B\" O'Briencaf crme")));
    EXPECT_TRUE(log.contains(QStringLiteral("Last revision  1.00  -->  2.00")));
    // The log names a field only where the value changes. The focal point is the same in the file
    // and in the SPIR, so it must not appear.
    EXPECT_FALSE(log.contains(QStringLiteral("FocalPoint supplier  J. Doe  -->  J. Doe")));
}

TEST_F(SupplierImportTest, RefusedFilesChangeNothing)
{
    const QString corrupt4 = QStringLiteral("Line 4 in import file is corrupt");
    // A local name for the function, short enough to keep the table of cases readable.
    const auto field = SetField;
    const struct {
        const char* name;
        std::function<void(QStringList&)> change;
        QString message;
        int icon;
    } cases[] = {
        {"short header", [](QStringList& l) { l[0] = QStringLiteral("0001;title;0006"); },
         QStringLiteral("Line 1 in import file is corrupt"), ui::vbInformation},
        {"advisor file", [&](QStringList& l) { field(l, 0, 3, QStringLiteral("6002")); },
         QStringLiteral("The selected import file is not an exported Quorvel Supplier SPIR."), ui::vbExclamation},
        {"newer file",
         [&](QStringList& l) {
             // Both header fields are raised together, so the file counts as a newer version of
             // this format and gets the upgrade message rather than the one for a foreign file.
             field(l, 0, 2, QStringLiteral("0008"));
             field(l, 0, 3, QStringLiteral("8001"));
         },
         QStringLiteral("The selected import file is of a higher version then your application is. You will have to "
                        "upgrade to a new version before being able to import this file."),
         ui::vbExclamation},
        {"second record", [&](QStringList& l) { field(l, 1, 0, QStringLiteral("0020")); },
         QStringLiteral("Import file damaged"), ui::vbInformation},
        {"short SPIR", [](QStringList& l) { l[2] = QStringLiteral("0020;a;b;"); },
         QStringLiteral("Line 3 in import file is corrupt"), ui::vbInformation},
        {"short line", [](QStringList& l) { l[3].chop(1); }, corrupt4, ui::vbInformation},
        {"unit fragment", [&](QStringList& l) { field(l, 3, 17, QStringLiteral("E")); },
         QStringLiteral("Measure doesn't exist. Add  to table."), ui::vbInformation},
        {"currency", [&](QStringList& l) { field(l, 4, 24, QStringLiteral("EU")); },
         QStringLiteral("Currency doesn't exist. Add  to table."), ui::vbInformation},
        {"line code", [&](QStringList& l) { field(l, 3, 0, QStringLiteral("030")); },
         QStringLiteral("Import file damaged"), ui::vbInformation},
        {"empty price", [&](QStringList& l) { field(l, 4, 18, QString()); }, QStringLiteral("Error 13: Type mismatch"),
         ui::vbExclamation},
        {"item number", [&](QStringList& l) { field(l, 4, 32, QStringLiteral("x")); },
         QStringLiteral("Error 13: Type mismatch"), ui::vbExclamation},
        {"empty last line", [](QStringList& l) { l << QString(); },
         QStringLiteral("Line ") + QString::number(lines.size() + 1) + QStringLiteral(" in import file is corrupt"),
         ui::vbInformation},
    };
    const QStringList before = everything();
    // The snapshot is taken once, before the loop, and each case compares with it, so a leftover
    // of one case would also show in those after it.
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, c.icon, ui::vbOK);
        EXPECT_EQ(import(file(c.change)), SpirImportResult::Failed) << c.name;
        EXPECT_EQ(text(everything()), text(before)) << c.name;
        EXPECT_EQ(imported, 0) << c.name;
    }
}

TEST_F(SupplierImportTest, SubEquipmentReadBeforeItsParentHangsUnderTheStoredParent)
{
    // A first main equipment of the same model and type under another file id, then the
    // sub-equipment, then its own parent, which is taken for the first.
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file([](QStringList& l) {
                  // The twin is copied from the first part line, which has to be one of the CP-200
                  // pump, before the list is reordered.
                  QStringList twin = l[3].split(u';');
                  twin[33] = twin[34] = QStringLiteral("105");
                  twin[59] = QStringLiteral("905");
                  // indexOf with a regular expression matches whole strings, so the pattern needs
                  // its closing .* to accept the rest of the line. M-5 is expected in field 4,
                  // after the record code and three more fields.
                  const qsizetype sub = l.indexOf(QRegularExpression(QStringLiteral("^0030;([^;]*;){3}M-5;.*")));
                  const QString subLine = l.takeAt(sub);
                  // Both inserts go to index 3, so the later one ends up in front: twin, M-5 line,
                  // then the original pump line. The motor thus comes before the parent that its
                  // own ids point to.
                  l.insert(3, subLine);
                  l.insert(3, twin.join(u';'));
              })),
              SpirImportResult::Completed);
    EXPECT_EQ(
        text(rows(QStringLiteral("SELECT e.EquipModel, p.EquipModel FROM SPIREQUIP e JOIN SPIREQUIP p ON "
                                 "p.SPIREQUIPID = e.ParentEquip WHERE e.SPIRID = ?"),
                  imported)),
        text(QStringList{QStringLiteral("CP-200|CP-200"), QStringLiteral("G-1|G-1"), QStringLiteral("M-5|CP-200")}));
    // An empty submit date is stored as none.
    ASSERT_EQ(import(file([](QStringList& l) {
                  QStringList spir = l[2].split(u';');
                  spir[5].clear();
                  l[2] = spir.join(u';');
                  QStringList project = l[1].split(u';');
                  // PO123 was taken by the import above. A new order number keeps this one from
                  // asking for another.
                  project[8] = QStringLiteral("PO-2");
                  l[1] = project.join(u';');
              })),
              SpirImportResult::Completed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubmitDateSuppl FROM SPIR WHERE SPIRID = ?"), {imported}), QVariant());
}

TEST_F(SupplierImportTest, FilesWithoutASpirStoreNothing)
{
    const QStringList before = everything();
    // The three files are empty, the header alone, and the header with the project record. None
    // reaches record 0020, so there is no SPIR to store, and yet the import counts as completed
    // rather than damaged.
    for (const int kept : {0, 1, 2}) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(import(file([&](QStringList& l) { l = l.mid(0, kept); })), SpirImportResult::Completed);
        EXPECT_EQ(text(everything()), text(before));
        EXPECT_EQ(imported, 0);
    }
}

TEST_F(SupplierImportTest, APossibleDuplicateIsLoggedOnceAndItsLineMarked)
{
    // Two checks find the impeller; only the first is logged.
    storeImpellerPartNoForTheShaftSeal();
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(text(duplicateReports(logLines())),
              "Possible item with similar original manufacturer part no. identified (PC-1)\n"
              " 1 : Impeller");
    // A line marked as a possible duplicate has -1 in Dubbele, the others 0.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT SPIRItemNo, Dubbele FROM SpirSpare WHERE SPIRID = ?"), imported)),
              "1|-1\n2|0");
}

TEST_F(SupplierImportTest, TheDuplicateChecksCountDistinctRowsOfOtherSpirs)
{
    const auto part = [&](int id, const char* manufacturerNo) {
        db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, ManufactOrderNoClean) VALUES (?, "
                                   "'Part', ?)"),
                    {id, QString::fromLatin1(manufacturerNo)});
    };
    // Each record needs a SpareSupplID of its own, even when all its other values repeat, as some
    // cases below require.
    int nextRecord = 3100;
    const auto record = [&](int partId, int spirId, const char* supplierNo) {
        db->execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, "
                                   "SupplOrderNumb, SupplOrderNumbClean) VALUES (?, ?, ?, 13, ?, ?)"),
                    {nextRecord++, partId, spirId, QString::fromLatin1(supplierNo), QString::fromLatin1(supplierNo)});
    };
    // The store is asked directly, without a file, on behalf of SPIR 7. Both checks answer true
    // only from the second distinct row on.
    SupplierImportStore store(*db);
    const auto manufacturerNoStored = [&](const char* no) {
        return store.manufacturerPartNoStored(7, QString::fromLatin1(no));
    };
    const auto inCatalogue = [&](const char* no) {
        return store.supplierPartNoInCatalogue(7, QString::fromLatin1(no));
    };

    // A manufacturer part number: stored only in this SPIR, then in one other, then also in the catalogue.
    part(3001, "MX1");
    EXPECT_FALSE(manufacturerNoStored("MX1"));
    record(3001, 7, "S1");
    EXPECT_FALSE(manufacturerNoStored("MX1"));
    record(3001, 8, "S1");
    EXPECT_FALSE(manufacturerNoStored("MX1"));
    record(3001, 0, "S1");
    EXPECT_TRUE(manufacturerNoStored("MX1"));
    // Two records of one part in one other SPIR are one distinct row, not in the catalogue.
    part(3002, "MX2");
    // The two records differ in nothing but their id. Counting plain rows would give 2 and report
    // a duplicate, counting distinct ones gives 1.
    record(3002, 9, "S2");
    record(3002, 9, "S2");
    EXPECT_FALSE(manufacturerNoStored("MX2"));

    // A supplier part number in the catalogue: once, twice alike (one distinct row), then for another part.
    part(3003, "MX3");
    // Here just catalogue records count, those with SupplSpirID 0. The repeated one adds nothing,
    // and the one in SPIR 8 is left out. The record for part 3002 is the second distinct row and
    // turns the answer to true.
    record(3003, 0, "CN1");
    EXPECT_FALSE(inCatalogue("CN1"));
    record(3003, 0, "CN1");
    EXPECT_FALSE(inCatalogue("CN1"));
    record(3003, 8, "CN1");
    EXPECT_FALSE(inCatalogue("CN1"));
    record(3002, 0, "CN1");
    EXPECT_TRUE(inCatalogue("CN1"));
}

TEST_F(SupplierImportTest, RepeatedLinesOfANewSpirCompareWithWhatTheEarlierLinesStored)
{
    // The first part line four times: its equipment's document path goes A, B, B, A and its part's
    // description changes on the last; the part, its unit and its companies stay the same.
    const auto field = WithField;
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file([&](QStringList& l) {
                  const QString first = field(l[3], 5, QStringLiteral("DOC-A"));
                  const QString second = field(first, 5, QStringLiteral("DOC-B"));
                  // Keeping the first three lines drops the file's other part lines, so the log
                  // and the tables show the effect of these four alone.
                  l = l.mid(0, 3) << first << second << second << field(first, 9, QStringLiteral("Renewed"));
              })),
              SpirImportResult::Completed);
    QStringList logged;
    for (const QString& line : logLines())
        if (line.contains(QStringLiteral("Path to document")) || line.contains(QStringLiteral("SpareDescription")))
            logged << line;
    // Each line is compared with what the line before it left stored. The second B equals the
    // stored B and is not logged; the last line goes back to A and is. Comparing with the state
    // before the import would give other entries.
    EXPECT_EQ(text(logged), "Path to document  DOC-A  -->  DOC-B\nPath to document  DOC-B  -->  DOC-A\n"
                            "SpareDescription  Impeller  -->  Renewed");
    // The changed description is logged, but the part keeps Impeller, while the document path does
    // follow the last line. The four lines share one unit, so the count of distinct units is 1.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT e.PathToDoc, p.SpareDescr, COUNT(DISTINCT u.SerialID) FROM SPIREQUIP e "
                                       "JOIN SpirSpare l ON l.SPIRID = e.SPIRID JOIN SparePart p ON p.SparePartID = "
                                       "l.SparePartID LEFT JOIN SerialSpirEquip u ON u.SpirEquipID = e.SPIREQUIPID "
                                       "WHERE e.SPIRID = ? GROUP BY e.SPIREQUIPID, p.SparePartID"),
                        imported)),
              "DOC-A|Impeller|1");
    // No two companies may share both CleanName and FocalPoint, which would happen if each
    // repeated line added its companies anew.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT CleanName FROM COMPANY WHERE ? IS NOT NULL GROUP BY CleanName, "
                                       "FocalPoint HAVING COUNT(*) > 1"),
                        1)),
              "");
}

// SPIR 7 with a third part, each part used on all three equipment, exported again; `withoutPerUnit`
// names the uses (part, equipment) whose parts per unit are left empty.
class UncountedPartsImportTest : public SupplierImportTest {
protected:
    void exportWithout(const QList<std::pair<int, int>>& withoutPerUnit)
    {
        // Together with the uses that the fixture already has, the six inserted ones put each of
        // the three parts on each of the equipment 101, 102 and 103.
        for (const char* sql : {
                 "INSERT INTO SparePart (SparePartID, SpareDescr, Measure) VALUES (1003, 'Bearing', 'EA')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                 "SupplPrice, Currency) VALUES (2003, 1003, 7, 13, 'PC-3', 4, 'EUR')",
                 "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, Status) VALUES (7, 1003, 3, -1)",
                 "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (102, 1001, 3), "
                 "(102, 1002, 1), (103, 1002, 5), (101, 1003, 1), (102, 1003, 2), (103, 1003, 4)",
             })
            db->execute(QString::fromUtf8(sql));
        // Emptying the chosen uses has to come after the inserts, since some of them are inserted
        // just above.
        for (const auto& [part, equipment] : withoutPerUnit)
            db->execute(QStringLiteral("UPDATE SPARESPIREQUIP SET NoPartsEquip = NULL WHERE SparePartID = ? AND "
                                       "SPIREQUIPID = ?"),
                        {part, equipment});
        QString revision;
        SupplierExportInput input{QStringLiteral("EUR"), QStringLiteral("0"), QStringLiteral("Rev; new"),
                                  QStringLiteral("Refinery X"), QStringLiteral("OpCo")};
        // The export in SetUp left its file read-only, and exporting to that name again would be
        // refused, hence a second name.
        const QString again = session.filePath(QStringLiteral("S7 again.asc"));
        ASSERT_TRUE(ExportSupplierSpir(*db, again, input, revision));
        // This replaces the lines from SetUp, so file() and import() of the base class work on the
        // new export without change.
        lines = QString::fromLatin1(contents(again)).split(QStringLiteral("\r\n"));
        lines.removeLast();
    }
    // An uncounted part has no TotalUnits, which shows as nothing after the last bar.
    std::string totals() const
    {
        return text(rows(QStringLiteral("SELECT l.SPIRItemNo, p.SpareDescr, l.TotalUnits FROM SpirSpare l JOIN "
                                        "SparePart p ON p.SparePartID = l.SparePartID WHERE l.SPIRID = ?"),
                         imported));
    }
    // The log is filtered by the beginnings of the message's lines, in their order, so a second
    // report would appear as extra lines.
    QStringList uncountedInLog() const
    {
        QStringList found;
        for (const QString& line : logLines())
            if (line.startsWith(QStringLiteral("The total units")) || line.startsWith(QStringLiteral("A use")) ||
                line.startsWith(QStringLiteral("    Item ")))
                found << line;
        return found;
    }
};

// The recount after the import tells once which parts it could not count; the import still completes.
TEST_F(UncountedPartsImportTest, APartWithoutPartsPerUnitIsToldOnceAndLogged)
{
    exportWithout({{1001, 101}, {1001, 102}, {1001, 103}, {1002, 101}, {1002, 102}, {1002, 103},
                   {1003, 101}, {1003, 102}, {1003, 103}});
    // The dialog joins these lines with line feeds, and the log has them as separate lines. Item
    // numbers are padded to three digits.
    const QStringList told{"The total units of 3 spare parts could not be counted and were left as they were.",
                           "A use without parts per unit:", "    Item 001 - Impeller", "    Item 002 - Shaft seal",
                           "    Item 003 - Bearing"};
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(told.join(u'\n'), ui::vbExclamation, ui::vbOK);
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    dialogs.verify();
    EXPECT_EQ(totals(), "1|Impeller|\n2|Shaft seal|\n3|Bearing|");
    EXPECT_EQ(text(uncountedInLog()), text(told));
    const QStringList log = logLines();
    // The log's closing line still comes last, so the report is written before it.
    EXPECT_TRUE(log.at(log.size() - 2).startsWith(QStringLiteral("End of file  ")));
}

TEST_F(UncountedPartsImportTest, ThePartsThatCanBeCountedGetTheirTotals)
{
    // The impeller's use on the bulk equipment lacks its parts per unit; the others count: the pump has
    // 2 units, its motor 1 per pump unit, the bulk equipment 1 unit.
    exportWithout({{1001, 103}});
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The total units of 1 spare part could not be counted and were left as they "
                                        "were.\nA use without parts per unit:\n    Item 001 - Impeller"),
                         ui::vbExclamation, ui::vbOK);
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    dialogs.verify();
    // Each term is parts per unit times units, for pump, motor and bulk equipment: the seal gives
    // 2 + 2 + 5 = 9 and the bearing 2 + 4 + 4 = 10.
    EXPECT_EQ(totals(), text(QStringList{"1|Impeller|", "2|Shaft seal|" + QString::number(1 * 2 + 1 * 2 + 5 * 1),
                                         "3|Bearing|" + QString::number(1 * 2 + 2 * 2 + 4 * 1)}));
}

// Both exchange imports ask the same question before an existing revision is overwritten.
TEST(RevisionOverwrite, OnlyAStoredRevisionOfExactlyZeroPointZeroZeroIsOverwrittenWithoutAsking)
{
    const int question = ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2;
    const QString warning =
        QStringLiteral("Quantities of items might be changed.\r\nPlease reconsider spare parts advice.");
    {
        // No message is scripted, as the stored 0.00 is to be overwritten without a question.
        ScriptedDialogs dialogs;
        EXPECT_TRUE(ConfirmRevisionOverwrite(QStringLiteral("0.00"), QStringLiteral("1.00")));
    }
    // The stored revision is compared as text: 0,00 and 0.0 are worth zero but are still asked
    // about, and so is an empty one, which leaves a gap in the question.
    const struct {
        const char* stored;
        int answer;
    } asked[] = {{"0,00", ui::vbYes}, {"0.0", ui::vbYes}, {"", ui::vbNo}, {"2.00", ui::vbNo}};
    for (const auto& c : asked) {
        SCOPED_TRACE(c.stored);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Overwrite old revision: ") + QLatin1String(c.stored) +
                                 QStringLiteral("\rwith incoming revision:  1.00"),
                             question, c.answer);
        // The notice about quantities belongs to a Yes. After a No nothing will be overwritten, so
        // the question is the only message.
        if (c.answer == ui::vbYes)
            dialogs.expectMsgBox(warning, ui::vbInformation, ui::vbOK);
        EXPECT_EQ(ConfirmRevisionOverwrite(QLatin1String(c.stored), QStringLiteral("1.00")), c.answer == ui::vbYes);
    }
}

} // namespace
} // namespace quorvel::test
