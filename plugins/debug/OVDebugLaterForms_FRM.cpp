#include "plugins/debug/OVDebugLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceBuilder Sized = [](TComponent& form) { static_cast<TForm&>(form).resize(360, 200); };
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltResource(TOVDebugNotBuiltForm::StaticClass(), Sized);
const TFormResourceRegistration navigationViewerResource(TOVNavigationViewerForm::StaticClass(), Inherited);

}  // namespace

TOVDebugNotBuiltForm::TOVDebugNotBuiltForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(DebugNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}
