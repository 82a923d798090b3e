/*
 * Runs Form_Load on the first show only; the flag is set beforehand, so a show event during
 * loading does not start it again.
 */
#include "records/RecordsWindow.h"

namespace quorvel {

void RecordsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

} // namespace quorvel
