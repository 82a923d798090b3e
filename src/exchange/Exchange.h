#pragma once

// What the exchange subsystem offers the program and the other subsystems. Other subsystems include
// this header only.
//
// SPIR exchange files are read and written in this folder alone: a line is read through the typed
// record reader ExchangeRecord and written through RecordLine and the field forms (both in
// exchange/ExchangeFile.h); an exported file takes its target's place through sys::SafeWrite
// (platform/sys/SafeWrite.h).

#include <QStringList>

namespace quorvel {

class mdiMainForm;

// Connects the main window's export commands and the SPIR form commands, which open the SPIR
// properties dialog.
void RegisterExchange(mdiMainForm& mainForm);

// Opens the SPIR properties dialog for the multiple export of these SPIRs (ids as text), without
// waiting; an open dialog is switched to it.
void OpenMultipleExport(const QStringList& spirIds);

} // namespace quorvel
