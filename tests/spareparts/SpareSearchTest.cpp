/*
 * Checks the spare-part search and the work table written from it, straight against the database
 * and without windows. The tests add parts, call SearchSpareParts for the spare list or the manage
 * list with a set of criteria, and compare the rows that come back. The last test hands such rows
 * to WriteSearchResult and reads Temp_Report_9 back. The two lists differ in the records they take
 * in and in how they compare original part numbers.
 */
#include "SparePartsFixture.h"

#include "spareparts/SparePartStore.h"

namespace quorvel::test {
namespace {

class SpareSearch : public SparePartsFixture {
protected:
    // Keeps the order of the search result, so a comparison with an expected list checks the
    // sorting as well.
    QStringList partNumbers(SpareListKind kind, const SpareSearchCriteria& criteria)
    {
        QStringList result;
        for (const SpareListRow& row : SearchSpareParts(db(), kind, criteria))
            result << row.supplOrderNumb;
        return result;
    }
};

TEST_F(SpareSearch, FieldsMatchAsPrefixesWithTheEnginesWildcardsOnly)
{
    // The ids do not follow the expected order: AB%12 is part 3 but listed first. AB_12 stands
    // before ABX12 although "_" comes after an upper-case "X" in ASCII, so the order is one that
    // ignores case.
    addPart(1, QStringLiteral("AB_12"), QStringLiteral("Seal ring"));
    addPart(2, QStringLiteral("ABX12"), QStringLiteral("seal cover"));
    addPart(3, QStringLiteral("AB%12"), QStringLiteral("Gasket"), 2);
    addPart(4, QStringLiteral("O'Neil-7"), QStringLiteral("Bolt"), 1, QStringLiteral("Beta"), QStringLiteral("X-9"));
    const struct {
        SpareSearchCriteria criteria;
        QStringList spareList;
        QStringList manage;
    } cases[] = {
        {{.partNumber = "*"}, {"AB%12", "AB_12", "ABX12", "O'Neil-7"}, {"AB%12", "AB_12", "ABX12", "O'Neil-7"}},
        {{.partNumber = "AB?12"}, {"AB%12", "AB_12", "ABX12"}, {"AB%12", "AB_12", "ABX12"}},
        // A typed "_" or "%" stands for itself.
        {{.partNumber = "AB_"}, {"AB_12"}, {"AB_12"}},
        {{.partNumber = "AB%"}, {"AB%12"}, {"AB%12"}},
        {{.partNumber = "O'N"}, {"O'Neil-7"}, {"O'Neil-7"}},
        {{.partNumber = "*", .description = "SEAL"}, {"AB_12", "ABX12"}, {"AB_12", "ABX12"}},
        {{.supplier = "bor"}, {"AB%12"}, {"AB%12"}},
        // The manage list compares the clean key of the original part number.
        {{.originalPartNumber = "x-9"}, {"O'Neil-7"}, {"O'Neil-7"}},
        {{.originalPartNumber = "X9"}, {}, {"O'Neil-7"}},
        {{.manufacturer = "be"}, {"O'Neil-7"}, {"O'Neil-7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.criteria.partNumber + "|" + c.criteria.description + "|" + c.criteria.originalPartNumber)
                         .toStdString());
        EXPECT_EQ(partNumbers(SpareListKind::SpareList, c.criteria), c.spareList);
        EXPECT_EQ(partNumbers(SpareListKind::Manage, c.criteria), c.manage);
    }
}

TEST_F(SpareSearch, SortColumnIsThatOfTheLastFilledField)
{
    // Columns count from 0: part number 0, description 1, supplier 4.
    EXPECT_EQ(BuildSpareSearchConditions(SpareListKind::SpareList, {.partNumber = "*"}).sortColumn, 0);
    EXPECT_EQ(BuildSpareSearchConditions(SpareListKind::SpareList, {.partNumber = "*", .description = "a"}).sortColumn,
              1);
    EXPECT_EQ(
        BuildSpareSearchConditions(SpareListKind::Manage, {.originalPartNumber = "a", .supplier = "b"}).sortColumn, 4);
    // An article number counts as a criterion for the manage list alone, so the same criteria are
    // empty for one list and not for the other.
    const SpareSearchCriteria articleOnly{.articleNumber = "12"};
    EXPECT_TRUE(articleOnly.isEmpty(SpareListKind::SpareList));
    EXPECT_FALSE(articleOnly.isEmpty(SpareListKind::Manage));
    // No part exists in this test, so the call shows that a query by article number runs and finds
    // nothing.
    EXPECT_TRUE(SearchSpareParts(db(), SpareListKind::Manage, articleOnly).empty());
}

TEST_F(SpareSearch, SpareListStopsAfter601Rows)
{
    {
        db::TransactionGuard transaction(workspace());
        // The zero padding makes text order equal number order: 1 becomes P0001 and the 601st row
        // is P0601. Without it P10 would sort before P2.
        for (int i = 1; i <= 605; ++i)
            addPart(i, QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')));
        transaction.commit();
    }
    std::vector<SpareListRow> found = SearchSpareParts(db(), SpareListKind::SpareList, {.partNumber = "*"});
    // One row past 600 is enough for a caller to tell exactly 600 matches from more.
    ASSERT_EQ(found.size(), 601u);
    EXPECT_EQ(found.back().supplOrderNumb, QStringLiteral("P0601"));
    // Parts 601 to 605 lose their records, which leaves exactly 600: at that size the limit cuts
    // nothing.
    run("DELETE FROM SpareSuppl WHERE SparePartID > 600");
    EXPECT_EQ(SearchSpareParts(db(), SpareListKind::SpareList, {.partNumber = "*"}).size(), 600u);
    EXPECT_EQ(SearchSpareParts(db(), SpareListKind::Manage, {.partNumber = "*"}).size(), 600u);
}

TEST_F(SpareSearch, RecordsOfSpirsWithTheirStatusAndReference)
{
    addPart(1, QStringLiteral("A-1"));
    addSuppl(2001, 1, 7, QStringLiteral("A-1"));
    addLine(7, 1, 2001, 70);
    // Marks the SPIR line as a duplicate, which gives record 2001 its DUPLICATE icon.
    run("UPDATE SpirSpare SET Dubbele = -1");
    // A SPIR-bound record whose SPIR line is gone, and one of a SPIR that is gone too.
    addPart(2, QStringLiteral("A-2"));
    addSuppl(2002, 2, 7, QStringLiteral("A-2"));
    addSuppl(2003, 2, 99, QStringLiteral("A-2"));
    // Without a purchase order the manage rows have an empty reference, while the search with
    // references below still gives REF-7, the SPIR's SupplRef.
    run("UPDATE SPIR SET PurchaseOrder = NULL");

    const std::vector<SpareListRow> spareList = SearchSpareParts(db(), SpareListKind::SpareList, {.partNumber = "A"});
    // Records 1001 and 1002 have SPIR 0 and belong to the catalogue; 2001 to 2003 are bound to a
    // SPIR and stay out.
    ASSERT_EQ(spareList.size(), 2u);
    EXPECT_EQ(spareList[0].spareSupplId, 1001);
    EXPECT_EQ(spareList[0].iconKey, QStringLiteral("SPAREPART"));
    EXPECT_EQ(spareList[0].articleNumber, QStringLiteral("123            "));

    QStringList manage;
    for (const SpareListRow& row : SearchSpareParts(db(), SpareListKind::Manage, {.partNumber = "A"}))
        manage << QStringLiteral("%1 %2 '%3' %4")
                      .arg(row.spareSupplId)
                      .arg(row.iconKey, row.spirReference)
                      .arg(int(row.spirFound));
    // Records with the same part number may come in either order, so the texts are sorted first.
    // The final digit is 1 where the SPIR itself exists, even without a line (2002), and 0 for
    // SPIR 99 and for catalogue records.
    manage.sort();
    EXPECT_EQ(manage,
              (QStringList{"1001 SPAREPART '' 0", "1002 SPAREPART '' 0", "2001 SPAREPART_RECEIVED_DUPLICATE '' 1",
                           "2002 SPAREPART_RECEIVED '' 1", "2003 SPAREPART_RECEIVED '' 0"}));

    const std::vector<SpareListRow> withRef =
        SearchSpareParts(db(), SpareListKind::SpareList, {.partNumber = "A-1"}, true);
    ASSERT_EQ(withRef.size(), 2u);
    // Both rows have part number A-1, so the bound one is picked by its id and not by its place.
    const SpareListRow& bound = withRef[0].spareSupplId == 2001 ? withRef[0] : withRef[1];
    EXPECT_EQ(bound.spirReference, QStringLiteral("REF-7"));
    EXPECT_EQ(bound.iconKey, QStringLiteral("SPAREPART_RECEIVED_DUPLICATE"));
}

TEST_F(SpareSearch, WorkTableHoldsTheLastSearchAsListed)
{
    addPart(1, QStringLiteral("AB_12"), QStringLiteral("It's"));
    addPart(2, QStringLiteral("AB%12"));
    // The row inserted next is then the only one, so its mask ##-# applies: article number 123 is
    // written as 12-3.
    run("DELETE FROM DEFAULTS");
    run("INSERT INTO DEFAULTS (ArticleMask) VALUES ('##-#')");
    const std::vector<SpareListRow> found = SearchSpareParts(db(), SpareListKind::SpareList, {.partNumber = "*"});
    WriteSearchResult(workspace(), SpareListKind::SpareList, found);
    // The second write must replace the first: two rows are expected below, not four.
    WriteSearchResult(workspace(), SpareListKind::SpareList, found);
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_9 ORDER BY [Eqpt Mfr part no]"),
              (QStringList{"AB%12|12-3|Seal|O-1|Alpha|Acme|<null>|<null>|<null>",
                           "AB_12|12-3|It's|O-1|Alpha|Acme|<null>|<null>|<null>"}));

    const std::vector<SpareListRow> managed = SearchSpareParts(db(), SpareListKind::Manage, {.partNumber = "*"});
    // The last argument limits the rows written: of the two found, only the first, AB%12, reaches
    // the table.
    WriteSearchResult(workspace(), SpareListKind::Manage, managed, 1);
    EXPECT_EQ(rows("SELECT [Eqpt Mfr part no], [Eqpt Purch Order] FROM Temp_Report_9"), QStringList{"AB%12| "});
}

} // namespace
} // namespace quorvel::test
