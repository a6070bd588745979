#pragma once
// The demo's use-up and sourcing data, a step of the demo databases: two
// versions of a kettle sharing its base (the seal also goes into a teapot),
// each made or bought, planned by weeks with sourcing profiles, with a
// little supply bought without a process; and every purchase and
// distribution order names its item's default process of its kind.

#include <QtCore/QByteArray>

namespace orvane::demo {

class Writer;

// At the site's warehouse, bought from the suppliers.
void MakeUseUpData(Writer& w, int32_t site, int32_t warehouse, const QByteArray& warehouseCode, int32_t buyFrom,
                   int32_t shipFrom);

// The codes of the kettle's versions and of the teapot.
inline constexpr const char* kKettleV1 = "UU-KETTLE-V1";
inline constexpr const char* kKettleV2 = "UU-KETTLE-V2";

}  // namespace orvane::demo
