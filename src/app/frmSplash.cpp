/*
 * Shows a frameless start-up picture made of styled labels: a gradient background with the
 * program's name, two badges and a version line. The constructor lays the labels out by fixed
 * coordinates, without a layout, and Form_Load then fills in the version and shows one badge.
 */
#include "app/frmSplash.h"

#include "app/ProgramInfo.h"
#include "platform/ui/WindowPlacement.h"

#include <QLabel>

namespace quorvel {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The main window alone keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The size is set before the labels are placed, because their positions are worked out from
    // rect(), width() and height().
    setFixedSize(480, 280);
    ui::centreWhenShown(this);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(rect());
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setText(QStringLiteral("<span style='font-size:28pt; font-weight:bold'>Quorvel</span><br>"
                                   "<span style='font-size:12pt'>Spare Parts Interchangeability Records</span>"));
    Image2->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 #1f4e79, stop:1 #5b9bd5); color: white;"));

    // The two badges share one place in the upper right corner; the edition shows its own.
    const QRect badge(width() - 110, 12, 98, 24);
    const QString badgeStyle = QStringLiteral("background: white; color: #1f4e79; font-weight: bold;");
    imgAdvisor = new QLabel(QStringLiteral("Advisor"), this);
    imgAdvisor->setObjectName(QStringLiteral("imgAdvisor"));
    imgAdvisor->setGeometry(badge);
    imgAdvisor->setAlignment(Qt::AlignCenter);
    imgAdvisor->setStyleSheet(badgeStyle);
    // A child hidden explicitly stays hidden when its parent is shown. Both badges start this way,
    // so they cannot cover each other until one is chosen.
    imgAdvisor->hide();
    imgsupplier = new QLabel(QStringLiteral("Supplier"), this);
    imgsupplier->setObjectName(QStringLiteral("imgsupplier"));
    imgsupplier->setGeometry(badge);
    imgsupplier->setAlignment(Qt::AlignCenter);
    imgsupplier->setStyleSheet(badgeStyle);
    imgsupplier->hide();

    lblVersion = new QLabel(QStringLiteral("Version x.x.x"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // With a height of 280 the line starts at 248 and is 20 high, which leaves 12 pixels below it,
    // the same as its left margin.
    lblVersion->setGeometry(12, height() - 32, 200, 20);
    lblVersion->setStyleSheet(QStringLiteral("color: white;"));

    Form_Load();
}

void frmSplash::Form_Load()
{
    // Replaces the placeholder text, so the labels have to exist before this method runs.
    lblVersion->setText(VersionText());
    // The supplier badge needs its own show() after the hide() in the constructor; the advisor
    // badge stays hidden.
    imgsupplier->show();
}

} // namespace quorvel
