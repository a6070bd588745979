#pragma once
// The horizon options object an applet gets from the horizon service verb,
// aggregated into its form controller. This version keeps the values it is
// given and answers them as they stand: the absolute dates are the horizon,
// nothing is computed from the mode and nothing is persisted.

#include "framework/OVOptions_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TOVHorizonOptionsInnerObject : public TImplements<TOVOptionsInnerObject, IOVHorizonOptions> {
  OV_CLASS(TOVHorizonOptionsInnerObject, TOVOptionsInnerObject)
 public:
  explicit TOVHorizonOptionsInnerObject(TOVFormControler* controller);

  TDateTime Get_StartDate() override { return m_absoluteStart; }
  TDateTime Get_EndDate() override { return m_absoluteEnd; }
  int32_t Get_Mode() override { return m_mode; }
  void Set_Mode(int32_t value) override { m_mode = value; }
  TDateTime Get_AbsoluteStart() override { return m_absoluteStart; }
  void Set_AbsoluteStart(TDateTime value) override { m_absoluteStart = value; }
  TDateTime Get_AbsoluteEnd() override { return m_absoluteEnd; }
  void Set_AbsoluteEnd(TDateTime value) override { m_absoluteEnd = value; }
  TOVGroupMode Get_RelativeGroupMode() override { return m_relativeGroupMode; }
  void Set_RelativeGroupMode(TOVGroupMode value) override { m_relativeGroupMode = value; }
  int32_t Get_RelativeQuantity() override { return m_relativeQuantity; }
  void Set_RelativeQuantity(int32_t value) override { m_relativeQuantity = value; }
  TDateTime Get_WholeDaysEndDate() override { return m_absoluteEnd; }
  bool Get_HasChanged() override { return false; }
  TDateTime Get_CurrentDate() override { return m_currentDate; }

 private:
  int32_t m_mode = 1;
  TDateTime m_currentDate;
  TDateTime m_absoluteStart;
  TDateTime m_absoluteEnd;
  TOVGroupMode m_relativeGroupMode = ovgrOneMonth;
  int32_t m_relativeQuantity = 1;
};
