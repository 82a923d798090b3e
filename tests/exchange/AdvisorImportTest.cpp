/*
 * Feeds the advisor import with the golden export file, whole, damaged or rewritten in older
 * layouts, and compares what the database holds afterwards. SetUp enters a second project and
 * reads the file into lines; file applies a test's change to a copy and writes it to path, and
 * import runs it and stores the resulting SPIR id in imported. content describes a SPIR without
 * ids, so an imported one can be set beside SPIR 7, while everything and logLines show what
 * changed and what was logged. Message boxes and prompts are scripted before the call that raises
 * them.
 */
#include "AdvisorFixture.h"

#include "app/ImportLog.h"
#include "exchange/AdvisorImport.h"
#include "exchange/AdvisorRecords.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ImportLogFile.h"

#include <QFile>
#include <functional>

namespace quorvel::test {
namespace {

// Joins rows into one std::string, so that a failed comparison prints readable lines.
std::string text(const QStringList& rows)
{
    return rows.join(u'\n').toStdString();
}

using L = advisor::LineRecord;

// The position of each version 702 line field in a version 602 line (-1: the version lacks it).
int lineField602(int field)
{
    // Both comparisons rely on the order of the fields in LineRecord. Fields up to ClassifCode
    // keep their place; those up to SupplierCode move up by one, because version 602 has the
    // classification description at 13, straight after the code.
    if (field <= L::ClassifCode)
        return field;
    if (field <= L::SupplierCode)
        return field + 1;
    // The other fields that version 602 knows stand at its end, at 79 to 91 and in another order,
    // apart from the description at 13.
    const std::pair<int, int> moved[] = {{L::ManufactCode, 81},
                                         {L::EmergencyStock, 84},
                                         {L::EquipBulkIndicator, 85},
                                         {L::EquipManufCode, 86},
                                         {L::UnitId, 89},
                                         {L::UnitParentId, 90},
                                         {L::ClassifDescription, 13},
                                         {L::SupplierAbbrevSupplName, 79},
                                         {L::SupplierFullName, 80},
                                         {L::ManufactAbbrevSupplName, 82},
                                         {L::ManufactFullName, 83},
                                         {L::EquipAbbrevSupplName, 87},
                                         {L::EquipFullName, 88},
                                         {L::SpirPartDescription, 91}};
    for (const auto& [from, to] : moved)
        if (field == from)
            return to;
    return -1;
}

// A version 702 group (header, client data, SPIR record, lines) rewritten in the layout of version
// 602 or 502.
QStringList olderGroup(const QStringList& group, int version)
{
    QStringList result;
    for (const QString& line : group) {
        // The group must hold no empty line: it would split into a single piece, which is removed
        // next, and fields[0] would not exist. The callers add the empty lines between groups
        // afterwards.
        QStringList fields = line.split(u';');
        fields.removeLast(); // after the last ";"
        QStringList out;
        // The title stays as it is; the major and build numbers are what tells the import which
        // layout follows.
        if (fields[0] == advisor::HeaderCode) {
            out = {fields[0], fields[1], version == 602 ? QStringLiteral("0006") : QStringLiteral("0005"),
                   version == 602 ? QStringLiteral("6002") : QStringLiteral("5002")};
        } else if (fields[0] == advisor::SpirCode) {
            // Of the 29 fields, version 602 has the last two straight after the first 22 and then
            // the other five. Version 502 lacks those two and so has 27.
            out = fields.mid(0, 22);
            if (version == 602)
                out << fields[27] << fields[28];
            out << fields.mid(22, 5);
        } else if (fields[0] == advisor::LineCode) {
            if (version == 502) {
                // Version 502 has the first 84 fields in the same order, so cutting the line is
                // enough.
                out = fields.mid(0, 84);
            } else {
                // The 92 positions are filled with empty texts first, because the fields are then
                // stored by index and not in sequence. A field for which lineField602 gives -1 is
                // skipped, so its value is lost in the older layout.
                for (int i = 0; i < 92; ++i)
                    out << QString();
                for (int f = 0; f < L::Count; ++f)
                    if (lineField602(f) >= 0)
                        out[lineField602(f)] = fields[f];
            }
        } else {
            out = fields;
        }
        // Puts back the last semicolon, which was taken off with the empty piece above; the last
        // field of a record ends with one too.
        result << out.join(u';') + u';';
    }
    return result;
}

// The golden advisor file of SPIR 7 read into another project of the same database, where its
// purchase order is new.
class AdvisorImportTest : public AdvisorFixture {
protected:
    void SetUp() override
    {
        AdvisorFixture::SetUp();
        db->execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P2', 'Second')"));
        // The import works in the project that cdata holds. P2 has no purchase order PO123 yet, so
        // the first import of the golden file makes a new SPIR and asks nothing.
        cdata().strProjectCode = QStringLiteral("P2");
        cdata().strProject = QStringLiteral("Second");
        // Index 0 is the header, 1 the client data, 2 the SPIR record and 3 onward the part lines.
        // The tests change the file by these numbers.
        lines = QString::fromLatin1(golden(QStringLiteral("advisor_spir.asc"))).split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last line end
    }

