#pragma once
// The synchronized planning plug-in: the Master Plan, Requirements Engine and
// Planning Engine applets in the menus, the two engines' parameter pages as
// hidden verbs, the supply management plug-in's Supply Recommendations as an
// alias, and the page that edits each engine service's parameters in the
// main window's keyed store.

#include "framework/OVPlugIn_CO.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_TLB.h"

inline const QString SynchronizedPlanningPlugInGUID = QStringLiteral("{F4AB298B-7305-11D1-B6F5-006008058B23}");
inline const QString MasterPlanVerbGUID = QStringLiteral("{F4AB298D-7305-11D1-B6F5-006008058B23}");
inline const QString ReqEngineVerbGUID = QStringLiteral("{F4AB298E-7305-11D1-B6F5-006008058B23}");
inline const QString PlanningEngineVerbGUID = QStringLiteral("{76F9C1D1-9BE5-11D1-BC57-00805F536E80}");
inline const QString ReqEngineParametersVerbGUID = QStringLiteral("{A209C152-3CEA-11D2-BCB1-00805F53AE3F}");
inline const QString PlanningEngineParametersVerbGUID = QStringLiteral("{A209C151-3CEA-11D2-BCB1-00805F53AE3F}");
inline const QString SupplyRecommendationsAliasGUID = QStringLiteral("{11E053DF-0ACB-11D2-B712-006008058B23}");

inline const QString ReqEngineServiceName = QStringLiteral("REQ: Requirements Engine Service");
inline const QString PlanningEngineServiceName = QStringLiteral("Planning Engine Service");

class TOVSynchronizedPlanningPlugIn : public TImplements<TOVPlugIn, IOVSynchronizedPlanningPlugIn> {
  OV_CLASS(TOVSynchronizedPlanningPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;

 private:
  void Init();
};
