#include "support/TestSession.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"

#include <QFile>
#include <stdexcept>

namespace quorvel::test {

void ResetSession()
{
    cdata() = CApplication();
}

TestSession::TestSession()
{
    ResetSession();
    QFile templateFile(filePath(QStringLiteral("SupDraw.xlt")));
    if (!templateFile.exists() && !templateFile.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot make the form template of the test installation");
    if (!OpenDB(path(), true))
        throw std::runtime_error("the test installation's database did not open");
    cdata().strDbName = path();
    cdata().strProjectCode = QStringLiteral("####");
}

TestSession::~TestSession()
{
    ResetSession();
}

} // namespace quorvel::test
