#include "plugins/osapplication/OVOSApplicationLaterForms_FRM.h"

#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TFormResourceBuilder Sized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}
// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltModalResource(TOVOSNotBuiltModalForm::StaticClass(), Sized(360, 140));
const TFormResourceRegistration notBuiltAppletResource(TOVOSNotBuiltAppletForm::StaticClass(), Sized(360, 200));
const TFormResourceRegistration groupDefinitionResource(TOVGroupDefinitionForm::StaticClass(), Inherited);

void AddNotice(TForm* form) {
  auto* notice = new TLabel(form, form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(OSApplicationNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

}  // namespace

TOVOSNotBuiltModalForm::TOVOSNotBuiltModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto* buttons = new TOVModalButtonBar(this, this);
  buttons->SetName(QStringLiteral("OVModalButtonBar"));
  buttons->SetButtons({ovmbOk});
  buttons->OnModalButtonClick = [this](TObject*, TOVModalButton) { SetModalResult(mrOk); };
  AddNotice(this);
}

TOVOSNotBuiltAppletForm::TOVOSNotBuiltAppletForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  AddNotice(this);
}
