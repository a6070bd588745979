#include "plugins/synchronized_planning/OVSynchronizedPlanningLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

void Resize(TComponent& form) { static_cast<TForm&>(form).resize(360, 200); }

const TFormResourceRegistration masterPlanResource(TOVConstrainedMasterPlanningForm::StaticClass(), Resize);

void AddNotice(TForm* form) {
  auto* notice = MakeControl<TLabel>(form, form, QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(SynchronizedPlanningNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

}  // namespace

TOVConstrainedMasterPlanningForm::TOVConstrainedMasterPlanningForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  AddNotice(this);
}
