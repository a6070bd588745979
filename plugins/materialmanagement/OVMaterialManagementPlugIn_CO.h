#pragma once
// The material management plug-in: the Items and Item Groups applets in the
// menus; Item Detail, the allocation applets, Buyers/Planners, Planning Item
// Groups and Inventory Plan as hidden verbs that other applets open by GUID.

#include "framework/OVPlugIn_CO.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_TLB.h"

inline const QString MaterialManagementPlugInGUID = QStringLiteral("{80B6C627-730C-11D1-A152-006097B00670}");
inline const QString ItemsVerbGUID = QStringLiteral("{80B6C622-730C-11D1-A152-006097B00670}");
inline const QString ItemDetailVerbGUID = QStringLiteral("{A4C8E45E-7329-11D1-A152-006097B00670}");
inline const QString AllocationFromVerbGUID = QStringLiteral("{80B6C625-730C-11D1-A152-006097B00670}");
inline const QString AllocationForVerbGUID = QStringLiteral("{80B6C626-730C-11D1-A152-006097B00670}");
inline const QString BuyerPlannerVerbGUID = QStringLiteral("{CB6AA461-2569-11D2-BC5F-0008C7A08605}");
inline const QString ItemGroupsVerbGUID = QStringLiteral("{B23D7A72-E152-11D2-BCC5-0008C7A08605}");
inline const QString PlanningItemGroupsVerbGUID = QStringLiteral("{B23D7A71-E152-11D2-BCC5-0008C7A08605}");
inline const QString InventoryPlanVerbGUID = QStringLiteral("{60709531-F817-11D2-BD0B-00805F53AE3F}");

class TOVMaterialManagementPlugIn : public TImplements<TOVPlugIn, IOVMaterialManagementPlugIn> {
  OV_CLASS(TOVMaterialManagementPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
