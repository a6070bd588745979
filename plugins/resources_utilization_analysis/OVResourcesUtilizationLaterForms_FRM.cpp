#include "plugins/resources_utilization_analysis/OVResourcesUtilizationLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltResource(TOVResourcesUtilizationNotBuiltForm::StaticClass(),
                                                 [](TComponent& form) { static_cast<TForm&>(form).resize(360, 200); });
const TFormResourceRegistration capacityResource(TOVCapacityUtilizationForm::StaticClass(), Inherited);

}  // namespace

TOVResourcesUtilizationNotBuiltForm::TOVResourcesUtilizationNotBuiltForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(ResourcesUtilizationNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}
