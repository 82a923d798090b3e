/*
 * Keeps one list of loaded windows and finds, creates, activates and closes them by name or
 * pointer. The list holds guarded pointers, so a window destroyed elsewhere drops out when the
 * list is next read. formInstance() finds or builds a window, activateForm() brings it forward,
 * and UnloadForm() closes it and takes it off the list. An MDI child is activated and closed
 * through its frame, another window directly.
 */
#include "platform/ui/FormsRegistry.h"

#include "platform/ui/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace quorvel::ui {

namespace {

struct Entry {
    QPointer<QWidget> form;
    bool owned = false; // made by formInstance(): deleted when it is unloaded
};

// Callers get the list through here and so find no null pointers in it. A call can remove
// elements, so an iterator or entry reference from an earlier call may no longer hold.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    // Windows destroyed since the last look are no longer loaded.
    std::erase_if(list, [](const Entry& e) { return e.form.isNull(); });
    return list;
}

QMdiSubWindow* mdiFrameOf(QWidget* form)
{
    // Null when the form's direct parent is not an MDI frame, or when it has no parent.
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

bool canTakeFocus(const QWidget* form, const QWidget* control)
{
    // isVisible() needs the ancestors shown too, so this fails for the controls of a form not yet
    // shown.
    return control && control != form && form->isAncestorOf(control) && control->isVisible() && control->isEnabled();
}

// The control that takes the focus when a window comes forward.
QWidget* focusControlOf(QWidget* form)
{
    if (QWidget* last = form->focusWidget(); canTakeFocus(form, last))
        return last;
    // The focus chain is a ring that can also run through widgets outside the form; the walk ends
    // when it is back at the form.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (canTakeFocus(form, w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
    return nullptr;
}

void deleteOnClose(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Closing goes to the frame, so a frame the factory has already put around the form needs the
    // flag as well.
    if (QMdiSubWindow* frame = mdiFrameOf(form))
        frame->setAttribute(Qt::WA_DeleteOnClose);
}

void forget(QWidget* form)
{
    std::erase_if(entries(), [form](const Entry& e) { return e.form == form; });
}

} // namespace

void registerForm(QWidget* form)
{
    if (!form)
        return;
    auto& list = entries();
    // An entry already in the list keeps its owned flag.
    if (std::none_of(list.begin(), list.end(), [form](const Entry& e) { return e.form == form; }))
        list.push_back({form, false});
}

QList<QWidget*> loadedForms()
{
    QList<QWidget*> forms;
    for (const Entry& e : entries())
        forms.append(e.form);
    return forms;
}

bool isShownForm(const QWidget* form)
{
    // Minimizing a frame hides the form inside it, so the form's own visibility would give the
    // wrong answer.
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(form->parentWidget()))
        return frame->isVisible();
    return form->isVisible();
}

QWidget* findForm(const QString& name, Qt::CaseSensitivity cs)
{
    for (const Entry& e : entries()) {
        if (e.form->objectName().compare(name, cs) == 0)
            return e.form;
    }
    return nullptr;
}

bool IsFormLoaded(const QString& name)
{
    return findForm(name, Qt::CaseInsensitive) != nullptr;
}

bool FormExists(const QString& name)
{
    return findForm(name, Qt::CaseSensitive) != nullptr;
}

QWidget* formInstance(const QString& name, const std::function<QWidget*()>& create)
{
    if (QWidget* loaded = findForm(name))
        return loaded;
    QWidget* form = create();
    if (!form)
        return nullptr;
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    deleteOnClose(form);
    keepOverMainWindow(form);
    registerForm(form);
    // The factory may have registered the window itself, so the entry is looked up by pointer, not
    // taken from the end.
    for (Entry& e : entries()) {
        if (e.form == form)
            e.owned = true;
    }
    return form;
}

void activateForm(QWidget* form)
{
    if (!form)
        return;
    if (QMdiSubWindow* frame = mdiFrameOf(form)) {
        // Showing a frame does not bring back a form that was itself hidden.
        form->show();
        if (frame->isMinimized())
            frame->showNormal();
        else
            frame->show();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    } else {
        if (form->isMinimized())
            form->showNormal();
        else
            form->show();
        form->raise();
        form->activateWindow();
    }
    // Comes after showing, because focusControlOf() passes over invisible controls.
    if (QWidget* control = focusControlOf(form))
        control->setFocus();
    else
        form->setFocus();
}

QWidget* showForm(const QString& name, const std::function<QWidget*()>& create)
{
    QWidget* form = formInstance(name, create);
    activateForm(form);
    return form;
}

bool UnloadForm(QWidget* form)
{
    if (!form)
        return false;
    bool owned = false;
    // Read before closing, which may destroy the window and with it the entry.
    for (const Entry& e : entries()) {
        if (e.form == form)
            owned = e.owned;
    }
    QPointer<QWidget> guard(form);
    QWidget* frame = mdiFrameOf(form);
    QPointer<QWidget> top(frame ? frame : form);
    // A frame closes its window first and stays when the window refuses.
    if (!top->close())
        return false;
    // Qt's delete on close goes through the event loop, so the form is often still alive here and
    // would still be found by name.
    if (guard)
        forget(form);
    // A window of our own making that closing did not delete is deleted now.
    if (owned && top && !top->testAttribute(Qt::WA_DeleteOnClose))
        top->deleteLater();
    return true;
}

bool UnloadForm(const QString& name)
{
    return UnloadForm(findForm(name));
}

int UnloadForms(const QString& prefix, const QStringList& except)
{
    int unloaded = 0;
    // Walk a copy: unloading changes the list of loaded windows.
    std::vector<QPointer<QWidget>> forms;
    for (QWidget* form : loadedForms())
        forms.emplace_back(form);
    for (const QPointer<QWidget>& form : forms) {
        // Closing one window may have destroyed another, leaving null here. The prefix "mdi" takes
        // "mdiOverview" but not "MdiOverview"; an empty prefix takes every name.
        if (!form || !form->objectName().startsWith(prefix) || except.contains(form->objectName()))
            continue;
        if (UnloadForm(form.data()))
            ++unloaded;
    }
    return unloaded;
}

} // namespace quorvel::ui
