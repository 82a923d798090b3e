#pragma once

#include "workbooks/MasterDataStore.h"
#include "workbooks/MasterListImport.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

// One row of a manufacturer list: the code (A), the full name (B) and the abbreviated name (C), cleaned.
struct ManufacturerListRow {
    QString code;
    QString fullName;
    QString abbreviatedName;
};

ManufacturerListRow ManufacturerListRowOf(const QStringList& cells);

// The scan's questions about the rows (element i is row 5 + i) against the stored list: rows without a
// code but with a name, codes that an earlier row has (one question per earlier row), and codes whose
// stored names differ from the row's.
std::vector<ImportQuestion> ManufacturerListQuestions(const std::vector<QStringList>& rows,
                                                      const std::vector<StoredManufacturer>& stored);

// The scan of a manufacturer list (A2 "MFR CODE", B2 "MANUFACTURER NAME", C2 "ABBREV. MFR NAME", data
// from row 5); hands its questions to the question window, or runs the apply pass at once when there
// are none. False after a wrong header alone.
bool StartImportAdvisorAbbrev(const QString& path);

// The apply pass: adds new codes, fills in stored codes without names and changes the names the user
// agreed to, each row whole; logs every change and the companies and original manufacturers that
// already carry an added code. Rows the answers do not skip are told and counted when they cannot be
// imported.
void ImportAbbrevSupplNames(const QString& path, const ImportAnswers& answers);

// Data > Import Manufacturer List.
void mnuDataImportAbbrevSupplName_Click();

} // namespace quorvel
