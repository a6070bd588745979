/*
 * Answers requests for bitmaps and strings from two sorted caches, going to the resource modules
 * only on a miss. The public calls pass through SafeCall into BitmapWithDefault or ModuleString,
 * which search by halving, load what is absent and insert it in order. The module list is read
 * when the services are loaded, or at an earlier first miss, and again at each broadcast on the
 * resource channel. CleanUp ends the subscription that AllServiceLoaded made.
 */
#include "services/resourcemanager/OVResourceManagerService_CO.h"

#include <algorithm>

#include "platform/com/HandleTable.h"

namespace {
constexpr int32_t SMessageIdNotFound = 14680;
constexpr int32_t EventWarning = 3;
constexpr qsizetype MaxStringLength = 1023;

// The order of m_bitmaps. Search and match test both use it, so "Logo" and "LOGO" share one entry.
bool NameLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
}  // namespace

TOVResourceManagerService::TOVResourceManagerService() = default;

// The ids leave the global table while the images still exist, since m_bitmaps is destroyed after
// this body.
TOVResourceManagerService::~TOVResourceManagerService() {
  for (const TCachedBitmap& bitmap : m_bitmaps)
    if (bitmap.Id) THandleTable::Global().Remove(bitmap.Id);
}

void TOVResourceManagerService::RefreshModules() { m_modules.Refresh(); }

void TOVResourceManagerService::ConnectToResourceChannel(bool connect) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVBroadcastService> broadcast = browser ? QueryTo<IOVBroadcastService>(browser.get()) : nullptr;
  if (!broadcast) return;
  if (connect)
    broadcast->ConnectToChannel(COVResourceManagerChannel, this);
  else
    broadcast->DisconnectFromChannel(COVResourceManagerChannel, this);
}

void TOVResourceManagerService::AllServiceLoaded() {
  TOVService::AllServiceLoaded();
  SafeCall([&] {
    RefreshModules();
    m_modulesRefreshed = true;
    ConnectToResourceChannel(true);
  });
}

void TOVResourceManagerService::CleanUp() {
  SafeCall([&] { ConnectToResourceChannel(false); });
  TOVService::CleanUp();
}

// The caches are left alone, so a name or id already answered keeps its answer after a refresh.
void TOVResourceManagerService::ReceiveBroadcast(const QString& channel, IUnknown*, const OleVariant&) {
  SafeCall([&] {
    if (channel == COVResourceManagerChannel) RefreshModules();
  });
}

// A request may come before AllServiceLoaded, so the first miss reads the modules itself. The
// primary module is set at each miss, so that of an earlier request does not stay in force.
void TOVResourceManagerService::EnsureModulesRefreshed(HMODULE primary) {
  if (!m_modulesRefreshed) {
    RefreshModules();
    m_modulesRefreshed = true;
  }
  m_modules.SetPrimaryResourceModule(primary);
}

