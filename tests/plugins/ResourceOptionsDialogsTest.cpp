// The options dialogs of Resource Utilization and Resource Plan, opened from
// their applets over the small demo and driven through the shared harness:
// every control shows its option and gives it back, the dirty rules, the
// type boxes, the threshold's range, the tabs each opens on.

#include <tuple>

#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "plugins/resources_utilization_analysis/OVConsumingSOOptionsForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisOptionsForm_FRM.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;
using namespace options_dialog;

namespace {

using TRUDialog = TOVResourcesUtilizationAnalysisOptionsForm;
using TRUOptions = TOVResourcesUtilizationCallBack;
using TPlan = TOVResourcesUtilisationConsumingSOForm;
using TPlanDialog = TOVConsumingSOOptionsForm;
using TPlanOptions = TOVConsumingSOCallBack;

// The tuple holds copies, so a snapshot taken before a dialog stays as it was while the dialog
// edits the same options object. One comparison then covers all fifteen options, but an option
// missing from this list would go unnoticed by the round-trip test. Accepted is left out because
// OK changes it; the tests check it separately.
auto Fields(const TRUOptions& o) {
  return std::tuple(o.FilterUsed, o.FilterInfiniteUsed, o.FilterAverageOverload, o.FilterOverload,
                    o.FilterConstraint, o.FilterUnConstraint, o.Threshold, o.AutomaticHorizon, o.CapacityMode,
                    o.AggregationType, o.DetailledType, o.DetailledMode, o.DetailledBuffer, o.LatenessThreshold,
                    o.LatenessGranularity);
}
// Same kind of snapshot for the plan's seven options; the argument's type picks the overload.
// Accepted is again left to its own check.
auto Fields(const TPlanOptions& o) {
  return std::tuple(o.CapacityMode, o.Threshold, o.ShowConstraints, o.ChartPagesVisible, o.ShowLeftAxisLabels,
                    o.LatenessThreshold, o.LatenessGranularity);
}

// A page of the core plug-in placed on the sheet.
bool HostsPage(TTabSheet* sheet) {
  // The search stops at direct children, so a contained form nested inside some other widget of
  // the sheet does not count as hosted.
  for (QWidget* child : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (dynamic_cast<TOVContainedForm*>(child)) return true;
  return false;
}

// Adds to the base fixture a way to open the plan applet with its service starts intercepted, and
// a way to run a dialog on an options object that the test owns. That second way bypasses the
// applet's own options; tests of remembered tabs and applied values go through ShowOptionDialog
// instead.
class ResourceOptionsDialogsTest : public ResourcesUtilizationAnalysisTest {
 protected:
  void SetUp() override {
    ResourcesUtilizationAnalysisTest::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so its failure has to
    // be asked for here before the browser is used.
    if (HasFatalFailure()) return;
    // These verbs have to be available before an applet opens its dialog: the tests expect a
    // contained form on the Horizon, Lateness and Colors tabs.
    Browser()->Available << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID << LatenessPreferencesVerbGUID;
  }
  // Returns null when the verb yields something other than a TPlan, so callers assert the result
  // before using it. The creation flags are set first because Execute creates the applet.
  TPlan* OpenPlan() {
    Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TPlan*>(Execute(ResourcePlanVerbGUID));
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
      // No request reaches the server; each start is counted.
      applet->ServiceStarter = [this](TOVDBService& service, std::function<void(int32_t)>) {
        // The name is recorded and the function passed in is not called, so a service started this
        // way does not report back. The starter is installed after Execute and Show, so whatever
        // those two start directly is not in the list. The lambda holds the fixture's this
        // pointer, which has to outlive the applet.
        started << service.ServiceName();
      };
    }
    QCoreApplication::processEvents();
    return applet;
  }
  template <class TAnyApplet>
  void CloseApplet(TAnyApplet* applet) {
    // Closing can leave posted events behind. The two calls below deliver them before the test
    // body ends, and the tests do not touch the applet pointer after this.
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // The dialog on callback inside applet; the script runs while it is shown.
  template <class TDialog, class TAnyApplet>
  void ShowDialog(TAnyApplet* applet, TOVOptionsFormCallback& callback, const std::function<void(TDialog&)>& script) {
    // The callback is handed over by reference and edited in place. Scripts capture the test's
    // local variables by reference and the tests read the options straight afterwards, so this may
    // return only once the dialog is finished.
    ShowOn<TDialog>(Container(applet).get(), callback, script);
  }
  // Names of the services started through the replaced ServiceStarter, in order of starting. A
  // test that reads it clears it first, so that starts made while the applet opened are not
  // mistaken for those of the dialog.
  QStringList started;
};

// ---- Resource Utilization

TEST_F(ResourceOptionsDialogsTest, ResourceUtilizationShowsEveryOptionAndGivesItBackUnchanged) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  using D = TRUDialog;
  // One setting to try: set changes the options before the dialog opens, and shows checks the
  // controls while it is open. The name goes into the failure trace.
  struct TCase {
    const char* name;
    std::function<void(TRUOptions&)> set;
    std::function<void(D&)> shows;
  };
  // Filled with 14 box cases, 4 thresholds and 14 radio cases, so the loop at the end opens 32
  // dialogs. The cases keep references into the boxes and groups tables, which therefore have to
  // live as long as this vector is used.
  std::vector<TCase> cases;
  const struct {
    const char* name;
    bool TRUOptions::*field;
    TCheckBox* D::*box;
  } boxes[] = {{"FilterUsed", &TRUOptions::FilterUsed, &D::UsedFilterCheckBox},
               {"FilterInfiniteUsed", &TRUOptions::FilterInfiniteUsed, &D::InfiniteFilterCheckBox},
               {"FilterAverageOverload", &TRUOptions::FilterAverageOverload, &D::AverageOverloadFilterCheckBox},
               {"FilterOverload", &TRUOptions::FilterOverload, &D::OverloadFilterCheckBox},
               {"FilterConstraint", &TRUOptions::FilterConstraint, &D::ConstraintFilterCheckBox},
               {"FilterUnConstraint", &TRUOptions::FilterUnConstraint, &D::UnConstraintFilterCheckBox},
               {"AutomaticHorizon", &TRUOptions::AutomaticHorizon, &D::AutomaticHorizonCheckBox}};
  // The lambdas capture b by reference, which is sound because b names an element of the array and
  // not a copy made for the loop. The value does end with its iteration and is captured by copy.
  for (const auto& b : boxes)
    for (bool value : {false, true}) {
      // The other type box stays ticked so that the pair is a valid one.
      cases.push_back({b.name, [&b, value](TRUOptions& o) { o.*b.field = value; },
                       [&b, value](D& d) { EXPECT_EQ((d.*b.box)->Checked(), value); }});
    }
  // Both ends of the range and two values inside it. 25 and 175 have to come through unchanged,
  // which would fail if the limits were treated as exclusive.
  for (int32_t threshold : {25, 100, 137, 175})
    cases.push_back({"Threshold", [threshold](TRUOptions& o) { o.Threshold = threshold; },
                     [threshold](D& d) { EXPECT_EQ(d.ThresholdUnitEdit->GetIntValue(), threshold); }});
  // A button's position in its list is the option value it stands for, so the order of the entries
  // matters. DetailledType 2, for instance, expects ViewStatusRadioButton to be checked, as it is
  // the third entry.
  const struct {
    const char* name;
    uint8_t TRUOptions::*field;
    std::vector<TRadioButton* D::*> buttons;  // by value
  } groups[] = {
      {"CapacityMode", &TRUOptions::CapacityMode, {&D::InfiniteCapacityRadioButton, &D::FiniteCapacityRadioButton}},
      {"AggregationType",
       &TRUOptions::AggregationType,
       {&D::AggregationAllRadioButton, &D::AggregationSameSiteRadioButton, &D::AggregationNoneRadioButton}},
      {"DetailledType",
       &TRUOptions::DetailledType,
       {&D::ViewSetupProductionRadioButton, &D::ViewLateEarlyRadioButton, &D::ViewStatusRadioButton,
        &D::ViewAllocationTypeRadioButton}},
      {"DetailledMode", &TRUOptions::DetailledMode, {&D::ViewPercentageRadioButton, &D::ViewHoursRadioButton}},
      {"DetailledBuffer",
       &TRUOptions::DetailledBuffer,
       {&D::TimeBufferRadioButton, &D::QueueLineBufferRadioButton, &D::NoneBufferRadioButton}}};
  for (const auto& g : groups)
    for (size_t value = 0; value < g.buttons.size(); ++value)
      cases.push_back({g.name, [&g, value](TRUOptions& o) { o.*g.field = uint8_t(value); },
                       [&g, value](D& d) {
                         // Looks at the whole group and not just the expected button, so two
                         // checked buttons or none also fail. AggregationType 1 expects clear,
                         // checked, clear.
                         for (size_t i = 0; i < g.buttons.size(); ++i)
                           EXPECT_EQ((d.*g.buttons[i])->Checked(), i == value) << "button " << i;
                       }});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh options for each case, so a value set by one case cannot hide a fault in the next.
    TRUOptions options;
    // The two lateness options have no case of their own. They get fixed values here so that the
    // comparison of Fields shows whether OK brings them back too.
    options.LatenessThreshold = 3;
    options.LatenessGranularity = 2;
    c.set(options);
    // The dialog keeps at least one type box ticked, so options with both flags off could not come
    // back unchanged. A case that leaves both off gets FilterUnConstraint turned on. The case that
    // clears FilterUnConstraint itself depends on FilterConstraint being on in fresh options, as
    // otherwise this line would undo what the case set.
    if (!options.FilterConstraint && !options.FilterUnConstraint) options.FilterUnConstraint = true;
    // Taken after the pair has been made valid, so it holds exactly what the dialog is given.
    const auto before = Fields(options);
    // Starts as true so that a script that did not run fails the check below instead of passing
    // it.
    bool dirty = true;
    ShowDialog<D>(applet, options, [&](D& d) {
      c.shows(d);
      // Read before OK, while the dialog still shows its opening state. Both signs are asked for:
      // the Apply button and the dialog's own flag could disagree.
      dirty = ApplyEnabled(d) || d.GetDirty();
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_FALSE(dirty) << "opening marks nothing";
    EXPECT_TRUE(options.Accepted);
    // Accepted proves that OK went through, so equal fields mean that the values were written back
    // right and not that the dialog was left without writing.
    EXPECT_EQ(Fields(options), before);
  }
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourceUtilizationTakesEachControlsValueFromAClick) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  using D = TRUDialog;
  // Each row ties a button to the option field it writes and the value expected there after OK.
  // Buttons of one group share a field and differ in value.
  const struct {
    const char* name;
    TRadioButton* D::*button;
    uint8_t TRUOptions::*field;
    uint8_t value;
  } radios[] = {{"Finite", &D::FiniteCapacityRadioButton, &TRUOptions::CapacityMode, 1},
                {"Infinite", &D::InfiniteCapacityRadioButton, &TRUOptions::CapacityMode, 0},
                {"All", &D::AggregationAllRadioButton, &TRUOptions::AggregationType, 0},
                {"Same Site", &D::AggregationSameSiteRadioButton, &TRUOptions::AggregationType, 1},
                {"None", &D::AggregationNoneRadioButton, &TRUOptions::AggregationType, 2},
                {"Setup vs Production", &D::ViewSetupProductionRadioButton, &TRUOptions::DetailledType, 0},
                {"Lateness Type", &D::ViewLateEarlyRadioButton, &TRUOptions::DetailledType, 1},
                {"Order Status", &D::ViewStatusRadioButton, &TRUOptions::DetailledType, 2},
                {"Allocation Type", &D::ViewAllocationTypeRadioButton, &TRUOptions::DetailledType, 3},
                {"Percentage", &D::ViewPercentageRadioButton, &TRUOptions::DetailledMode, 0},
                {"Hours", &D::ViewHoursRadioButton, &TRUOptions::DetailledMode, 1},
                {"Time", &D::TimeBufferRadioButton, &TRUOptions::DetailledBuffer, 0},
                {"Average Work Buffer", &D::QueueLineBufferRadioButton, &TRUOptions::DetailledBuffer, 1},
                {"None buffer", &D::NoneBufferRadioButton, &TRUOptions::DetailledBuffer, 2}};
  for (const auto& r : radios) {
    SCOPED_TRACE(r.name);
    // For Hours, value 1, the field starts at 0; for All, value 0, it starts at 1; for None, value
    // 2, it starts at 0. Starting on the button's own value would leave nothing for the click to
    // prove.
    TRUOptions options;
    // Every group starts on a value its button does not stand for.
    options.*r.field = uint8_t(r.value == 0 ? 1 : 0);
    bool dirty = false;
    ShowDialog<D>(applet, options, [&](D& d) {
      Click(d, d.*r.button);
      dirty = ApplyEnabled(d);
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_TRUE(dirty);
    EXPECT_EQ(options.*r.field, r.value);
  }
  // Every box, ticked from off and unticked from on.
  const struct {
    const char* name;
    TCheckBox* D::*box;
    bool TRUOptions::*field;
  } boxes[] = {{"With Utilization", &D::UsedFilterCheckBox, &TRUOptions::FilterUsed},
               {"With Utilization Without Capacity", &D::InfiniteFilterCheckBox, &TRUOptions::FilterInfiniteUsed},
               {"With Average Overload", &D::AverageOverloadFilterCheckBox, &TRUOptions::FilterAverageOverload},
               {"With Overload Period", &D::OverloadFilterCheckBox, &TRUOptions::FilterOverload},
               {"Constrained", &D::ConstraintFilterCheckBox, &TRUOptions::FilterConstraint},
               {"Unconstrained", &D::UnConstraintFilterCheckBox, &TRUOptions::FilterUnConstraint},
               {"Automatic Horizon", &D::AutomaticHorizonCheckBox, &TRUOptions::AutomaticHorizon}};
  // Seven boxes from both states make 14 dialogs. Testing both directions catches a handler that
  // sets a fixed value instead of toggling.
  for (const auto& b : boxes)
    for (bool from : {false, true}) {
      SCOPED_TRACE(b.name);
      TRUOptions options;
      // Both type flags are on before the tested one is overwritten, so its partner stays ticked.
      // With the partner off, unticking Constrained would be refused and the option would stay
      // true where false is expected. The order of this line and the next matters for the same
      // reason.
      options.FilterConstraint = options.FilterUnConstraint = true;
      options.*b.field = from;
      ShowDialog<D>(applet, options, [&](D& d) {
        Click(d, d.*b.box);
        EXPECT_TRUE(ApplyEnabled(d));
        EXPECT_TRUE(Press(d, ovmbOk));
      });
      EXPECT_EQ(options.*b.field, !from);
    }
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourceUtilizationDirtyTypeBoxesAndThreshold) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  // A change marks the dialog dirty and stays so when changed back; Cancel keeps nothing.
  {
    // The snapshot below is compared after Cancel, and these same options also serve inside the
    // script as the record of what the box showed at first.
    TRUOptions options;
    const auto before = Fields(options);
    ShowDialog<TRUDialog>(applet, options, [&](TRUDialog& d) {
      EXPECT_FALSE(ApplyEnabled(d));
      Click(d, d.OverloadFilterCheckBox);
      EXPECT_TRUE(ApplyEnabled(d));
      Click(d, d.OverloadFilterCheckBox);
      // The options are not written before OK or Apply, so FilterOverload still holds the opening
      // value here and tells whether the second click restored the box.
      EXPECT_EQ(d.OverloadFilterCheckBox->Checked(), options.FilterOverload);
      EXPECT_TRUE(ApplyEnabled(d)) << "changed back stays dirty";
      EXPECT_TRUE(d.GetDirty());
      // The two clicks above restore the box, so by themselves they would leave Cancel nothing to
      // discard. This click adds a change that is still pending.
      Click(d, d.FiniteCapacityRadioButton);
      EXPECT_TRUE(Press(d, ovmbCancel));
    });
    EXPECT_FALSE(options.Accepted);
    EXPECT_EQ(Fields(options), before);
  }
  // One of the two type boxes always stays ticked.
  const struct {
    // The first two columns are the starting ticks, the third says which box is clicked, and the
    // last two are the ticks expected afterwards. In row one both are ticked and Constrained is
    // clicked, leaving just Unconstrained. In row four Constrained is the single ticked box and
    // the click leaves it ticked. In the last row ticking the second box leaves both on.
    bool constrained, unconstrained;
    bool clickConstrained;
    bool constrainedAfter, unconstrainedAfter;
  } types[] = {{true, true, true, false, true},     {true, true, false, true, false},
               {false, true, false, false, true},   {true, false, true, true, false},
               {false, true, true, true, true}};
  for (const auto& t : types) {
    SCOPED_TRACE(testing::Message() << t.constrained << t.unconstrained << t.clickConstrained);
    TRUOptions options;
    options.FilterConstraint = t.constrained;
    options.FilterUnConstraint = t.unconstrained;
    ShowDialog<TRUDialog>(applet, options, [&](TRUDialog& d) {
      Click(d, t.clickConstrained ? d.ConstraintFilterCheckBox : d.UnConstraintFilterCheckBox);
      // Checked while the dialog is open as well as in the options after OK, so the rule has to
      // hold on screen at once and not merely when the values are stored.
      EXPECT_EQ(d.ConstraintFilterCheckBox->Checked(), t.constrainedAfter);
      EXPECT_EQ(d.UnConstraintFilterCheckBox->Checked(), t.unconstrainedAfter);
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_EQ(options.FilterConstraint, t.constrainedAfter);
    EXPECT_EQ(options.FilterUnConstraint, t.unconstrainedAfter);
  }
  // The threshold is held to 25 .. 175; the spin buttons step by one.
  const struct {
    // 200 lies above the range and becomes 175, 10 lies below it and becomes 25, and 130 is kept
    // as typed.
    const char* typed;
    int32_t held;
  } thresholds[] = {{"200", 175}, {"10", 25}, {"130", 130}};
  for (const auto& t : thresholds) {
    SCOPED_TRACE(t.typed);
    TRUOptions options;
    // Zero lies outside the range, so it cannot be taken for a value read from the edit if the
    // script does not run.
    int32_t shown = 0;
    ShowDialog<TRUDialog>(applet, options, [&](TRUDialog& d) {
      EXPECT_EQ(d.ThresholdUnitEdit->Min(), 25);
      EXPECT_EQ(d.ThresholdUnitEdit->Max(), 175);
      Type(d, d.ThresholdUnitEdit, QString::fromLatin1(t.typed));
      // Read before OK is pressed: the edit has to hold the clamped number already, and OK then
      // stores that same number.
      shown = d.ThresholdUnitEdit->GetIntValue();
      EXPECT_TRUE(ApplyEnabled(d));
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_EQ(shown, t.held);
    EXPECT_EQ(options.Threshold, t.held);
  }
  TRUOptions options;
  // Starting at the upper limit lets one dialog show both outcomes. A step up from 175 stays at
  // 175 and must not count as a change, while the step down gives 174, enables Apply and is what
  // OK stores.
  options.Threshold = 175;
  ShowDialog<TRUDialog>(applet, options, [&](TRUDialog& d) {
    Spin(d, d.ThresholdUnitEdit, true);
    EXPECT_EQ(d.ThresholdUnitEdit->GetIntValue(), 175);
    EXPECT_FALSE(ApplyEnabled(d)) << "held at the top: nothing changed";
    Spin(d, d.ThresholdUnitEdit, false);
    EXPECT_TRUE(ApplyEnabled(d));
    EXPECT_TRUE(Press(d, ovmbOk));
  });
  EXPECT_EQ(options.Threshold, 174);
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourceUtilizationOpensOnDetailedThenOnTheTabLastClosedWithOK) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  // The scripts copy what they see into these variables, because the dialog's controls are not to
  // be read after it has closed.
  QStringList tabs;
  QString opened, caption;
  bool hosted = false;
  // Goes through the applet's ShowOptionDialog, since the tab to open on is carried from one
  // opening to the next. The three openings build on each other: the first is cancelled on Chart,
  // the second is accepted on Filters, and the third shows which of them was kept.
  ASSERT_TRUE(OpenFrom<TRUDialog>([&] { applet->ShowOptionDialog(); }, [&](TRUDialog& d) {
    caption = d.Caption();
    tabs = VisibleTabs(d);
    opened = ActiveTab(d);
    hosted = HostsPage(d.HorizonTabSheet) && HostsPage(d.LatenessTabSheet) && HostsPage(d.ColorsTabSheet);
    ShowTabOf(d, d.ChartTabSheet);
    EXPECT_TRUE(Press(d, ovmbCancel));
  }));
  EXPECT_EQ(caption, QStringLiteral("Resource Utilization Options"));
  EXPECT_EQ(tabs, (QStringList{"Horizon", "Filters", "Chart", "Detailed", "Lateness", "Colors"}));
  EXPECT_EQ(opened, QStringLiteral("Detailed"));
  EXPECT_TRUE(hosted) << "the horizon, lateness and colour pages on their tabs";
  // Cancelled: the tab is not kept.
  ASSERT_TRUE(OpenFrom<TRUDialog>([&] { applet->ShowOptionDialog(); }, [&](TRUDialog& d) {
    // Read before the tab is changed, as it shows what the cancelled dialog before this one left
    // behind.
    opened = ActiveTab(d);
    ShowTabOf(d, d.FiltersTabSheet);
    EXPECT_TRUE(Press(d, ovmbOk));
  }));
  EXPECT_EQ(opened, QStringLiteral("Detailed"));
  ASSERT_TRUE(OpenFrom<TRUDialog>([&] { applet->ShowOptionDialog(); }, [&](TRUDialog& d) { opened = ActiveTab(d); }));
  EXPECT_EQ(opened, QStringLiteral("Filters"));
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourceUtilizationAppliesWhatTheDialogAccepted) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  // Fixes the starting value, so that 100 after the plain OK means unchanged and 150 after Apply
  // means changed.
  ASSERT_EQ(applet->Options->Threshold, 100);
  // OK without a change: nothing is applied.
  ASSERT_TRUE(OpenFrom<TRUDialog>([&] { applet->ShowOptionDialog(); },
                             [&](TRUDialog& d) { EXPECT_TRUE(Press(d, ovmbOk)); }));
  EXPECT_EQ(applet->Options->Threshold, 100);
  // Apply puts the change in force at once; a later Cancel keeps it.
  ASSERT_TRUE(OpenFrom<TRUDialog>([&] { applet->ShowOptionDialog(); }, [&](TRUDialog& d) {
    Type(d, d.ThresholdUnitEdit, QStringLiteral("150"));
    Click(d, d.FiniteCapacityRadioButton);
    Click(d, d.AggregationAllRadioButton);
    // Apply writes the options while the dialog stays open, so the applet is checked inside the
    // script. It also clears the dirty state, which leaves the next click as the single pending
    // change.
    EXPECT_TRUE(Press(d, ovmbApply));
    EXPECT_FALSE(ApplyEnabled(d));
    EXPECT_EQ(applet->Options->Threshold, 150);
    // Made after Apply, so Cancel has to drop it: DetailledType would become 2 and is expected to
    // remain 0.
    Click(d, d.ViewStatusRadioButton);
    EXPECT_TRUE(Press(d, ovmbCancel));
  }));
  EXPECT_EQ(applet->Options->Threshold, 150);
  EXPECT_EQ(applet->Options->CapacityMode, 1);
  // The accepted values must reach the places that work with them, the data module and the
  // applet's own AggregationType, and not just the options object.
  EXPECT_EQ(applet->DataModule->Threshold, 150);
  EXPECT_EQ(applet->AggregationType, 0);
  EXPECT_EQ(applet->Options->DetailledType, 0) << "the cancelled change";
  CloseApplet(applet);
}

// ---- Resource Plan

TEST_F(ResourceOptionsDialogsTest, ResourcePlanShowsEveryOptionAndGivesAllSevenBack) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  using D = TPlanDialog;
  struct TCase {
    const char* name;
    std::function<void(TPlanOptions&)> set;
    std::function<void(D&)> shows;
  };
  // CapacityMode 2 has no button, so both stay clear, and OK must still give back 2 instead of
  // falling to 0 or 1. ChartPagesVisible has no control either: it shows in the tabs, with Horizon
  // alone left when it is false.
  const TCase cases[] = {
      {"Infinite", [](TPlanOptions& o) { o.CapacityMode = 0; },
       [](D& d) { EXPECT_TRUE(d.InfiniteRadioButton->Checked() && !d.FiniteRadioButton->Checked()); }},
      {"Finite", [](TPlanOptions& o) { o.CapacityMode = 1; },
       [](D& d) { EXPECT_TRUE(!d.InfiniteRadioButton->Checked() && d.FiniteRadioButton->Checked()); }},
      {"mode 2", [](TPlanOptions& o) { o.CapacityMode = 2; },
       [](D& d) { EXPECT_TRUE(!d.InfiniteRadioButton->Checked() && !d.FiniteRadioButton->Checked()); }},
      {"Threshold 25", [](TPlanOptions& o) { o.Threshold = 25; },
       [](D& d) { EXPECT_EQ(d.ThresholdUnitEdit->GetIntValue(), 25); }},
      {"Threshold 175", [](TPlanOptions& o) { o.Threshold = 175; },
       [](D& d) { EXPECT_EQ(d.ThresholdUnitEdit->GetIntValue(), 175); }},
      {"no constraint lines", [](TPlanOptions& o) { o.ShowConstraints = false; },
       [](D& d) { EXPECT_FALSE(d.ShowConstraintsCheckBox->Checked()); }},
      {"constraint lines", [](TPlanOptions& o) { o.ShowConstraints = true; },
       [](D& d) { EXPECT_TRUE(d.ShowConstraintsCheckBox->Checked()); }},
      {"no axis labels", [](TPlanOptions& o) { o.ShowLeftAxisLabels = false; },
       [](D& d) { EXPECT_FALSE(d.ShowLeftAxisLabelsCheckBox->Checked()); }},
      {"axis labels", [](TPlanOptions& o) { o.ShowLeftAxisLabels = true; },
       [](D& d) { EXPECT_TRUE(d.ShowLeftAxisLabelsCheckBox->Checked()); }},
      {"chart pages hidden", [](TPlanOptions& o) { o.ChartPagesVisible = false; },
       [](D& d) { EXPECT_EQ(VisibleTabs(d), QStringList{"Horizon"}); }},
      {"chart pages", [](TPlanOptions& o) { o.ChartPagesVisible = true; },
       [](D& d) { EXPECT_EQ(VisibleTabs(d), (QStringList{"Horizon", "Chart", "Lateness", "Colors"})); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPlanOptions options;
    // As with the other dialog, the lateness pair has no case here and gets fixed values for the
    // comparison after OK.
    options.LatenessThreshold = 4;
    options.LatenessGranularity = 3;
    c.set(options);
    const auto before = Fields(options);
    bool dirty = true;
    ShowDialog<D>(applet, options, [&](D& d) {
      c.shows(d);
      dirty = ApplyEnabled(d) || d.GetDirty();
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_FALSE(dirty);
    EXPECT_TRUE(options.Accepted);
    EXPECT_EQ(Fields(options), before);
    // A copy carries all seven.
    TPlanOptions copy;
    // Assign is tested on the options as the dialog left them. A field forgotten there would keep
    // the new object's initial value, which differs from the snapshot at least for the cases that
    // set it to something else.
    copy.Assign(&options);
    EXPECT_EQ(Fields(copy), before);
  }
  // What a click and typing give.
  TPlanOptions options;
  // Set by hand so that the click on Finite is a real change from 0 to 1.
  options.CapacityMode = 0;
  ShowDialog<D>(applet, options, [&](D& d) {
    Click(d, d.FiniteRadioButton);
    Click(d, d.ShowConstraintsCheckBox);
    Click(d, d.ShowLeftAxisLabelsCheckBox);
    Type(d, d.ThresholdUnitEdit, QStringLiteral("140"));
    EXPECT_TRUE(Press(d, ovmbOk));
  });
  EXPECT_EQ(options.CapacityMode, 1);
  // One click turns each of these two boxes off, so the test depends on fresh options having both
  // of them on.
  EXPECT_FALSE(options.ShowConstraints);
  EXPECT_FALSE(options.ShowLeftAxisLabels);
  EXPECT_EQ(options.Threshold, 140);
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourcePlanDirtyRulesAndTheThresholdsRange) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  // Each control, changed, enables Apply.
  const std::vector<std::function<void(TPlanDialog&)>> changes = {
      [](TPlanDialog& d) { Click(d, d.FiniteRadioButton); },
      [](TPlanDialog& d) { Click(d, d.ShowConstraintsCheckBox); },
      [](TPlanDialog& d) { Click(d, d.ShowLeftAxisLabelsCheckBox); },
      [](TPlanDialog& d) { Spin(d, d.ThresholdUnitEdit, true); }};
  // A new dialog for each change: once dirty, a dialog stays dirty, so a second change in the same
  // one would prove nothing.
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    // The upward spin needs a fresh threshold below 175, and the click on Finite a fresh mode
    // other than 1; from those values neither step would change anything.
    TPlanOptions options;
    ShowDialog<TPlanDialog>(applet, options, [&](TPlanDialog& d) {
      EXPECT_FALSE(ApplyEnabled(d));
      changes[i](d);
      EXPECT_TRUE(ApplyEnabled(d));
    });
    // The script presses no button, and leaving the dialog that way must not count as acceptance.
    EXPECT_FALSE(options.Accepted);
  }
  // A mode other than 0 or 1 checks neither button and never dirties through them.
  TPlanOptions options;
  // The clicks still move the check mark, but with this starting mode they leave both Apply and
  // the dirty flag off.
  options.CapacityMode = 2;
  ShowDialog<TPlanDialog>(applet, options, [&](TPlanDialog& d) {
    Click(d, d.InfiniteRadioButton);
    EXPECT_TRUE(d.InfiniteRadioButton->Checked());
    Click(d, d.FiniteRadioButton);
    EXPECT_FALSE(ApplyEnabled(d));
    EXPECT_FALSE(d.GetDirty());
  });
  const struct {
    const char* typed;
    int32_t held;
  } thresholds[] = {{"200", 175}, {"10", 25}};
  for (const auto& t : thresholds) {
    SCOPED_TRACE(t.typed);
    // Fresh options for each typed text; the number is compared in the edit first and again in the
    // options after OK.
    TPlanOptions typed;
    ShowDialog<TPlanDialog>(applet, typed, [&](TPlanDialog& d) {
      Type(d, d.ThresholdUnitEdit, QString::fromLatin1(t.typed));
      EXPECT_EQ(d.ThresholdUnitEdit->GetIntValue(), t.held);
      EXPECT_TRUE(Press(d, ovmbOk));
    });
    EXPECT_EQ(typed.Threshold, t.held);
  }
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourcePlanOpensOnlyTheHorizonFromTheGridOnlyLayout) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  QStringList tabs;
  QString opened, caption;
  bool hosted = false;
  // With the chart: four tabs; the chart tab is kept once closed with OK.
  ASSERT_TRUE(OpenFrom<TPlanDialog>([&] { applet->ShowOptionDialog(); }, [&](TPlanDialog& d) {
    caption = d.Caption();
    tabs = VisibleTabs(d);
    hosted = HostsPage(d.HorizonTabSheet) && HostsPage(d.LatenessTabSheet) && HostsPage(d.ColorsTabSheet);
    // Chart is made the kept tab before the layout changes, so the next opening has a remembered
    // tab that its dialog does not show.
    ShowTabOf(d, d.ChartTabSheet);
    EXPECT_TRUE(Press(d, ovmbOk));
  }));
  EXPECT_EQ(caption, QStringLiteral("Resource Plan Options"));
  EXPECT_EQ(tabs, (QStringList{"Horizon", "Chart", "Lateness", "Colors"}));
  EXPECT_TRUE(hosted);
  applet->SetStepListOnly(true);
  ASSERT_TRUE(OpenFrom<TPlanDialog>([&] { applet->ShowOptionDialog(); }, [&](TPlanDialog& d) {
    tabs = VisibleTabs(d);
    opened = ActiveTab(d);
  }));
  EXPECT_EQ(tabs, QStringList{"Horizon"});
  EXPECT_EQ(opened, QStringLiteral("Horizon"));
  // This is the flag through which the list-only layout reaches the dialog. It is false here
  // although the applet's layout and not the user brought that about.
  EXPECT_FALSE(applet->EditedOptions->ChartPagesVisible);
  // With the chart back, the dialog opens on Chart again. The opening in between showed Horizon
  // without an OK and so must not have replaced the kept tab.
  applet->SetStepListOnly(false);
  ASSERT_TRUE(OpenFrom<TPlanDialog>([&] { applet->ShowOptionDialog(); }, [&](TPlanDialog& d) { opened = ActiveTab(d); }));
  EXPECT_EQ(opened, QStringLiteral("Chart"));
  CloseApplet(applet);
}

TEST_F(ResourceOptionsDialogsTest, ResourcePlanOKUnchangedChangesNothingAndApplyTakesEffect) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  const auto before = Fields(*applet->Options);
  // Drops the starts recorded since the applet opened; what is in the list afterwards was started
  // by the dialog or by its OK.
  started.clear();
  ASSERT_TRUE(OpenFrom<TPlanDialog>([&] { applet->ShowOptionDialog(); }, [&](TPlanDialog& d) {
    EXPECT_TRUE(Press(d, ovmbOk));
  }));
  EXPECT_EQ(Fields(*applet->Options), before);
  // A plain OK must not trigger a recalculation. The message lists the services if some were
  // started.
  EXPECT_TRUE(started.isEmpty()) << started.join(u',').toStdString();
  // Apply: in force at once; the later Cancel keeps it.
  const bool wasShown = applet->Options->ShowConstraints;
  ASSERT_TRUE(OpenFrom<TPlanDialog>([&] { applet->ShowOptionDialog(); }, [&](TPlanDialog& d) {
    // The expectation below is relative to the state read before, so this click works from either
    // starting value.
    Click(d, d.ShowConstraintsCheckBox);
    Type(d, d.ThresholdUnitEdit, QStringLiteral("120"));
    EXPECT_TRUE(Press(d, ovmbApply));
    EXPECT_EQ(applet->Options->Threshold, 120);
    // Follows Apply, so it is the part that Cancel discards. The check below needs the labels to
    // have been on at the start.
    Click(d, d.ShowLeftAxisLabelsCheckBox);
    EXPECT_TRUE(Press(d, ovmbCancel));
  }));
  EXPECT_EQ(applet->Options->ShowConstraints, !wasShown);
  EXPECT_EQ(applet->Options->Threshold, 120);
  EXPECT_TRUE(applet->Options->ShowLeftAxisLabels) << "the cancelled change";
  CloseApplet(applet);
}

}  // namespace
