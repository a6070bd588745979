/*
 * Registers a 460 by 120 size for the form and builds its single label, which the form both owns
 * and parents, so no cleanup code is needed.
 */
#include "plugins/demo/OVMemTestAppletForm_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {
const TFormResourceRegistration memTestResource(TOVMemTestAppletForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(460, 120);
});
}  // namespace

TOVMemTestAppletForm::TOVMemTestAppletForm(const TOVContainedFormArgs& args) : TOVAppletForm(args) {
  Label1 = MakeControl<TLabel>(this, this, QStringLiteral("Label1"), 16, 16, 420, 16);
  Label1->SetCaption(QStringLiteral("This applet is totally empty and should not produce any memory leaks."));
}
