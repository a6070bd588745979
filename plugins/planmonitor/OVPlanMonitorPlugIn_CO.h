#pragma once
// The plan monitor plug-in: four applets that show performance summaries of
// the plan (delivery, resource utilisation, inventory and financial).

#include "framework/OVPlugIn_CO.h"
#include "plugins/planmonitor/OVPlanMonitorPlugIn_TLB.h"

inline const QString PlanMonitorPlugInGUID = QStringLiteral("{D9CAD625-9F1D-11D1-B858-00805F49559B}");
inline const QString DeliveryPerformanceVerbGUID = QStringLiteral("{D9CAD627-9F1D-11D1-B858-00805F49559B}");
inline const QString ResourceUtilizationPerformanceVerbGUID = QStringLiteral("{D9CAD629-9F1D-11D1-B858-00805F49559B}");
inline const QString InventoryPerformanceVerbGUID = QStringLiteral("{D9CAD62A-9F1D-11D1-B858-00805F49559B}");
inline const QString FinancialPerformanceVerbGUID = QStringLiteral("{D9CAD62B-9F1D-11D1-B858-00805F49559B}");

class TOVPlanMonitorPlugIn : public TImplements<TOVPlugIn, IOVPlanMonitorPlugIn> {
  OV_CLASS(TOVPlanMonitorPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
