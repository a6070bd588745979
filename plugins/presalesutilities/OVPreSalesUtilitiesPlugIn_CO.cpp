/*
 * Fills in the plug-in's name, hint and identity after the base class's own initialisation, then
 * adds one applet verb for the Data Browser form and one for the Schema Browser form.
 */
#include "plugins/presalesutilities/OVPreSalesUtilitiesPlugIn_CO.h"

#include "plugins/presalesutilities/OVDataBrowserForm_FRM.h"
#include "plugins/presalesutilities/OVSchemaBrowserForm_FRM.h"

void TOVPreSalesUtilitiesPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = 14501;
  FHint = 14502;
  FGUID = PreSalesUtilitiesPlugInGUID;
  const OleVariant none = OleVariant::Null();
  AddVerb(DataBrowserVerbGUID, 14527, 14528, VerbTypeApplet, TOVContainedFormClass::Of<TOVDataBrowserForm>(), none, {},
          {});
  AddVerb(SchemaBrowserVerbGUID, 14543, 14544, VerbTypeApplet, TOVContainedFormClass::Of<TOVSchemaBrowserForm>(), none,
          {}, {});
}
