/*
 * Gives the plug-in its identity and adds one applet verb, which carries the class of the form to
 * show.
 */
#include "plugins/buckets/OVBucketsPlugIn_CO.h"

#include "plugins/buckets/OVBucketsForm_FRM.h"

void TOVBucketsPlugin::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = 18401;
  FHint = OleVariant::Null();
  FGUID = BucketsPlugInGUID;
  AddVerb(BucketsVerbGUID, 18403, 18412, VerbTypeApplet, TOVContainedFormClass::Of<TOVBucketsForm>(),
          OleVariant::Null(), {}, {});
}
