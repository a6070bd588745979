#include "plugins/processmodeling/OVProcessModelingLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltResource(TOVProcessModelingNotBuiltForm::StaticClass(),
                                                 [](TComponent& form) { static_cast<TForm&>(form).resize(360, 200); });
const TFormResourceRegistration operationResource(TOVOperationForm::StaticClass(), Inherited);
const TFormResourceRegistration optionsResource(TOVSourcingProcessOptionsForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(420, 360);
});

}  // namespace

TOVProcessModelingNotBuiltForm::TOVProcessModelingNotBuiltForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(ProcessModelingNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

void TOVSourcingProcessOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << ColorOptionsPageVerbGUID;
}
