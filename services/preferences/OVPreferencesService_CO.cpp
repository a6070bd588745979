/*
 * Keeps user preferences as strings under HKEY_CURRENT_USER, below a key that the system
 * information service names. Public methods report through HRESULTs, with Guarded turning
 * exceptions into codes. Registry failures take another way: Read and Write show them in a dialog
 * and return normally, so the caller sees success. The list of disabled names lives in memory only
 * and makes GetPreference answer with an empty value.
 */
#include "services/preferences/OVPreferencesService_CO.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/registry/Registry.h"

// A preference's number is its position counted from 1, so the order is part of the contract:
// number 3 is "Display Precision", number 4 "Display Unit". Inserting an entry would renumber
// those after it, and the bound 22 is repeated in NameOf and ResetToDefaults. Reading does not
// consult the defaults here; ResetToDefaults writes them.
const TOVPreferenceInfo COVPreferences[22] = {
    {"Font Name", "MS Shell Dlg"},
    {"Font Size", "8"},
    {"Display Precision", "2"},
    {"Display Unit", "b"},
    {"Trace Level", "h"},
    {"Trace Enable", "0"},
    {"Setup View", "a"},
    {"Setup View Threshold", "50"},
    {"Drill Down Position", "s"},
    {"Font Style", ""},
    {"Auto Dock On Drill-Down", "1"},
    {"Did You Know At Start-Up", "1"},
    {"Did You Know Next Msg", "2"},
    {"Applet In Active Document", "1"},
    {"Drill Down Real Estate", "50"},
    {"Broadcast User Preferences Change", "1"},
    {"AutoNAV MRU Count", "4"},
    {"Drill Down Transaction", "s"},
    {"Option Form Auto Sizing", "a"},
    {"Ask Before Close", "1"},
    {"Choose Profile At Startup", "1"},
    {"Font Charset", "1"},
};

namespace {
constexpr int32_t SPreferencesReset = 13163;
constexpr int32_t TraceWarning = 3;

// A wide or narrow string names the preference; anything else is its number.
bool IsName(const OleVariant& id) { return id.VarType() == varOleStr || id.VarType() == varString; }

QString NameOf(const OleVariant& id) {
  // A string is taken as the name without a check against the table, so the string "3" means a
  // value called 3, while the number 3 means "Display Precision".
  if (IsName(id)) return id.ToString();
  const int32_t number = id.ToInteger();
  if (number < 1 || number > 22)
    throw Exception(QStringLiteral("Unknown user preference ID! (%1)").arg(number));
  return QLatin1String(COVPreferences[number - 1].name);
}

void Inform(const QString& heading, const Exception& e) {
  LocMessageDlg(heading + QStringLiteral("\r\r") + e.Message(), mtInformation, {mbOK}, 0);
}
}  // namespace

TOVPreferencesService::TOVPreferencesService() {
  // Makes "font name" and "Font Name" the same disabled preference, as registry value names also
  // ignore case.
  m_disabled.SetCaseSensitive(false);
}

template <class F>
HRESULT TOVPreferencesService::Guarded(F&& body) {
  // Exceptions must not leave a method that answers with an HRESULT, so whatever the body raises
  // is caught here.
  try {
    body();
    return S_OK;
  } catch (...) {
    return SafeCallException(std::current_exception());
  }
}

QString TOVPreferencesService::PreferencesKey() {
  ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(GetBrowserForm().get());
  if (!infos) throw Exception(QStringLiteral("The preferences service finds no system information service"));
  return infos->Get_ClientRegistryKey() + QLatin1Char('\\') + infos->Get_PreferencesKeyName();
}

void TOVPreferencesService::Read(const OleVariant& id, QString& value) {
  // Resolved outside the try block: a missing system information service thus becomes a failure
  // code from Guarded, not a dialog.
  const QString key = PreferencesKey();
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    // The second argument creates the key when it does not exist, so even a first read leaves the
    // key behind.
    if (!registry.OpenKey(key, true)) throw Exception(QStringLiteral("Cannot open registry for preference lookup!"));
    value = registry.ReadString(NameOf(id));
  } catch (const Exception& e) {
    // Since the failure is swallowed here, the empty value is what the caller gets, and
    // GetPreferenceDef replaces it with its default.
    value.clear();
    Inform(QStringLiteral("An error occured while getting a user preference!"), e);
  }
}

void TOVPreferencesService::Write(const OleVariant& id, const QString& value) {
  const QString key = PreferencesKey();
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKey(key, true)) throw Exception(QStringLiteral("Cannot open registry for preference lookup!"));
    registry.WriteString(NameOf(id), value);
  } catch (const Exception& e) {
    Inform(QStringLiteral("An error occured while setting a user preference!"), e);
  }
}

HRESULT TOVPreferencesService::GetPreference(const OleVariant& id, QString& value) {
  value.clear();
  return Guarded([&] {
    // A disabled name is answered with success and an empty value, so through GetPreferenceDef the
    // caller receives its own default. The registry is not read.
    if (IsName(id) && m_disabled.IndexOf(id.ToString()) >= 0) {
      if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(GetBrowserForm().get()))
        trace->Trace(TraceWarning, QStringLiteral("Accessing a disabled preference."));
      return;
    }
    Read(id, value);
  });
}

HRESULT TOVPreferencesService::SetPreference(const OleVariant& id, const QString& value) {
  return Guarded([&] { Write(id, value); });
}

HRESULT TOVPreferencesService::GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) {
  const HRESULT result = GetPreference(id, value);
  // Empty text stands for not set, so a preference stored as empty also yields the default. After
  // a failure code the value stays empty.
  if (result >= 0 && value.isEmpty()) value = defaultValue;
  return result;
}

HRESULT TOVPreferencesService::ResetToDefaults() {
  return Guarded([&] {
    // Written by number, which NameOf turns back into the same table row: id 4 writes "b" under
    // "Display Unit".
    for (int32_t id = 1; id <= 22; ++id) Write(OleVariant(id), QLatin1String(COVPreferences[id - 1].defaultValue));
    ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GetBrowserForm().get());
    // The text comes from the internationalisation service when the browser form offers it, else
    // from the local lookup.
    LocMessageDlg(intl ? intl->GetResMsg(SPreferencesReset) : GetResMsg(SPreferencesReset), mtInformation, {mbOK}, 0);
  });
}

HRESULT TOVPreferencesService::DisablePreference(const QString& name) {
  return Guarded([&] {
    // The name is not checked against the table, and one already listed in another case is not
    // added again.
    if (m_disabled.IndexOf(name) < 0) m_disabled.Add(name);
  });
}

HRESULT TOVPreferencesService::Get_DisabledCount(int32_t& value) {
  value = m_disabled.Count();
  return S_OK;
}

HRESULT TOVPreferencesService::Get_DisabledPreferences(int32_t index, QString& value) {
  return Guarded([&] {
    // Valid indexes run from 0 to the count less 1, in contrast to preference numbers, which start
    // at 1.
    if (index < 0 || index >= m_disabled.Count())
      throw Exception(QStringLiteral("Disabled preference index out of range: %1").arg(index));
    value = m_disabled.Strings(index);
  });
}

HRESULT TOVPreferencesService::IsPreferenceDisabled(const QString& name, bool& value) {
  value = m_disabled.IndexOf(name) >= 0;
  return S_OK;
}
