/*
 * Builds a status window with a grid of five caption-and-count rows and keeps it at least as wide
 * as its title bar needs. The constructor creates the labels from a table and hands them to the
 * public members, through which a caller changes them later. Two rows are visible from the start;
 * a caller that wants another has to show both of its labels. Title changes arrive in changeEvent,
 * also the one made during construction.
 */
#include "app/frmProgress.h"

#include "app/ProgramInfo.h"
#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace quorvel {

frmProgress::frmProgress(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProgress"));
    // The main window alone keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Status"));

    auto* grid = new QGridLayout(this);
    struct Row {
        QLabel** caption;
        const char* captionName;
        const char* text;
        QLabel** count;
        const char* countName;
        bool visible;
    };
    // Each row holds the addresses of two label members, so the loop can fill the members
    // themselves.
    const Row rows[] = {
        {&lblTeller1, "lblTeller1", "Imported:", &lblTeller12, "lblTeller12", true},
        {&lblTeller2, "lblTeller2", "Not imported:", &lblTeller22, "lblTeller22", true},
        {&lblteller3, "lblteller3", "Updated:", &lblTeller33, "lblTeller33", false},
        {&lblTeller4, "lblTeller4", "Deleted:", &lblTeller44, "lblTeller44", false},
        {&lblTeller5, "lblTeller5", "Linked:", &lblTeller55, "lblTeller55", false},
    };
    int r = 0;
    for (const Row& row : rows) {
        *row.caption = new QLabel(QString::fromLatin1(row.text), this);
        (*row.caption)->setObjectName(QString::fromLatin1(row.captionName));
        *row.count = new QLabel(QStringLiteral("0"), this);
        (*row.count)->setObjectName(QString::fromLatin1(row.countName));
        (*row.count)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*row.caption, r, 0);
        grid->addWidget(*row.count, r, 1);
        (*row.caption)->setVisible(row.visible);
        (*row.count)->setVisible(row.visible);
        ++r;
    }
    // After the loop r is 5, the empty row below the counters. It takes the spare height, so the
    // visible rows stay together at the top.
    grid->setRowStretch(r, 1);
    ui::centreWhenShown(this);

    Form_Load();
}

void frmProgress::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) {
        setMinimumWidth(ui::titleBarWidth(windowTitle()));
        if (width() < minimumWidth())
            resize(minimumWidth(), height());
    }
}

void frmProgress::Form_Load()
{
    // Qt bounds a resize by the minimum size, so a width already demanded by the title still holds
    // here.
    resize(TwipsToPixels(4395), TwipsToPixels(1850));
}

} // namespace quorvel
