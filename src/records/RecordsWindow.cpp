#include "records/RecordsWindow.h"

#include "platform/ui/Controls.h"
#include "records/RecordsForms.h"

#include <QKeyEvent>

namespace quorvel {

void RecordsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void RecordsWindow::keyPressEvent(QKeyEvent* event)
{
    if (!ui::pressDialogButton(event->key(), m_default, m_cancel))
        QWidget::keyPressEvent(event);
}

void RecordsWindow::setDialogButtons(QPushButton* defaultButton, QPushButton* cancelButton)
{
    m_default = defaultButton;
    m_cancel = cancelButton;
}

} // namespace quorvel
