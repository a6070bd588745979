/*
 * Searches strings and bitmaps across the loaded resource modules in a set order. The lookups ask
 * GetResourceModule for positions from 0 up, and it maps them onto m_moduleList with
 * m_primaryModule moved to the front. m_primaryIndex caches where that module sits in the list, so
 * Refresh and SetPrimaryResourceModule both recompute it. The free functions find module file
 * names and list a module's resources.
 */
#include "foundation/OVResourceModuleList_UNT.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <algorithm>

#include "platform/vcl/StringLists.h"

TOVResourceModuleList::TOVResourceModuleList() {
  // Set before Refresh, which puts this module first and skips it in the enumeration.
  m_mainResourceModule = FindResourceHInstance(MainInstance());
  Refresh();
}

TOVResourceModuleList::~TOVResourceModuleList() = default;

void TOVResourceModuleList::Refresh() {
  m_moduleList.clear();
  m_moduleList.push_back(m_mainResourceModule);
  for (HMODULE module : EnumResourceModules()) AddResourceModule(module);
  // The rebuilt list may hold the primary module at another place or not at all.
  const auto it = std::find(m_moduleList.begin(), m_moduleList.end(), m_primaryModule);
  m_primaryIndex = m_primaryModule && it != m_moduleList.end() ? int32_t(it - m_moduleList.begin()) : -1;
}

void TOVResourceModuleList::AddResourceModule(HMODULE module) {
  // Appending shifts no earlier entry, so m_primaryIndex stays right for a primary module already
  // listed.
  if (module != m_mainResourceModule) m_moduleList.push_back(module);
}

HMODULE TOVResourceModuleList::GetResourceModule(int32_t index) const {
  if (index < 0 || index >= GetCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  if (m_primaryModule == CInvalidHInstance) return m_moduleList[size_t(index)];
  // With the list A, B, C and C as primary (index 2), position 0 gives C, 1 gives A and 2 gives B.
  // With B as primary (index 1), position 2 lies past it and gives C unshifted.
  if (index == 0) return m_primaryModule;
  // A primary module that is not listed (index -1) hides the list's first entry.
  return m_moduleList[size_t(m_primaryIndex >= index ? index - 1 : index)];
}

void TOVResourceModuleList::SetPrimaryResourceModule(HMODULE module) {
  if (module == m_primaryModule) return;
  m_primaryModule = module;
  const auto it = std::find(m_moduleList.begin(), m_moduleList.end(), module);
  m_primaryIndex = module && it != m_moduleList.end() ? int32_t(it - m_moduleList.begin()) : -1;
}

QString TOVResourceModuleList::GetFileNameWithPath(int32_t index) const {
  return GetModuleFileNameWithPath(GetResourceModule(index));
}

QString TOVResourceModuleList::GetFileName(int32_t index) const { return GetModuleFileName(GetResourceModule(index)); }

std::unique_ptr<QImage> TOVResourceModuleList::LoadBitmap(const QString& resourceName) const {
  if (resourceName.isEmpty()) return nullptr;
  for (int32_t i = 0; i < GetCount(); ++i) {
    QImage image;
    try {
      image = LoadBitmapResource(GetResourceModule(i), resourceName);
    } catch (const EResNotFound&) {
      // Only EResNotFound moves on to the next module; another exception ends the search.
      continue;
    }
    if (image.isNull()) break;
    return std::make_unique<QImage>(std::move(image));
  }
  throw EResNotFound(QStringLiteral("TOVResourceModuleList: Bitmap '") + resourceName +
                     QStringLiteral("' not found in any resource module."));
}

bool TOVResourceModuleList::LoadString(int32_t id, QString& text) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    const QString found = LoadResourceString(GetResourceModule(i), id);
    // An empty result is treated as a missing string, so a later module can still supply the text.
    if (!found.isEmpty()) {
      text = found.left(1023);  // the platform's buffer holds 1024 characters
      return true;
    }
  }
  return false;
}

QString GetModuleFileNameWithPath(HMODULE module) { return module ? ModuleFilePath(module) : QString(); }

QString GetModuleFileName(HMODULE module) {
  const QString path = GetModuleFileNameWithPath(module);
  return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

HMODULE GetModule(HMODULE resourceModule) {
  if (resourceModule == CInvalidHInstance) return CInvalidHInstance;
  // Works backwards: each loaded module is asked for its resource module until one matches, so the
  // first of several sharing it wins.
  for (HMODULE module : EnumModules())
    if (FindResourceHInstance(module) == resourceModule) return module;
  return CInvalidHInstance;
}

QString GetResourceModuleFileNameWithPath(HMODULE resourceModule) {
  return GetModuleFileNameWithPath(GetModule(resourceModule));
}

QString GetResourceModuleFileName(HMODULE resourceModule) { return GetModuleFileName(GetModule(resourceModule)); }

std::unique_ptr<TStringList> GetResourceModuleResourceNames(HMODULE module, int resourceType) {
  auto names = std::make_unique<TStringList>();
  for (const TResourceName& resource : EnumResourceNames(module, resourceType)) {
    if (!resource.name.isEmpty()) {
      names->Add(resource.name);
    } else if (resourceType == RT_STRING) {
      // String resources are stored in blocks of 16, numbered from 1: block 7 holds ids 96 to 111.
      const int32_t first = (resource.id - 1) * 16;
      for (int32_t id = first; id < first + 16; ++id) {
        const QString text = LoadResourceString(module, id);
        // The id rides in the object slot as the platform keeps it there.
        if (!text.isEmpty()) names->AddObject(text, reinterpret_cast<TObject*>(intptr_t(id)));
      }
    } else {
      // Number 26 becomes $001A.
      names->Add(QStringLiteral("$%1").arg(resource.id, 4, 16, QLatin1Char('0')).toUpper());
    }
  }
  if (names->Count() == 0) return nullptr;
  return names;
}

int32_t ResourceNameId(const TStringList& names, int32_t index) {
  // Meaningful only for entries that were added with their id in the object slot.
  return int32_t(reinterpret_cast<intptr_t>(names.GetObject(index)));
}
