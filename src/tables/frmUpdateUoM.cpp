/*
 * Lets the user tick unit-of-measure codes and replaces each ticked one through UpdateUoM. One
 * table supplies the check boxes and the codes, so the constructor and cmdOK_Click go through it
 * by the same index. A progress window names the unit in work; afterwards an open overview is
 * refreshed, unless the project is "Administrator", and the window closes.
 */
#include "tables/frmUpdateUoM.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/frmProgress.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "tables/Tables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

struct Replacement {
    const char* box;
    const char* caption;
    const char* description;
    const char* oldCode;
    const char* newCode;
};

// The order has to match the box arrays in the constructor and in cmdOK_Click, as only the index
// ties a box to its codes. No new code is another row's old one, so the replacements do not feed
// each other. Changing PC to EA merges the two units: afterwards converted rows look like those
// that had EA before.
constexpr Replacement kReplacements[] = {
    {"chbBOX", "Update UoM code of Box, change BOX to BX.", "Box", "BOX", "BX"},
    {"chbDRUM", "Update UoM code of Drum, change DRM to DR.", "Drum", "DRM", "DR"},
    {"chbROLL", "Update UoM code of Roll, change ROLL to RO.", "Roll", "ROL", "RO"},
    {"chbTon", "Update UoM code of Metric Ton, change TON to TNE.", "Metric Ton", "TON", "TNE"},
    {"chbPCEA", "Change the UoM Piece, PC to Each, EA.", "Piece", "PC", "EA"},
};

} // namespace

frmUpdateUoM::frmUpdateUoM(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmUpdateUoM"));
    setWindowTitle(QStringLiteral("Update Units of Measure"));
    lblquestion =
        ui::label(this, "lblquestion", QStringLiteral("Which units of measure do you want to update/change?"));
    // Addresses of the members, so that the loop can both create each box and store it in its
    // field.
    QCheckBox** boxes[] = {&chbBOX, &chbDRUM, &chbROLL, &chbTon, &chbPCEA};
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblquestion, 0, 0);
    for (int i = 0; i < 5; ++i) {
        *boxes[i] = ui::checkBox(this, kReplacements[i].box, QString::fromLatin1(kReplacements[i].caption));
        layout->addWidget(*boxes[i], i + 1, 0);
    }
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    // Spans six rows: the question and the five boxes.
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel}), 0, 1, 6, 1, Qt::AlignTop);
    connect(cmdOK, &QPushButton::clicked, this, &frmUpdateUoM::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUpdateUoM::cmdCancel_Click);
}

void frmUpdateUoM::cmdOK_Click()
{
    ui::WaitCursor wait;
    // The guarded pointer turns null if the progress window is destroyed during the work, which is
    // why it is tested before closing. Deleting a null pointer does nothing.
    QPointer<frmProgress> progress = new frmProgress;
    progress->setWindowTitle(QStringLiteral("Updating Units of Measure"));
    progress->lblTeller1->setText(QStringLiteral("Updating Unit of measure:"));
    progress->lblTeller12->clear();
    progress->lblTeller12->show();
    progress->lblTeller2->hide();
    progress->lblTeller22->hide();
    progress->move(x() + ui::twipsToPixels(6000), y());
    progress->show();
    ReportErrors([&] {
        const QCheckBox* boxes[] = {chbBOX, chbDRUM, chbROLL, chbTon, chbPCEA};
        for (int i = 0; i < 5; ++i) {
            if (!boxes[i]->isChecked())
                continue;
            const Replacement& r = kReplacements[i];
            progress->lblTeller12->setText(QString::fromLatin1(r.description));
            UpdateUoM(*cdata().dbCurrent, QString::fromLatin1(r.description), QString::fromLatin1(r.oldCode),
                      QString::fromLatin1(r.newCode));
        }
        if (cdata().strProject != QLatin1String("Administrator")) {
            if (OverviewWindow* overview = LoadedOverview())
                overview->RefreshTree(false);
        }
    });
    if (progress)
        progress->close();
    delete progress;
    // Reached with no box ticked as well, so OK closes the window either way.
    ui::RunLater(this, [this] { ui::UnloadForm(this); });
}

void frmUpdateUoM::cmdCancel_Click()
{
    ui::UnloadForm(this);
}

void ShowUpdateUoM()
{
    ui::WaitCursor wait;
    ui::showForm(QStringLiteral("frmUpdateUoM"), [] { return new frmUpdateUoM; });
}

} // namespace quorvel
