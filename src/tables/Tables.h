#pragma once

// What the code-tables subsystem offers the other subsystems. Other subsystems include this header only.

#include <QString>
#include <QtGlobal>

namespace quorvel {

enum class CompanyEditorResult { Opened, NotFound };

// Opens the company editor on one company, by id or (id 0) by name, as the editor of that one company
// (its list and the other companies' commands hidden) opened from the overview, in edit mode. NotFound
// when no company matches; an editor that was not open then stays closed.
CompanyEditorResult OpenCompanyEditorOn(qint32 companyId, const QString& name);

} // namespace quorvel
