/*
 * Declares the plug-in class and the GUID strings for it and its verbs, which its initialisation
 * hands over together with the applet forms.
 */
#pragma once
// The inventory analysis plug-in: the Inventory Value, Inventory Profile by
// Item, Changeover Optimization and Sourcing Profile applets.

#include "framework/OVPlugIn_CO.h"
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_TLB.h"

// These strings are identities: they must differ from one another, and changing one makes it a
// different plug-in or verb to whoever looks it up.
inline const QString InventoryAnalysisPlugInGUID = QStringLiteral("{14A37512-70A4-11D1-BC42-00805F53AEEF}");
inline const QString InventoryValueVerbGUID = QStringLiteral("{7FC9B2A0-6D88-11D1-BC42-00805F53AEEF}");
inline const QString InventoryProfileVerbGUID = QStringLiteral("{E688CB81-6FDE-11D1-BC42-00805F53AEEF}");
inline const QString ChangeoverOptimizationVerbGUID = QStringLiteral("{80100FBB-209D-11D2-83D2-006097B00644}");
inline const QString SourcingProfileVerbGUID = QStringLiteral("{0A97BC34-C523-11D2-BCA0-0008C710586E}");

class TOVInventoryAnalysisPlugIn : public TImplements<TOVPlugIn, IOVInventoryAnalysisPlugIn> {
  OV_CLASS(TOVInventoryAnalysisPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
