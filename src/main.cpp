#include "app/mdiMainForm.h"
#include "overview/OverviewRegistration.h"
#include "platform/sys/NumericLocale.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quorvel::sys::UseCNumericLocale();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));

    quorvel::mdiMainForm mainForm;
    quorvel::RegisterProgram(mainForm);

    mainForm.MDIForm_Load();
    if (mainForm.CloseForm && !mainForm.isVisible())
        return 0;
    return app.exec();
}
