/*
 * Turns a count of finished parts into a whole percentage and shows the bar's colours through the
 * palette. Set TotalParts before PartsComplete, since the latter is limited to the total.
 */
#include "platform/vcl/extras/RzProgressBar.h"

#include <QtGui/QPalette>

TRzProgressBar::TRzProgressBar(TComponent* owner, QWidget* parent) : TProgressBar(owner, parent) {
  setTextVisible(true);
  UpdateColors();
}

void TRzProgressBar::SetTotalParts(int total) {
  m_totalParts = std::max(0, total);
  UpdatePercent();
}

void TRzProgressBar::SetPartsComplete(int parts) {
  m_partsComplete = std::clamp(parts, 0, std::max(0, m_totalParts));
  UpdatePercent();
}

void TRzProgressBar::UpdatePercent() {
  // The 64-bit product cannot overflow, and the division rounds down: 2 of 3 gives 66. With a
  // total of 0 the percentage stays as it was.
  if (m_totalParts > 0) SetPercent(int(int64_t(m_partsComplete) * 100 / m_totalParts));
}

void TRzProgressBar::SetBarColor(TColor color) {
  m_barColor = color;
  UpdateColors();
}

void TRzProgressBar::SetBackColor(TColor color) {
  m_backColor = color;
  UpdateColors();
}

void TRzProgressBar::UpdateColors() {
  QPalette p = palette();
  p.setColor(QPalette::Highlight, ColorToQColor(m_barColor));
  p.setColor(QPalette::Base, ColorToQColor(m_backColor));
  p.setColor(QPalette::Window, ColorToQColor(m_backColor));
  setPalette(p);
}
