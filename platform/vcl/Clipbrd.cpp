// The clipboard.
//
// - `Clipbrd.h`: `Clipboard()` over QClipboard: `AsText`, `Image`/`Assign(QImage)`, `HasFormat`,
//   `AsData`/`SetAsData` of formats from `RegisterClipboardFormat` (from 0xC000, each a MIME type of its own);
//   CF_TEXT/CF_UNICODETEXT are Qt's text, CF_BITMAP/CF_DIB Qt's image.

#include "platform/vcl/Clipbrd.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <mutex>
#include <vector>

namespace {

constexpr uint16_t kFirstRegistered = 0xC000;

struct FormatRegistry {
  std::mutex mutex;
  std::vector<QString> names;  // index + kFirstRegistered is the format
};

FormatRegistry& Formats() {
  static FormatRegistry registry;
  return registry;
}

QClipboard* SystemClipboard() { return QGuiApplication::clipboard(); }

// The registered format's type, or an error for a format that is none.
QString RegisteredMimeType(uint16_t format) {
  const QString type = ClipboardFormatMimeType(format);
  if (type.isEmpty() || format < kFirstRegistered)
    throw EInvalidArgument(QStringLiteral("%1 is not a registered clipboard format").arg(format));
  return type;
}

}  // namespace

uint16_t RegisterClipboardFormat(const QString& name) {
  if (name.isEmpty()) throw EInvalidArgument(QStringLiteral("A clipboard format needs a name"));
  FormatRegistry& registry = Formats();
  std::lock_guard lock(registry.mutex);
  for (size_t i = 0; i < registry.names.size(); ++i)
    if (registry.names[i].compare(name, Qt::CaseInsensitive) == 0) return uint16_t(kFirstRegistered + i);
  if (registry.names.size() >= 0x10000 - kFirstRegistered)
    throw EInvalidOperation(QStringLiteral("No more clipboard formats can be registered"));
  registry.names.push_back(name);
  return uint16_t(kFirstRegistered + registry.names.size() - 1);
}

QString ClipboardFormatMimeType(uint16_t format) {
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return QStringLiteral("text/plain");
    case CF_BITMAP:
    case CF_DIB: return QStringLiteral("application/x-qt-image");
    default: break;
  }
  if (format < kFirstRegistered) return {};
  FormatRegistry& registry = Formats();
  std::lock_guard lock(registry.mutex);
  const size_t index = format - kFirstRegistered;
  if (index >= registry.names.size()) return {};
  // A MIME type's subtype takes no spaces or slashes: the name goes in encoded.
  return QStringLiteral("application/x-fennmoor-format.") +
         QString::fromLatin1(QUrl::toPercentEncoding(registry.names[index].toLower()));
}

QString TClipboard::AsText() const { return SystemClipboard()->text(); }

void TClipboard::SetAsText(const QString& text) { SystemClipboard()->setText(text); }

QImage TClipboard::Image() const { return SystemClipboard()->image(); }

void TClipboard::Assign(const QImage& image) { SystemClipboard()->setImage(image); }

QByteArray TClipboard::AsData(uint16_t format) const {
  const QMimeData* data = SystemClipboard()->mimeData();
  return data ? data->data(RegisteredMimeType(format)) : QByteArray();
}

void TClipboard::SetAsData(uint16_t format, const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(RegisteredMimeType(format), bytes);
  SystemClipboard()->setMimeData(data);
}

bool TClipboard::HasFormat(uint16_t format) const {
  const QMimeData* data = SystemClipboard()->mimeData();
  if (!data) return false;
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return data->hasText();
    case CF_BITMAP:
    case CF_DIB: return data->hasImage();
    default: {
      const QString type = ClipboardFormatMimeType(format);
      return !type.isEmpty() && data->hasFormat(type);
    }
  }
}

void TClipboard::Clear() { SystemClipboard()->clear(); }

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}
