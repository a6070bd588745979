#pragma once
// The horizon options object an applet gets from the horizon service verb,
// aggregated into its form controller: an absolute span (mode 0) or a number
// of date groups from the start of the group that holds the current date
// (mode 1). Start and end are computed once and cached until a setter that
// matters, a mode change or a refresh; the current date is the document's
// last on-hand update, else now. The five values persist with the applet's
// options ("Options_Horizon_Mode" and on).

#include "framework/OVOptions_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TOVHorizonOptionsInnerObject : public TImplements<TOVOptionsInnerObject, IOVHorizonOptions> {
  OV_CLASS(TOVHorizonOptionsInnerObject, TOVOptionsInnerObject)
 public:
  explicit TOVHorizonOptionsInnerObject(TOVFormControler* controller);

  TDateTime Get_StartDate() override;
  // Exclusive: the first day after the horizon.
  TDateTime Get_EndDate() override;
  int32_t Get_Mode() override { return m_mode; }
  void Set_Mode(int32_t value) override;
  TDateTime Get_AbsoluteStart() override { return m_absoluteStart; }
  void Set_AbsoluteStart(TDateTime value) override;
  TDateTime Get_AbsoluteEnd() override { return m_absoluteEnd; }
  void Set_AbsoluteEnd(TDateTime value) override;
  TOVGroupMode Get_RelativeGroupMode() override { return m_relativeGroupMode; }
  void Set_RelativeGroupMode(TOVGroupMode value) override;
  int32_t Get_RelativeQuantity() override { return m_relativeQuantity; }
  // 0 and below store 1.
  void Set_RelativeQuantity(int32_t value) override;
  // The start plus at least one whole day, counted through the intl service.
  TDateTime Get_WholeDaysEndDate() override;
  // After a refresh: whether start or end moved since they were last read.
  bool Get_HasChanged() override;
  TDateTime Get_CurrentDate() override;

  // Forgets the current date and the computed start and end.
  void Refresh() override;
  void SaveOptions(TRegistry& registry) override;
  // Missing values: relative, one month, absolute start now, end 30 days on.
  void LoadOptions(TRegistry& registry) override;

 private:
  TDateTime ComputeStart();
  TDateTime ComputeEnd();
  void Invalidate();

  int32_t m_mode = 1;
  TDateTime m_absoluteStart = 0;
  TDateTime m_absoluteEnd = 0;
  TOVGroupMode m_relativeGroupMode = ovgrOneMonth;
  int32_t m_relativeQuantity = 1;
  TDateTime m_currentDate = 0;
  TDateTime m_startCache = 0;
  TDateTime m_endCache = 0;
  TDateTime m_lastStart = 0;
  TDateTime m_lastEnd = 0;
};
