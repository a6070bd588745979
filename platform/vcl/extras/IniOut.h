#pragma once
// The property manager: properties of a form's components listed as items
// "component;property;default;key;value;flag;load-only", loaded from and
// saved to the registry under RegistryRoot: the value named by field 5 in
// the key of field 4, the default of field 3 when it is missing. A component
// is the owner itself when its name matches (or is that name, "_" and a
// number, as a second open instance of a form is named), else one the owner
// owns. The properties are a control's Left, Top, Width and Height and the
// published properties of the component's class (a page control's
// ActivePage by sheet name among them); a stored text the property does not
// take gives way to the default. Only registry mode (FileName empty) is
// supported.

#include <memory>

#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Classes.h"

class TStringList;
class TStrings;

class OVORVANE20_EXPORT TIniOut : public TComponent {
  OV_CLASS(TIniOut, TComponent)
 public:
  explicit TIniOut(TComponent* owner);
  ~TIniOut() override;

  TStrings& Items() const;
  HKEY RegistryRoot() const { return m_registryRoot; }
  void SetRegistryRoot(HKEY root) { m_registryRoot = root; }
  QString FileName() const { return m_fileName; }
  void SetFileName(const QString& fileName) { m_fileName = fileName; }

  // Raise EInvalidOperation for a component or property that does not
  // exist, an item with fewer than five fields, or a FileName.
  void Load();
  // Every item that is not load-only ("1" in field 7).
  void Save();

 private:
  struct TItem;
  std::vector<TItem> ParsedItems() const;
  TComponent* ComponentNamed(const QString& name) const;

  std::unique_ptr<TStringList> m_items;
  HKEY m_registryRoot = HKEY_CURRENT_USER;
  QString m_fileName;
};
