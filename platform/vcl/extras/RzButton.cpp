/*
 * Builds on Qt's auto-repeat: while the button is held, each repeat emits clicked, which is
 * forwarded to OnClick when set.
 */
#include "platform/vcl/extras/RzButton.h"

TRzRapidFireButton::TRzRapidFireButton(TComponent* owner, QWidget* parent) : TSpeedButton(owner, parent) {
  setAutoRepeat(true);
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (OnClick) OnClick(this);
  });
}

TRzRapidFireButton::~TRzRapidFireButton() = default;
