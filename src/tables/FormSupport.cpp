/*
 * Builds the list frame that editor windows share and gives such a window its designed size inside
 * its MDI frame. The sizing is deferred: SizeFrameOnFirstShow resizes the form at once and leaves
 * an event filter on it, which resizes the outer window at the first Show that has one and then
 * retires.
 */
#include "tables/FormSupport.h"

#include "app/MdiChild.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QEvent>

#include <QGroupBox>
#include <QPushButton>

namespace quorvel {

namespace {

class FrameSizer : public QObject {
public:
    FrameSizer(QWidget* form, QSize size) : QObject(form), m_size(size)
    {
        setObjectName(QStringLiteral("FrameSizer"));
        form->installEventFilter(this);
    }
    void setSize(QSize size) { m_size = size; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            QWidget* outer = OuterWindow(static_cast<QWidget*>(watched));
            // A form shown without a frame is its own outer window; the filter then stays
            // installed and waits for a later Show.
            if (outer != watched) {
                outer->resize(m_size);
                // The object is still inside its own handler, so it must not be deleted on the
                // spot. Taking the filter off as well keeps a further Show from resizing the
                // window again.
                deleteLater();
                watched->removeEventFilter(this);
            }
        }
        return false;
    }

private:
    QSize m_size;
};

} // namespace

std::tuple<QGroupBox*, ui::FlexGrid*, QPushButton*, QPushButton*, QPushButton*> NewEditorFrame(QWidget* parent,
                                                                                               const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new ui::FlexGrid(frame);
    grid->setObjectName(QStringLiteral("ConfigGrid"));
    return {frame, grid, ui::button(frame, "cmdAdd", QStringLiteral("&Add")),
            ui::button(frame, "cmdEdit", QStringLiteral("Ed&it")),
            ui::button(frame, "cmdDelete", QStringLiteral("De&lete"))};
}

void DoubleClickPressesEdit(ui::FlexGrid* grid, QPushButton* cmdEdit)
{
    QObject::connect(grid, &ui::FlexGrid::DblClick, cmdEdit, [cmdEdit] {
        if (cmdEdit->isEnabled())
            cmdEdit->click();
    });
}

void SizeFrameOnFirstShow(QWidget* form, int widthTwips, int heightTwips)
{
    const QSize size(ui::twipsToPixels(widthTwips), ui::twipsToPixels(heightTwips));
    form->resize(size);
    // FrameSizer has no Q_OBJECT, so findChild tells it from other children by the object name set
    // in its constructor.
    if (auto* sizer = form->findChild<FrameSizer*>(QStringLiteral("FrameSizer"), Qt::FindDirectChildrenOnly))
        sizer->setSize(size);
    else
        new FrameSizer(form, size);
}

} // namespace quorvel
