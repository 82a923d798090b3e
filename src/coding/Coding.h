#pragma once

// What the coding subsystem offers the overview: its windows on the SPIR selected in the overview's
// tree. The overview includes this header only.

#include <QString>

namespace quorvel {

// The spare-part coding window, with the overview's article mask; an open one comes to the front.
void ShowSparePartCoding(const QString& articleMask);
// The equipment coding window; an open one comes to the front without reloading.
void ShowEquipmentCoding();
// The caption of the open description window, empty when none is open.
QString PartsDescriptionCaption();
// The description window, in BoM title mode when the overview's button reads "Create BoM Title".
void ShowPartsDescription(const QString& buttonCaption);

} // namespace quorvel