// Valid indexes run from 0 to count - 1: with a count of 3, both -1 and 3 throw, and an empty
// cache refuses all.
void TOVResourceManagerService::CheckIndex(int32_t index, size_t count) const {
  if (index < 0 || size_t(index) >= count) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int32_t TOVResourceManagerService::BitmapWithDefault(const QString& name, HMODULE module, const QString& defaultName) {
  if (name.isEmpty()) return 0;
  auto at = std::lower_bound(m_bitmaps.begin(), m_bitmaps.end(), name,
                             [](const TCachedBitmap& entry, const QString& key) { return NameLess(entry.Name, key); });
  // The search stops at the first entry not less than name, so the two match unless name is less
  // than that entry.
  if (at == m_bitmaps.end() || NameLess(name, at->Name)) {
    EnsureModulesRefreshed(module);
    // A name that is not found is stored too, with id 0, which spares later requests the search.
    // Other exceptions leave before the insert and cache nothing.
    TCachedBitmap entry{name, nullptr, 0};
    try {
      entry.Image = m_modules.LoadBitmap(name);
    } catch (const EResNotFound&) {
    }
    if (entry.Image) entry.Id = THandleTable::Global().Add(entry.Image.get(), HandleKindBitmap);
    at = m_bitmaps.insert(at, std::move(entry));
  }
  const int32_t found = int32_t(at->Id);
  if (found || defaultName.isEmpty()) return found;
  // The default goes in without a default of its own, so the recursion ends after one step.
  return BitmapWithDefault(defaultName, module, {});
}

QString TOVResourceManagerService::ModuleString(int32_t id, HMODULE module) {
  auto place = [&] {
    return std::lower_bound(m_strings.begin(), m_strings.end(), id,
                            [](const auto& entry, int32_t key) { return entry.first < key; });
  };
  auto at = place();
  if (at != m_strings.end() && at->first == id) return at->second;
  EnsureModulesRefreshed(module);
  QString text;
  if (m_modules.LoadString(id, text)) {
    text.truncate(MaxStringLength);
  } else {
    if (m_modules.LoadString(SMessageIdNotFound, text))
      text.truncate(MaxStringLength);
    else
      text = QStringLiteral("The requested message id was not found in the application resources!");
    // The id is added after the cut to MaxStringLength, so it is never cut off: a missing 99 ends
    // in " (99)".
    text += QStringLiteral(" (%1)").arg(id);
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    if (ComPtr<IOVTraceService> trace = browser ? QueryTo<IOVTraceService>(browser.get()) : nullptr)
      trace->Trace(EventWarning, QStringLiteral("Resource Manager Service: unable to locate string ID %1").arg(id));
  }
  at = place();  // the trace may have asked for texts meanwhile
  // An entry made meanwhile wins, which keeps the ids unique.
  if (at != m_strings.end() && at->first == id) return at->second;
  m_strings.insert(at, {id, text});
  return text;
}

int32_t TOVResourceManagerService::GetBitmap(const QString& name) {
  return SafeCall([&] { return BitmapWithDefault(name, CInvalidHInstance, {}); });
}

int32_t TOVResourceManagerService::GetModuleBitmap(const QString& name, int32_t module) {
  return SafeCall([&] { return BitmapWithDefault(name, HMODULE(module), {}); });
}

int32_t TOVResourceManagerService::GetBitmapWithDefault(const QString& name, int32_t module,
                                                        const QString& defaultName) {
  return SafeCall([&] { return BitmapWithDefault(name, HMODULE(module), defaultName); });
}

int32_t TOVResourceManagerService::Get_BitmapCount() { return int32_t(m_bitmaps.size()); }

QString TOVResourceManagerService::GetString(int32_t id) {
  return SafeCall([&] { return ModuleString(id, CInvalidHInstance); });
}

QString TOVResourceManagerService::GetModuleString(int32_t id, int32_t module) {
  return SafeCall([&] { return ModuleString(id, HMODULE(module)); });
}

int32_t TOVResourceManagerService::Get_StringCount() { return int32_t(m_strings.size()); }

// The index is a position in name order, so a newly cached name shifts those after it. Names that
// were not found are listed as well, with id 0.
int32_t TOVResourceManagerService::GetBitmapItem(int32_t index, QString& name) {
  return SafeCall([&] {
    CheckIndex(index, m_bitmaps.size());
    name = m_bitmaps[size_t(index)].Name;
    return int32_t(m_bitmaps[size_t(index)].Id);
  });
}

QString TOVResourceManagerService::GetStringItem(int32_t index, int32_t& id) {
  return SafeCall([&] {
    CheckIndex(index, m_strings.size());
    id = m_strings[size_t(index)].first;
    return m_strings[size_t(index)].second;
  });
}

int32_t TOVResourceManagerService::Get_ModuleCount() { return m_modules.GetCount(); }

int32_t TOVResourceManagerService::Get_Modules(int32_t index) {
  return SafeCall([&] {
    CheckIndex(index, size_t(m_modules.GetCount()));
    return int32_t(m_modules.GetResourceModule(index));
  });
}
