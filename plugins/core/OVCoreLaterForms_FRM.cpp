/*
 * Registers the sizes of the placeholder forms and puts one centred, word-wrapped notice over the
 * client area; the grid forms inherit the constructor and so show the same notice.
 */
#include "plugins/core/OVCoreLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// The sizes are captured by value, because the builder runs after this function has returned.
TFormResourceBuilder Sized(int width, int height) {
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}
// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltDataAppletResource(TOVNotBuiltDataAppletForm::StaticClass(), Sized(360, 200));
const TFormResourceRegistration operationGridResource(TOVOperationGridForm::StaticClass(), Inherited);
const TFormResourceRegistration billOfMaterialGridResource(TOVBillOfMaterialGridForm::StaticClass(), Inherited);

void AddNotice(TForm* form) {
  auto* notice = new TLabel(form, form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(CoreNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

}  // namespace

TOVNotBuiltDataAppletForm::TOVNotBuiltDataAppletForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  AddNotice(this);
}
