// The form builders of the document doubles and of the demo data applets.

#include "tests/osframework/OSDocumentDoubles.h"

namespace {
const TFormResourceRegistration hostResource(TDataAppletHostForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration documentResource(TOSDocumentDouble::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration viewResource(TDataAppletView::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration demoAppletResource(TDemoDataApplet::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration sitesResource(TDemoSitesApplet::StaticClass(), [](TComponent& form) {
  DemoDataAppletResource(form, "BOSite");
});
const TFormResourceRegistration siteStockResource(TDemoSiteStockApplet::StaticClass(), [](TComponent& form) {
  DemoDataAppletResource(form, "BOWarehouseItem");
});
}  // namespace
