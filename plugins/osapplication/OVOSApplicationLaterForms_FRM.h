#pragma once
// Forms of the object-server application plug-in's verbs that this version
// does not build yet: each says so, so that its verb keeps its number and its
// place (and its page its tab).

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVModalForm_FRM.h"

// The text every one of these forms shows.
inline const QString OSApplicationNotBuiltText = QStringLiteral("This window is not available in this version.");

// A dialog with the notice and a button that closes it.
class TOVOSNotBuiltModalForm : public TOVModalForm {
  OV_CLASS(TOVOSNotBuiltModalForm, TOVModalForm)
 public:
  explicit TOVOSNotBuiltModalForm(const TOVContainedFormArgs& args);
};

class TOVOSNotBuiltAppletForm : public TOVAppletForm {
  OV_CLASS(TOVOSNotBuiltAppletForm, TOVAppletForm)
 public:
  explicit TOVOSNotBuiltAppletForm(const TOVContainedFormArgs& args);
};

#define OV_OS_NOT_BUILT(Name, Base)  \
  class Name : public Base {         \
    OV_CLASS(Name, Base)             \
   public:                           \
    using Base::Base;                \
  };

OV_OS_NOT_BUILT(TOVOSTopTierDataBrowserForm, TOVOSNotBuiltAppletForm)

#undef OV_OS_NOT_BUILT
