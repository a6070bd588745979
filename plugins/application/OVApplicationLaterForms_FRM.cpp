/*
 * Provides two forms that show nothing but a shared notice, and registers the size each of them
 * starts with. The modal form also gets a button bar whose single OK button ends the dialog with
 * mrOk, while the applet form has nothing to press.
 */
#include "plugins/application/OVApplicationLaterForms_FRM.h"

#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TFormResourceBuilder Sized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}

const TFormResourceRegistration notBuiltModalResource(TOVNotBuiltModalForm::StaticClass(), Sized(360, 140));
const TFormResourceRegistration notBuiltAppletResource(TOVNotBuiltAppletForm::StaticClass(), Sized(360, 200));

// alClient makes the label fill the room left over, so in the modal form it shares the space with
// the button bar.
void AddNotice(TForm* form) {
  auto* notice = new TLabel(form, form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(NotBuiltYetText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

}  // namespace

TOVNotBuiltModalForm::TOVNotBuiltModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto* buttons = new TOVModalButtonBar(this, this);
  buttons->SetName(QStringLiteral("OVModalButtonBar"));
  buttons->SetButtons({ovmbOk});
  buttons->OnModalButtonClick = [this](TObject*, TOVModalButton) { SetModalResult(mrOk); };
  AddNotice(this);
}

TOVNotBuiltAppletForm::TOVNotBuiltAppletForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  AddNotice(this);
}
