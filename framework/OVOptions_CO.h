#pragma once
// The options object an applet aggregates to keep its options per user:
// registry values "Options_" + name under the owning form's history key.
// Plug-ins derive their option objects from it and make them with Create,
// which refreshes the new object.

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVOptions_TLB.h"

class TRegistry;

class OVFRAMEWORK20_EXPORT TOVOptionsInnerObject : public TImplements<TOVFormInnerObject, IOVOptions> {
  OV_CLASS(TOVOptionsInnerObject, TOVFormInnerObject)
 public:
  template <class T, class... A>
  static T* Create(TOVFormControler* controller, A&&... args) {
    T* options = new T(controller, std::forward<A>(args)...);
    options->Refresh();
    return options;
  }

  void Refresh() override {}
  virtual void SaveOptions(TRegistry& registry) {}
  virtual void LoadOptions(TRegistry& registry) {}

  // Raise "Cannot open registry to persist options!" / "Cannot open registry
  // to read persisted options!" when the key cannot be opened or made.
  void SaveToRegistry() override;
  void LoadFromRegistry() override;

  static void SaveBooleanOption(TRegistry& registry, const QString& name, bool value);
  static void SaveIntegerOption(TRegistry& registry, const QString& name, int32_t value);
  static void SaveDateTimeOption(TRegistry& registry, const QString& name, double value);
  // A missing value, one of another type or any reading error gives defaultValue.
  static bool LoadBooleanOption(TRegistry& registry, const QString& name, bool defaultValue);
  static int32_t LoadIntegerOption(TRegistry& registry, const QString& name, int32_t defaultValue);
  static double LoadDateTimeOption(TRegistry& registry, const QString& name, double defaultValue);

  QString GetHistoryRegistryKey();
  ComPtr<IOVBrowserForm> GetBrowserForm();
  // The document that holds the owning form, looked up once found; nil without one.
  ComPtr<IOVDocumentForm> GetDocumentForm();

 protected:
  using TImplements::TImplements;

 private:
  // Opens (making it when missing) the history key, or raises failure.
  void OpenHistoryKey(TRegistry& registry, const QString& failure);
  ComPtr<IOVContainedForm> OwningForm();

  ComPtr<IOVDocumentForm> m_documentForm;
  ComPtr<IOVBrowserForm> m_browserForm;
};
