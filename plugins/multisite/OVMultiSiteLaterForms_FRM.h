#pragma once
// The forms of the multi-site area that this version does not build yet: the
// options of the distribution network analysis are a dialog that says so.

#include "framework/OVModalForm_FRM.h"

inline const QString MultiSiteNotBuiltText = QStringLiteral("This window is not available in this version.");

// A dialog with the notice and a button that closes it.
class TOVMultiSiteNotBuiltModalForm : public TOVModalForm {
  OV_CLASS(TOVMultiSiteNotBuiltModalForm, TOVModalForm)
 public:
  explicit TOVMultiSiteNotBuiltModalForm(const TOVContainedFormArgs& args);
};

#define OV_MULTISITE_NOT_BUILT(Name, Base) \
  class Name : public Base {               \
    OV_CLASS(Name, Base)                   \
   public:                                 \
    using Base::Base;                      \
  };

OV_MULTISITE_NOT_BUILT(TOVDistributionNetworkAnalysisOptionsDialog, TOVMultiSiteNotBuiltModalForm)

#undef OV_MULTISITE_NOT_BUILT