    // The golden file with its lines changed as the test wants, as the file to import.
    QString file(const std::function<void(QStringList&)>& change = {})
    {
        // The change is made on a copy, so lines keeps the golden text and a test can write the
        // file several times with different changes.
        QStringList changed = lines;
        if (change)
            change(changed);
        return write(changed);
    }
    QString write(const QStringList& fileLines)
    {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // An empty list gives an empty file. Otherwise the last line is ended as well, as in an
        // exported file.
        if (!fileLines.isEmpty())
            out.write((fileLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return path;
    }

    // multiple is passed for a file with several groups. overwriteAll replaces SPIRs that exist
    // already without asking; without it such a SPIR leads to a dialog.
    SpirImportResult import(const QString& name, bool multiple = false, bool overwriteAll = false)
    {
        return StartImportAdvisorSpir(name, multiple, overwriteAll, imported);
    }

    qint32 spirOf(const QString& purchaseOrder) const
    {
        return scalar(QStringLiteral("SELECT SPIRID FROM SPIR WHERE ProjectCode = 'P2' AND PurchaseOrder = ?"),
                      {purchaseOrder})
            .toInt();
    }

    // What a SPIR holds, without its ids and without what the file carries in another form (rounded
    // stocks and lead times, converted prices): equipment under their parents, units under theirs,
    // parts with their supplier records, lines and uses.
    QStringList content(qint32 spirId) const
    {
        // Parents, companies and parts appear by name or model, since their ids differ between two
        // SPIRs. The inner join to the parent drops equipment whose ParentEquip leads nowhere, so
        // a lost parent shows as a missing row. Manufacturer and parent unit are outer joins
        // because they can be absent.
        QStringList all =
            rows(QStringLiteral("SELECT e.EquipModel, e.EquipType, e.EquipOrderRef, e.NumberUnits, e.PathToDoc, "
                                "e.BulkIndicator, e.UnitNo, e.PenaltyCost, e.ClassifCode, e.ObjectType, e.EquipBoM, "
                                "p.EquipModel, c.Name, c.SupplierCode FROM SPIREQUIP e JOIN SPIREQUIP p ON "
                                "p.SPIREQUIPID = e.ParentEquip LEFT JOIN COMPANY c ON c.COMPANYID = e.EquipManuf "
                                "WHERE e.SPIRID = ?"),
                 spirId) +
            rows(QStringLiteral("SELECT e.EquipModel, s.SerialNumber, s.TAGNumber, s.OperatorEquipNumber, ps.TAGNumber "
                                "FROM SerialSpirEquip s JOIN SPIREQUIP e ON e.SPIREQUIPID = s.SpirEquipID LEFT JOIN "
                                "SerialSpirEquip ps ON ps.SerialID = s.ParentID WHERE e.SPIRID = ?"),
                 spirId) +
            rows(QStringLiteral("SELECT l.SPIRItemNo, l.SupplCom, l.SupplInit, l.SupplNorm, l.AdvCom, l.AdvInit, "
                                "l.AdvNorm, l.OrderQnty, l.Status, l.Ordered, l.sparepartdescr, p.SpareDescr, "
                                "p.Manufact, p.ManufactOrderNo, p.Measure, p.Dimension, p.UserDef1, p.AdvArtNo, "
                                "p.TypeIndicator, p.Material, p.MinimalStock, p.EmergencyStock, "
                                "p.SparePartMaterial, s.SupplOrderNumb, s.SupplSpareID, s.SupplDelivTime, "
                                "s.LeadTimeType, s.SupplDate, c.Name, c.SupplierCode FROM SpirSpare l "
                                "JOIN SparePart p ON p.SparePartID = l.SparePartID JOIN SpareSuppl s ON "
                                "s.SparePartID = l.SparePartID AND s.SupplSpirID = l.SPIRID JOIN COMPANY c ON "
                                "c.COMPANYID = s.CompanyID WHERE l.SPIRID = ?"),
                 spirId) +
            rows(QStringLiteral("SELECT e.EquipModel, p.SpareDescr, u.NoPartsEquip, u.DrawNo, u.PosNo, "
                                "u.URLTechSpec, u.PartIndic FROM SPARESPIREQUIP u JOIN SPIREQUIP e ON "
                                "e.SPIREQUIPID = u.SPIREQUIPID JOIN SparePart p ON p.SparePartID = u.SparePartID "
                                "WHERE e.SPIRID = ?"),
                 spirId);
        // Row order says nothing about the content, so the rows are sorted before two SPIRs are
        // compared. Repeated rows are kept, so one stored twice makes a difference.
        all.sort();
        return all;
    }

    // SPIR 7 as an import of its file holds it: its bulk equipment gets a unit for its one line.
    QStringList exportedContent() const
    {
        // content(7) is read at the time of the call, so a test that updates SPIR 7 changes what
        // it expects of the import. The added row is a unit of G-1 whose four other columns are
        // empty; it lands at the end, hence the second sort.
        QStringList expected = content(7) << QStringLiteral("G-1||||");
        expected.sort();
        return expected;
    }

    // Every row of the tables an import writes, to see that a refused file changes none.
    QStringList everything() const
    {
        // The condition in the queries is bound to 1 and so holds for every row; it gives rows the
        // bound value that it takes.
        QStringList all;
        for (const char* table : {"SPIR", "SPIREQUIP", "SerialSpirEquip", "SparePart", "SpareSuppl", "SpirSpare",
                                  "SPARESPIREQUIP", "COMPANY", "HistSpir", "OrigSpareManuf", "ProgressControl",
                                  "Abbrevsuppl", "Classif", "ObjectType", "Material", "TypeIndicator"})
            all << rows(
                QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ? IS NOT NULL"), 1);
        return all;
    }

    QStringList logLines() const
    {
        // The log ends with a line break, so the last piece of the split is empty and is dropped.
        QStringList result = test::ReadImportLog(path).split(QStringLiteral("\r\n"));
        result.removeLast();
        return result;
    }

    // The file's dates are written in this form.
    ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("€")}};
    QString path = session.filePath(QStringLiteral("import.asc"));
    QStringList lines;
    // Filled by the import call. The -1 can be told from what the import sets itself: 0 for a
    // refused file, otherwise the id of a SPIR.
    qint32 imported = -1;
};

// The price expected below follows from the file's currency: the first part costs 10.50 USD with
// its 5 percent, and 10.50 times the rate 0.92 gives 9.66 EUR.
TEST_F(AdvisorImportTest, OurExportReadsBackAsTheSameSpir)
{
    // No dialog is scripted, since a new purchase order whose codes are known imports without a
    // question.
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    ASSERT_GT(imported, 0);
    EXPECT_EQ(imported, spirOf(QStringLiteral("PO123")));
    EXPECT_EQ(strImportedSpirID(), QString::number(imported));
    EXPECT_EQ(text(content(imported)), text(exportedContent()));

    const db::Recordset spir = db->openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {imported});
    EXPECT_EQ(spir.field("SPIRDescrip").toString(), QStringLiteral("Pump set"));
    // The file's @#@# comes back as a semicolon and its | as a space. Letters that the export left
    // out, as in caf crme, stay lost.
    EXPECT_EQ(spir.field("Remarks").toString(), QStringLiteral("Seal kit; \"A B\" O'Briencaf crme"));
    EXPECT_EQ(spir.field("SubmitDateSuppl").toDate(), QDate::currentDate());
    EXPECT_EQ(spir.field("LastRevision").toString(), QStringLiteral("1.10"));
    EXPECT_EQ(spir.field("SparePartAdvisor").toString(), QStringLiteral("Adv. Smith"));
    EXPECT_EQ(spir.field("AdvSpirNo").toString(), QStringLiteral("A-7"));
    EXPECT_EQ(spir.field("SPIRIDSuppl").toInt(), 70);
    EXPECT_EQ(spir.field("SpareItems").toInt(), 2);
    // SPIR 7 itself has GBP; the new SPIR takes the currency written in the file.
    EXPECT_EQ(spir.field("OrgCurrency").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(text(rows(QStringLiteral("SELECT Name, FocalPoint, SupplierCode FROM COMPANY WHERE COMPANYID = ?"),
                        spir.field("EquipmSuppl").toInt())),
              "Acme Pumps|J. Doe|ACM");
    EXPECT_EQ(text(rows(QStringLiteral("SELECT Status0, Status1, Status2, Status3, Status4 FROM ProgressControl "
                                       "WHERE SpirID = ?"),
                        imported)),
              "Quoted|Ordered|||Closed");
    // The file's rate 920 is stored as 0.92. The project is the one imported into, Second, and not
    // the Own that the file names, which appears only in the log.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT Hist_Plant_No, Hist_Plant, Hist_Project, Hist_Oper_Company, "
                                       "Hist_Currency, Hist_ExchangeRate, Remark, OldRevision FROM HistSpir "
                                       "WHERE SPIRID = ?"),
                        imported)),
              "P-7|North; East|Second|OpCo|EUR|0.92|Advice; round 1|1.10");
    // Prices come in the file's currency, rounded to cents.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT SupplPrice, Currency FROM SpareSuppl WHERE SupplSpirID = ?"),
                        imported)),
              "0|EUR\n9.66|EUR");
    // The file's manufacturer codes and object type were known: nothing is added.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Abbrevsuppl")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ObjectType")).toInt(), 1);

    // The shaft seal's second line finds the part its first line made; its supplier record has no lead
    // time type and no date, which the change test always reports.
    const QStringList log = logLines();
    // Ends the test on a different size, because the checks below index into the list.
    ASSERT_EQ(log.size(), 6) << text(log);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Import Advisor Spir,  ")));
    EXPECT_EQ(log[1], QStringLiteral("Original Projectname: Own"));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("Spir Description: Pump set")));
    EXPECT_EQ(log[3], QStringLiteral("Lead Time Type    -->  "));
    EXPECT_EQ(log[4], QStringLiteral("Supplier Date    -->  "));
    EXPECT_TRUE(log[5].startsWith(QStringLiteral("End of file  ")));
    EXPECT_EQ(LastImportLog(), ImportLog::pathFor(path));
}

