/*
 * Gathers what the registered extensions offer for a drag and merges it into two parallel arrays,
 * one of data and one of clipboard formats. CanDrag stops at the first extension that agrees,
 * whereas GetDragData asks the whole list and lets CollectItems flatten the answers. ServiceInit
 * clears the list, so extensions have to register after it.
 */
#include "services/oledrag/OVOleDragService_CO.h"

#include <algorithm>

#include "platform/vcl/Clipbrd.h"

namespace {
struct TOVOleDragInfos {
  OleVariant Data;
  uint16_t Format;
};

// One item per element of an array answer, else one for the value.
void CollectItems(const OleVariant& data, const OleVariant& formats, std::vector<TOVOleDragInfos>& items) {
  // An extension with nothing to offer leaves its data Empty and adds no item; its formats are
  // then not looked at.
  if (data.IsEmpty()) return;
  if (!data.IsArray()) {
    items.push_back({data, uint16_t(formats.ToInteger())});
    return;
  }
  const int32_t low = data.ArrayLowBound(), high = data.ArrayHighBound();
  // Both arrays are read with the same index, so the formats must cover the data's bounds, though
  // they may be wider. Data 1..3 goes with formats 0..3, but formats 1..2 raise, which ends the
  // whole GetDragData call.
  if (!formats.IsArray() || formats.ArrayLowBound() > low || formats.ArrayHighBound() < high)
    throw Exception(QStringLiteral("A drag extension answered formats that do not match its data"));
  for (int32_t i = low; i <= high; ++i) items.push_back({data.GetElement(i), uint16_t(formats.GetElement(i).ToInteger())});
}
}  // namespace

bool TOVOleDragService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  const bool done = TOVService::ServiceInit(serviceManager, infos);
  m_extensions.clear();
  return done;
}

bool TOVOleDragService::CanDrag(const QString& controlName, const QString& className) {
  return SafeCall([&] {
    // The loop runs over a copy, so an extension that registers or unregisters during its call
    // cannot invalidate the iteration, and the copy's references keep the extensions alive
    // meanwhile.
    for (const ComPtr<IOVOleDragExtension>& extension : std::vector(m_extensions))
      if (extension->CanDrag(controlName, className)) return true;
    return false;
  });
}

void TOVOleDragService::GetDragData(const QString& controlName, const QString& className, int32_t handle,
                                    const QString& tableName, const QString& fieldName, const OleVariant& value,
                                    const QString& text, OleVariant& data, OleVariant& formats) {
  SafeCall([&] {
    std::vector<TOVOleDragInfos> items;
    for (const ComPtr<IOVOleDragExtension>& extension : std::vector(m_extensions)) {
      OleVariant extensionData, extensionFormats;
      extension->GetDragData(controlName, className, handle, tableName, fieldName, value, text, extensionData,
                             extensionFormats);
      CollectItems(extensionData, extensionFormats, items);
    }
    const int32_t count = int32_t(items.size());
    // Bounds are inclusive, so 0..count holds count + 1 elements: the control's text at 0 and the
    // collected items from 1. An array of two and a single value make count 3 and bounds 0..3. The
    // caller's variables are set only here, after the extensions have answered.
    data = VarArrayCreate({0, count}, varVariant);
    formats = VarArrayCreate({0, count}, varInteger);
    data.PutElement(0, OleVariant(text));
    formats.PutElement(0, int32_t(CF_TEXT));
    for (int32_t i = 0; i < count; ++i) {
      data.PutElement(i + 1, items[size_t(i)].Data);
      // The 16-bit format is unsigned, so widening keeps values from 0x8000 up positive.
      formats.PutElement(i + 1, int32_t(items[size_t(i)].Format));
    }
  });
}

void TOVOleDragService::RegisterExtension(IOVOleDragExtension* extension) {
  SafeCall([&] {
    // Refused here because the loops above call through the entries without testing for nil.
    if (!extension) throw EInvalidArgument(QStringLiteral("No drag extension to register"));
    m_extensions.emplace_back(extension);
  });
}

void TOVOleDragService::UnregisterExtension(IOVOleDragExtension* extension) {
  // Entries are compared by interface pointer, so the caller has to pass the same pointer it
  // registered.
  auto entry = std::find_if(m_extensions.begin(), m_extensions.end(),
                            [&](const ComPtr<IOVOleDragExtension>& e) { return e.get() == extension; });
  if (entry != m_extensions.end()) m_extensions.erase(entry);
}
