#include "platform/os/OVDragData_O.h"

#include <QtCore/QMimeData>
#include <memory>

#include "platform/vcl/Clipbrd.h"

namespace {
void Put(QMimeData& mime, const OleVariant& value, const OleVariant& format) {
  const uint16_t id = uint16_t(format.ToInteger());
  const QString type = ClipboardFormatMimeType(id);
  if (type.isEmpty()) throw EInvalidArgument(QStringLiteral("%1 is not a clipboard format").arg(id));
  if (mime.hasFormat(type)) return;
  mime.setData(type, VarToStr(value).toUtf8());
}
}  // namespace

QMimeData* MimeDataOfDragData(const OleVariant& data, const OleVariant& formats) {
  auto mime = std::make_unique<QMimeData>();
  if (!data.IsArray()) {
    if (!data.IsEmpty()) Put(*mime, data, formats);
    return mime.release();
  }
  const int32_t low = data.ArrayLowBound(), high = data.ArrayHighBound();
  if (!formats.IsArray() || formats.ArrayLowBound() != low || formats.ArrayHighBound() != high)
    throw EInvalidArgument(QStringLiteral("Drag data and formats do not match"));
  for (int32_t i = low; i <= high; ++i) Put(*mime, data.GetElement(i), formats.GetElement(i));
  return mime.release();
}
