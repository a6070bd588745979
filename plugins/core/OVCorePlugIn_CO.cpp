// The core plug-in: its hidden verbs and the editor map.
//
// - `TOVCorePlugIn` ("OVCorePlugIn.OVCorePlugIn20", third in the default profile's plug-ins) adds its verbs hidden,
//   in table order, with no menu path; only the colour preferences page (19) has a caption and hint of its own.
//   Service verbs 12 and 17: `ExecuteService` finds the container's form controller through the handle table
//   (`Get_FormControler`) and aggregates a new `TOVHorizonOptionsInnerObject` or `TOVColorOptionsInnerObject`
//   (`TOVOptionsInnerObject::Create`) into it, so the caller answers `IOVHorizonOptions` or `IOVColorOptions` and
//   `IOVOptions`; without a form controller the call fails; any other verb number does nothing there.
// - At initialisation it writes the editor map into the sys-infos store: key `ServiceParametersEditorKeyPrefix`
//   ("{0AA61069-D56B-11D2-9BE3-00805F4955AC}") + a server service name or "Default", value the editor verb's GUID
//   as a string variant (keys compared exactly; a later write replaces a value); and registers page
//   {8C1DCCF2-5876-11D2-9BCE-00805F4955AC} (the store lists a page once).

#include "plugins/core/OVCorePlugIn_CO.h"

#include "platform/com/HandleTable.h"
#include "plugins/core/OVBusinessPartnerPicker_FRM.h"
#include "plugins/core/OVColorOptions_FRM.h"
#include "plugins/core/OVColorOptions_O.h"
#include "plugins/core/OVColorPreferences_FRM.h"
#include "plugins/core/OVBillOfMaterialGrid_FRM.h"
#include "plugins/core/OVOperationGrid_FRM.h"
#include "plugins/core/OVHorizonOptions_FRM.h"
#include "plugins/core/OVHorizonOptions_O.h"
#include "plugins/core/OVItemPickerForm_FRM.h"
#include "plugins/core/OVResourcePicker_FRM.h"
#include "plugins/core/OVServiceParameters_FRM.h"
#include "plugins/core/OVSetupClassPicker_FRM.h"
#include "plugins/core/OVSitePicker_FRM.h"
#include "plugins/core/OVSourcingProcessPicker_FRM.h"

namespace {

constexpr int32_t SCoreName = 18801;

struct TVerbRow {
  const QString& guid;
  int32_t name;
  int32_t type;
  TOVContainedFormClass formClass;
};

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

// The controller of the form behind container, or the reason why there is none.
TOVFormControler* ControllerOf(IOVContainerForm* container, const char* options) {
  auto* controller = container ? THandleTable::Global().FindAs<TOVFormControler>(
                                     uint32_t(container->Get_FormControler()), HandleKindFormControler)
                               : nullptr;
  if (!controller)
    throw EOleSysError(QStringLiteral("The %1 options need the form of the applet that holds them")
                           .arg(QLatin1String(options)),
                       E_INVALIDARG);
  return controller;
}

}  // namespace

void TOVCorePlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SCoreName;
  FHint = OleVariant::Null();
  FGUID = CorePlugInGUID;
  FVisible = false;

  const TVerbRow verbs[] = {
      {ResourcePickerVerbGUID, 18802, VerbTypeApplet, Form<TOVResourcePicker>()},
      {ItemPickerVerbGUID, 18803, VerbTypeApplet, Form<TOVItemPickerForm>()},
      {SitePickerVerbGUID, 18804, VerbTypeApplet, Form<TOVSitePicker>()},
      {SourcingProcessPickerVerbGUID, 18805, VerbTypeApplet, Form<TOVSourcingProcessPickerForm>()},
      {SetupClassPickerVerbGUID, 18806, VerbTypeApplet, Form<TOVSetupClassPicker>()},
      {BusinessPartnerPickerVerbGUID, 18838, VerbTypeApplet, Form<TOVBusinessPartnerPickerForm>()},
      {OperationGridVerbGUID, 18807, VerbTypeApplet, Form<TOVOperationGridForm>()},
      {BillOfMaterialGridVerbGUID, 18811, VerbTypeApplet, Form<TOVBillOfMaterialGridForm>()},
      {IntegrationParametersVerbGUID, 18812, VerbTypeApplet, Form<TOVIntegrationServiceParametersForm>()},
      {DefaultParametersVerbGUID, 18813, VerbTypeApplet, Form<TOVDefaultServiceParametersForm>()},
      {GenerateBucketsParametersVerbGUID, 18809, VerbTypeApplet,
       Form<TOVGenerateBucketPeriodsServiceParametersForm>()},
      {HorizonServiceVerbGUID, 18823, VerbTypeService, {}},
      {HorizonOptionsPageVerbGUID, 18822, VerbTypeApplet, Form<TOVHorizonOptionsInnerForm>()},
      {LatenessPreferencesVerbGUID, 18826, VerbTypeApplet, Form<TOVLatenessPreferencesForm>()},
      {ConstraintPreferencesVerbGUID, 18827, VerbTypeApplet, Form<TOVConstraintPreferencesForm>()},
      {OrderPreferencesVerbGUID, 18835, VerbTypeApplet, Form<TOVOrderPreferencesForm>()},
      {ColorServiceVerbGUID, 18839, VerbTypeService, {}},
      {ColorOptionsPageVerbGUID, 18840, VerbTypeApplet, Form<TOVColorOptionsInnerForm>()},
  };
  const OleVariant none = OleVariant::Null();
  for (const TVerbRow& row : verbs) {
    const int32_t number = AddVerb(row.guid, row.name, none, row.type, row.formClass, none, {ovvoHidden}, {});
    if (row.guid == HorizonServiceVerbGUID) m_horizonServiceVerb = number;
    if (row.guid == ColorServiceVerbGUID) m_colorServiceVerb = number;
  }
  // Only the colour preferences page has a caption and a hint of its own.
  AddVerb(ColorPreferencesVerbGUID, 18841, 18843, VerbTypeApplet, Form<TOVColorPreferencesForm>(), 18842,
          {ovvoHidden}, {});

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos) throw EOleSysError(QStringLiteral("The core plug-in finds no sys-infos service"), E_NOINTERFACE);
  const std::pair<const char*, const QString&> editors[] = {
      {"Default", DefaultParametersVerbGUID},
      {"Halvresk Integration Service", IntegrationParametersVerbGUID},
      {"BR: Generate all buckets", GenerateBucketsParametersVerbGUID},
  };
  for (const auto& [service, verb] : editors)
    sysInfos->SetAppRegistryValue(ServiceParametersEditorKeyPrefix + QLatin1String(service), OleVariant(verb));
  sysInfos->RegisterPreferencesPage(ColorPreferencesVerbGUID);
}

OleVariant TOVCorePlugIn::ExecuteService(int32_t verbNumber, IOVContainerForm* container) {
  OleVariant result = TOVPlugIn::ExecuteService(verbNumber, container);
  if (verbNumber == m_horizonServiceVerb)
    TOVOptionsInnerObject::Create<TOVHorizonOptionsInnerObject>(ControllerOf(container, "horizon"));
  else if (verbNumber == m_colorServiceVerb)
    TOVOptionsInnerObject::Create<TOVColorOptionsInnerObject>(ControllerOf(container, "colour"));
  return result;
}
