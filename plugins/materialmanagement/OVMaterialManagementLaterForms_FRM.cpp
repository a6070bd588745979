/*
 * Gives the placeholder applet its size and its content, a single centred label that fills the
 * window. The subclasses made by the header's macro inherit this constructor, so they show the
 * same notice.
 */
#include "plugins/materialmanagement/OVMaterialManagementLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltResource(TOVMaterialManagementNotBuiltForm::StaticClass(),
                                                 [](TComponent& form) { static_cast<TForm&>(form).resize(360, 200); });
// The empty builder is needed because a size set here would replace the 360 by 200 of the
// ancestor.
const TFormResourceRegistration planningGroupsResource(TOVPlanningWIGsForm::StaticClass(), Inherited);

}  // namespace

TOVMaterialManagementNotBuiltForm::TOVMaterialManagementNotBuiltForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(MaterialManagementNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}
