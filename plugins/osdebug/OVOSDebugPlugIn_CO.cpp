/*
 * Hooks the plug-in into the debug plug-in's group: after the base set-up it names the plug-in to
 * merge with, puts its own form behind the Verb Explorer verb and adds two hidden applet verbs.
 */
#include "plugins/osdebug/OVOSDebugPlugIn_CO.h"

#include "plugins/debug/OVDebugPlugIn_CO.h"
#include "plugins/osdebug/OVOSNavigationViewerForm_FRM.h"
#include "plugins/osdebug/OVOSVerbExplorerForm_FRM.h"
#include "plugins/osdebug/OVSubscriptionViewerForm_FRM.h"

void TOVOSDebugPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  MergeWithPlugIn(DebugPlugInGUID);
  FGUID = OSDebugPlugInGUID;
  // The verb keeps the GUID it already has, so only the form class behind it changes.
  OverrideVerb(VerbExplorerVerbGUID, TOVContainedFormClass::Of<TOVOSVerbExplorerForm>());
  const OleVariant none = OleVariant::Null();
  AddVerb(MissingNavigationViewerVerbGUID, QStringLiteral("Missing Navigation Viewer"), none, VerbTypeApplet,
          TOVContainedFormClass::Of<TOVOSNavigationViewerForm>(), none, TOVVerbOptions{ovvoHidden}, QString());
  AddVerb(SubscriptionViewerVerbGUID, QStringLiteral("Subscription Viewer"), none, VerbTypeApplet,
          TOVContainedFormClass::Of<TOVSubscriptionViewerForm>(), none, TOVVerbOptions{ovvoHidden}, QString());
}
