/*
 * Lets the user choose which optional columns the spare-part coding grid shows. The constructor
 * builds one check box per entry of kSwitchBoxes, and the object name links a box to its stored
 * switch. Form_Load finds the boxes through ColumnSwitchNames, while OK finds them through the
 * position in kSwitchBoxes, so both tables must keep the same order. A change is stored on OK, and
 * the window closes only if that succeeds.
 */
#include "coding/frmCodeSpKeuzes.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "coding/SparePartCodingStore.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

struct SwitchBox {
    // Object name of the box. It must be "chk" followed by the matching entry of
    // ColumnSwitchNames, or Form_Load does not find the box.
    const char* name;
    const char* caption;
};
// In the order the boxes stand, which is the table's order.
constexpr SwitchBox kSwitchBoxes[] = {
    {"chkMaterialGroup", "Material Group"},
    {"chkEqMfrPartNo", "Eq. Mfr. Part No. (fixed column)"},
    {"chkNameEqptMfr", "Name Eqpt. Mfr."},
    {"chkEqptMfrCode", "Eqpt. Mfr. Code"},
    {"chkEqAbbrevName", "Eq. Abbrev. Name"},
    {"chkOrgMfrPartNo", "Org. Mfr. Part No. (fixed column)"},
    {"chkNameOriginalMfr", "Name Original Mfr."},
    {"chkOrgMfrCode", "Org. Mfr. Code"},
    {"chkOrgAbbrevName", "Org. Abbrev. Name"},
    {"chkAdvisorInfo", "Advisor Info."},
    {"chkPartInd", "Part Ind."},
};

// Colours the caption through the widget's own palette and returns the same box, so the call can
// be wrapped around its creation.
QCheckBox* coloured(QCheckBox* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
    return box;
}

} // namespace

frmCodeSpKeuzes::frmCodeSpKeuzes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCodeSpKeuzes"));
    setWindowTitle(QStringLiteral("Set Details Code Spares Screen"));

    Frame1 = ui::frame(this, "Frame1", QStringLiteral("Select fields in screen"));
    auto* boxes = new QVBoxLayout(Frame1);
    const QColor red(255, 0, 0), green(0, 128, 0);
    Check3 = coloured(ui::checkBox(Frame1, "Check3", QStringLiteral("Item No.")), red);
    Check2 = coloured(ui::checkBox(Frame1, "Check2", QStringLiteral("Spare Part Description")), red);
    Check1 = coloured(ui::checkBox(Frame1, "Check1", QStringLiteral("Article No.")), red);
    // These columns can't be switched off. The partial check and the disabled state make that
    // visible, and nothing reads the boxes back.
    for (QCheckBox* fixed : {Check3, Check2, Check1}) {
        fixed->setTristate(true);
        fixed->setCheckState(Qt::PartiallyChecked);
        fixed->setEnabled(false);
        boxes->addWidget(fixed);
    }
    for (const SwitchBox& box : kSwitchBoxes)
        boxes->addWidget(coloured(ui::checkBox(Frame1, box.name, QString::fromLatin1(box.caption)), green));

    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdSelect = ui::button(this, "cmdSelect", QStringLiteral("Select all"));
    cmdDeselect = ui::button(this, "cmdDeselect", QStringLiteral("Deselect all"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdDeselect);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);
    new ui::ButtonRoles(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmCodeSpKeuzes::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCodeSpKeuzes::cmdCancel_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmCodeSpKeuzes::cmdSelect_Click);
    connect(cmdDeselect, &QPushButton::clicked, this, &frmCodeSpKeuzes::cmdDeselect_Click);
    resize(ui::twipsToPixels(5085), ui::twipsToPixels(4335));
}

QList<QCheckBox*> frmCodeSpKeuzes::switchBoxes() const
{
    // The prefix test is case-sensitive, so "Check1" to "Check3" are left out and "Select all" and
    // "Deselect all" don't touch the fixed boxes.
    QList<QCheckBox*> result;
    for (QCheckBox* box : Frame1->findChildren<QCheckBox*>()) {
        if (box->objectName().startsWith(QLatin1String("chk")))
            result << box;
    }
    return result;
}

void frmCodeSpKeuzes::Form_Load()
{
    ReportErrors([&] {
        const auto switches = ReadColumnSwitches(*cdata().dbCurrent);
        // Without a stored row each switch is on, which matches CodingColumnWidths showing every
        // optional column when it gets no switches.
        if (!switches) {
            cmdSelect_Click();
            return;
        }
        for (size_t s = 0; s < switches->size(); ++s) {
            // The box is looked up by name; a switch without a box is skipped.
            if (auto* box = Frame1->findChild<QCheckBox*>(QStringLiteral("chk") +
                                                          QLatin1String(ColumnSwitchNames()[s])))
                box->setChecked((*switches)[s]);
        }
    });
}

void frmCodeSpKeuzes::cmdSelect_Click()
{
    for (QCheckBox* box : switchBoxes())
        box->setChecked(true);
}

void frmCodeSpKeuzes::cmdDeselect_Click()
{
    for (QCheckBox* box : switchBoxes())
        box->setChecked(false);
}

void frmCodeSpKeuzes::cmdOK_Click()
{
    ColumnSwitches switches{};
    // Position s means the same column in kSwitchBoxes and in ColumnSwitches: 0 is the material
    // group and 10 the part indicator. Reordering one table alone would store switches under the
    // wrong column, and kSwitchBoxes must not have fewer entries than ColumnSwitches.
    for (size_t s = 0; s < switches.size(); ++s) {
        auto* box = Frame1->findChild<QCheckBox*>(QString::fromLatin1(kSwitchBoxes[s].name));
        switches[s] = box && box->checkState() == Qt::Checked;
    }
    // The result decides whether the window closes. After a failed save it stays open with the
    // user's choices still in the boxes.
    const bool saved = ReportErrorsWith(
        [](int number, const QString& description) { ShowShortErrorMessage(number, description, ui::vbInformation); },
        [&] { SaveColumnSwitches(*cdata().dbCurrent, *cdata().wspCurrent, switches); });
    if (saved)
        ReportErrors([&] { ui::UnloadForm(this); });
}

void frmCodeSpKeuzes::cmdCancel_Click()
{
    // Nothing was written while the boxes were being changed, so unloading is enough to discard
    // the choices.
    ReportErrors([&] { ui::UnloadForm(this); });
}

} // namespace quorvel
