// The Distribution Networks applet's options dialog opened from its toolbar
// over the small demo: its pages, the view settings it exchanges with the
// applet, the horizon that alone reruns the analyses, and what outlives
// the applet.

#include <QtWidgets/QColorDialog>

#include "controls/OVUnitEdit_CMP.h"
#include "plugins/core/OVColorOptions_FRM.h"
#include "plugins/core/OVHorizonOptions_FRM.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDialog_DLG.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"
#include "tests/plugins/OptionsDialogHarness.h"

namespace {

using namespace distribution_network_test;
using TDialog = TOVDistributionNetworkAnalysisOptionsDialog;

// Exercises the options dialog in both directions: settings placed on the applet must show in the
// controls, and control changes must reach the applet through OK only. Options presses the toolbar
// button and runs a script on the dialog while it is open. CountAnalyses wraps the data module's
// service starter, so a test can tell a mere redraw from a new calculation. The tests about
// storage close the applet and open a second one, since the first would simply still hold its
// values.
class DistributionNetworkOptionsTest : public DistributionNetworkAnalysisTest {
 protected:
  void SetUp() override {
    DistributionNetworkAnalysisTest::SetUp();
    if (HasFatalFailure()) return;
    // Registered before any applet is opened, so that the horizon and colour pages can be hosted
    // in the dialog when a test shows it.
    Browser()->Available << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
  }
  // Opens the dialog with the applet's Options button and runs script on it; false when none showed.
  static bool Options(TApplet* applet, const std::function<void(TDialog&)>& script) {
    // The script is a void function, so a failed ASSERT in it ends the script alone. The test
    // itself stops only where it asserts the returned value.
    return options_dialog::Run<TDialog>([applet] { applet->ToolbarButtonClick(applet->OptionsButton, false); },
                                        script);
  }
  // Counts the analyses the applet starts from now on.
  void CountAnalyses(TApplet* applet) {
    // The previous starter is kept and called from the wrapper, so the analyses still run and are
    // only counted. Wrapping the same applet twice would count each of them twice.
    TOVStartServiceMethod start = applet->DataModule->StartService;
    applet->DataModule->StartService = [this, start](IOVDBService* service, int32_t tag,
                                                     const TOVDBServiceCallback& done) {
      ++Analyses;
      start(service, tag, done);
    };
  }
  static TRadioButton* HintButton(TDialog& dialog, int kind) {
    // The position in this array is the hint kind, 0 for the warehouse button up to 4 for
    // outgoing. The index is not checked, so kind has to be within 0 to 4.
    TRadioButton* const buttons[] = {dialog.WarehouseRadioButton, dialog.InventoryActualTargetRadioButton,
                                     dialog.IncomingActualRadioButton, dialog.IncomingTargetRadioButton,
                                     dialog.OutgoingRadioButton};
    return buttons[kind];
  }
  static int CheckedHintButtons(TDialog& dialog) {
    // Counting shows both a second checked button and none at all, which looking at the expected
    // button alone would miss.
    int checked = 0;
    for (int kind = 0; kind < 5; ++kind) checked += HintButton(dialog, kind)->Checked();
    return checked;
  }

  static TColor SitesColor(TApplet* applet) {
    // Starts at -1, so a lookup that writes nothing does not return an uninitialised value.
    TColor color = -1;
    applet->ColorOptions->Get_ColorByName(QStringLiteral("COVSitesColor"), color);
    return color;
  }

  // Starts at 0 for each test, because GoogleTest builds a new fixture object for each.
  int Analyses = 0;
};

TEST_F(DistributionNetworkOptionsTest, ThreePagesHostingTheApplet_sHorizonAndColours) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(options_dialog::VisibleTabs(dialog),
              (QStringList{QStringLiteral("Horizon"), QStringLiteral("View"), QStringLiteral("Colors")}));
    EXPECT_EQ(options_dialog::ActiveTab(dialog), QStringLiteral("Horizon"));
    // Nothing has been changed yet, so there is nothing to apply.
    EXPECT_FALSE(options_dialog::ApplyEnabled(dialog));
    ASSERT_TRUE(dialog.HorizonPage);
    ASSERT_TRUE(dialog.ColorPage);
    // Searching below the tab sheet proves that the page is hosted there and not merely created.
    auto* horizon = dialog.HorizonTabSheet->findChild<TOVHorizonOptionsInnerForm*>();
    ASSERT_TRUE(horizon);
    // The page works on the applet's own options object, not on a copy: both interface pointers
    // are the same.
    EXPECT_EQ(ComPtr<IOVHorizonOptions>(horizon->Options()).get(), applet->HorizonOptions.get());
    // The colour page lists the applet's named colours.
    auto* colors = dialog.OVColorOptionsAppletHostPanel->findChild<TOVColorOptionsInnerForm*>();
    ASSERT_TRUE(colors);
    // The count is asserted first, as the loop below uses each row as an index into the applet's
    // colour table. The captions must come in the table's order.
    ASSERT_EQ(colors->ColorListBox->count(), int(std::size(DistributionNetworkColors)));
    for (int i = 0; i < colors->ColorListBox->count(); ++i)
      EXPECT_EQ(colors->ColorListBox->item(i)->text(), services->Texts.value(DistributionNetworkColors[i].caption));
    EXPECT_TRUE(dialog.ColorsTabSheet->isAncestorOf(dialog.TransparentBackgroundCheckBox));
    // Sized to the horizon page, the dialog still shows the whole hint group.
    options_dialog::ShowTabOf(dialog, dialog.HintDisplayGroupBox);
    EXPECT_LE(dialog.HintDisplayGroupBox->geometry().right(), dialog.ViewTabSheet->width());
  }));
  Close(applet);
}

