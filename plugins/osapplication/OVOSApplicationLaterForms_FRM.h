#pragma once
// The bases of forms that this version does not build yet (the object-server
// plug-ins' verbs keep their numbers and places, pages their tabs): each says
// so.

#include "framework/OVAppletForm_FRM.h"

// The text every one of these forms shows.
inline const QString OSApplicationNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVOSNotBuiltAppletForm : public TOVAppletForm {
  OV_CLASS(TOVOSNotBuiltAppletForm, TOVAppletForm)
 public:
  explicit TOVOSNotBuiltAppletForm(const TOVContainedFormArgs& args);
};
