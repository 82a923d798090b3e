#pragma once

#include "app/SupDrawTemplate.h"
#include "schema/Installation.h"

#include <QDir>
#include <QString>
#include <cstdio>

namespace quorvel::bench {

// An installation in the folder, as after setup: the database and the files beside it that opening
// it needs, the form template included (a template that cannot be written is said on the error
// output). Returns the database's path.
inline QString MakeInstallation(const QString& folder)
{
    QDir().mkpath(folder);
    QList<DataFile> files = SchemaDataFiles();
    files.append({QString::fromLatin1(kFormTemplateName), [](const QString& path) {
                      QString error;
                      if (!WriteFormTemplate(path, &error))
                          std::fprintf(stderr, "%s\n", error.toUtf8().constData());
                  }});
    MakeMissingDataFiles(folder, files);
    return QDir(folder).filePath(InstalledDatabaseFileName());
}

} // namespace quorvel::bench
