// The legacy Jet reader on any bytes that announce a Jet 3 or Jet 4 file: the database layer opens
// them as a database would be opened (header check, page checks, every table read through libmdb into
// memory). The reader must read the file or refuse it with an engine error; anything else (a crash,
// another exception, a sanitizer's report) is a finding.

#include "FuzzSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/LegacyReader.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const QByteArray header = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 0x15)));
    const db::FileKind kind = db::fileKindOf(header);
    if (kind != db::FileKind::Jet3 && kind != db::FileKind::Jet4)
        return 0;
    const QString path = fuzz::scratchFile(data, size, QStringLiteral("mdb"));
    try {
        db::Database::open(path);
    } catch (const db::Error&) {
    }
    return 0;
}
