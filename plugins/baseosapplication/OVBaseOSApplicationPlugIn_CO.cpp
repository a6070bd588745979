/*
 * Completes the application plug-in's group with this plug-in's forms. PlugInInit merges into the
 * group, gives two existing verbs new forms, adds four hidden verbs and registers three of these
 * as administration pages. It also notes the number of the Scenarios verb, which
 * OverrideVerbDefaultAccessRights compares against when it decides the rights.
 */
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"

#include "plugins/baseosapplication/OVDBParametersForm_FRM.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"
#include "plugins/baseosapplication/OVScenarioParametersForm_FRM.h"
#include "plugins/baseosapplication/OVScenarioToolWithParamsForm_FRM.h"
#include "plugins/baseosapplication/OVUDFForm_FRM.h"
#include "plugins/baseosapplication/OVUsersAndAppletsSecurityForm_FRM.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"

namespace {

const QString ApplicationGroupGUID = QStringLiteral("{DF6003E1-7007-11D1-9B93-00805F4955AC}");
constexpr int32_t NoAccess = 2;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVBaseOSApplicationPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  MergeWithPlugIn(ApplicationGroupGUID);
  FGUID = BaseOSApplicationPlugInGUID;

  OverrideVerb(ScenariosVerbGUID, Form<TOVScenarioToolWithParamsForm>());
  // Has to follow the override at once: the count is taken as the number of the verb just handled,
  // and a verb added in between would move the access rule to the wrong one.
  ScenariosVerbNumber = Get_VerbCount();
  const OleVariant none = OleVariant::Null();
  const auto hidden = [&](const QString& guid, int32_t name, int32_t hint, int32_t type, TOVContainedFormClass form) {
    AddVerb(guid, name, hint, type, form, none, {ovvoHidden}, QString());
  };
  hidden(SystemParametersVerbGUID, 15703, 15704, VerbTypeModalForm, Form<TOVScenarioParametersForm>());
  hidden(JobAutomationVerbGUID, 15706, 15707, VerbTypeApplet, Form<TOVJobAutomationForm>());
  OverrideVerb(UsersSecurityVerbGUID, Form<TOVUsersAndAppletsSecurityForm>());
  hidden(DBParametersVerbGUID, 15717, 15718, VerbTypeApplet, Form<TOVDBParametersForm>());
  hidden(UDFsVerbGUID, 15720, 15721, VerbTypeApplet, Form<TOVUDFForm>());

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos)
    throw EOleSysError(QStringLiteral("The base object-server application plug-in finds no sys-infos service"),
                       E_NOINTERFACE);
  // The System Parameters verb is left out, being a modal dialog and not a page.
  for (const QString& page : {DBParametersVerbGUID, UDFsVerbGUID, JobAutomationVerbGUID})
    sysInfos->RegisterAdministrationPage(page);
}

void TOVBaseOSApplicationPlugIn::OverrideVerbDefaultAccessRights(int32_t verbNumber, int32_t& rights) {
  // The ancestor goes first so that the rule below has the last word; without a browser form the
  // inherited rights stand.
  TOVPlugIn::OverrideVerbDefaultAccessRights(verbNumber, rights);
  if (verbNumber != ScenariosVerbNumber) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && !browser->Get_MultipleDocuments()) rights = NoAccess;
}
