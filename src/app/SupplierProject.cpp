/*
 * Inserts one fixed row into PROJECT inside a transaction; the guard must be created before the
 * insert, and the commit is reached only when execute has not thrown.
 */
#include "app/SupplierProject.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"

namespace quorvel {

void InsertSupplierProject()
{
    db::TransactionGuard transaction(*cdata().wspCurrent);
    cdata().dbCurrent->execute(QStringLiteral("INSERT INTO [PROJECT] ([ProjectCode],[Operating],[ProjectName],[Plant],"
                                              "[PlantNo]) VALUES ('####','-','Supplier','-',' ')"),
                               true);
    transaction.commit();
}

} // namespace quorvel
