#include "app/mdiMainForm.h"

#include <QMdiArea>
#include <QMenuBar>

namespace quorvel {

mdiMainForm::mdiMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMainForm"));
    setWindowTitle(QStringLiteral("Quorvel"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    menuBar()->setNativeMenuBar(false);
    resize(1024, 720);
}

} // namespace quorvel
