/*
 * Supplies the key-coloured glyph helpers and ties the data-aware box to its field. A click asks
 * the link for edit mode, changes the state and marks the link modified; OnUpdateData later writes
 * the state to the field, and OnDataChange shows the field again.
 */
#include "platform/vcl/extras/RzCheckBox.h"

#include "platform/vcl/DB.h"
#include "platform/vcl/DBCtrls.h"

// Needs a 32-bit image, since lines are read as QRgb. Alpha is ignored in the match and becomes
// opaque in replaced pixels.
void ReplaceColor(QImage& image, TColor from, TColor to) {
  const QRgb source = ColorToQColor(ColorToRGB(from)).rgb();
  const QRgb target = ColorToQColor(ColorToRGB(to)).rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (source & 0xFFFFFF)) line[x] = target;
  }
}

QImage RzStandardGlyph(bool radio, bool checked, bool grayed) {
  QImage glyph(13, 13, QImage::Format_RGB32);
  glyph.fill(ColorToQColor(RzTransparentKeyColor));
  QPainter painter(&glyph);
  painter.setPen(ColorToQColor(clBtnShadow));
  painter.setBrush(ColorToQColor(RzBoxKeyColor));
  if (radio)
    painter.drawEllipse(0, 0, 12, 12);
  else
    painter.drawRect(0, 0, 12, 12);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColorToQColor(grayed ? clBtnShadow : clWindowText));
  // A grayed box gets the mark even when checked is false, in the shadow colour.
  if (checked || grayed) painter.drawRect(radio ? QRect(4, 4, 5, 5) : QRect(3, 3, 7, 7));
  return glyph;
}

// ---- TRzDBCheckBox

TRzDBCheckBox::TRzDBCheckBox(TComponent* owner, QWidget* parent) : TRzCustomCheckBox(owner, parent) {
  m_dataLink.SetControl(this);
  m_dataLink.OnDataChange = [this](TObject*) { ShowField(); };
  m_dataLink.OnUpdateData = [this](TObject*) {
    if (TField* field = Field()) field->SetAsBoolean(Checked());
  };
}

TRzDBCheckBox::~TRzDBCheckBox() = default;

void TRzDBCheckBox::ShowField() {
  TField* field = Field();
  // Without a field the box is unchecked, even with AllowGrayed.
  if (!field || field->IsNull())
    SetState(field && AllowGrayed() ? cbGrayed : cbUnchecked);
  else
    SetState(field->AsBoolean() ? cbChecked : cbUnchecked);
}

void TRzDBCheckBox::nextCheckState() {
  // When the link refuses editing, the state stays unchanged and the box goes on showing the
  // field.
  if (!m_dataLink.Edit()) return;
  TRzCustomCheckBox::nextCheckState();
  m_dataLink.Modified();
}

void TRzDBCheckBox::focusOutEvent(QFocusEvent* event) {
  TRzCustomCheckBox::focusOutEvent(event);
  UpdateRecordOnExit(m_dataLink, *this);
}
