#pragma once

#include "TablesFixture.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "platform/ui/FormsRegistry.h"
#include "tables/FormSupport.h"

#include <QCoreApplication>
#include <QPointer>

namespace quorvel::test {

// The temporary installation's database is the session's open database, as after the start-up.
class TablesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cdata().dbCurrent = db;
        cdata().wspCurrent = wsp;
        cdata().strDbName = installation.path();
        cdata().strProject = QStringLiteral("Supplier");
    }
    void TearDown() override
    {
        cdata().dbCurrent.reset();
        cdata().wspCurrent.reset();
        cdata().strDbName.clear();
        cdata().strProject.clear();
    }
};

// A window of this subsystem opened on the temporary installation, unloaded at the end.
template <class Form>
class WindowTest : public TablesTest {
protected:
    Form* open(Form* form = new Form)
    {
        ShowMdiChild(form);
        QCoreApplication::processEvents();
        window = form;
        return form;
    }
    void TearDown() override
    {
        if (window)
            ui::UnloadForm(window);
        QCoreApplication::processEvents();
        TablesTest::TearDown();
    }
    QPointer<Form> window;
};

} // namespace quorvel::test
