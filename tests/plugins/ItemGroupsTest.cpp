// The Item Groups applet: its two pages, the applets of the verbs the
// browser allows made inside their host panels, and the page token the
// hosted applets are told when the page changes.

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

// A contained applet that keeps the container notifications it hears.
class TPageListener : public TOVDataAppletForm {
  OV_CLASS(TPageListener, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override {
    if (id == ItemGroupingPageChangedToken) Heard << params.ToInteger();
    TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  }
  QList<int> Heard;
};
const TFormResourceRegistration listenerResource(TPageListener::StaticClass(), [](TComponent&) {});

class ItemGroupsTest : public ItemDetailFixture {
 protected:
  TOVItemGroupingForm* OpenGroups() {
    auto* groups = dynamic_cast<TOVItemGroupingForm*>(Execute(ItemGroupsVerbGUID));
    if (groups) groups->Show();
    QCoreApplication::processEvents();
    return groups;
  }
  // The contained forms placed in the host panel.
  static int Hosted(TOVAppletHostPanel* panel) {
    int count = 0;
    for (QObject* child : panel->children())
      if (dynamic_cast<TOVContainedForm*>(child)) ++count;
    return count;
  }
};

TEST_F(ItemGroupsTest, ThePagesHoldTheAppletsOfTheAvailableVerbs) {
  Browser()->Available = QStringList{PlanningItemGroupsVerbGUID};
  TOVItemGroupingForm* groups = OpenGroups();
  ASSERT_TRUE(groups);
  EXPECT_EQ(groups->BuyerPlannerTabSheet->Caption(), QStringLiteral("Buyer/Planner"));
  EXPECT_EQ(groups->PlanningWIGsTabSheet->Caption(), QStringLiteral("Planning Item Group"));
  EXPECT_EQ(groups->ItemGroupingPageControl->ActivePage(), groups->BuyerPlannerTabSheet);
  // Without the Buyer/Planner verb its page stays empty; the other is made in its panel.
  EXPECT_FALSE(Browser()->Executed.contains(BuyerPlannerVerbGUID));
  EXPECT_TRUE(Browser()->Executed.contains(PlanningItemGroupsVerbGUID));
  EXPECT_EQ(Hosted(groups->BuyerPlannerHostPanel), 0);
  EXPECT_EQ(Hosted(groups->PlanningWIGsHostPanel), 1);
  EXPECT_EQ(groups->GetContainedFormWinControlByGUID(BuyerPlannerVerbGUID), groups->BuyerPlannerHostPanel);
  EXPECT_EQ(groups->GetContainedFormWinControlByGUID(PlanningItemGroupsVerbGUID.toLower()),
            groups->PlanningWIGsHostPanel);
  QStringList guids;
  TOVItemGroupingForm::RequiredGUIDs(guids);
  EXPECT_TRUE(guids.contains(BuyerPlannerVerbGUID) && guids.contains(PlanningItemGroupsVerbGUID));
}

TEST_F(ItemGroupsTest, SwitchingPagesTellsTheHostedAppletsTheShownPage) {
  Browser()->Available = QStringList{BuyerPlannerVerbGUID, PlanningItemGroupsVerbGUID};
  TOVItemGroupingForm* groups = OpenGroups();
  ASSERT_TRUE(groups);
  EXPECT_EQ(Hosted(groups->BuyerPlannerHostPanel), 1);
  EXPECT_EQ(Hosted(groups->PlanningWIGsHostPanel), 1);
  auto* listener = TOVForm::Create<TPageListener>(
      TOVContainedFormArgs{QStringLiteral("Listener"), Container(groups), plugIn, 1, {}});
  ASSERT_TRUE(listener);
  groups->ItemGroupingPageControl->SetActivePage(groups->PlanningWIGsTabSheet);
  groups->ItemGroupingPageControlChange();
  groups->ItemGroupingPageControl->SetActivePage(groups->BuyerPlannerTabSheet);
  groups->ItemGroupingPageControlChange();
  EXPECT_EQ(listener->Heard, (QList<int>{1, 0}));
}

}  // namespace
