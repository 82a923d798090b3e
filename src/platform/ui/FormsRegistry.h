#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace quorvel::ui {

// The program's loaded windows, in the order they were loaded. A window is known by its
// objectName (the window's name: "mdiOverview"). It counts as loaded from its registration until
// it is unloaded through this registry or destroyed; a window that should unload when the user
// closes it sets Qt::WA_DeleteOnClose (windows made by formInstance() have it).

// Adds a window to the loaded windows; a second registration of the same window does nothing.
void registerForm(QWidget* form);
QList<QWidget*> loadedForms();
// Whether the user sees a loaded window and can close it: shown, or an MDI child whose frame is
// minimized. A window hidden, or never shown (one that only carries pop-up menus), is not.
bool isShownForm(const QWidget* form);

// The first loaded window with this name.
QWidget* findForm(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// True when a loaded window has this name, compared without regard to case.
bool IsFormLoaded(const QString& name);
// True when a loaded window has exactly this name.
bool FormExists(const QString& name);

// The one instance of a window: the loaded one of that name, else a new one from the factory,
// registered, named (when the factory left its objectName empty) and deleted when it is closed.
// Not shown: the caller sets what it needs and shows it.
QWidget* formInstance(const QString& name, const std::function<QWidget*()>& create);
template <class Form, class Factory>
Form* formInstance(const QString& name, Factory create)
{
    return qobject_cast<Form*>(formInstance(name, std::function<QWidget*()>([&]() -> QWidget* { return create(); })));
}

// Shows a window and brings it forward, an MDI child as the active child, with the focus in the control
// that had it last, or else in the first control of the tab order that takes it.
void activateForm(QWidget* form);
// Activates the loaded window of this name, or makes one with the factory and shows it.
QWidget* showForm(const QString& name, const std::function<QWidget*()>& create);

// Closes a window (an MDI child with its frame) as its close box would, so it may still refuse.
// Returns true when it closed; it is then no longer loaded.
bool UnloadForm(QWidget* form);
// Unloads the first loaded window with this name (compared without regard to case); false when
// there is none or it refused.
bool UnloadForm(const QString& name);
// Unloads every loaded window whose name begins with the prefix, except those named in except
// (both compared as they stand). Returns the number of windows unloaded.
int UnloadForms(const QString& prefix, const QStringList& except = {});

} // namespace quorvel::ui
