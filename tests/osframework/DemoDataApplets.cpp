// The form builders of the demo data applets and of the forms around them.

#include "tests/osframework/AppletSurroundings.h"

namespace {
// An empty builder adds nothing to the form it is given.
const TFormResourceRegistration hostResource(TDataAppletHostForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration documentResource(TDemoScenarioDocument::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration viewResource(TDataAppletView::StaticClass(), [](TComponent&) {});
// Used directly, this class keeps Client, Table and Source null, unlike the two applets derived
// from it below.
const TFormResourceRegistration demoAppletResource(TDemoDataApplet::StaticClass(), [](TComponent&) {});
// DemoDataAppletResource casts to TDemoDataApplet, so a class registered this way must derive from
// it.
const TFormResourceRegistration sitesResource(TDemoSitesApplet::StaticClass(), [](TComponent& form) {
  DemoDataAppletResource(form, "BOSite");
});
const TFormResourceRegistration siteStockResource(TDemoSiteStockApplet::StaticClass(), [](TComponent& form) {
  DemoDataAppletResource(form, "BOWarehouseItem");
});
}  // namespace
