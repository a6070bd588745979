/*
 * Registers the form resources of the placeholder applets and builds the notice they show. The
 * subclasses made by the header's macro inherit the constructor below, so they display the same
 * label without code of their own.
 */
#include "plugins/supplymanagement/OVSupplyManagementLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// The subclasses keep their ancestor's size.
const TFormResourceBuilder Inherited = [](TComponent&) {};

const TFormResourceRegistration notBuiltResource(TOVSupplyManagementNotBuiltForm::StaticClass(),
                                                 [](TComponent& form) { static_cast<TForm&>(form).resize(360, 200); });
const TFormResourceRegistration calendarResource(TOVCalendarForm::StaticClass(), Inherited);
const TFormResourceRegistration resourcesResource(TOVResourceFormWithPicker::StaticClass(), Inherited);
const TFormResourceRegistration capacityResourceResource(TOVCapacityResourceForm::StaticClass(), Inherited);

}  // namespace

TOVSupplyManagementNotBuiltForm::TOVSupplyManagementNotBuiltForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(SupplyManagementNotBuiltText);
  // Wrapping together with alClient lets the text reflow to the width of the form.
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}
