#pragma once

#include <QByteArray>

namespace quorvel::xl {

// Walks a legacy .xls file (a compound file holding a BIFF5 or BIFF8 workbook stream) as the
// legacy reader will, and checks every length it will be handed: the container's sectors and
// chains, the names of its directory entries, each record's size, and the length of each text it
// converts (sheet names, texts of cells, number formats, the shared texts across their
// continuations), and that each sheet's dimensions come whole and once, all sheets together
// declaring no more cells than one whole sheet holds. False for a file that fails any of them: the
// reader trusts those lengths and would read past its buffers, drops the cells of a sheet read
// before a second dimensions record, and sets memory aside for every declared cell.
bool LegacyWorkbookIsSound(const QByteArray& file);

} // namespace quorvel::xl
