/*
 * Gives the plug-in its name, hint and GUID, then ties each of three verb GUIDs to the form class
 * it opens: the signal list as an applet, and the creation and edition forms as modal dialogs with
 * the hidden option.
 */
#include "plugins/signaladministration/OVSignalAdministrationPlugIn_CO.h"

#include "plugins/signaladministration/OVSignalAdministrator_FRM.h"
#include "plugins/signaladministration/OVSignalCreationForm_FRM.h"

void TOVSignalAdministrationPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = 15002;
  FHint = 15003;
  FGUID = SignalAdministrationPlugInGUID;
  const OleVariant none = OleVariant::Null();
  AddVerb(SignalsVerbGUID, 15004, 15005, VerbTypeApplet, TOVContainedFormClass::Of<TOVSignalAdministrator>(), none, {},
          {});
  AddVerb(SignalCreatorVerbGUID, 15023, none, VerbTypeModalForm,
          TOVContainedFormClass::Of<TOVStdSignalCreationForm>(), none, {ovvoHidden}, {});
  AddVerb(SignalEditorVerbGUID, 15024, none, VerbTypeModalForm, TOVContainedFormClass::Of<TOVSignalEditionForm>(),
          none, {ovvoHidden}, {});
}
