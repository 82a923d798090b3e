#pragma once

#include <QString>

namespace quorvel {

// The template database's name in the database folder; the conversion of old files copies it.
QString TemplateDatabaseFileName();

// Makes a database of the current schema at path, with the rows that come with every database.
// Raises db::Error 3204 when a file exists at path; on any failure no file is left behind.
void CreateNewDatabase(const QString& path);

// Makes the template database: every table of the current schema, the tables with an AutoNumber key
// empty, and no version table, so that an upgrade after a conversion starts from the version of the
// converted rows. Raises as CreateNewDatabase.
void CreateTemplateDatabase(const QString& path);

} // namespace quorvel
