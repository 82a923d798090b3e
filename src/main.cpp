#include "app/mdiMainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    quorvel::mdiMainForm mainForm;
    mainForm.show();
    return app.exec();
}
