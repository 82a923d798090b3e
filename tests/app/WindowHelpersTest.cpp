#include "app/WindowHelpers.h"
#include "app/mdiMainForm.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

class DirtyWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    bool bDirty = true;
};

} // namespace

TEST(GetAdviceState, SumOfTheFourScores)
{
    struct Case {
        qint16 a, b, c, d;
        int state;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 1},  {1, 0, 0, 0, 3},   {-1, -1, 0, 0, 2}, {0, 0, 0, 0, 3},
        {-1, 0, 0, 0, 3}, {2, -1, 1, -1, 3}, {100, 0, 0, 0, 1}, {32767, -1, 1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAdviceState(c.a, c.b, c.c, c.d), c.state) << c.a << " " << c.b << " " << c.c << " " << c.d;

    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 6 : Overflow"), ui::vbCritical, ui::vbOK);
    EXPECT_EQ(GetAdviceState(32767, 1, -5, 0), 0);
}

TEST(GetSparePartImageKey, ByRuleFlagQuantitiesAndDuplicate)
{
    struct Case {
        bool ignoreStatus, duplicate;
        QString init, com, norm, orderQuantity, ordered;
        bool status;
        QString key;
    };
    const Case cases[] = {
        {false, false, "", "1", "", "", "", false, "SPAREPART_RECEIVED"},
        {false, false, "", "1", "", "", "", true, "SPAREPART_ADVICE"},
        {false, false, "", "", "", "", "", true, "SPAREPART_RECEIVED"},
        {false, true, "0", "", "", "", "", true, "SPAREPART_ADVICE_DUPLICATE"},
        {true, false, "", "", "", "5", "", true, "SPAREPART_RECEIVED"},
        {true, false, "", "1", "", "", "", false, "SPAREPART_ADVICE"},
        {true, false, "2", "", "", "0", "", false, "SPAREPART_REQUISITION"},
        {true, false, "2", "", "", "abc", "", false, "SPAREPART_REQUISITION"},
        {true, false, "2", "", "", "3", "", false, "SPAREPART_ORDER_QUANTITY"},
        {true, true, "2", "", "", "3", "2024/01/05", false, "SPAREPART_REQUISITION_DUPLICATE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSparePartImageKey(c.ignoreStatus, c.duplicate, c.init, c.com, c.norm, c.orderQuantity,
                                       c.ordered, c.status),
                  c.key)
            << c.key.toStdString();
}

TEST(FindListIndex, ExactTextOnly)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Pump"), QStringLiteral("Valve"), QStringLiteral("Valve")});
    EXPECT_EQ(FindListIndex(&combo, QStringLiteral("Valve")), 1);
    EXPECT_EQ(FindListIndex(&combo, QStringLiteral("pump")), -1);
    EXPECT_EQ(FindListIndex(&combo, QString()), -1);
}

TEST(ClearDirtyFlag, ByPropertyName)
{
    DirtyWindow window;
    ClearDirtyFlag(&window);
    EXPECT_FALSE(window.bDirty);

    QWidget plain;
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 438 : Object doesn't support this property or method"),
                         ui::vbCritical, ui::vbOK);
    ClearDirtyFlag(&plain);
}

TEST(IsFormLoaded, IgnoresCaseWhereFormExistsDoesNot)
{
    auto* overview = new QWidget;
    overview->setObjectName(QStringLiteral("mdiOverview"));
    ui::registerForm(overview);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("MDIOVERVIEW")));
    EXPECT_FALSE(FormExists(QStringLiteral("MDIOVERVIEW")));
    EXPECT_TRUE(FormExists(QStringLiteral("mdiOverview")));
    delete overview;
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("mdiOverview")));
}

TEST(CenterForm, OnTheMainWindow)
{
    mdiMainForm main;
    main.setGeometry(100, 50, 1000, 800);
    main.show();
    const QRect outer = main.frameGeometry();

    QWidget dialog;
    dialog.resize(400, 300);
    dialog.show();
    CenterForm(&dialog);
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              outer.topLeft() + QPoint(outer.width() / 2 - dialog.frameGeometry().width() / 2,
                                       outer.height() / 2 - dialog.frameGeometry().height() / 2));

    auto* child = new QWidget;
    QMdiSubWindow* frame = main.mdiArea()->addSubWindow(child);
    frame->resize(300, 200);
    frame->show();
    CenterForm(child);
    EXPECT_EQ(frame->pos(), QPoint(outer.width() / 2 - frame->frameGeometry().width() / 2,
                                   outer.height() / 2 - frame->frameGeometry().height() / 2));

    frame->move(5, 6);
    frame->showMaximized();
    const QPoint maximised = frame->pos();
    CenterForm(child);
    EXPECT_EQ(frame->pos(), maximised);
}

#include "WindowHelpersTest.moc"
