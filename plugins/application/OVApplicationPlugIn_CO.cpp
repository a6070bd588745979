/*
 * Describes the plug-in's verbs in one table and adds a verb for each row when the plug-in is
 * initialised. PlugInInit keeps the numbers that AddVerb returns for Exit and Script Management,
 * and the two overrides after it compare against them, so they rely on PlugInInit having run.
 * Initialisation ends by announcing the preference pages to the main window's sys-infos service.
 */
#include "plugins/application/OVApplicationPlugIn_CO.h"

#include "plugins/application/OVAppletNotAvailableForm_FRM.h"
#include "plugins/application/OVAppletToolForm_FRM.h"
#include "plugins/application/OVDesktopToolForm_FRM.h"
#include "plugins/application/OVDidYouKnowForm_FRM.h"
#include "plugins/application/OVScriptingForm_FRM.h"
#include "plugins/application/OVUserPreferencesForm_FRM.h"
#include "plugins/application/OVTopTierDataBrowserForm_FRM.h"

namespace {

constexpr int32_t SApplicationHint = 12011;
constexpr int32_t SApplication = 12012;

// The guid member is a reference, so a row must be built from a string that outlives the table, as
// the namespace-scope GUID constants do. The hint and caption are variants because a row may give
// either a number or Null.
struct TVerbRow {
  const QString& guid;
  int32_t name;
  OleVariant hint;
  int32_t type;
  TOVContainedFormClass formClass;
  OleVariant caption;
  TOVVerbOptions options;
  const char* menu;
  bool separatorBefore;
};

}  // namespace

void TOVApplicationPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SApplication;
  FHint = SApplicationHint;
  FGUID = ApplicationPlugInGUID;

  const OleVariant none = OleVariant::Null();
  // Rows are added from top to bottom. Exit is the one row with an empty form class, as its work
  // is done in ExecuteService.
  const TVerbRow verbs[] = {
      {WindowsToolVerbGUID, 12013, 12022, VerbTypeCommonTool, TOVContainedFormClass::Of<TOVNavigationToolForm>(),
       none, {ovvoAutoExecute}, "", false},
      {AppletsToolVerbGUID, 12016, 12025, VerbTypeCommonTool, TOVContainedFormClass::Of<TOVAppletToolForm>(), none,
       {ovvoAutoExecute}, "", false},
      {NavigationHistoryToolVerbGUID, 12014, 12023, VerbTypeCommonTool,
       TOVContainedFormClass::Of<TOVHistoryToolForm>(), none, {}, "", false},
      {OptionsVerbGUID, 12018, 12027, VerbTypeModalForm, TOVContainedFormClass::Of<TOVUserPreferencesForm>(), none,
       {}, "MView", true},
      {ScriptingVerbGUID, 12162, 12164, VerbTypeModalForm, TOVContainedFormClass::Of<TOVScriptingForm>(), 12163,
       {ovvoHidden, ovvoSingleInstance}, "MTools", false},
      {ExitVerbGUID, 12020, 12029, VerbTypeService, {}, none, {ovvoSystem}, "", true},
      {AppletNotAvailableVerbGUID, 12021, none, VerbTypeApplet,
       TOVContainedFormClass::Of<TOVAppletNotAvailableForm>(), none, {ovvoHidden, ovvoSystem}, "", false},
      {DidYouKnowVerbGUID, 12040, 12041, VerbTypeModalForm, TOVContainedFormClass::Of<TOVDidYouKnowForm>(), 12042,
       {ovvoHidden}, "", false},
      {DisplayPreferencesVerbGUID, 12125, 12127, VerbTypeApplet,
       TOVContainedFormClass::Of<TOVDisplayPreferencesForm>(), 12126, {ovvoHidden}, "", false},
      {ViewPreferencesVerbGUID, 12128, 12130, VerbTypeApplet, TOVContainedFormClass::Of<TOVViewPreferencesForm>(),
       12129, {ovvoHidden}, "", false},
      {MonitoringPreferencesVerbGUID, 12131, 12133, VerbTypeApplet,
       TOVContainedFormClass::Of<TOVMonitoringPreferencesForm>(), 12132, {ovvoHidden}, "", false},
      {AutoNavPreferencesVerbGUID, 12169, 12171, VerbTypeApplet,
       TOVContainedFormClass::Of<TOVAutoNavPreferencesForm>(), 12170, {ovvoHidden}, "", false},
      // Not single-instance: each outside component gets a browser of its own.
      {TopTierDataBrowserVerbGUID, 12183, none, VerbTypeApplet,
       TOVContainedFormClass::Of<TOVTopTierDataBrowserForm>(), none, {ovvoHidden}, "", false},
  };
  for (const TVerbRow& row : verbs) {
    if (row.separatorBefore) AddSeparator();
    const int32_t number = AddVerb(row.guid, row.name, row.hint, row.type, row.formClass, row.caption, row.options,
                                   QString::fromLatin1(row.menu));
    // The numbers are picked up by GUID and not by position, so rows can be moved or inserted
    // without breaking the two overrides below.
    if (row.guid == ExitVerbGUID) m_exitVerb = number;
    if (row.guid == ScriptingVerbGUID) m_scriptingVerb = number;
  }

  // A missing main window and one without the service end alike: sysInfos is null and
  // initialisation fails, although the verbs have been added by then.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos)
    throw EOleSysError(QStringLiteral("The application plug-in finds no sys-infos service"), E_NOINTERFACE);
  for (const QString& page : {DisplayPreferencesVerbGUID, ViewPreferencesVerbGUID, MonitoringPreferencesVerbGUID,
                              AutoNavPreferencesVerbGUID, UnofferedPreferencesPageGUID})
    sysInfos->RegisterPreferencesPage(page);
}

// The base handles the verb first and its result is returned unchanged. For Exit the close is only
// requested, so this call can still return to its caller; without a main window nothing more
// happens.
OleVariant TOVApplicationPlugIn::ExecuteService(int32_t verbNumber, IOVContainerForm* container) {
  OleVariant result = TOVPlugIn::ExecuteService(verbNumber, container);
  if (verbNumber == m_exitVerb)
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->DelayedClose(1);
  return result;
}

// The table gives Script Management the modal form type, so its number has to be excluded here
// before the base is asked.
bool TOVApplicationPlugIn::GetIsVerbFormClassModal(int32_t verbNumber) {
  return verbNumber != m_scriptingVerb && TOVPlugIn::GetIsVerbFormClassModal(verbNumber);
}
