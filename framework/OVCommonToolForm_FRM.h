#pragma once
// The base of the explorer-bar tools: a contained form of form type 3 whose
// COM face also answers IOVCommonToolForm.

#include "foundation/OVTests_TLB.h"
#include "framework/OVContainedForm_FRM.h"

class OVFRAMEWORK20_EXPORT TOVCommonToolForm : public TOVContainedForm {
  Q_OBJECT
  OV_CLASS(TOVCommonToolForm, TOVContainedForm)
 public:
  explicit TOVCommonToolForm(const TOVContainedFormArgs& args);
  void CreateInnerObjects() override;
};

class OVFRAMEWORK20_EXPORT TOVCommonToolFormInnerObject
    : public TOVContainedFormSlots<TOVContainedFormInnerObject, IOVCommonToolForm> {
  OV_CLASS(TOVCommonToolFormInnerObject, TOVContainedFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
};
