// The Site Detail applet over the small demo made under a renamed copy of
// the demo schema (a process makes its demo under one schema): no site group
// editing and no parameter overrides.

#include "tests/plugins/RenamedDemoSchema.h"
#include "tests/plugins/SiteDetailFixture.h"

namespace {

using namespace site_detail_test;

// The demo under a schema named otherwise: no site group editing, no overrides.
class SiteDetailOtherSchemaTest : public SiteDetailTest {
 protected:
  void SetUp() override {
    static const bool added = AddRenamedDemoSchema(QStringLiteral("OrvaneCopy"));
    ASSERT_TRUE(added);
    SiteDetailTest::SetUp();
  }
  QString DemoSchemaName() const override { return QStringLiteral("OrvaneCopy"); }
};

TEST_F(SiteDetailOtherSchemaTest, TheSiteGroupAndOverrideButtonsAreHiddenAndTheGroupBoxReadOnly) {
  EXPECT_EQ(form->GetSchemaName(), QStringLiteral("OrvaneCopy"));
  Show(SiteOf(QStringLiteral("S01")));
  ASSERT_TRUE(form->DataModule->SiteTable->Active());
  EXPECT_FALSE(form->SiteGroupDBButtonEdit->ButtonVisible());
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->ReadOnly());
  EXPECT_FALSE(form->GetToolbarButtonVisibleState(form->OverrideButton) != OleFalse);
  // The rest works as before.
  EXPECT_FALSE(form->DescriptionDBEdit->ReadOnly());
  EXPECT_EQ(form->DataModule->OperationCostTable->RecordCount(), 2);
}

}  // namespace
