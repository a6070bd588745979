#pragma once
// The clipboard over QClipboard. Clipboard formats are 16-bit numbers as on
// the platform; each stands for a MIME type: the standard text and picture
// formats for Qt's text and image types, a registered format for a type of
// its own. Each Set... replaces what the clipboard held.

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include "platform/vcl/Classes.h"

constexpr uint16_t CF_TEXT = 1;
constexpr uint16_t CF_BITMAP = 2;
constexpr uint16_t CF_DIB = 8;
constexpr uint16_t CF_UNICODETEXT = 13;

// The same name gives the same format (from 0xC000 on); names are
// case-insensitive. An empty name raises EInvalidArgument.
OVORVANE20_EXPORT uint16_t RegisterClipboardFormat(const QString& name);
// The MIME type of a format; empty for an unknown one.
OVORVANE20_EXPORT QString ClipboardFormatMimeType(uint16_t format);

class OVORVANE20_EXPORT TClipboard : public TPersistent {
  OV_CLASS(TClipboard, TPersistent)
 public:
  QString AsText() const;
  void SetAsText(const QString& text);
  // The picture on the clipboard; a null image when there is none.
  QImage Image() const;
  // Puts a picture on the clipboard.
  void Assign(const QImage& image);
  using TPersistent::Assign;
  // The bytes of a registered format; empty when absent.
  QByteArray AsData(uint16_t format) const;
  void SetAsData(uint16_t format, const QByteArray& data);
  bool HasFormat(uint16_t format) const;
  void Clear();
};

// The process's clipboard object.
OVORVANE20_EXPORT TClipboard& Clipboard();
