#include "plugins/debug/OVDebugPlugIn_CO.h"

#include "plugins/debug/OVAutoTestsForm_FRM.h"
#include "plugins/debug/OVContextViewerForm_FRM.h"
#include "plugins/debug/OVNavigationViewerForm_FRM.h"
#include "plugins/debug/OVPlugInExplorerForm_FRM.h"
#include "plugins/debug/OVResourceModuleExplorerForm_FRM.h"
#include "plugins/debug/OVStringsTest_FRM.h"
#include "plugins/debug/OVSystemMonitorForm_FRM.h"
#include "plugins/debug/OVTestExplorerForm_FRM.h"
#include "plugins/debug/OVTraceViewerForm_FRM.h"
#include "plugins/debug/OVVerbExplorerForm_FRM.h"

void TOVDebugPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = QStringLiteral("Debug");
  FHint = QStringLiteral("GUI Framework debugging tools");
  FGUID = DebugPlugInGUID;

  const struct {
    const QString& guid;
    const char* name;
    TOVContainedFormClass formClass;
    bool hidden;
  } verbs[] = {
      {ContextViewerVerbGUID, "Context Viewer", TOVContainedFormClass::Of<TOVContextViewerForm>(), true},
      {NavigationViewerVerbGUID, "Navigation Viewer", TOVContainedFormClass::Of<TOVNavigationViewerForm>(), true},
      {TraceViewerVerbGUID, "Trace Viewer", TOVContainedFormClass::Of<TOVTraceViewerForm>(), false},
      {AutoTestsVerbGUID, "Auto Tests", TOVContainedFormClass::Of<TOVAutoTestsForm>(), false},
      {PlugInExplorerVerbGUID, "Plug-in Explorer", TOVContainedFormClass::Of<TOVPlugInExplorerForm>(), false},
      {VerbExplorerVerbGUID, "Verb Explorer", TOVContainedFormClass::Of<TOVVerbExplorerForm>(), false},
      {ResourceModuleExplorerVerbGUID, "Resource Module Explorer",
       TOVContainedFormClass::Of<TOVResourceModuleExplorerForm>(), false},
      {TestExplorerVerbGUID, "Test Explorer", TOVContainedFormClass::Of<TOVTestExplorerForm>(), false},
      {SystemMonitorVerbGUID, "System Monitor", TOVContainedFormClass::Of<TOVSystemMonitorForm>(), false},
      {StringsTestsVerbGUID, "Strings Tests", TOVContainedFormClass::Of<TOVStringsTestApplet>(), false},
  };
  const OleVariant none = OleVariant::Null();
  for (const auto& verb : verbs)
    AddVerb(verb.guid, QString::fromLatin1(verb.name), none, VerbTypeApplet, verb.formClass, none,
            verb.hidden ? TOVVerbOptions{ovvoHidden} : TOVVerbOptions{}, QString());
}
