#include "app/WindowHelpers.h"

#include "app/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>

namespace quorvel {

namespace {

const QString kNoObject = QStringLiteral("Object variable or With block variable not set");
const QString kNoProperty = QStringLiteral("Object doesn't support this property or method");

QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("mdiMainForm"))
            return w;
    }
    return nullptr;
}

} // namespace

void CenterForm(QWidget* form)
{
    if (!form) {
        ShowShortErrorMessage(91, kNoObject);
        return;
    }
    QWidget* main = mainWindow();
    if (!main || main == form)
        return;
    // An MDI child is moved by its frame in the main window's MDI area.
    QWidget* window = form;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window = frame;
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect outer = main->frameGeometry();
    QPoint place(outer.width() / 2 - window->frameGeometry().width() / 2,
                 outer.height() / 2 - window->frameGeometry().height() / 2);
    if (window->isWindow())
        place += outer.topLeft();
    window->move(place);
}

void ClearDirtyFlag(QObject* form)
{
    if (!form) {
        ShowErrorMessage(91, kNoObject);
        return;
    }
    if (form->metaObject()->indexOfProperty("bDirty") < 0) {
        ShowErrorMessage(438, kNoProperty);
        return;
    }
    form->setProperty("bDirty", false);
}

int FindListIndex(const QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return i;
    }
    return -1;
}

int GetAdviceState(qint16 consumption, qint16 leadTime, qint16 purchaseCost, qint16 penaltyCost)
{
    // Added one by one in 16-bit arithmetic, as the scores are 16-bit integers.
    int sum = 0;
    for (const qint16 score : {consumption, leadTime, purchaseCost, penaltyCost}) {
        sum += score;
        if (sum < -32768 || sum > 32767) {
            ShowErrorMessage(runtime::Error::Overflow, runtime::Error::standardDescription(runtime::Error::Overflow));
            return 0;
        }
    }
    if (sum > 1)
        return 1;
    if (sum < -1)
        return 2;
    return 3;
}

QString GetSparePartImageKey(bool ignoreStatus, bool duplicate, const QString& supplInit,
                             const QString& supplCom, const QString& supplNorm, const QString& orderQuantity,
                             const QString& ordered, bool status)
{
    const bool filled = !supplNorm.isEmpty() || !supplCom.isEmpty() || !supplInit.isEmpty();
    QString key;
    if (!ignoreStatus)
        key = filled && status ? QStringLiteral("SPAREPART_ADVICE") : QStringLiteral("SPAREPART_RECEIVED");
    else if (!filled)
        key = QStringLiteral("SPAREPART_RECEIVED");
    else if (orderQuantity.isEmpty())
        key = QStringLiteral("SPAREPART_ADVICE");
    else if (!ordered.isEmpty() || runtime::Val(orderQuantity) == 0)
        key = QStringLiteral("SPAREPART_REQUISITION");
    else
        key = QStringLiteral("SPAREPART_ORDER_QUANTITY");
    if (duplicate)
        key += QStringLiteral("_DUPLICATE");
    return key;
}

} // namespace quorvel
