#pragma once
// The demo's map backgrounds, a step of the demo databases: two 800 x 600
// pictures with the positions of the sites and some warehouses on them.

#include <QtCore/QByteArray>

#include "orvanedemo_export.h"

namespace orvane::demo {

class Writer;

// The first map places every site and every other warehouse; the second
// every site but the first, and no warehouse.
void MakeMapBackgrounds(Writer& w);

// The picture of a map: a monochrome BMP of 800 x 600 pixels; variant 0 or 1.
ORVANEDEMO_EXPORT QByteArray MapPicture(int variant);

}  // namespace orvane::demo
