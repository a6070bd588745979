#pragma once
// The supply management plug-in: the calendar, resource, supply plan and
// recommendation applets. Four verbs show in the menus; the resource, resource
// group and capacity resource detail verbs are hidden and opened by GUID.

#include "framework/OVPlugIn_CO.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_TLB.h"

inline const QString SupplyManagementPlugInGUID = QStringLiteral("{31C768F1-AD49-11D1-BC5D-00805F536E80}");
inline const QString CalendarsVerbGUID = QStringLiteral("{32B68601-6115-11D1-BEE9-00805F5AAA72}");
inline const QString ResourcesVerbGUID = QStringLiteral("{986C5DB2-6825-11D1-BC3F-00805F536E80}");
inline const QString ResourceDetailVerbGUID = QStringLiteral("{986C5DB3-6825-11D1-BC3F-00805F536E80}");
inline const QString ResourceGroupDetailVerbGUID = QStringLiteral("{986C5DB0-6825-11D1-BC3F-00805F536E80}");
inline const QString SupplyPlanVerbGUID = QStringLiteral("{32B68603-6115-11D1-BEE9-00805F5AAA72}");
inline const QString SupplyRecommendationsVerbGUID = QStringLiteral("{11E053DF-0ACB-11D2-B712-006008058B23}");
inline const QString CapacityResourceDetailVerbGUID = QStringLiteral("{66D179B1-BD09-11D2-BCF3-00805F53AE3F}");

class TOVSupplyManagementPlugIn : public TImplements<TOVPlugIn, IOVSupplyManagementPlugIn> {
  OV_CLASS(TOVSupplyManagementPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
