/*
 * Keeps a small progress window on screen during long work that does not return to the event loop.
 * BusyStatus gets the window from the forms registry by name, so overlapping users share it, and
 * the first one to unload takes it away from the others.
 */
#include "app/frmBusy.h"

#include "app/ProgramInfo.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WindowPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

frmBusy::frmBusy(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBusy"));
    // Closing this window must not end the program, even when no other window is visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Status"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblStatus);
    // At 96 dots per inch a pixel is 15 twips, which makes this 300 by 80 pixels.
    resize(TwipsToPixels(4500), TwipsToPixels(1200));
    ui::centreWhenShown(this);
}

BusyStatus::BusyStatus(const QString& caption)
{
    m_window = ui::formInstance<frmBusy>(QStringLiteral("frmBusy"), [] { return new frmBusy; });
    m_window->setWindowTitle(caption);
    m_window->show();
    // Lets the window paint itself before the caller's work blocks the event loop.
    ui::DoEvents();
}

BusyStatus::~BusyStatus()
{
    unload();
}

void BusyStatus::setStatus(const QString& text)
{
    // The pointer turns null by itself when the window is destroyed elsewhere; the text is then
    // dropped, but pending messages still run.
    if (m_window)
        m_window->lblStatus->setText(text);
    ui::DoEvents();
}

void BusyStatus::unload()
{
    if (m_window)
        ui::UnloadForm(m_window);
    // Makes a second call, such as the destructor's after an early unload, do nothing.
    m_window = nullptr;
}

} // namespace quorvel