// Every value the applet hands the dialog shows in its control and comes back
// unchanged through OK; then the controls' clicks reach the applet.
TEST_F(DistributionNetworkOptionsTest, EachViewSettingShowsInItsControlAndComesBackThroughOK) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // The rows go through the five hint kinds, both states of each box and the three pages.
  struct Case {
    int kind;
    bool caption, transparent;
    int page;
  } cases[] = {{0, true, false, 0}, {1, false, true, 1}, {2, true, true, 2},
               {3, false, false, 1}, {4, true, false, 2}};
  for (const Case& c : cases) {
    // The settings are put straight on the applet; the script changes no control, so what OK
    // writes back is what the dialog was given.
    applet->HintDisplayKind = c.kind;
    applet->DisplaySiteCaption = c.caption;
    applet->TransparentCaptionBackground = c.transparent;
    applet->OptionsPageIndex = c.page;
    ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
      EXPECT_TRUE(HintButton(dialog, c.kind)->Checked());
      EXPECT_EQ(CheckedHintButtons(dialog), 1);
      EXPECT_EQ(dialog.DisplayLabelCheckBox->Checked(), c.caption);
      EXPECT_EQ(dialog.TransparentBackgroundCheckBox->Checked(), c.transparent);
      EXPECT_EQ(dialog.PageControl->ActivePageIndex(), c.page);
      EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
    })) << c.kind;
    EXPECT_EQ(applet->HintDisplayKind, c.kind);
    EXPECT_EQ(applet->DisplaySiteCaption, c.caption);
    EXPECT_EQ(applet->TransparentCaptionBackground, c.transparent);
    EXPECT_EQ(applet->OptionsPageIndex, c.page);
  }

  // Clicked: from kind 4, caption shown and background kept to kind 1, no caption, transparent.
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    // Starts from what the last row above left on the applet: kind 4, caption on, transparency
    // off. A row added at the end of the table would change these expectations.
    options_dialog::Click(dialog, dialog.InventoryActualTargetRadioButton);
    options_dialog::Click(dialog, dialog.DisplayLabelCheckBox);
    options_dialog::Click(dialog, dialog.TransparentBackgroundCheckBox);
    // The dialog already answers the new kind before OK; the applet's fields are looked at after
    // it.
    EXPECT_EQ(dialog.HintDisplayKind(), 1);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  EXPECT_EQ(applet->HintDisplayKind, 1);
  EXPECT_FALSE(applet->DisplaySiteCaption);
  EXPECT_TRUE(applet->TransparentCaptionBackground);
  EXPECT_EQ(applet->OptionsPageIndex, 2);  // the colour page, where the last box was
  Close(applet);
}