// The advisor writes a line break inside the reason and the remarks as a marker; both come back as
// lines.
TEST_F(AdvisorImportTest, LineBreakMarkersInTheReasonAndRemarksBecomeLineBreaks)
{
    ScriptedDialogs dialogs;
    // The spaces around the reason are trimmed, while the marker inside it becomes \r\n. Two
    // markers in a row in the remarks leave an empty line between the texts.
    ASSERT_EQ(import(file([](QStringList& l) {
                  SetField(l, 1, advisor::ProjectRecord::Reason, QStringLiteral(" Reason one<CRLF>two "));
                  SetField(l, 2, advisor::SpirRecord::Remarks, QStringLiteral("Seal kit<CRLF><CRLF>O'Brien"));
              })),
              SpirImportResult::Completed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM HistSpir WHERE SPIRID = ?"), {imported}).toString(),
              QStringLiteral("Reason one\r\ntwo"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remarks FROM SPIR WHERE SPIRID = ?"), {imported}).toString(),
              QStringLiteral("Seal kit\r\n\r\nO'Brien"));
}

TEST_F(AdvisorImportTest, OverwritingTheSameRevisionChangesNothing)
{
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    const qint32 first = imported;

    // A SPIR that has equipment otherwise leads to a prompt for another purchase order. With
    // overwriteAll it is replaced under the same id, and no dialog appears.
    ASSERT_EQ(import(file(), true, true), SpirImportResult::Completed);
    EXPECT_EQ(imported, first);
    EXPECT_EQ(text(content(first)), text(exportedContent()));
    // The same parts and supplier records are found again: no row more, and no change logged but the
    // empty texts of the shaft seal's supplier record.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SparePart")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SpareSuppl")).toInt(), 7);
    QStringList changes;
    // The same text can be logged for more than one line of the file, so each is collected once.
    for (const QString& line : logLines())
        if (line.contains(QStringLiteral("-->")) && !changes.contains(line))
            changes << line;
    EXPECT_EQ(text(changes), "Lead Time Type    -->  \nSupplier Date    -->  ");
    // No equipment may be left with CheckField set after the import. The query covers the
    // equipment of all SPIRs, not just the imported one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP WHERE CheckField <> 0")).toInt(), 0);
}

TEST_F(AdvisorImportTest, ReadsEveryVersionOfAMultipleFile)
{
    ScriptedDialogs dialogs;
    // Gives a copy of the golden group its own purchase order, so that the three groups make three
    // SPIRs. The order is replaced before the layout is rewritten, which works because the client
    // data record is the same in the three versions.
    const auto group = [&](const QString& order, int version) {
        QStringList g = lines;
        g[1].replace(QStringLiteral(";PO123;"), u';' + order + u';');
        return version == 702 ? g : olderGroup(g, version);
    };
    // The file begins with an empty line, as an appended export does, and the groups are divided
    // by one empty line or by two; the import has to skip them all.
    write(QStringList{QString()} + group(QStringLiteral("V702"), 702) + QStringList{QString()} +
          group(QStringLiteral("V602"), 602) + QStringList{QString(), QString()} + group(QStringLiteral("V502"), 502));
    ASSERT_EQ(import(path, true), SpirImportResult::Completed);
    // With several groups, the id handed back is that of the last one.
    EXPECT_EQ(imported, spirOf(QStringLiteral("V502")));

    // The 702 SPIR has to be compared first. The updates that follow take values out of SPIR 7 to
    // match what the older versions carry, and exportedContent reads SPIR 7 as it is at that
    // moment, so 602 and then 502 are compared with less and less.
    EXPECT_EQ(text(content(spirOf(QStringLiteral("V702")))), text(exportedContent()));
    // What the older versions do not carry stays empty: the bill of material, the object type and,
    // before 602, the line's own description.
    db->execute(QStringLiteral("UPDATE SPIREQUIP SET EquipBoM = NULL, ObjectType = NULL WHERE SPIRID = 7"));
    EXPECT_EQ(text(content(spirOf(QStringLiteral("V602")))), text(exportedContent()));
    db->execute(QStringLiteral("UPDATE SpirSpare SET sparepartdescr = NULL WHERE SPIRID = 7"));
    EXPECT_EQ(text(content(spirOf(QStringLiteral("V502")))), text(exportedContent()));
    // The three groups each added a history row to the one that was there before.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir")).toInt(), 4);
}

// One damaged file: name appears in the failure trace, change edits the golden lines, and message
// and style describe the box that the import must show.
struct Refusal {
    const char* name;
    std::function<void(QStringList&)> change;
    QString message;
    int style;
};

TEST_F(AdvisorImportTest, RefusedFilesChangeNothing)
{
    const QString advice = QStringLiteral(" You will not be able to import this file.\r\nPlease advice the supplier "
                                          "concerned to upgrade to the newer version of the Quorvel Supplier program.");
    // The outer lambda returns another one that captures by value, because major and build are
    // gone by the time the case is run in the loop. The title stays the same in these cases, so
    // the two numbers alone decide the outcome.
    const auto header = [](const char* major, const char* build) {
        return [=](QStringList& l) {
            l[0] = QStringLiteral("0001;Keldrax Version 7.0.2. Advisor;") + QLatin1String(major) + u';' +
                   QLatin1String(build) + u';';
        };
    };
    const auto field = [](int line, int index, const char* value) {
        return [=](QStringList& l) {
            QStringList fields = l[line].split(u';');
            fields[index] = QString::fromUtf8(value);
            l[line] = fields.join(u';');
        };
    };
    const int info = ui::vbInformation;
    const int exclamation = ui::vbExclamation;
    // The cases run from the header down to the part lines. In the short records, lastIndexOf from
    // -2 skips the final semicolon, so the chop takes off the last field together with its own:
    // a;b;c; becomes a;b;. Header 0006 with 6001 is refused as no advisor file, whereas olderGroup
    // writes 6002 for one. The quote in Q'Z would break a lookup that pasted the value into its
    // SQL text.
    const Refusal cases[] = {
        {"supplier file", header("0006", "6001"),
         QStringLiteral("The selected import file is not an exported Quorvel Advisor SPIR."), exclamation},
        {"unknown major", header("0009", "9002"), QStringLiteral("The selected import file is not valid Quorvel file."),
         exclamation},
        {"version 3", header("0003", "3002"),
         QStringLiteral("The selected import file is version 3 or older Quorvel Advisor SPIR.") + advice, exclamation},
        {"newer", header("0008", "8002"),
         QStringLiteral("The selected import file is of a higher version then your application is. You will have to "
                        "upgrade to a new version before being able to import this file."),
         exclamation},
        {"short header", [](QStringList& l) { l[0] = QStringLiteral("0001;Keldrax;0007;"); },
         QStringLiteral("Line 1 in import file is corrupt"), info},
        {"short client data", [](QStringList& l) { l[1] = QStringLiteral("0010;a;b;c;d;e;f;g;"); },
         QStringLiteral("Line 2 in import file is corrupt"), info},
        {"wrong client code", field(1, 0, "0011"), QStringLiteral("Import file damaged"), info},
        {"short SPIR record", [](QStringList& l) { l[2].chop(l[2].size() - l[2].lastIndexOf(u';', -2) - 1); },
         QStringLiteral("Line 3 in import file is corrupt"), info},
        {"wrong SPIR code", field(2, 0, "0021"), QStringLiteral("Import file damaged"), info},
        {"short line", [](QStringList& l) { l[5].chop(l[5].size() - l[5].lastIndexOf(u';', -2) - 1); },
         QStringLiteral("Line 6 in import file is corrupt"), info},
        {"unknown measure", field(3, L::Measure, "XX"), QStringLiteral("Measure doesn't exist. Please add it to the table."),
         info},
        {"unknown currency", field(4, L::Currency, "XYZ"),
         QStringLiteral("Currency doesn't exist. Please add it to the table."), info},
        {"wrong line code", field(4, 0, "0031"), QStringLiteral("Import file damaged"), info},
        {"unknown part indicator", field(5, L::PartIndic, "Q'Z"),
         QStringLiteral("Part indicator 'Q'Z' doesn't exist. Please add it to the table."), info},
        {"no client data", [](QStringList& l) { l[1].clear(); },
         QStringLiteral("The data belongs to an other project. \rMake sure you are working in the right project "),
         info},
    };
    const QStringList before = everything();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, c.style, ui::vbOK);
        EXPECT_EQ(import(file(c.change)), SpirImportResult::Failed);
        dialogs.verify();
        EXPECT_EQ(imported, 0);
        EXPECT_EQ(text(everything()), text(before));
        // A refused file still gets a log with the opening line. The missing end line tells a
        // broken-off import from a finished one.
        const QStringList log = logLines();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.first().startsWith(QStringLiteral("Import Advisor Spir,")));
        EXPECT_FALSE(log.last().startsWith(QStringLiteral("End of file")));
    }
}

