/*
 * Gives the plug-in its name, hint and GUID and registers two memory-test applets. The verbs come
 * from a local table and are added in its order, after a separator.
 */
#include "plugins/osdemo/OVOSDemoPlugIn_CO.h"

#include "plugins/osdemo/OVMemTestDataAppletForm_FRM.h"
#include "plugins/osdemo/OVMemTestSingleDatasetForm_FRM.h"

void TOVOSDemoPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = QStringLiteral("Demo");
  FHint = QStringLiteral("Demonstration plug-in");
  FGUID = OSDemoPlugInGUID;

  const struct {
    // The reference is bound to a constant at namespace scope, which outlives the table. A further
    // verb needs only another row.
    const QString& guid;
    const char* name;
    const char* hint;
    TOVContainedFormClass formClass;
  } verbs[] = {
      {DataAppletMemTestVerbGUID, "Data Applet Mem Test", "Empty master/detail applet used to verify memory leaks.",
       TOVContainedFormClass::Of<TOVMemTestDataAppletForm>()},
      {DatasetMemTestVerbGUID, "Data Applet (Dataset) Mem Test", "Single dataset applet used to verify memory leaks.",
       TOVContainedFormClass::Of<TOVMemTestSingleDatasetForm>()},
  };
  const OleVariant none = OleVariant::Null();
  AddSeparator();
  for (const auto& verb : verbs)
    AddVerb(verb.guid, QString::fromLatin1(verb.name), QString::fromLatin1(verb.hint), VerbTypeApplet, verb.formClass,
            none, {}, QString());
}
