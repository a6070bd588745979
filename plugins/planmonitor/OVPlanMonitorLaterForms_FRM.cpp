/*
 * Gives the financial monitor's form a single centred notice as its content and registers the form
 * with its caption and size.
 */
#include "plugins/planmonitor/OVPlanMonitorLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace plan_monitor_later {

// The label is constructed with the form as both its arguments and fills the whole client area.
void ShowNotBuilt(TOVDataAppletForm& form) {
  auto* notice = new TLabel(&form, &form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(PlanMonitorNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

// Holds both registrations of a form class, made when a namespace-level object is constructed. The
// lambda keeps just the caption's pointer, so pass a string literal.
template <class T>
struct TLaterForm {
  explicit TLaterForm(const char* caption)
      : resource(T::StaticClass(), [caption](TComponent& form) {
          static_cast<TForm&>(form).resize(360, 200);
          static_cast<TForm&>(form).SetCaption(QString::fromLatin1(caption));
        }) {}
  TFormResourceRegistration resource;
  TOVDataAppletClassRegistration<T> operations;
};

const TLaterForm<TOVCashFlowPerformanceForm> cashFlowForm("Financial Performance");

}  // namespace plan_monitor_later

using namespace plan_monitor_later;

TOVCashFlowPerformanceForm::TOVCashFlowPerformanceForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ShowNotBuilt(*this);
}
