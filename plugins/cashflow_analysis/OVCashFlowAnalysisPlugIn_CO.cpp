/*
 * Gives the plug-in its name, hint and GUID, then adds one applet verb that carries the
 * profitability form's class.
 */
#include "plugins/cashflow_analysis/OVCashFlowAnalysisPlugIn_CO.h"

#include "plugins/cashflow_analysis/OVProfitabilityForm_FRM.h"

void TOVCashFlowAnalysisPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = 13404;
  FHint = 13405;
  FGUID = CashFlowAnalysisPlugInGUID;
  AddVerb(ProfitabilityVerbGUID, 13406, 13408, VerbTypeApplet, TOVContainedFormClass::Of<TOVProfitabilityForm>(),
          OleVariant::Null(), {}, {});
}