TEST_F(AdvisorImportTest, AVersion502ClassificationMustBeKnown)
{
    // The references are cleared first, because the code rows could not be deleted while equipment
    // uses them. The file still carries PU, as lines was read from the golden file and not from
    // the database.
    db->execute(QStringLiteral("UPDATE SPIREQUIP SET ClassifCode = NULL"));
    db->execute(QStringLiteral("DELETE FROM Classif"));
    const QStringList before = everything();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Classification 'PU' doesn't exist. Please add it to the table."),
                             ui::vbInformation, ui::vbOK);
        // This version has the code but no description, so the missing row cannot be made from the
        // file and the import is refused.
        EXPECT_EQ(import(write(olderGroup(lines, 502))), SpirImportResult::Failed);
        EXPECT_EQ(text(everything()), text(before));
    }
    // A later version brings its description: the code is added, once.
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Classification 'PU' doesn't exist. The classification has been added to the "
                                        "database."),
                         ui::vbInformation, ui::vbOK);
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(text(rows(QStringLiteral("SELECT CLASSIFCODE, CLASSIFDESCR FROM Classif WHERE ? IS NOT NULL"), 1)),
              "PU|Pumps");
    EXPECT_TRUE(logLines().contains(QStringLiteral("The classification PU, Pumps has been added to the database.")));
}

