#pragma once
// An ordered view of the resource modules loaded in the process, so that a
// bitmap or string is found in whichever module holds it, with one module
// optionally searched first. The view: the primary module (when set) first,
// then the list without it; the list is the main program's resource module
// followed by every other loaded resource module.

#include <QtCore/QString>
#include <memory>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/vcl/Resources.h"

class QImage;
class TStringList;

constexpr HMODULE CInvalidHInstance = 0;

class OVORVANE20_EXPORT TOVResourceModuleList : public TObject {
  OV_CLASS(TOVResourceModuleList, TObject)
 public:
  TOVResourceModuleList();
  ~TOVResourceModuleList() override;

  // Reads the loaded resource modules again.
  void Refresh();
  // Appends a module unless it is the main resource module.
  void AddResourceModule(HMODULE module);

  int32_t GetCount() const { return int32_t(m_moduleList.size()); }
  // The module at a position of the view (0-based).
  HMODULE GetResourceModule(int32_t index) const;
  // 0 removes the primary module.
  void SetPrimaryResourceModule(HMODULE module);
  HMODULE PrimaryResourceModule() const { return m_primaryModule; }
  HMODULE MainResourceModule() const { return m_mainResourceModule; }

  QString GetFileNameWithPath(int32_t index) const;
  QString GetFileName(int32_t index) const;

  // The first module of the view that has the bitmap decides; an empty one
  // there counts as not found. Nothing for an empty name; raises EResNotFound
  // when no module has it.
  std::unique_ptr<QImage> LoadBitmap(const QString& resourceName) const;
  // The first non-empty string of that id in view order; false (text
  // untouched) when no module has one.
  bool LoadString(int32_t id, QString& text) const;

 private:
  std::vector<HMODULE> m_moduleList;
  HMODULE m_mainResourceModule = CInvalidHInstance;
  HMODULE m_primaryModule = CInvalidHInstance;
  int32_t m_primaryIndex = -1;
};

// The module's full file name; empty for 0.
OVORVANE20_EXPORT QString GetModuleFileNameWithPath(HMODULE module);
// The file name without its folder.
OVORVANE20_EXPORT QString GetModuleFileName(HMODULE module);
// The loaded module whose resource module this is (a module without a
// language module is its own); 0 for 0 or when no loaded module uses it.
OVORVANE20_EXPORT HMODULE GetModule(HMODULE resourceModule);
OVORVANE20_EXPORT QString GetResourceModuleFileNameWithPath(HMODULE resourceModule);
OVORVANE20_EXPORT QString GetResourceModuleFileName(HMODULE resourceModule);
// A new list of the names of the module's resources of a type, or nothing
// when it has none. Named resources give their names; a string table block
// gives each of its strings with the id in the object slot (an integer, not
// an object: read it with ResourceNameId); any other numbered resource gives
// "$" and the number in four hexadecimal digits.
OVORVANE20_EXPORT std::unique_ptr<TStringList> GetResourceModuleResourceNames(HMODULE module, int resourceType);
// The string id kept beside a string-table entry of that list.
OVORVANE20_EXPORT int32_t ResourceNameId(const TStringList& names, int32_t index);
