// The Inventory Profile by Item options dialog, opened from its applet over
// the small demo and driven through the shared harness: every control shows
// its option and gives it back, clicks, denied values, the dirty rule, the
// tabs and the position kept per user.

#include <tuple>

#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileOptionForm_FRM.h"
#include "tests/plugins/InventoryAppletFixture.h"
#include "tests/plugins/OptionsDialogHarness.h"

using namespace options_dialog;

namespace {

using TProfileApplet = TOVInventoryProfileForm;
using TProfileDialog = TOVInventoryProfileOptionForm;
using TOptions = TOVInventoryProfileOptions;

// Packs the options into one tuple so that two sets can be compared with a single ==. Accepted is
// left out on purpose: OK sets it, so a comparison that included it would fail after an accepted
// dialog that changed nothing. An option added to the struct has to be added here too, or the
// tests will not notice it changing.
auto Fields(const TOptions& o) {
  return std::tuple(o.MultiDataType, o.ShowTotal, o.SingleDataType, o.ShowDemandCoverage, o.ShowMaxLevel,
                    o.ShowSafetyStock, o.ShowATP, o.ShowConstraintTimeFence, o.ShowConfirmingTimeFence,
                    o.ShowFirmingTimeFence, o.FlowDataType, o.AutomaticHorizon, o.ConstraintType, o.IncludeWip,
                    o.IncludeInTransit, o.ValueDenied);
}

// Looks at direct children only, so a contained form nested deeper in some other control of the
// sheet does not count as its page.
bool HostsPage(TTabSheet* sheet) {
  for (QWidget* child : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (dynamic_cast<TOVContainedForm*>(child)) return true;
  return false;
}

// Each check box and its option.
const struct TBox {
  const char* caption;
  // Pointers to members let one static table serve every dialog instance: d.*b.box is the check
  // box of the dialog now open, and o.*b.field the flag in the options at hand.
  TCheckBox* TProfileDialog::*box;
  bool TOptions::*field;
} kBoxes[] = {
    {"Total Inventory", &TProfileDialog::ShowTotalInvCheckBox, &TOptions::ShowTotal},
    {"Safety Stock", &TProfileDialog::SafetyStockCheckBox, &TOptions::ShowSafetyStock},
    {"Maximum Level", &TProfileDialog::MaxLevelCheckBox, &TOptions::ShowMaxLevel},
    {"Demand Coverage", &TProfileDialog::ShowDemandCoverageCheckBox, &TOptions::ShowDemandCoverage},
    {"ATP", &TProfileDialog::ATPCheckBox, &TOptions::ShowATP},
    {"Constraint Time Fence", &TProfileDialog::ShowTimeFenceCheckBox, &TOptions::ShowConstraintTimeFence},
    {"Confirming Time Fence", &TProfileDialog::ConfirmingTimeFenceCheckBox, &TOptions::ShowConfirmingTimeFence},
    {"Firming Time Fence", &TProfileDialog::FirmingTimeFenceCheckBox, &TOptions::ShowFirmingTimeFence},
    {"Include WIP", &TProfileDialog::WipCheckBox, &TOptions::IncludeWip},
    {"Include Intransit", &TProfileDialog::InTransitCheckBox, &TOptions::IncludeInTransit},
    {"Automatic Horizon", &TProfileDialog::AutomaticHorizonCheckBox, &TOptions::AutomaticHorizon}};

// Each radio group: its option and its buttons by value.
const struct TGroup {
  const char* name;
  uint8_t TOptions::*field;
  // The position in the list is the option's value, so the order matters: for ConstraintType the
  // partly constrained button is third and stands for 2.
  std::vector<TRadioButton * TProfileDialog::*> buttons;
} kGroups[] = {{"MultiDataType",
                &TOptions::MultiDataType,
                {&TProfileDialog::MultiInventoryQtyRadio, &TProfileDialog::MultiInventoryValueRadio,
                 &TProfileDialog::DemandCoverageRadio}},
               {"SingleDataType",
                &TOptions::SingleDataType,
                {&TProfileDialog::SingleInventoryQtyRadio, &TProfileDialog::SingleInventoryValueRadio}},
               {"FlowDataType",
                &TOptions::FlowDataType,
                {&TProfileDialog::InvFlowInventoryQtyRadio, &TProfileDialog::InvFlowInventoryValueRadio}},
               {"ConstraintType",
                &TOptions::ConstraintType,
                {&TProfileDialog::FullyConstrainedRadioButton, &TProfileDialog::FullyUnconstrainedRadioButton,
                 &TProfileDialog::PartlyConstrainedRadioButton}}};

class InventoryProfileOptionsTest : public TInventoryAppletFixture {
 protected:
  TProfileApplet* Open() { return OpenApplet<TProfileApplet>(InventoryProfileVerbGUID); }
  // Runs the dialog over the applet's container but on the caller's options, not the applet's own,
  // so a test can start from any values and read them back afterwards. The script runs while the
  // dialog is open.
  void Show(TProfileApplet* applet, TOptions& options, const std::function<void(TProfileDialog&)>& script) {
    ShowOn<TProfileDialog>(Container(applet).get(), options, script);
  }
};

TEST_F(InventoryProfileOptionsTest, EveryControlShowsItsOptionAndGivesItBackUnchanged) {
  TProfileApplet* applet = Open();
  ASSERT_TRUE(applet);
  // One value of one option: set writes it into fresh options before the dialog opens, and shows
  // checks the controls once it is open.
  struct TCase {
    std::string name;
    std::function<void(TOptions&)> set;
    std::function<void(TProfileDialog&)> shows;
  };
  std::vector<TCase> cases;
  // Eleven boxes, on and off, make 22 cases. The lambdas may hold b by reference because it names
  // an element of the static table, which outlives the loop, while value is copied because it
  // changes with every turn.
  for (const TBox& b : kBoxes)
    for (bool value : {true, false})
      cases.push_back({b.caption, [&b, value](TOptions& o) { o.*b.field = value; },
                       [&b, value](TProfileDialog& d) { EXPECT_EQ((d.*b.box)->Checked(), value); }});
  // The four groups have 3, 2, 2 and 3 buttons, which adds ten cases.
  for (const TGroup& g : kGroups)
    for (size_t value = 0; value < g.buttons.size(); ++value)
      cases.push_back({std::string(g.name) + " " + std::to_string(value),
                       [&g, value](TOptions& o) { o.*g.field = uint8_t(value); },
                       [&g, value](TProfileDialog& d) {
                         // Every button of the group is looked at, not just the expected one, so a
                         // second button left checked fails as well.
                         for (size_t i = 0; i < g.buttons.size(); ++i)
                           EXPECT_EQ((d.*g.buttons[i])->Checked(), i == value) << "button " << i;
                       }});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOptions options;
    c.set(options);
    // Taken after set, so the final comparison is with what went into the dialog and not with the
    // defaults.
    const auto before = Fields(options);
    // Starts as true so that a script that never ran fails the check below instead of passing it.
    bool dirty = true;
    Show(applet, options, [&](TProfileDialog& d) {
      c.shows(d);
      // Read before OK is pressed, while the dialog still shows the state it opened with. Either
      // sign of a change counts: the Apply button or the dirty flag.
      dirty = ApplyEnabled(d) || d.GetDirty();
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_FALSE(dirty) << "opening marks nothing";
    EXPECT_TRUE(options.Accepted);
    EXPECT_EQ(Fields(options), before);
  }
  CloseApplet(applet);
}

TEST_F(InventoryProfileOptionsTest, EachClickGivesItsValueAndEnablesApply) {
  TProfileApplet* applet = Open();
  ASSERT_TRUE(applet);
  for (const TGroup& g : kGroups)
    for (size_t value = 0; value < g.buttons.size(); ++value) {
      SCOPED_TRACE(testing::Message() << g.name << " " << value);
      TOptions options;
      // Starts from another value than the one to be clicked, 1 for button 0 and 0 for the rest,
      // so that the click is a real change. A click on the button already checked would prove
      // nothing.
      options.*g.field = uint8_t(value == 0 ? 1 : 0);
      bool enabled = false;
      Show(applet, options, [&](TProfileDialog& d) {
        EXPECT_FALSE(ApplyEnabled(d));
        Click(d, d.*g.buttons[value]);
        enabled = ApplyEnabled(d);
        EXPECT_TRUE(Press(d, ovmbOk));
      });
      EXPECT_TRUE(enabled);
      EXPECT_EQ(options.*g.field, value);
    }
  for (const TBox& b : kBoxes) {
    SCOPED_TRACE(b.caption);
    TOptions options;
    // The default options have these flags off, so one click turns a box on, and putting the flag
    // back to false must give this tuple again.
    const auto before = Fields(options);
    bool enabled = false;
    Show(applet, options, [&](TProfileDialog& d) {
      Click(d, d.*b.box);
      enabled = ApplyEnabled(d);
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(options.*b.field);
    // Only that option changed.
    options.*b.field = false;
    EXPECT_EQ(Fields(options), before);
  }
  // A click that changes a box back still leaves the dialog dirty; Cancel keeps nothing.
  TOptions options;
  // After two clicks the firming box is back where it began, and Apply is still expected to be
  // enabled: the dialog remembers that something was touched and does not compare values. The
  // confirming box is then left changed, so that Cancel has a real difference to drop.
  Show(applet, options, [&](TProfileDialog& d) {
    Click(d, d.FirmingTimeFenceCheckBox);
    Click(d, d.FirmingTimeFenceCheckBox);
    EXPECT_TRUE(ApplyEnabled(d));
    Click(d, d.ConfirmingTimeFenceCheckBox);
    EXPECT_TRUE(Press(d, ovmbCancel));
  });
  EXPECT_FALSE(options.Accepted);
  EXPECT_FALSE(options.ShowConfirmingTimeFence);
  CloseApplet(applet);
}

TEST_F(InventoryProfileOptionsTest, DeniedValuesCannotBeChosen) {
  TProfileApplet* applet = Open();
  ASSERT_TRUE(applet);
  // The same clicks are made with and without the denial. The second round shows that it is the
  // denial, and not the way of clicking, that keeps the buttons off.
  for (bool denied : {true, false}) {
    SCOPED_TRACE(denied);
    TOptions options;
    options.ValueDenied = denied;
    Show(applet, options, [&](TProfileDialog& d) {
      for (TRadioButton* value : {d.MultiInventoryValueRadio, d.SingleInventoryValueRadio, d.InvFlowInventoryValueRadio}) {
        EXPECT_EQ(value->isEnabled(), !denied);
        Click(d, value);
        EXPECT_EQ(value->Checked(), !denied);
      }
      // The denial covers just the value buttons; quantity and demand coverage stay open to the
      // user.
      EXPECT_TRUE(d.MultiInventoryQtyRadio->isEnabled() && d.DemandCoverageRadio->isEnabled());
      // When denied, none of the three clicks took effect, so there is nothing to apply.
      EXPECT_EQ(ApplyEnabled(d), !denied);
      Press(d, ovmbOk);
    });
    // The options start at 0, the quantity button. An allowed click moves each of the three to 1,
    // a denied one leaves it at 0.
    EXPECT_EQ(options.MultiDataType, denied ? 0 : 1);
    EXPECT_EQ(options.SingleDataType, denied ? 0 : 1);
    EXPECT_EQ(options.FlowDataType, denied ? 0 : 1);
  }
  // From the applet: its own denial reaches the dialog.
  applet->ValueDenied = true;
  // Starts as true, so the test passes only if the script has read a disabled button.
  bool enabled = true;
  ASSERT_TRUE(OpenFrom<TProfileDialog>([&] { applet->ShowOptionDialog(); },
                                       [&](TProfileDialog& d) { enabled = d.SingleInventoryValueRadio->isEnabled(); }));
  EXPECT_FALSE(enabled);
  CloseApplet(applet);
}

TEST_F(InventoryProfileOptionsTest, OpensOnViewKeepsItsPositionAndTheAppletAppliesWhatWasAccepted) {
  TProfileApplet* applet = Open();
  ASSERT_TRUE(applet);
  QStringList tabs;
  QString opened, caption;
  bool hosted = false;
  // This time the dialog is opened by the applet itself, so it works on applet->Options and the
  // applet handles the result.
  ASSERT_TRUE(OpenFrom<TProfileDialog>([&] { applet->ShowOptionDialog(); },
                                       [&](TProfileDialog& d) {
                                         caption = d.Caption();
                                         tabs = VisibleTabs(d);
                                         opened = ActiveTab(d);
                                         hosted = HostsPage(d.HorizonTabSheet) && HostsPage(d.ColorsTabSheet);
                                         // Makes sure that the click below changes the constraint
                                         // type, so the 2 found in the applet afterwards comes
                                         // from this dialog.
                                         EXPECT_FALSE(d.PartlyConstrainedRadioButton->Checked());
                                         Click(d, d.PartlyConstrainedRadioButton);
                                         // Moves the dialog and keeps its size; 130 and 90 are
                                         // looked for again when it is reopened.
                                         d.SetBounds(130, 90, d.Width(), d.Height());
                                         EXPECT_TRUE(Press(d, ovmbOk));
                                       }));
  EXPECT_EQ(caption, QStringLiteral("Inventory Profile by Item Options"));
  EXPECT_EQ(tabs, (QStringList{"Horizon", "View", "Others", "Colors"}));
  EXPECT_EQ(opened, QStringLiteral("View"));
  EXPECT_TRUE(hosted) << "the horizon and colour pages on their tabs";
  // Applied by the applet, which cleared the flag.
  EXPECT_EQ(applet->Options->ConstraintType, 2);
  EXPECT_EQ(applet->LastConstraintType, 2);
  EXPECT_FALSE(applet->Options->Accepted);
  // Reopened: where it was closed, on the tab closed with OK, the constraint type shown.
  int left = 0, top = 0;
  bool partly = false;
  ASSERT_TRUE(OpenFrom<TProfileDialog>([&] { applet->ShowOptionDialog(); },
                                       [&](TProfileDialog& d) {
                                         left = d.Left();
                                         top = d.Top();
                                         opened = ActiveTab(d);
                                         partly = d.PartlyConstrainedRadioButton->Checked();
                                         // Accepted without a change, so the constraint type must
                                         // still be 2 afterwards.
                                         EXPECT_TRUE(Press(d, ovmbOk));
                                       }));
  EXPECT_EQ(left, 130);
  EXPECT_EQ(top, 90);
  // The first opening was on View and the script picked no tab by name. The click on the
  // constraint button is what left Others in front when OK was pressed.
  EXPECT_EQ(opened, QStringLiteral("Others"));
  EXPECT_TRUE(partly);
  EXPECT_EQ(applet->Options->ConstraintType, 2);
  CloseApplet(applet);
}

}  // namespace
