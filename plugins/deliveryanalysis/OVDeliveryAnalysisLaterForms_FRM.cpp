/*
 * Registers the form's resource and applet class through static objects, so both are known once
 * the module is loaded, and fills the form with one notice label.
 */
#include "plugins/deliveryanalysis/OVDeliveryAnalysisLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration supplyNetworkResource(TOVSupplyNetworkGraphForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 200);
  static_cast<TForm&>(form).SetCaption(QStringLiteral("Supply Network"));
});
const TOVDataAppletClassRegistration<TOVSupplyNetworkGraphForm> supplyNetworkOperations;

}  // namespace

TOVSupplyNetworkGraphForm::TOVSupplyNetworkGraphForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(DeliveryAnalysisNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  // Filling the client area keeps the notice centred at whatever size the form takes.
  notice->SetAlign(alClient);
}