TEST_F(AdvisorImportTest, AGroupThatFailsLeavesTheGroupsBeforeIt)
{
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The selected import file is of a higher version then your application is. You "
                                        "will have to upgrade to a new version before being able to import this "
                                        "file."),
                         ui::vbExclamation, ui::vbOK);
    QStringList second = lines;
    // Only the header is that of a newer version; the rest of the group would import, so the
    // version alone stops it.
    second[0] = QStringLiteral("0001;Keldrax;0008;8002;");
    write(lines + QStringList{QString()} + second);
    // Failed is the result for the whole file, yet the group before the bad one was stored on its
    // own: imported holds its id, its content is complete, and it has its one history row.
    EXPECT_EQ(import(path, true, true), SpirImportResult::Failed);
    const qint32 first = spirOf(QStringLiteral("PO123"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(imported, first);
    EXPECT_EQ(text(content(first)), text(exportedContent()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir WHERE SPIRID = ?"), {first}).toInt(), 1);
}

TEST_F(AdvisorImportTest, AnExistingSpirWithEquipmentTakesAnotherPurchaseOrder)
{
    {
        // Puts PO123 with equipment into P2, which is the state that leads to the prompt below.
        ScriptedDialogs dialogs;
        ASSERT_EQ(import(file()), SpirImportResult::Completed);
    }
    const QString prompt = QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing "
                                          "Purchase Order Number, or change the old one.");
    ScriptedDialogs dialogs;
    // Each refused answer brings the same prompt again: PO123 is still taken, the second answer
    // has 19 characters where 18 are allowed, and A?B contains a question mark.
    dialogs.expectInputBox(prompt, QStringLiteral("PO123"))
        .expectInputBox(prompt, QStringLiteral("1234567890123456789"))
        .expectMsgBox(QStringLiteral("Purchase Order Number cannot contain more then 18 characters."),
                      ui::vbExclamation, ui::vbOK)
        .expectInputBox(prompt, QStringLiteral("A?B"))
        .expectMsgBox(QStringLiteral("Purchase Order Number contains illegal characters."), ui::vbExclamation, ui::vbOK)
        // Only the name after the last folder separator is checked.
        .expectInputBox(prompt, QStringLiteral("A?/B1"));
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(imported, spirOf(QStringLiteral("A?/B1")));
    EXPECT_EQ(text(content(imported)), text(exportedContent()));

    ScriptedDialogs cancel;
    // Cancelling the prompt ends the import as Failed, whereas a No to the revision question in
    // the next test gives StoppedByUser. Neither changes the tables.
    cancel.expectInputBox(prompt, QString());
    const QStringList before = everything();
    EXPECT_EQ(import(file()), SpirImportResult::Failed);
    EXPECT_EQ(text(everything()), text(before));
}

TEST_F(AdvisorImportTest, AnExistingSpirWithoutEquipmentIsOverwrittenAfterTheRevisionQuestion)
{
    // The stored po123 is found for the file's PO123, so the lookup ignores letter case. This SPIR
    // has no equipment, so the import offers to overwrite it and does not ask for another number.
    db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, LastRevision, SpareItems, "
                               "SPIRDescrip, FocalPointSuppl) VALUES (40, 'P2', 'po123', '2.00', 12, 'Pump', "
                               "'j. doe')"));
    const QStringList before = everything();
    const QString question = QStringLiteral("Overwrite old revision: 2.00\rwith incoming revision:  1.10");
    const int style = ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2;
    {
        ScriptedDialogs dialogs;
        // No is also the default button. It has to leave everything as it was, the row of SPIR 40
        // included.
        dialogs.expectMsgBox(question, style, ui::vbNo);
        EXPECT_EQ(import(file()), SpirImportResult::StoppedByUser);
        EXPECT_EQ(text(everything()), text(before));
    }
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(question, style, ui::vbYes)
        .expectMsgBox(QStringLiteral("Quantities of items might be changed.\r\nPlease reconsider spare parts advice."),
                      ui::vbInformation, ui::vbOK);
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    // The SPIR is updated in place: it keeps its id and, as checked below, its own spelling of the
    // purchase order.
    EXPECT_EQ(imported, 40);
    EXPECT_EQ(text(content(40)), text(exportedContent()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = 40")).toString(),
              QStringLiteral("po123"));
    // Contained values (letter case aside, 12 holding 2) give no line.
    QStringList changes;
    for (const QString& line : logLines())
        if (line.contains(QStringLiteral("-->")))
            changes << line;
    // A change is logged when the stored text does not contain the new one. Pump does not contain
    // Pump set, so there is a line, whereas the stored j. doe matches J. Doe without regard to
    // case. An empty stored value leaves nothing before the arrow.
    EXPECT_EQ(text(changes), "Supplier Reference    -->  SR-1\n"
                             "SPIR Description  Pump  -->  Pump set\n"
                             "Remarks    -->  Seal kit; \"A B\" O'Briencaf crme\n"
                             "Spare Part Advisor    -->  Adv. Smith\n"
                             "Date Submitted Supplier    -->  " +
                                 QDate::currentDate().toString(QStringLiteral("d-M-yyyy")).toStdString() +
                                 "\n"
                                 "Advisor SPIR No.    -->  A-7\n"
                                 "Last Revision  2.00  -->  1.10\n"
                                 "Lead Time Type    -->  \n"
                                 "Supplier Date    -->  ");
}

TEST_F(AdvisorImportTest, StoredManufacturerNamesAndObjectTextsStayAndTheDifferenceIsLogged)
{
    // Another full name for the SPIR supplier's code; no names stored for the equipment maker's code,
    // which agree with any; another text for the object type.
    db->execute(QStringLiteral("UPDATE Abbrevsuppl SET FullName = 'Acme Holding' WHERE SupplCode = 'ACM'"));
    db->execute(QStringLiteral("UPDATE Abbrevsuppl SET FullName = NULL, AbbrevSupplName = NULL WHERE "
                               "SupplCode = 'ONM'"));
    db->execute(QStringLiteral("UPDATE ObjectType SET ObjText = 'Pump' WHERE ObjType = 'PMP'"));
    // Whole rows are kept for the comparison, as the import must neither replace Acme Holding nor
    // fill in the empty names of ONM.
    const QStringList names = rows(QStringLiteral("SELECT * FROM Abbrevsuppl WHERE ? IS NOT NULL"), 1);
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);

    EXPECT_EQ(text(rows(QStringLiteral("SELECT * FROM Abbrevsuppl WHERE ? IS NOT NULL"), 1)), text(names));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ObjText FROM ObjectType WHERE ObjType = 'PMP'")).toString(),
              QStringLiteral("Pump"));
    QStringList reported;
    // The same difference can be reported for more than one line of the file, so each text is kept
    // once.
    for (const QString& line : logLines())
        if ((line.startsWith(QStringLiteral("Supplier Code ")) || line.startsWith(QStringLiteral("The Object Type "))) &&
            !reported.contains(line))
            reported << line;
    // Each message gives both sides: Acme Pumps B.V. and the longer object text come from the
    // file, Acme Holding and Pump from the database, where they stay.
    EXPECT_EQ(text(reported),
              "Supplier Code ACM already exists in the database, therefore supplier Acme Pumps B.V. is not added to "
              "the database. The company Acme Pumps is automatically linked to supplier Acme Holding.\n"
              "The Object Type 'PMP' contains text 'Pump' in your database and text 'Pump; centrifugal' in the "
              "imported file. If you want to use the imported text, it has to be changed manually.");
}

