/*
 * Shows the progress of an import by writing straight into the labels of the registered
 * frmProgress window, which the constructor prepares and the setters repaint after each count.
 */
#include "workbooks/ImportProgress.h"

#include "app/frmProgress.h"
#include "platform/ui/FormsRegistry.h"

#include <QLabel>

namespace quorvel {

ImportProgress::ImportProgress(const QString& caption)
    : m_window(ui::formInstance<frmProgress>(QStringLiteral("frmProgress"), [] { return new frmProgress; }))
{
    m_window->setWindowTitle(caption);
    m_window->lblTeller1->setText(QStringLiteral("Importing data..."));
    m_window->lblTeller12->show();
    m_window->lblTeller2->show();
    m_window->lblTeller22->show();
    m_window->show();
}

void ImportProgress::setRead(int count)
{
    // A QPointer turns null when its window is destroyed, so a count that arrives later is
    // dropped.
    if (!m_window)
        return;
    m_window->lblTeller12->setText(QString::number(count));
    m_window->repaint();
}

void ImportProgress::setRefused(int count)
{
    if (!m_window)
        return;
    m_window->lblTeller22->setText(QString::number(count));
    m_window->repaint();
}

} // namespace quorvel
