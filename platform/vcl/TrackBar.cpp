/*
 * Starts the slider horizontal over 0 to 10 and passes each valueChanged signal, from the user or
 * SetPosition, through the virtual Changed() to OnChange when assigned.
 */
#include "platform/vcl/TrackBar.h"

TTrackBar::TTrackBar(TComponent* owner, QWidget* parent) : TControlOf<QSlider>(owner, parent) {
  setOrientation(Qt::Horizontal);
  setRange(0, 10);
  resize(150, 45);
  QObject::connect(this, &QSlider::valueChanged, [this] { Changed(); });
}

TTrackBar::~TTrackBar() = default;

void TTrackBar::SetOrientation(TTrackBarOrientation orientation) {
  setOrientation(orientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}