TEST_F(AdvisorImportTest, APossibleDuplicateIsLoggedOnceAndItsLineMarked)
{
    // Two checks find the impeller; only the first is logged.
    storeImpellerPartNoForTheShaftSeal();
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(text(duplicateReports(logLines())),
              "Possible duplicate item imported, based on manufacturer partnumber (PC-1)\n"
              " 1 : Impeller");
    // -1 is the stored form of true: item 1, the impeller, is marked as a possible duplicate and
    // item 2 is not.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT SPIRItemNo, Dubbele FROM SpirSpare WHERE SPIRID = ?"), imported)),
              "1|-1\n2|0");
}

TEST_F(AdvisorImportTest, ACompanyWithoutContactBecomesTheFilesCompanyAlone)
{
    // Acme Pumps entered without a contact, and a second contact of the same company.
    db->execute(QStringLiteral("UPDATE COMPANY SET FocalPoint = ' - ', SupplierCode = NULL WHERE COMPANYID = 11"));
    // After the next statement both companies have the clean name ACMEPUMPS, so the name alone
    // fits either and the contact decides. The ' - ' of company 11 counts as no contact, so that
    // row can take J. Doe from the file, while Other is a different contact and row 20 has to stay
    // as it is.
    db->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name, CleanName, FocalPoint, Address1) VALUES (20, "
                               "'ACME PUMPS', 'ACMEPUMPS', 'Other', 'Elsewhere')"));
    db->execute(QStringLiteral("UPDATE COMPANY SET CleanName = 'ACMEPUMPS' WHERE COMPANYID = 11"));
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file()), SpirImportResult::Completed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EquipmSuppl FROM SPIR WHERE SPIRID = ?"), {imported}).toInt(), 11);
    // Two rows mean that no third company was made for the file's supplier. Row 11 also has its
    // code ACM back, which was cleared above.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT COMPANYID, Name, FocalPoint, Address1, SupplierCode FROM COMPANY "
                                       "WHERE CleanName = 'ACMEPUMPS' AND ? IS NOT NULL"),
                        1)),
              "11|Acme Pumps|J. Doe|1 Main St|ACM\n20|ACME PUMPS|Other|Elsewhere|");
}

