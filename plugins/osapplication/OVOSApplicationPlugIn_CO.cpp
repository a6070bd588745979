/*
 * Fills the plug-in's verb table at start-up and adjusts the default rights of one of those verbs
 * later. PlugInInit joins the application group, adds the verbs, replaces the form of the top-tier
 * browser verb and registers three of the hidden verbs as administration pages. The number it
 * keeps for Scenarios is what OverrideVerbDefaultAccessRights compares against, so PlugInInit has
 * to run first.
 */
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"

#include "plugins/osapplication/OVAdministrationForm_FRM.h"
#include "plugins/osapplication/OVGroupDefinitionForm_FRM.h"
#include "plugins/osapplication/OVOSTopTierDataBrowserForm_FRM.h"
#include "plugins/osapplication/OVSecurityForm_FRM.h"
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"
#include "plugins/osapplication/OVVerbClassRelationsForm_FRM.h"
#include "plugins/osapplication/OVScenarioToolForm_FRM.h"

namespace {

const QString ApplicationGroupGUID = QStringLiteral("{DF6003E1-7007-11D1-9B93-00805F4955AC}");
const QString TopTierDataBrowserGUID = QStringLiteral("{B9A4EB06-7698-11D3-900A-0008C70A56B5}");

constexpr int32_t NoAccess = 2;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVOSApplicationPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  MergeWithPlugIn(ApplicationGroupGUID);
  FGUID = OSApplicationPlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    // A reference suffices because the GUID strings are namespace-level constants that outlive
    // this local table.
    const QString& guid;
    int32_t name, hint, type;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
    const char* menu;
  } verbs[] = {
      {ScenariosVerbGUID, 15607, 15609, VerbTypeCommonTool, Form<TOVScenarioToolForm>(), {}, ""},
      {SystemAdministrationVerbGUID, 15608, 15610, VerbTypeModalForm, Form<TOVAdministrationForm>(), {}, "MTools"},
      {VerbClassRelationsVerbGUID, 15642, 15643, VerbTypeModalForm, Form<TOVVerbClassRelationsForm>(), {ovvoHidden},
       ""},
      {SecurityVerbGUID, 15655, 15656, VerbTypeApplet, Form<TOVSecurityForm>(), {ovvoHidden}, ""},
      {GroupDefinitionsVerbGUID, 15657, 15658, VerbTypeApplet, Form<TOVGroupDefinitionForm>(), {ovvoHidden}, ""},
      {UsersSecurityVerbGUID, 15663, 15664, VerbTypeApplet, Form<TOVUsersSecurityForm>(), {ovvoHidden}, ""},
  };
  for (const auto& verb : verbs) {
    const int32_t number = AddVerb(verb.guid, verb.name, verb.hint, verb.type, verb.formClass, none, verb.options,
                                   QString::fromLatin1(verb.menu));
    // Scenarios comes first in the table, so the separator falls between it and System
    // Administration.
    if (verb.guid == ScenariosVerbGUID) {
      ScenariosVerbNumber = number;
      AddSeparator();
    }
  }
  OverrideVerb(TopTierDataBrowserGUID, Form<TOVOSTopTierDataBrowserForm>());

  // A missing browser and a browser without the service both leave sysInfos null and end in the
  // same exception, raised after the verbs have been added.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos)
    throw EOleSysError(QStringLiteral("The object-server application plug-in finds no sys-infos service"),
                       E_NOINTERFACE);
  // The pages are registered in this order, which is the reverse of their order in the verb table.
  for (const QString& page : {UsersSecurityVerbGUID, GroupDefinitionsVerbGUID, SecurityVerbGUID})
    sysInfos->RegisterAdministrationPage(page);
}

void TOVOSApplicationPlugIn::OverrideVerbDefaultAccessRights(int32_t verbNumber, int32_t& rights) {
  // The inherited rights are set first so that the restriction below has the last word. With no
  // browser, or one with multiple documents, they stay as inherited.
  TOVPlugIn::OverrideVerbDefaultAccessRights(verbNumber, rights);
  if (verbNumber != ScenariosVerbNumber) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && !browser->Get_MultipleDocuments()) rights = NoAccess;
}
