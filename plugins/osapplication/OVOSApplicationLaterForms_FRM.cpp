/*
 * Registers a starting size of 360 by 200 for the placeholder applet and fills its client area
 * with one centred, word-wrapped label, so the notice keeps to the form's size.
 */
#include "plugins/osapplication/OVOSApplicationLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration notBuiltAppletResource(TOVOSNotBuiltAppletForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 200);
});

}  // namespace

TOVOSNotBuiltAppletForm::TOVOSNotBuiltAppletForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(OSApplicationNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}
