#pragma once
// The forms of the multi-site area that this version does not build yet:
// the site and site group details and the Sites/Warehouses applet
// open a data applet that says so, so that each verb keeps its number, its
// place and its class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString MultiSiteNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVMultiSiteNotBuiltForm : public TOVDataAppletForm {
  OV_CLASS(TOVMultiSiteNotBuiltForm, TOVDataAppletForm)
 public:
  explicit TOVMultiSiteNotBuiltForm(const TOVContainedFormArgs& args);
};

#define OV_MULTISITE_NOT_BUILT(Name, Base) \
  class Name : public Base {               \
    OV_CLASS(Name, Base)                   \
   public:                                 \
    using Base::Base;                      \
  };

OV_MULTISITE_NOT_BUILT(TOVSiteDetails, TOVMultiSiteNotBuiltForm)

#undef OV_MULTISITE_NOT_BUILT
