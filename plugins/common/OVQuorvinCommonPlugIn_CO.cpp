/*
 * Announces two value mappers to the browser's mapper service, turns off a fixed list of
 * preferences and makes a mapper when one of its verbs is run. PlugInInit ties each mapper's name
 * to a verb GUID and keeps the number AddVerb gives; ExecuteService compares against those
 * numbers, so PlugInInit has to run first.
 */
#include "plugins/common/OVQuorvinCommonPlugIn_CO.h"

#include "plugins/common/OVQuorvinMappers_CO.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {
constexpr int32_t SQuorvinCommon = 18001;
constexpr int32_t SQuorvinTypeStatusMapper = 18003;
constexpr int32_t SQuorvinParametersMapper = 18005;

template <class I>
ComPtr<I> Service(IOVBrowserForm* browser, const char* what) {
  // A missing browser and a browser without the interface both end in the E_NOINTERFACE error, so
  // callers use the result without a null check.
  ComPtr<I> service = browser ? QueryTo<I>(browser) : nullptr;
  if (!service)
    throw EOleSysError(QStringLiteral("The common plug-in finds no %1").arg(QLatin1String(what)), E_NOINTERFACE);
  return service;
}

OleVariant AsDispatch(TOVMapper* mapper) {
  // Holds a reference while the variant is built, since the caller passes a bare new object.
  ComPtr<IOVMapper> held(static_cast<IOVMapper*>(mapper));
  return OleVariant(static_cast<IDispatch*>(held.get()));
}
}  // namespace

const QStringList QuorvinDisabledPreferences = {
    QStringLiteral("{4DE8A794-1F4B-11D3-97D0-0008C760B027}"), QStringLiteral("{4DE8A795-1F4B-11D3-97D0-0008C760B027}"),
    QStringLiteral("{4DE8A796-1F4B-11D3-97D0-0008C760B027}"), QStringLiteral("{4DE8A797-1F4B-11D3-97D0-0008C760B027}"),
    QStringLiteral("{4DE8A798-1F4B-11D3-97D0-0008C760B027}"), QStringLiteral("{4DE8A799-1F4B-11D3-97D0-0008C760B027}")};

void TOVQuorvinCommonPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = Service<IOVMapperService>(browser.get(), "mapper service");
  mappers->RegisterMapper(TypeStatusMapperName, TypeStatusMapperVerbGUID);
  mappers->RegisterMapper(ParametersMapperName, ParametersMapperVerbGUID);

  FName = SQuorvinCommon;
  FGUID = QuorvinCommonPlugInGUID;
  FVisible = false;

  m_typeStatusVerb =
      AddVerb(TypeStatusMapperVerbGUID, SQuorvinTypeStatusMapper, {}, VerbTypeService, {}, {}, {ovvoHidden}, {});
  m_parametersVerb =
      AddVerb(ParametersMapperVerbGUID, SQuorvinParametersMapper, {}, VerbTypeService, {}, {}, {ovvoHidden}, {});

  ComPtr<IOVPreferencesService> preferences = Service<IOVPreferencesService>(browser.get(), "preferences service");
  // The first refusal raises an error through OleCheck and leaves the remaining names untouched.
  for (const QString& name : QuorvinDisabledPreferences) OleCheck(preferences->DisablePreference(name));
}

OleVariant TOVQuorvinCommonPlugIn::ExecuteService(int32_t verbNumber, IOVContainerForm* container) {
  // The base runs for the mapper verbs too; its result counts for the other verbs.
  OleVariant result = TOVPlugIn::ExecuteService(verbNumber, container);
  if (verbNumber == m_typeStatusVerb) return AsDispatch(new TOVQuorvinTypeStatusMapper);
  if (verbNumber == m_parametersVerb) return AsDispatch(new TOVQuorvinParametersMapper);
  return result;
}