TEST_F(DistributionNetworkOptionsTest, TheDialogOpensOnHorizonThenOnThePageLastClosedWithOK) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // Returns the tab the dialog opened on, noted before the script gets to change it. EXPECT is
  // used because an ASSERT cannot stand in a function returning a value.
  auto activeTab = [&](const std::function<void(TDialog&)>& then) {
    QString tab;
    EXPECT_TRUE(Options(applet, [&](TDialog& dialog) {
      tab = options_dialog::ActiveTab(dialog);
      then(dialog);
    }));
    return tab;
  };
  // Builds a script that turns to the sheet with this object name and then presses the button.
  auto closeOn = [](const char* sheet, TOVModalButton button) {
    return [sheet, button](TDialog& dialog) {
      options_dialog::ShowTabOf(dialog, dialog.findChild<TTabSheet*>(QString::fromLatin1(sheet)));
      EXPECT_TRUE(options_dialog::Press(dialog, button));
    };
  };
  EXPECT_EQ(activeTab(closeOn("ColorsTabSheet", ovmbOk)), QStringLiteral("Horizon"));
  // Each line shows the effect of the one before. OK on the colours makes this opening start
  // there; the Cancel on the view page is not remembered, so the next one starts on the colours
  // too; OK on the view page then moves the start to View.
  EXPECT_EQ(activeTab(closeOn("ViewTabSheet", ovmbCancel)), QStringLiteral("Colors"));
  EXPECT_EQ(activeTab(closeOn("ViewTabSheet", ovmbOk)), QStringLiteral("Colors"));
  EXPECT_EQ(activeTab([](TDialog&) {}), QStringLiteral("View"));
  Close(applet);

  // Not stored: a new applet starts on the horizon page again.
  applet = Open();
  ASSERT_TRUE(applet);
  EXPECT_EQ(activeTab([](TDialog&) {}), QStringLiteral("Horizon"));
  Close(applet);
}

TEST_F(DistributionNetworkOptionsTest, CancelChangesNeitherTheViewSettingsNorTheHorizon) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  // The starting values are the opposite of what the clicks below choose, so a setting that
  // slipped through Cancel would show.
  applet->HintDisplayKind = 2;
  applet->DisplaySiteCaption = true;
  applet->TransparentCaptionBackground = false;
  const double end = applet->HorizonOptions->Get_EndDate();
  // Counting begins once the loaded network has settled, so the analyses of the load itself are
  // left out.
  CountAnalyses(applet);
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    auto* horizon = dialog.HorizonTabSheet->findChild<TOVHorizonOptionsInnerForm*>();
    ASSERT_TRUE(horizon);
    options_dialog::Spin(dialog, horizon->RelativeQtyUnitEdit, true);
    // Shows that the dialog has taken note of the longer horizon, so Cancel really has something
    // to discard.
    EXPECT_TRUE(options_dialog::ApplyEnabled(dialog));
    options_dialog::Click(dialog, dialog.OutgoingRadioButton);
    options_dialog::Click(dialog, dialog.DisplayLabelCheckBox);
    options_dialog::Click(dialog, dialog.TransparentBackgroundCheckBox);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbCancel));
    EXPECT_EQ(options_dialog::Result(dialog), mrCancel);
  }));
  EXPECT_EQ(applet->HintDisplayKind, 2);
  EXPECT_TRUE(applet->DisplaySiteCaption);
  EXPECT_FALSE(applet->TransparentCaptionBackground);
  // The page is not remembered either, although the last click was on the colour page.
  EXPECT_EQ(applet->OptionsPageIndex, 0);
  EXPECT_EQ(applet->HorizonOptions->Get_RelativeQuantity(), 1);
  EXPECT_EQ(applet->HorizonOptions->Get_EndDate(), end);
  EXPECT_EQ(Analyses, 0);
  Close(applet);
}

TEST_F(DistributionNetworkOptionsTest, AHintKindOutsideTheFiveSelectsNoButtonAndReadsAsOutgoing) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  // 7 matches none of the five buttons. With none checked the dialog reads as 4, so OK replaces
  // the odd value by 4 on the applet.
  applet->HintDisplayKind = 7;
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_EQ(CheckedHintButtons(dialog), 0);
    EXPECT_EQ(dialog.HintDisplayKind(), 4);
    dialog.SetHintDisplayKind(-1);
    EXPECT_EQ(CheckedHintButtons(dialog), 0);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  EXPECT_EQ(applet->HintDisplayKind, 4);
  Close(applet);
}

