#pragma once
// The process modelling plug-in: Setup Optimization Rules and Sourcing
// Processes in the menus; Setup Class Detail, Setup Value Detail and
// Operations as hidden verbs that other applets open by GUID.

#include "framework/OVPlugIn_CO.h"
#include "plugins/processmodeling/OVProcessModelingPlugIn_TLB.h"

inline const QString ProcessModelingPlugInGUID = QStringLiteral("{B2D24241-AC88-11D1-BC53-00805F53AEEF}");
inline const QString SetupClassDetailVerbGUID = QStringLiteral("{693F9951-912E-11D1-BC5A-00805F53AE3F}");
inline const QString SetupValueDetailVerbGUID = QStringLiteral("{693F9952-912E-11D1-BC5A-00805F53AE3F}");
inline const QString SetupOptimizationRulesVerbGUID = QStringLiteral("{75B666C1-8E81-11D1-BC57-00805F53AE3F}");
inline const QString SourcingProcessesVerbGUID = QStringLiteral("{75B666C2-8E81-11D1-BC57-00805F53AE3F}");
inline const QString OperationsVerbGUID = QStringLiteral("{75B666C3-8E81-11D1-BC57-00805F53AE3F}");

class TOVProcessModelingPlugIn : public TImplements<TOVPlugIn, IOVProcessModelingPlugIn> {
  OV_CLASS(TOVProcessModelingPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
