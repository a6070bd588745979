#pragma once
// The signal administration plug-in: the Signals applet and the two hidden
// dialogs it opens to create and to edit a signal.

#include "framework/OVPlugIn_CO.h"
#include "plugins/signaladministration/OVSignalAdministrationPlugIn_TLB.h"

inline const QString SignalAdministrationPlugInGUID = QStringLiteral("{4FC76F04-FFE3-11D1-BCAD-00805F536E80}");
inline const QString SignalsVerbGUID = QStringLiteral("{4FC76F05-FFE3-11D1-BCAD-00805F536E80}");
inline const QString SignalCreatorVerbGUID = QStringLiteral("{B1FE31E1-549F-11D3-8FFE-0008C70A56B5}");
inline const QString SignalEditorVerbGUID = QStringLiteral("{B1FE31E2-549F-11D3-8FFE-0008C70A56B5}");

class TOVSignalAdministrationPlugIn : public TImplements<TOVPlugIn, IOVSignalAdministrationPlugIn> {
  OV_CLASS(TOVSignalAdministrationPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