// Colours, captions and hints redraw what is there; a longer horizon loads the
// network again and runs the analyses over it.
TEST_F(DistributionNetworkOptionsTest, OnlyAChangedHorizonRunsTheAnalysesAgain) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  CountAnalyses(applet);
  const TColor sites = SitesColor(applet);
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    auto* colors = dialog.OVColorOptionsAppletHostPanel->findChild<TOVColorOptionsInnerForm*>();
    ASSERT_TRUE(colors);
    options_dialog::ShowTabOf(dialog, colors->ColorListBox);
    // The row is found by its caption, which does not depend on the order of the list; -1 remains
    // if no caption matches and stops the script.
    int row = -1;
    for (int i = 0; i < colors->ColorListBox->count(); ++i)
      if (colors->ColorListBox->item(i)->text() == services->Texts.value(12826)) row = i;
    ASSERT_GE(row, 0);
    colors->ColorListBox->setCurrentRow(row);
    colors->ColorListBoxClick(colors->ColorListBox);
    // Answers the colour chooser that the click below opens inside the options dialog: it sets the
    // colour and accepts. Any other dialog is cancelled.
    TModalDialogHookScope chooser([](const TModalDialog& shown) {
      auto* picker = qobject_cast<QColorDialog*>(shown.Window);
      if (!picker) return int(mrCancel);
      picker->setCurrentColor(QColor(0x12, 0x34, 0x56));
      return int(mrOk);
    });
    QTest::mouseClick(colors->ChangeColorButton, Qt::LeftButton);
    options_dialog::Click(dialog, dialog.DisplayLabelCheckBox);
    options_dialog::Click(dialog, dialog.IncomingTargetRadioButton);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  // Queued events are delivered first. Without this the count could still be 0 only because a
  // start was waiting in the queue.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  Settle(applet);
  EXPECT_NE(SitesColor(applet), sites);
  // TColor keeps red in the lowest byte, so red 0x12, green 0x34 and blue 0x56 read as 0x563412.
  EXPECT_EQ(SitesColor(applet), TColor(0x563412));
  EXPECT_EQ(applet->HintDisplayKind, 3);
  EXPECT_EQ(Analyses, 0);
  // The nodes are drawn anew: the sites in the new colour, no node with its caption.
  int sitesDrawn = 0;
  for (TOVNodeElement* node : Nodes(applet)) {
    auto* shape = dynamic_cast<TOVShapeNode*>(node);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->ShowCaption);
    // The node's data is cast first to the common node type and only then tested for being a site;
    // warehouses pass through the loop with the caption check alone.
    if (dynamic_cast<TOVDNASite*>(static_cast<TOVDNADistributionNode*>(node->Data()))) {
      EXPECT_EQ(shape->Color, TColor(0x563412));
      ++sitesDrawn;
    }
  }
  // Without a single site among the nodes the colour check would pass unnoticed.
  EXPECT_GT(sitesDrawn, 0);

  const double end = applet->HorizonOptions->Get_EndDate();
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    auto* horizon = dialog.HorizonTabSheet->findChild<TOVHorizonOptionsInnerForm*>();
    ASSERT_TRUE(horizon);
    // One step up takes the relative quantity from 1 to 2, which moves the end date.
    options_dialog::Spin(dialog, horizon->RelativeQtyUnitEdit, true);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  Settle(applet);
  EXPECT_EQ(applet->HorizonOptions->Get_RelativeQuantity(), 2);
  EXPECT_GT(applet->HorizonOptions->Get_EndDate(), end);
  // At least one start is asked for, so the test does not depend on how many analyses a load runs.
  EXPECT_GE(Analyses, 1);
  EXPECT_TRUE(applet->MapLoaded);
  EXPECT_FALSE(Nodes(applet).empty());
  Close(applet);
}

TEST_F(DistributionNetworkOptionsTest, TheViewSettingsAndTheDialogsPositionOutliveTheApplet) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  QPoint placed;
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    options_dialog::Click(dialog, dialog.OutgoingRadioButton);
    options_dialog::Click(dialog, dialog.DisplayLabelCheckBox);
    options_dialog::Click(dialog, dialog.TransparentBackgroundCheckBox);
    dialog.SetBounds(120, 90, dialog.Width(), dialog.Height());
    // Read back from the window and not assumed to be 120, 90, so later openings are compared with
    // the place it really took.
    placed = dialog.pos();
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  // Cancelled after a move: the place stays the one of the last OK.
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_EQ(dialog.pos(), placed);
    dialog.SetBounds(300, 200, dialog.Width(), dialog.Height());
  }));
  // Saved as closing does (the applet of these doubles refuses to close).
  applet->SaveClassContext();
  Close(applet);

  applet = Open();
  ASSERT_TRUE(applet);
  // The three values are those clicked in the first applet and can only have come from the saved
  // context, as this is a new applet.
  EXPECT_EQ(applet->HintDisplayKind, 4);
  EXPECT_FALSE(applet->DisplaySiteCaption);
  EXPECT_TRUE(applet->TransparentCaptionBackground);
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    // The place of the last OK, not the 300, 200 of the dialog that was moved without it.
    EXPECT_EQ(dialog.pos(), placed);
    EXPECT_TRUE(dialog.OutgoingRadioButton->Checked());
    EXPECT_FALSE(dialog.DisplayLabelCheckBox->Checked());
    EXPECT_TRUE(dialog.TransparentBackgroundCheckBox->Checked());
  }));
  Close(applet);
}

}  // namespace
