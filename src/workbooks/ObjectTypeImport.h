#pragma once

#include "workbooks/MasterDataStore.h"
#include "workbooks/MasterListImport.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

// One row of an object type list: the code (A) and its description (B), cleaned.
struct ObjectTypeRow {
    QString code;
    QString description;
};

ObjectTypeRow ObjectTypeRowOf(const QStringList& cells);

// The scan's questions about the rows (element i is row 5 + i) against the stored object types: rows
// without a code but with a description, codes that an earlier row has, and codes whose stored
// description differs from the row's.
std::vector<ImportQuestion> ObjectTypeQuestions(const std::vector<QStringList>& rows,
                                                const std::vector<StoredObjectType>& stored);

// The scan of an object type list (A2 "OBJECT TYPE", B2 "OBJECT TYPE DESCRIPTION", data from row 5);
// hands its questions to the question window, or runs the apply pass at once when there are none.
// False after a wrong header alone.
bool StartImportObjectType(const QString& path);

// The apply pass: adds new codes, fills in empty stored descriptions and changes the descriptions the
// user agreed to, each row whole; logs every change and the equipment that already carries an added
// code.
void ImportObjectTypes(const QString& path, const ImportAnswers& answers);

// Data > Import Object Type List.
void mnuDataImportObjectType_Click();

} // namespace quorvel
