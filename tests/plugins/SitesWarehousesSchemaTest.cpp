// The Sites/Warehouses applet over the small demo made under a renamed copy
// of the demo schema (a process makes its demo under one schema): the add
// and delete site group buttons never show; the selector and pages work.

#include "tests/plugins/RenamedDemoSchema.h"
#include "tests/plugins/SitesWarehousesFixture.h"

namespace {

using namespace sites_warehouses_test;

// The demo under a schema named otherwise: the group buttons exist but never show.
class SitesWarehousesOtherSchemaTest : public SitesWarehousesTest {
 protected:
  void SetUp() override {
    static const bool added = AddRenamedDemoSchema(QStringLiteral("OrvaneCopy"));
    ASSERT_TRUE(added);
    SitesWarehousesTest::SetUp();
  }
  QString DemoSchemaName() const override { return QStringLiteral("OrvaneCopy"); }
};

TEST_F(SitesWarehousesOtherSchemaTest, NeitherGroupButtonShowsAndThePagesWork) {
  AllVerbs();
  TOVSiteFormWithPicker* form = OpenSites();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetSchemaName(), QStringLiteral("OrvaneCopy"));
  ASSERT_GE(form->AddButton, 0);
  ASSERT_GE(form->DeleteButton, 0);
  EXPECT_FALSE(Visible(form, form->AddButton));
  EXPECT_FALSE(Visible(form, form->DeleteButton));
  EXPECT_TRUE(Visible(form, form->ShowSelectorButton));
  QTest::qWait(700);
  Select(form, {{QStringLiteral("BOSiteGroup.Id"), FirstId(form, "BOSiteGroup")}});
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SiteGroupTabSheet);
  EXPECT_FALSE(Visible(form, form->AddButton));
  EXPECT_FALSE(Visible(form, form->DeleteButton));
  Select(form, {{QStringLiteral("BOSite.Id"), FirstId(form, "BOSite")}});
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SiteTabSheet);
  Close(form);
}

}  // namespace
