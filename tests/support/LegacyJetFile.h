#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel::test {

// The first page of a Jet file: its kind, and the bytes after 0x18 that the format masks (RC4 with a
// key of its own) holding nothing but the code page at 0x3C, so that no page of the file is encrypted.
QByteArray JetHeaderPage(bool jet3, int codePage = 0);

// Text in a Windows code page, as a Jet 3 file of that code page keeps it (0: Windows-1252, a character
// it lacks written as "?"); a character another code page lacks raises std::runtime_error.
QByteArray JetText(const QString& text, int codePage);

// A Jet 3 row: its column count, its fixed-length part, its variable-length values (a null QByteArray
// for Null); from its end backwards its null flags (a bit for each column in present), the count of
// those values, for each 256 bytes after the first the number of the first value at or beyond that
// mark (0xff where none is), and each value's offset and that of their end, in single bytes. Without
// variable-length values, only the null flags follow the fixed-length part.
QByteArray Jet3Row(int columns, const QByteArray& fixed, const QList<QByteArray>& variable, const QList<int>& present);

// Writes at jetPath (replacing a file there) a legacy Jet 3 file holding every table of the database at
// source with its columns and rows, as the format lays them out: a table's definition (on more pages
// where its columns need them), its usage map (in the map's row, or on map pages of their own where
// its pages lie further apart), rows in the pages it names (longer than 256 bytes where their values
// are), notes in the row, on a page of long values or in pieces over several, text in the code page
// that its header names (JetText). Raises std::runtime_error for what the format cannot hold (a row
// longer than a page).
void WriteJetFile(const QString& source, const QString& jetPath, int codePage = 0);

} // namespace quorvel::test
