#include "advice/mdiSpAdvice.h"
#include "overview/OverviewFixture.h"
#include "overview/OverviewRegistration.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

using namespace quorvel;

using AdviceOpener = test::OverviewFixture;

// Supplier > Spare Part Advice on a spare-part line opens the advice screen on the line's SPIR with the
// line's part chosen; its saved quantities show in the overview's icons.
TEST_F(AdviceOpener, TheMenuOpensTheScreenOnTheSelectedLinesSpirAndPart)
{
    db->execute("UPDATE SPIREQUIP SET NumberUnits = 1, EquipOrderRef = 'PO'");
    db->execute("UPDATE SPARESPIREQUIP SET NoPartsEquip = 1");
    for (const char* key : {"S1", "E10", "E12", "A4"})
        click(QString::fromLatin1(key));
    mnuSparePartAdvice_Click();
    QPointer<mdiSpAdvice> advice = qobject_cast<mdiSpAdvice*>(ui::findForm(QStringLiteral("mdiSpAdvice")));
    ASSERT_TRUE(advice);
    EXPECT_EQ(advice->cmbSpirDescription->Text(), QStringLiteral("Pump skid - R1"));
    EXPECT_EQ(advice->SpTreeview->SelectedItem().Key(), QStringLiteral("A4"));
    EXPECT_EQ(advice->SparePartNo, 4);
    EXPECT_FALSE(advice->bDirty);

    // Saved quantities mark the line advised, and the overview shows it.
    EXPECT_EQ(tree->Node(QStringLiteral("A4")).Image(), QStringLiteral("SPAREPART_RECEIVED"));
    advice->txtSupCommis->setText(QStringLiteral("5"));
    advice->cmdOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(advice);
    EXPECT_EQ(tree->Node(QStringLiteral("A4")).Image(), QStringLiteral("SPAREPART_ADVICE"));
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("A4"));
}
