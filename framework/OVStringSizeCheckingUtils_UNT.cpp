#include "framework/OVStringSizeCheckingUtils_UNT.h"

#include <QtCore/QMetaProperty>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "platform/vcl/Forms.h"

namespace {

QImage WhiteBitmap(const QSize& size) {
  QImage bitmap(size, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  return bitmap;
}

// The widget drawn over white, its children included.
QImage Grab(QWidget* widget) {
  QImage bitmap = WhiteBitmap(widget->size());
  QPainter painter(&bitmap);
  painter.drawPixmap(0, 0, widget->grab());
  return bitmap;
}

TObject* AsObject(QObject* object) { return dynamic_cast<TObject*>(object); }

bool Is(TObject* object, QStringView className) { return object && object->InheritsFromName(className); }

// Values the fresh copy has already are not written: some writers reset
// other properties (a label's empty picture would clear its text).
bool SameValue(const QVariant& a, const QVariant& b) {
  if (a.metaType() == QMetaType::fromType<QPixmap>() && b.metaType() == a.metaType())
    return a.value<QPixmap>().isNull() && b.value<QPixmap>().isNull();
  return a == b;
}

}  // namespace

QFont PixelExactFont(QFont font) {
  // Whole-pixel glyphs at whole-pixel advances: the same text then has the
  // same pixels wherever it is drawn.
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

bool ColorMatch(TColor color1, TColor color2) { return ColorToRGB(color1) == ColorToRGB(color2); }

TColor PixelColor(const QImage& bitmap, int x, int y) { return QColorToColor(bitmap.pixelColor(x, y)); }

bool CompareBitmapZones(const QImage& bitmap1, const QImage& bitmap2, const TRect& zone) {
  const QRect area(zone.Left, zone.Top, zone.Width(), zone.Height());
  if (!bitmap1.rect().contains(area) || !bitmap2.rect().contains(area)) return false;
  for (int y = zone.Top; y < zone.Bottom; ++y)
    for (int x = zone.Left; x < zone.Right; ++x)
      if (!ColorMatch(PixelColor(bitmap1, x, y), PixelColor(bitmap2, x, y))) return false;
  return true;
}

void SmallestRectByColor(const QImage& bitmap, TColor color, TRect& rect) {
  const TColor wanted = ColorToRGB(color);
  const int width = bitmap.width(), height = bitmap.height();
  const auto has = [&](int x, int y) { return PixelColor(bitmap, x, y) == wanted; };
  int left = -1, right = -1;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (has(x, y)) {
        if (left < 0) left = x;
        right = x + 1;
        break;
      }
  if (left < 0) {
    rect = {width - 1, height - 1, width, height};
    return;
  }
  int top = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = left; x < right; ++x)
      if (has(x, y)) {
        if (top < 0) top = y;
        bottom = y + 1;
        break;
      }
  rect = {left, top, right, bottom};
}

void CropToRect(const TRect& rect, QImage& bitmap) {
  bitmap = bitmap.copy(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void CopyPublishedProperties(QObject* source, QObject* dest) {
  if (!source || !dest || source->metaObject() != dest->metaObject()) return;
  // Classes without a meta-object of their own share their base's: the class names decide.
  TObject* sourceObject = AsObject(source);
  TObject* destObject = AsObject(dest);
  if (sourceObject && destObject && sourceObject->ClassName().compare(destObject->ClassName(), Qt::CaseInsensitive))
    return;
  if (Is(sourceObject, u"TOVEdit")) return;
  // Links to other controls would tie the copy to the real form.
  QStringList linksToClear;
  if (Is(sourceObject, u"TLabel")) linksToClear << QStringLiteral("FocusControl");
  if (Is(sourceObject, u"TOVLabel")) linksToClear << QStringLiteral("_AttachTo");
  const QMetaObject* meta = source->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    const QString name = QString::fromLatin1(property.name());
    if (!property.isReadable() || !property.isWritable() || !property.isStored()) continue;
    // The name stays the component's own; visibility is the copy's (a control
    // of a form not yet shown reads as invisible).
    if (name == u"objectName" || name == u"visible") continue;
    if (name == u"Metrics" && Is(sourceObject, u"TLayoutPanel")) continue;
    if (linksToClear.contains(name)) {
      property.write(dest, QVariant::fromValue<QObject*>(nullptr));
      continue;
    }
    const QVariant value = property.read(source);
    if (!SameValue(value, property.read(dest))) property.write(dest, value);
  }
}

void CopyControlBitmap(TControl* control, QImage& bitmap) {
  if (!dynamic_cast<TWinControl*>(control)) throw Exception(QStringLiteral("Unable to draw control."));
  QWidget* widget = control->Widget();
  const QFont font = PixelExactFont(widget->font());

  TControl* copy = nullptr;
  TForm form(nullptr);
  form.setWindowFlags(form.windowFlags() | Qt::WindowStaysOnTopHint);
  if (const TComponentClass copyClass = ComponentClasses().Get(control->ClassName())) {
    TComponent* made = copyClass.Create(&form);
    copy = dynamic_cast<TControl*>(made);
    if (!copy || copy->ClassName().compare(control->ClassName(), Qt::CaseInsensitive) ||
        copy->Widget()->metaObject() != widget->metaObject()) {
      made->Free();
      copy = nullptr;
    }
  }
  if (!copy) {
    // No class to make a copy from: the control itself, its font restored after.
    const bool ownFont = widget->testAttribute(Qt::WA_SetFont);
    const QFont saved = widget->font();
    widget->setFont(font);
    bitmap = Grab(widget);
    widget->setFont(ownFont ? saved : QFont());
    return;
  }
  copy->SetParent(&form);
  CopyPublishedProperties(widget, copy->Widget());
  copy->Widget()->setFont(font);
  copy->Widget()->setEnabled(true);
  copy->Widget()->show();
  copy->SetBounds(0, 0, control->Width(), control->Height());
  form.resize(copy->Width(), copy->Height());
  form.Show();
  form.repaint();
  bitmap = Grab(copy->Widget());
}
