#pragma once

#include <QtGlobal>

namespace quorvel {

// The deletes open no transaction of their own: a caller runs them inside one and rolls it back when
// one of them returns False (the failure has then been shown), so that nothing is half deleted. Inside
// a transaction a failure's message is raised instead (MessageAfterRollback, app/ReportErrors.h), for
// the caller to show once it has rolled back.

// Removes a spare part from one equipment of one SPIR, and from the SPIR and the catalogue when
// nothing else uses it.
bool DeleteSparePart(qint32 sparePartId, qint32 spirEquipId, qint32 spirId, bool removeFromCatalogue);

// Deletes an equipment with its sub-equipment, spare-part uses and units.
bool DeleteEquipment(qint32 spirEquipId, bool removeFromCatalogue, int skipSubEquipment = 0);

// Deletes every equipment of a SPIR, then its progress-control row and its header.
bool DeleteSpir(qint32 spirId, bool removeFromCatalogue);

} // namespace quorvel
