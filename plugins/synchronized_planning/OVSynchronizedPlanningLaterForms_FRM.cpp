/*
 * Gives three forms, two engine forms and a parameters page, a centred notice as their content:
 * each constructor adds it through AddNotice, and each class is registered with the same initial
 * size.
 */
#include "plugins/synchronized_planning/OVSynchronizedPlanningLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// The unchecked cast is valid only for classes derived from TForm, so nothing else may be
// registered with this function.
void Resize(TComponent& form) { static_cast<TForm&>(form).resize(360, 200); }

const TFormResourceRegistration reqEngineResource(TOVReqEngineForm::StaticClass(), Resize);
const TFormResourceRegistration planningEngineResource(TOVPlanningEngineForm::StaticClass(), Resize);
const TFormResourceRegistration planningParametersResource(TOVPlanningEngineParametersForm::StaticClass(), Resize);

void AddNotice(TForm* form) {
  auto* notice = MakeControl<TLabel>(form, form, QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(SynchronizedPlanningNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  // Fills the form's client area, so the notice follows any resizing.
  notice->SetAlign(alClient);
}

}  // namespace

TOVReqEngineForm::TOVReqEngineForm(const TOVContainedFormArgs& args) : TOVEngineForm(args) { AddNotice(this); }

TOVPlanningEngineForm::TOVPlanningEngineForm(const TOVContainedFormArgs& args) : TOVEngineForm(args) {
  AddNotice(this);
}

TOVPlanningEngineParametersForm::TOVPlanningEngineParametersForm(const TOVContainedFormArgs& args)
    : TOVParametersForm(args) {
  AddNotice(this);
}
