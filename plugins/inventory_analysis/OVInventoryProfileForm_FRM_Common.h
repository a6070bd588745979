#pragma once
// What the Inventory Profile by Item applet's files share: the keys of the
// objects it asks for, the time-fence lines of the detail chart, and the
// trace of a method's entry and exit.

#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"

namespace inventory_profile_form {

using ProfileForm = TOVInventoryProfileForm;

// The keys of the objects asked for, in the order they are read, with the
// class each value must be of.
struct TItemKey {
  const char* key;
  int32_t classId;
  const char* className;
};
constexpr TItemKey kItemKeys[] = {{"BOWarehouseItem.Id", 17, "BOWarehouseItem"},
                                  {"BOWarehouseItemFamily.Id", 16, "BOWarehouseItemFamily"},
                                  {"BOWarehouseSKUItem.Id", 43, "BOWarehouseSKUItem"},
                                  {"BOItemFamily.Id", 15, "BOItemFamily"},
                                  {"BOSKUItem.Id", 42, "BOSKUItem"},
                                  {"BOItem.Id", 14, "BOItem"}};
// The time-fence lines of the detail chart with their caption, colour and
// the item row's field that places them.
struct TTimeFence {
  const char* name;
  const char* caption;
  TColor designColor;
  const char* color;
  const char* field;
  bool TOVInventoryProfileOptions::*shown;
};
constexpr TTimeFence kTimeFences[] = {
    {"FirmingTimeFence", "Firming Time Fence", clYellow, "COVFirmingTimeFenceColor", "firmingTimeFence",
     &TOVInventoryProfileOptions::ShowFirmingTimeFence},
    {"ConfirmingTimeFence", "Confirming Time Fence", clRed, "COVConfirmingTimeFenceColor", "confirmingTimeFence",
     &TOVInventoryProfileOptions::ShowConfirmingTimeFence},
    {"ConstraintTimeFence", "Constraint Time Fence", clPurple, "COVConstraintTimeFenceColor", "constrainedTimeFence",
     &TOVInventoryProfileOptions::ShowConstraintTimeFence}};

}  // namespace inventory_profile_form

class TOVInventoryProfileForm::TTraceScope {
 public:
  TTraceScope(TOVInventoryProfileForm& form, const char* method) : m_form(form), m_method(method) { Line(" : Enter"); }
  ~TTraceScope() { Line(" : Exit"); }

 private:
  void Line(const char* what) {
    if (ComPtr<IOVTraceService> trace = m_form.GetTraceService())
      trace->Trace(4, m_form.ClassName() + u'.' + QLatin1StringView(m_method) + QLatin1StringView(what));
  }
  TOVInventoryProfileForm& m_form;
  const char* m_method;
};
