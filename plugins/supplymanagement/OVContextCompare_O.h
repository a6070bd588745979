#pragma once
// A detail applet's snapshot of the master context it last acted on, and the
// test whether a new context carries the same values for the keys the applet
// cares about, so that a notification that changes nothing for it is skipped.
// Shared by the applets of several plug-ins, which link this library.

#include <QtCore/QStringList>

#include "framework/OVContextInfo_O.h"
#include "framework/OVFramework_TLB.h"
#include "ovcontextcompare_export.h"

class OVCONTEXTCOMPARE_EXPORT TOVContextCompare : public TObject {
  OV_CLASS(TOVContextCompare, TObject)
 public:
  TOVContextCompare() = default;

  // True when, for every key of Keys, the master and the stored context hold
  // the same number of non-Null values and every master value (as text, any
  // letter case) is among the stored ones. Other keys, the operators and the
  // order of the values do not count; with no keys the answer is true.
  bool IsSameContext(IOVMasterData* master);
  // The stored context becomes a copy of the master's, Null values included.
  void StoreContext(IOVMasterData* master);

  TOVContextInfo Context;
  // The context keys the comparison looks at; filled by the owner.
  QStringList Keys;
};
