#include "app/mdiMainForm.h"

#include <QMdiArea>
#include <gtest/gtest.h>

TEST(MainForm, ShowsTheProgramTitleAndAnMdiArea)
{
    quorvel::mdiMainForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quorvel"));
    ASSERT_NE(form.mdiArea(), nullptr);
    EXPECT_EQ(form.objectName(), QStringLiteral("mdiMainForm"));
}
