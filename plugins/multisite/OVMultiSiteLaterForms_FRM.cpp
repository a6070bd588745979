/*
 * Registers the sizes of the placeholder forms and gives them one centred notice. The base
 * constructor adds the notice, so a subclass that inherits that constructor shows it without code
 * of its own.
 */
#include "plugins/multisite/OVMultiSiteLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};
TFormResourceBuilder Sized(int width, int height) {
  // Width and height are captured by value because the builder runs after Sized has returned.
  return [width, height](TComponent& form) { static_cast<TForm&>(form).resize(width, height); };
}

const TFormResourceRegistration notBuiltResource(TOVMultiSiteNotBuiltForm::StaticClass(), Sized(360, 200));
const TFormResourceRegistration siteResource(TOVSiteDetails::StaticClass(), Inherited);

void AddNotice(TForm* form) {
  auto* notice = new TLabel(form, form);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(MultiSiteNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

}  // namespace

TOVMultiSiteNotBuiltForm::TOVMultiSiteNotBuiltForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  AddNotice(this);
}
