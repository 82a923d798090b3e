#pragma once

#include "app/ImportRun.h"

#include <QString>
#include <QtGlobal>

namespace quorvel {

// Hands a line of an exchange file's SPIR group to the import by its position in the group, not by its
// record code: 1 the header, 2 the client data, 3 the SPIR record, then the part lines (counted on the
// progress window). Each reader checks its record's code itself.
template <class Reader>
void HandGroupLine(Reader& reader, ImportRun& run, qint64 lineNo, const QString& line)
{
    if (lineNo == 1) {
        reader.readHeader(line);
    } else if (lineNo == 2) {
        reader.readProject(line);
    } else if (lineNo == 3) {
        reader.readSpir(line);
    } else {
        run.showRead(qint32(lineNo - 3));
        reader.readPartLine(line, lineNo);
    }
}

} // namespace quorvel
