#include "plugins/multisite/OVMultiSiteLaterForms_FRM.h"

#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};
TFormResourceBuilder Sized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}

const TFormResourceRegistration notBuiltModalResource(TOVMultiSiteNotBuiltModalForm::StaticClass(), Sized(360, 140));
const TFormResourceRegistration optionsResource(TOVDistributionNetworkAnalysisOptionsDialog::StaticClass(), Inherited);

void AddNotice(TForm* form) {
  auto* notice = new TLabel(form, form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(MultiSiteNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

}  // namespace

TOVMultiSiteNotBuiltModalForm::TOVMultiSiteNotBuiltModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto* buttons = new TOVModalButtonBar(this, this);
  buttons->SetName(QStringLiteral("OVModalButtonBar"));
  buttons->SetButtons({ovmbOk});
  buttons->OnModalButtonClick = [this](TObject*, TOVModalButton) { SetModalResult(mrOk); };
  AddNotice(this);
}
