#pragma once
// The demand management plug-in: the Demand Plan and Order Promising applets
// in the menus; the seven demand grids, the customer order dialog and the
// order-promising pages as hidden verbs that hosts open by GUID.

#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVPlugIn_CO.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_TLB.h"

inline const QString DemandManagementPlugInGUID = QStringLiteral("{93F8C44A-70DC-11D1-B6F5-006008058B23}");
inline const QString DemandPlanVerbGUID = QStringLiteral("{77C0486F-6A7E-11D1-B6EF-006008058B23}");
inline const QString OrderPromisingVerbGUID = QStringLiteral("{F4AB2987-7305-11D1-B6F5-006008058B23}");
inline const QString ForecastGridVerbGUID = QStringLiteral("{C1697401-CA6F-11D2-BCF6-00805F53AE3F}");
inline const QString COLineGridVerbGUID = QStringLiteral("{C1697402-CA6F-11D2-BCF6-00805F53AE3F}");
inline const QString ProductionDepGridVerbGUID = QStringLiteral("{C1697403-CA6F-11D2-BCF6-00805F53AE3F}");
inline const QString DistributionDepGridVerbGUID = QStringLiteral("{C1697404-CA6F-11D2-BCF6-00805F53AE3F}");
inline const QString WarehouseOrderGridVerbGUID = QStringLiteral("{C1697405-CA6F-11D2-BCF6-00805F53AE3F}");
inline const QString ReservationGridVerbGUID = QStringLiteral("{C1697406-CA6F-11D2-BCF6-00805F53AE3F}");
inline const QString SubstitutionDepGridVerbGUID = QStringLiteral("{3F6C77A3-823F-11D3-87F5-0008C7FE207A}");
inline const QString CustomerOrderVerbGUID = QStringLiteral("{AC9F67D4-D593-11D2-BCFA-00805F53AE3F}");
inline const QString ATPQueryVerbGUID = QStringLiteral("{FD0ABC71-FE3B-11D2-BCE1-0008C7A08605}");
inline const QString DetailedATPVerbGUID = QStringLiteral("{FD0ABC72-FE3B-11D2-BCE1-0008C7A08605}");
inline const QString FixedQuantityCTPVerbGUID = QStringLiteral("{FD0ABC73-FE3B-11D2-BCE1-0008C7A08605}");
inline const QString FixedDateCTPVerbGUID = QStringLiteral("{FD0ABC74-FE3B-11D2-BCE1-0008C7A08605}");

// True when the session's schema is named exactly "KTV" (letter case counts).
bool IsKTVSchema(IOVSession* session);

class TOVDemandManagementPlugIn : public TImplements<TOVPlugIn, IOVDemandManagementPlugIn> {
  OV_CLASS(TOVDemandManagementPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
