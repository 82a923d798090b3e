/*
 * Builds the small window shown while a conversion runs, a caption above a progress bar that
 * starts at 0; nothing here moves the bar, so its range and steps are the caller's job.
 */
#include "upgrade/frmConvProgress.h"

#include "platform/ui/Controls.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvel {

frmConvProgress::frmConvProgress(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConvProgress"));
    setWindowTitle(QStringLiteral("Conversion"));
    Label1 = ui::label(this, "Label1", QStringLiteral("Conversion in progress..."));
    ProgressBar1 = ui::named<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(360, 90);
}

} // namespace quorvel
