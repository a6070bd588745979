/*
 * Stores and reads an applet's options in the current user's part of the registry. Saving and
 * loading both open the key through OpenHistoryKey and pass the open registry to the virtual
 * SaveOptions or LoadOptions, which can use the static helpers for single values. The key, the
 * browser and the document are all reached through the outer object of the aggregate.
 */
#include "framework/OVOptions_CO.h"

#include <cstring>

#include "platform/com/Exceptions.h"
#include "platform/registry/Registry.h"

namespace {

QString OptionName(const QString& name) { return QStringLiteral("Options_") + name; }

template <class T, class F>
T ReadOr(TRegistry& registry, const QString& name, TRegDataType type, T defaultValue, F read) {
  // The stored type is tested first, so read runs only on a value of the kind it expects. Only
  // Exception and its descendants become defaultValue.
  try {
    if (registry.GetDataType(OptionName(name)) != type) return defaultValue;
    return read(OptionName(name));
  } catch (const Exception&) {
    return defaultValue;
  }
}

}  // namespace

ComPtr<IOVContainedForm> TOVOptionsInnerObject::OwningForm() {
  TOVOuterAggregationObject* outer = OuterObject();
  return outer ? QueryTo<IOVContainedForm>(outer->GetUnknown()) : ComPtr<IOVContainedForm>();
}

QString TOVOptionsInnerObject::GetHistoryRegistryKey() {
  QString key;
  if (ComPtr<IOVContainedForm> form = OwningForm()) OleCheck(form->Get_HistoryRegistryKey(key));
  return key;
}

ComPtr<IOVBrowserForm> TOVOptionsInnerObject::GetBrowserForm() {
  if (!m_browserForm)
    if (ComPtr<IOVContainedForm> form = OwningForm()) m_browserForm = form->Get_BrowserForm();
  return m_browserForm;
}

ComPtr<IOVDocumentForm> TOVOptionsInnerObject::GetDocumentForm() {
  if (m_documentForm) return m_documentForm;
  ComPtr<IOVContainedForm> form = OwningForm();
  // Tries the owning form first, then its container, and so on outwards until one answers
  // IOVDocumentForm. A container that is not itself a contained form makes form nil and ends the
  // walk.
  while (form && !m_documentForm) {
    m_documentForm = form.Query<IOVDocumentForm>();
    ComPtr<IOVContainerForm> container;
    if (form->Get_ContainerForm(container) < 0 || !container) break;
    form = container.Query<IOVContainedForm>();
  }
  return m_documentForm;
}

void TOVOptionsInnerObject::OpenHistoryKey(TRegistry& registry, const QString& failure) {
  registry.SetRootKey(HKEY_CURRENT_USER);
  const QString key = GetHistoryRegistryKey();
  // Without an owning form the key is empty, which fails in the same way as a key that cannot be
  // opened.
  if (key.isEmpty() || !registry.OpenKey(key, true)) throw Exception(failure);
}

void TOVOptionsInnerObject::SaveToRegistry() {
  SafeCall([&] {
    TRegistry registry;
    OpenHistoryKey(registry, QStringLiteral("Cannot open registry to persist options!"));
    SaveOptions(registry);
  });
}

void TOVOptionsInnerObject::LoadFromRegistry() {
  SafeCall([&] {
    TRegistry registry;
    OpenHistoryKey(registry, QStringLiteral("Cannot open registry to read persisted options!"));
    LoadOptions(registry);
    // Runs only after LoadOptions has returned, so it works on the loaded values and is skipped
    // when loading throws.
    Refresh();
  });
}

void TOVOptionsInnerObject::SaveBooleanOption(TRegistry& registry, const QString& name, bool value) {
  registry.WriteInteger(OptionName(name), value ? 1 : 0);
}

void TOVOptionsInnerObject::SaveIntegerOption(TRegistry& registry, const QString& name, int32_t value) {
  registry.WriteInteger(OptionName(name), value);
}

void TOVOptionsInnerObject::SaveDateTimeOption(TRegistry& registry, const QString& name, double value) {
  // The raw bytes of the double are stored, so loading gives back exactly the same value without
  // rounding through text.
  registry.WriteBinaryData(OptionName(name), &value, int(sizeof value));
}

bool TOVOptionsInnerObject::LoadBooleanOption(TRegistry& registry, const QString& name, bool defaultValue) {
  return ReadOr(registry, name, rdInteger, defaultValue,
                [&](const QString& value) { return registry.ReadInteger(value) != 0; });
}

int32_t TOVOptionsInnerObject::LoadIntegerOption(TRegistry& registry, const QString& name, int32_t defaultValue) {
  return ReadOr(registry, name, rdInteger, defaultValue,
                [&](const QString& value) { return int32_t(registry.ReadInteger(value)); });
}

double TOVOptionsInnerObject::LoadDateTimeOption(TRegistry& registry, const QString& name, double defaultValue) {
  return ReadOr(registry, name, rdBinary, defaultValue, [&](const QString& value) {
    const QByteArray bytes = registry.ReadBinaryData(value);
    // The length must match before the copy below, which would otherwise read past the end of a
    // shorter value.
    if (bytes.size() != int(sizeof(double))) return defaultValue;
    double result = 0;
    std::memcpy(&result, bytes.constData(), sizeof result);
    return result;
  });
}
