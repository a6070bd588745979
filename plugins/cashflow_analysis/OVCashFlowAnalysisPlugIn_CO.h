#pragma once
// The cash-flow analysis plug-in: the Profitability applet, which charts the
// projected daily revenues, expenses and cumulative balance of sites.

#include "framework/OVPlugIn_CO.h"
#include "plugins/cashflow_analysis/OVCashFlowAnalysisPlugIn_TLB.h"

inline const QString CashFlowAnalysisPlugInGUID = QStringLiteral("{D6FF91D4-8CF9-11D1-BC46-00805F53AEEF}");
inline const QString ProfitabilityVerbGUID = QStringLiteral("{DB86ADC0-8D0B-11D1-BC46-00805F53AEEF}");

class TOVCashFlowAnalysisPlugIn : public TImplements<TOVPlugIn, IOVCashFlowAnalysisPlugIn> {
  OV_CLASS(TOVCashFlowAnalysisPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
