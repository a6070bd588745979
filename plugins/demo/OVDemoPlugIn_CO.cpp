/*
 * Gives the demo plug-in its name, hint and GUID, then offers its test applets as verbs. One table
 * pairs each verb's GUID and texts with the form class to create, and one loop turns the rows into
 * AddSeparator and AddVerb calls. A new applet needs its form header included and a row added; the
 * row's place sets its place in the order of calls.
 */
#include "plugins/demo/OVDemoPlugIn_CO.h"

#include "plugins/demo/OVAppletCreationTestForm_FRM.h"
#include "plugins/demo/OVAppletToolbarTestForm_FRM.h"
#include "plugins/demo/OVCompoundAppletTestForm_FRM.h"
#include "plugins/demo/OVEmptyTestForm_FRM.h"
#include "plugins/demo/OVIntlTestForm_FRM.h"
#include "plugins/demo/OVMemTestAppletForm_FRM.h"
#include "plugins/demo/OVMemTestMasterDetailAppletForm_FRM.h"
#include "plugins/demo/OVPelno4Form_FRM.h"
#include "plugins/demo/OVTraceTestForm_FRM.h"

void TOVDemoPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = QStringLiteral("Demo");
  FHint = QStringLiteral("Demonstration plug-in");
  FGUID = DemoPlugInGUID;

  // The guid members are references, so the table relies on the header's constants outliving it;
  // those are namespace-scope objects, while the table is gone when the call returns.
  const struct {
    bool separatorBefore;
    const QString& guid;
    const char* name;
    const char* hint;  // nullptr: no hint
    TOVContainedFormClass formClass;
  } verbs[] = {
      {true, AppletCreationTestVerbGUID, "Applet Creation Test", "Test of applet creation into self or view.",
       TOVContainedFormClass::Of<TOVAppletCreationTestForm>()},
      {false, IntlTestVerbGUID, "Internationalization Test", "Test of message services and others.",
       TOVContainedFormClass::Of<TOVIntlTestForm>()},
      {false, TraceTestVerbGUID, "Trace Test", "Test of tracing service.", TOVContainedFormClass::Of<TOVTraceTestForm>()},
      {false, CompoundAppletTestVerbGUID, "Compound Applet Test", "Tests the ability to create compound applets.",
       TOVContainedFormClass::Of<TOVCompoundAppletTestForm>()},
      {true, Pelno4VerbGUID, "PELNO 4 Emulator", nullptr, TOVContainedFormClass::Of<TOVPelno4Form>()},
      {true, ToolbarTestVerbGUID, "Toolbar Test", "Applet Toolbar Test", TOVContainedFormClass::Of<TOVAppletToolbarTestForm>()},
      {false, EmptyTestFormVerbGUID, "Empty Test Form", "Empty form used for test purposes.",
       TOVContainedFormClass::Of<TOVEmptyTestForm>()},
      {true, AppletMemTestVerbGUID, "Applet Mem Test", "Empty applet used to verify memory leaks.",
       TOVContainedFormClass::Of<TOVMemTestAppletForm>()},
      {false, MasterDetailMemTestVerbGUID, "M/D Applet Mem Test",
       "Empty master/detail applet used to verify memory leaks.",
       TOVContainedFormClass::Of<TOVMemTestMasterDetailAppletForm>()},
  };
  const OleVariant none = OleVariant::Null();
  for (const auto& verb : verbs) {
    // The separator is added before its row's verb, so a true flag opens a group: the first four
    // rows follow one separator, and the PELNO 4 row stands alone between two more.
    if (verb.separatorBefore) AddSeparator();
    // A null hint is passed on as a Null variant, not as an empty text.
    AddVerb(verb.guid, QString::fromLatin1(verb.name), verb.hint ? OleVariant(QString::fromLatin1(verb.hint)) : none,
            VerbTypeApplet, verb.formClass, none, TOVVerbOptions{}, QString());
  }
}
