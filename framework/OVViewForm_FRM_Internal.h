#pragma once
// What the parts of the view form share (OVViewForm_FRM.cpp, _Bars.cpp,
// _InnerObject.cpp); not installed.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include "platform/vcl/Buttons.h"

namespace view_form {

inline void RunPendingMessages() { QCoreApplication::processEvents(); }

inline TSpeedButton* NewSpeedButton(TComponent* owner, QWidget* parent, const QString& name, int left, int top,
                                    const QString& hint) {
  auto* button = new TSpeedButton(owner, parent);
  button->SetName(name);
  button->SetBounds(left, top, 14, 14);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

}  // namespace view_form
