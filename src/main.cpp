#include "advice/AdviceRegistration.h"
#include "app/frmWaitForDatabase.h"
#include "app/mdiMainForm.h"
#include "coding/CodingRegistration.h"
#include "exchange/Exchange.h"
#include "overview/OverviewRegistration.h"
#include "platform/sys/NumericLocale.h"
#include "records/RecordsRegistration.h"
#include "reports/ReportsRegistration.h"
#include "spareparts/SparePartsRegistration.h"
#include "tables/TablesRegistration.h"
#include "upgrade/UpgradeRegistration.h"
#include "workbooks/WorkbooksRegistration.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quorvel::sys::UseCNumericLocale();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));

    // Waits for another program's write show in a window of their own, with Cancel.
    quorvel::InstallBusyWait();
    quorvel::mdiMainForm mainForm;
    // Each subsystem connects the handlers of its menu items and fills in the start-up's windows here.
    quorvel::RegisterTables(mainForm);
    quorvel::RegisterRecords(mainForm);
    quorvel::RegisterSpareParts(mainForm);
    quorvel::RegisterExchange(mainForm);
    quorvel::RegisterWorkbooks(mainForm);
    quorvel::RegisterCoding(mainForm);
    quorvel::RegisterAdvice(mainForm);
    quorvel::RegisterReports(mainForm);
    quorvel::RegisterOverview(mainForm);
    quorvel::RegisterUpgrade(mainForm);

    mainForm.MDIForm_Load();
    if (mainForm.CloseForm && !mainForm.isVisible())
        return 0;
    return app.exec();
}
