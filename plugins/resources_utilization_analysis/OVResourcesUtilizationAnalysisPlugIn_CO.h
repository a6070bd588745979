#pragma once
// The graphical analysis tools plug-in: the Resource Utilization, Resource
// Plan and Storage and Transportation Utilization applets.

#include "framework/OVPlugIn_CO.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_TLB.h"

inline const QString ResourcesUtilizationAnalysisPlugInGUID = QStringLiteral("{A28B9987-9981-11D1-83B4-006097B00644}");
inline const QString ResourceUtilizationVerbGUID = QStringLiteral("{F30ED73F-6735-11D1-83A6-006097B00644}");
inline const QString ResourcePlanVerbGUID = QStringLiteral("{F30ED740-6735-11D1-83A6-006097B00644}");
inline const QString CapacityUtilizationVerbGUID = QStringLiteral("{1D1690FD-DD86-11D2-BCA8-0008C710586E}");

class TOVResourcesUtilizationAnalysisPlugIn
    : public TImplements<TOVPlugIn, IOVResourcesUtilizationAnalysisPlugIn> {
  OV_CLASS(TOVResourcesUtilizationAnalysisPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
