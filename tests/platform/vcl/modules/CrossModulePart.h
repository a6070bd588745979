#pragma once
// A class every module that includes this header holds its own copy of,
// descriptor included, as with classes shared through a header.

#include "platform/vcl/Classes.h"

class TCrossModulePart : public TComponent {
  OV_CLASS(TCrossModulePart, TComponent)
 public:
  using TComponent::TComponent;
  virtual QString ModuleName() const { return QStringLiteral("test"); }
};
