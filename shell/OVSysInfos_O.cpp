/*
 * Answers fixed texts for the product's names and registry keys, and passes memory figures on from
 * TOVMemoryManager. Values by key live in one vector, m_appRegistryValues, and the two page
 * registrations keep their lists there too, each under its own key, through AppendPage. The user
 * profile is asked of the callback at each call, so a change of profile shows at once.
 */
#include "shell/OVSysInfos_O.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include "shell/OVMemoryManager_UNT.h"
#include "shell/OVShellConsts_UNT.h"

namespace {
const QString PreferencesPagesKey = QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}");
const QString AdministrationPagesKey = QStringLiteral("{287A5681-A4E7-11D2-9BDA-00805F4955AC}");
}  // namespace

TOVSysInfosInnerObject::TOVSysInfosInnerObject(TOVFormControler* controller,
                                               std::function<QString()> userRegistryProfile)
    : TImplements(controller), m_userRegistryProfile(std::move(userRegistryProfile)) {}

QString TOVSysInfosInnerObject::Get_CompanyName() { return QStringLiteral("Drevikon"); }
QString TOVSysInfosInnerObject::Get_ProductFamily() { return QStringLiteral("Fennmoor"); }
QString TOVSysInfosInnerObject::Get_ProductName() { return QStringLiteral("Fennmoor Quorvin"); }
QString TOVSysInfosInnerObject::Get_ApplicationName() { return QStringLiteral("Quorvin"); }
QString TOVSysInfosInnerObject::Get_CodeName() { return QStringLiteral("Orvane"); }
QString TOVSysInfosInnerObject::Get_ClientRegistryKey() { return ClientRegistryKey; }
QString TOVSysInfosInnerObject::Get_HistoryKeyName() { return QStringLiteral("History"); }
QString TOVSysInfosInnerObject::Get_PreferencesKeyName() { return QStringLiteral("Preferences"); }
QString TOVSysInfosInnerObject::Get_Version() { return QStringLiteral("2.0"); }
QString TOVSysInfosInnerObject::Get_HelpContentsFile() { return QStringLiteral("QuorvinHlp.hhc"); }
QString TOVSysInfosInnerObject::Get_HelpHomePage() { return QStringLiteral("Welcome.htm"); }
QString TOVSysInfosInnerObject::Get_HelpIndexFile() { return QStringLiteral("Index.hhk"); }

QString TOVSysInfosInnerObject::Get_HelpFile() {
  // Built from the program's own directory, so the working directory has no influence on it.
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("documentation/QuorvinHlp.chm"));
}

QString TOVSysInfosInnerObject::Get_UserRegistryProfile() {
  // Calling an empty std::function would throw std::bad_function_call, so without a callback the
  // answer is a null string.
  return m_userRegistryProfile ? m_userRegistryProfile() : QString();
}

void TOVSysInfosInnerObject::SetAppRegistryValue(const QString& key, const OleVariant& value) {
  // A known key keeps its position and only its value is replaced, so a key occurs once and the
  // vector stays in insertion order.
  for (auto& [storedKey, stored] : m_appRegistryValues)
    if (storedKey == key) {
      stored = value;
      return;
    }
  m_appRegistryValues.emplace_back(key, value);
}

OleVariant TOVSysInfosInnerObject::GetAppRegistryValue(const QString& key) {
  for (const auto& [storedKey, stored] : m_appRegistryValues)
    if (storedKey == key) return stored;
  // An unknown key gives an empty variant, which AppendPage reads as "no pages yet".
  return {};
}

// The list is a single text with the GUIDs run together without a separator. Registering "{A}",
// "{B}" and then "{A}" again leaves "{A}{B}". The test for a duplicate is case-sensitive, so the
// same GUID in other letter case would be appended as a new page.
void TOVSysInfosInnerObject::AppendPage(const QString& storeKey, const QString& verbGUID) {
  const OleVariant stored = GetAppRegistryValue(storeKey);
  QString pages = stored.IsEmpty() ? QString() : stored.ToString();
  if (!pages.contains(verbGUID)) pages += verbGUID;
  SetAppRegistryValue(storeKey, OleVariant(pages));
}

void TOVSysInfosInnerObject::RegisterPreferencesPage(const QString& verbGUID) {
  SafeCall([&] { AppendPage(PreferencesPagesKey, verbGUID); });
}

void TOVSysInfosInnerObject::RegisterAdministrationPage(const QString& verbGUID) {
  SafeCall([&] { AppendPage(AdministrationPagesKey, verbGUID); });
}

int32_t TOVSysInfosInnerObject::Get_GetMemCount() { return int32_t(TOVMemoryManager::GetMemCount()); }
int32_t TOVSysInfosInnerObject::Get_FreeMemCount() { return int32_t(TOVMemoryManager::FreeMemCount()); }
int32_t TOVSysInfosInnerObject::Get_ReallocMemCount() { return int32_t(TOVMemoryManager::ReallocMemCount()); }
int32_t TOVSysInfosInnerObject::Get_AllocationInfoCount() { return TOVMemoryManager::TrackedCount(); }

void TOVSysInfosInnerObject::GetAllocationInfo(int32_t index, QString& address, QString& callStack) {
  void* block = nullptr;
  if (TOVMemoryManager::TrackedAllocation(index, block, callStack)) {
    // Two hex digits for each byte of a pointer, padded with zeros: with 8-byte pointers, 0x7F12AB
    // becomes "00000000007F12AB".
    address = QStringLiteral("%1").arg(quintptr(block), int(2 * sizeof(void*)), 16, QLatin1Char('0')).toUpper();
    return;
  }
  // The entry may have gone between the count and this call.
  address = callStack = QStringLiteral("Info has been removed.");
}

bool TOVSysInfosInnerObject::Get_AllocationTracking() { return TOVMemoryManager::Tracking(); }
void TOVSysInfosInnerObject::Set_AllocationTracking(bool value) { TOVMemoryManager::SetTracking(value); }

// Incremented before it is returned, so the first number handed out is 1.
int32_t TOVSysInfosInnerObject::Get_GenUID() { return ++m_genUIDCounter; }
