// The horizon options object.
//
// - `TOVHorizonOptionsInnerObject` (`OVHorizonOptions_O`): mode 0 absolute (start and end cut to whole days), 1
//   relative (`GetGroupDate` of the current date, then `GetNextGroupDate` quantity times), any other the invalid
//   date (0). Start and end are cached until a setter that matters, a mode change or `Refresh`; the current date is
//   the document's `IOVQuorvinDocumentForm::Get_LastOnHandUpdate` (found by `GetDocumentForm`), else `Now`, cached
//   until `Refresh`. `Get_HasChanged` compares a recomputation with the start and end last handed out, only after a
//   refresh; `Get_WholeDaysEndDate` asks the intl service's `RoundUpToWholeDays`. `SaveOptions`/`LoadOptions`: the
//   five "Options_Horizon_*" values (date-times as 8-byte binary values, the options base's form).

#include "plugins/core/OVHorizonOptions_O.h"

#include <algorithm>
#include <cmath>

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/Exceptions.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

constexpr TDateTime Invalid = COVAPIInvalidDateTime;

TDateTime WholeDay(TDateTime date) { return std::floor(date); }

}  // namespace

// Before Create refreshes: the values of a first load, nothing read yet.
TOVHorizonOptionsInnerObject::TOVHorizonOptionsInnerObject(TOVFormControler* controller) : TImplements(controller) {
  m_absoluteStart = Now();
  m_absoluteEnd = m_absoluteStart + 30;
}

void TOVHorizonOptionsInnerObject::Invalidate() {
  m_startCache = Invalid;
  m_endCache = Invalid;
}

void TOVHorizonOptionsInnerObject::Refresh() {
  TOVOptionsInnerObject::Refresh();
  m_currentDate = Invalid;
  Invalidate();
}

TDateTime TOVHorizonOptionsInnerObject::Get_CurrentDate() {
  return SafeCall([&] {
    if (m_currentDate == Invalid)
      if (ComPtr<IOVQuorvinDocumentForm> document = QueryTo<IOVQuorvinDocumentForm>(GetDocumentForm().get()))
        m_currentDate = document->Get_LastOnHandUpdate();
    if (m_currentDate == Invalid) m_currentDate = Now();
    return m_currentDate;
  });
}

TDateTime TOVHorizonOptionsInnerObject::ComputeStart() {
  switch (m_mode) {
    case 0:
      return WholeDay(m_absoluteStart);
    case 1:
      return GetGroupDate(m_relativeGroupMode, Get_CurrentDate());
    default:
      return Invalid;
  }
}

TDateTime TOVHorizonOptionsInnerObject::ComputeEnd() {
  switch (m_mode) {
    case 0:
      return WholeDay(m_absoluteEnd);
    case 1: {
      TDateTime end = ComputeStart();
      for (int32_t i = 0; i < m_relativeQuantity; ++i) end = GetNextGroupDate(m_relativeGroupMode, WholeDay(end));
      return end;
    }
    default:
      return Invalid;
  }
}

TDateTime TOVHorizonOptionsInnerObject::Get_StartDate() {
  return SafeCall([&] {
    if (m_startCache == Invalid) m_lastStart = m_startCache = ComputeStart();
    return m_startCache;
  });
}

TDateTime TOVHorizonOptionsInnerObject::Get_EndDate() {
  return SafeCall([&] {
    if (m_endCache == Invalid) m_lastEnd = m_endCache = ComputeEnd();
    return m_endCache;
  });
}

TDateTime TOVHorizonOptionsInnerObject::Get_WholeDaysEndDate() {
  return SafeCall([&] {
    const TDateTime end = Get_EndDate();
    const TDateTime start = Get_StartDate();
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IOVIntlService> intl = browser ? browser.Query<IOVIntlService>() : ComPtr<IOVIntlService>();
    if (!intl) throw Exception(QStringLiteral("The international service is not available"));
    return TDateTime(intl->RoundUpToWholeDays(start, end));
  });
}

bool TOVHorizonOptionsInnerObject::Get_HasChanged() {
  return SafeCall([&] {
    if (m_lastStart == Invalid || m_lastEnd == Invalid) return false;
    if (m_startCache != Invalid || m_endCache != Invalid) return false;
    return ComputeStart() != m_lastStart || ComputeEnd() != m_lastEnd;
  });
}

void TOVHorizonOptionsInnerObject::Set_Mode(int32_t value) {
  if (value == m_mode) return;
  m_mode = value;
  Invalidate();
}

void TOVHorizonOptionsInnerObject::Set_AbsoluteStart(TDateTime value) {
  if (value == m_absoluteStart) return;
  m_absoluteStart = value;
  if (value > m_absoluteEnd) m_absoluteEnd = value;
  if (m_mode == 0) Invalidate();
}

void TOVHorizonOptionsInnerObject::Set_AbsoluteEnd(TDateTime value) {
  if (value == m_absoluteEnd) return;
  m_absoluteEnd = value;
  if (value < m_absoluteStart) m_absoluteStart = value;
  if (m_mode == 0) Invalidate();
}

void TOVHorizonOptionsInnerObject::Set_RelativeGroupMode(TOVGroupMode value) {
  if (value == m_relativeGroupMode) return;
  m_relativeGroupMode = value;
  if (m_mode == 1) Invalidate();
}

void TOVHorizonOptionsInnerObject::Set_RelativeQuantity(int32_t value) {
  value = std::max(value, 1);
  if (value == m_relativeQuantity) return;
  m_relativeQuantity = value;
  if (m_mode == 1) Invalidate();
}

void TOVHorizonOptionsInnerObject::SaveOptions(TRegistry& registry) {
  TOVOptionsInnerObject::SaveOptions(registry);
  SaveIntegerOption(registry, QStringLiteral("Horizon_Mode"), m_mode);
  SaveDateTimeOption(registry, QStringLiteral("Horizon_AbsoluteStart"), m_absoluteStart);
  SaveDateTimeOption(registry, QStringLiteral("Horizon_AbsoluteEnd"), m_absoluteEnd);
  SaveIntegerOption(registry, QStringLiteral("Horizon_RelativeGroupMode"), m_relativeGroupMode);
  SaveIntegerOption(registry, QStringLiteral("Horizon_RelativeQuantity"), m_relativeQuantity);
}

void TOVHorizonOptionsInnerObject::LoadOptions(TRegistry& registry) {
  TOVOptionsInnerObject::LoadOptions(registry);
  m_mode = LoadIntegerOption(registry, QStringLiteral("Horizon_Mode"), 1);
  m_absoluteStart = LoadDateTimeOption(registry, QStringLiteral("Horizon_AbsoluteStart"), Get_CurrentDate());
  m_absoluteEnd = LoadDateTimeOption(registry, QStringLiteral("Horizon_AbsoluteEnd"), m_absoluteStart + 30);
  m_relativeGroupMode = TOVGroupMode(LoadIntegerOption(registry, QStringLiteral("Horizon_RelativeGroupMode"), 2));
  m_relativeQuantity = std::max(1, LoadIntegerOption(registry, QStringLiteral("Horizon_RelativeQuantity"), 1));
}