TEST_F(AdvisorImportTest, RepeatedLinesOfANewSpirCompareWithWhatTheEarlierLinesStored)
{
    // The first part line four times: its equipment's document path goes A, B, B, A; the third line
    // names another unit, the last the first unit again and renames the part. The part, its companies
    // and its equipment stay the same.
    const auto field = WithField;
    // Taken from the golden line inside the lambda, because the log is later expected to name the
    // description as it was before the change.
    QString description;
    ScriptedDialogs dialogs;
    ASSERT_EQ(import(file([&](QStringList& l) {
                  description = l[3].split(u';')[L::SpareDescr];
                  // The lines build on each other: otherUnit comes from second and so still has
                  // DOC-B, while the last line is made from first and returns to DOC-A and the
                  // first unit. mid(0, 3) keeps the header, client data and SPIR record and drops
                  // the file's own part lines.
                  const QString first = field(l[3], L::PathToDoc, QStringLiteral("DOC-A"));
                  const QString second = field(first, L::PathToDoc, QStringLiteral("DOC-B"));
                  const QString otherUnit =
                      field(field(second, L::SerialNumber, QStringLiteral("SN2")), L::TagNumber, QStringLiteral("T-2"));
                  l = l.mid(0, 3) << first << second << otherUnit
                                  << field(first, L::SpareDescr, QStringLiteral("Renewed"));
              })),
              SpirImportResult::Completed);
    QStringList logged;
    for (const QString& line : logLines())
        if (line.contains(QStringLiteral("Path to Document")) || line.contains(QStringLiteral("Spare Part Description")))
            logged << line;
    // Four lines give two path changes. The first line creates the equipment and the third repeats
    // DOC-B, so neither logs one. The comparison has to be with what the previous line stored and
    // not with what the database held before the import.
    EXPECT_EQ(text(logged), "Path to Document  DOC-A  -->  DOC-B\nPath to Document  DOC-B  -->  DOC-A\n"
                            "Spare Part Description  " +
                                description.toStdString() + "  -->  Renewed");
    // The equipment holds the last line's values and tag number, with both units.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT e.PathToDoc, e.TagNumber, p.SpareDescr, COUNT(DISTINCT u.SerialID) "
                                       "FROM SPIREQUIP e JOIN SpirSpare l ON l.SPIRID = e.SPIRID JOIN SparePart p ON "
                                       "p.SparePartID = l.SparePartID LEFT JOIN SerialSpirEquip u ON "
                                       "u.SpirEquipID = e.SPIREQUIPID WHERE e.SPIRID = ? GROUP BY e.SPIREQUIPID, "
                                       "p.SparePartID"),
                        imported)),
              "DOC-A|" + lines[3].split(u';')[L::TagNumber].toStdString() + "|Renewed|2");
    // Looks for companies stored more than once with the same clean name and contact. The empty
    // result shows that the repeated lines found the companies made for the first one.
    EXPECT_EQ(text(rows(QStringLiteral("SELECT CleanName FROM COMPANY WHERE ? IS NOT NULL GROUP BY CleanName, "
                                       "FocalPoint HAVING COUNT(*) > 1"),
                        1)),
              "");
}

} // namespace
} // namespace quorvel::test
