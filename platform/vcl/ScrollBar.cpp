/*
 * Routes user requests through Scroll before the bar's value changes, so a handler can redirect
 * them. Value changes, by the user or by code, reach OnChange separately.
 */
#include "platform/vcl/ScrollBar.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* owner, QWidget* parent) : TControlOf<QScrollBar>(owner, parent) {
  setOrientation(Qt::Horizontal);
  setRange(0, 100);
  setSingleStep(1);
  setPageStep(1);
  resize(121, 16);
  QObject::connect(this, &QAbstractSlider::actionTriggered, [this](int action) { ActionTriggered(action); });
  QObject::connect(this, &QAbstractSlider::valueChanged, [this] {
    if (OnChange) OnChange(this);
  });
}

TScrollBar::~TScrollBar() = default;

void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == Kind()) return;
  setOrientation(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  resize(height(), width());
}

void TScrollBar::SetScrollInfo(int min, int max, int position, int page) {
  page = std::max(page, 1);
  // For 0 to 100 and page 10 the last position is 91; a page longer than the range leaves only
  // min.
  setRange(min, std::max(min, max - page + 1));
  setPageStep(page);
  setValue(position);
}

void TScrollBar::Scroll(TScrollCode code, int& position) {
  if (OnScroll) OnScroll(this, code, position);
}

void TScrollBar::ActionTriggered(int action) {
  int position = sliderPosition();
  // The page requests move by LargeChange, not by the thumb's length.
  if (action == SliderPageStepAdd) position = std::min(value() + m_largeChange, maximum());
  // value() is still the position before the request, while sliderPosition() already holds Qt's
  // own page step.
  if (action == SliderPageStepSub) position = std::max(value() - m_largeChange, minimum());
  Scroll(ScrollCodeOf(action), position);
  // Qt takes the slider position as the new value after this signal, so a handler's change lands
  // here, clamped to the range.
  setSliderPosition(std::clamp(position, minimum(), std::max(minimum(), maximum())));
}
