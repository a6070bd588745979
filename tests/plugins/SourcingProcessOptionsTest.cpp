// The Sourcing Process Options dialog opened from the applet's toolbar over
// the small demo's five-step diamond: the colour page on its one hidden tab
// lists the applet's five colours, a changed colour repaints the graph and
// the grid, and without the colour page the dialog stays empty.

#include <gtest/gtest.h>

#include <QtWidgets/QColorDialog>

#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "plugins/core/OVColorOptions_FRM.h"
#include "plugins/processmodeling/OVSourcingProcessOptionsForm_FRM.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/SourcingProcessFixture.h"

namespace {

using TDialog = TOVSourcingProcessOptionsForm;

// Holds the steps the tests share: open the applet on the diamond, run the dialog with a script,
// change a colour on its page and read a node's colour back. What the dialog shows is checked
// inside the script. What it did to the applet is checked after Options returns.
class SourcingProcessOptionsTest : public SourcingProcessFixture {
 protected:
  // Only a step key is given, so the applet finds the process from the step, and D-40 Join becomes
  // the current step. A failed Open is passed on as null without calling Show, so callers assert
  // the result first.
  TOVSourcingProcessForm* OpenDiamond() {
    TOVSourcingProcessForm* applet = Open();
    if (applet) Show(applet, {{QStringLiteral("BOProcessStep.Id"), OleVariant(Step("D-40 Join"))}});
    return applet;
  }
  // The toolbar button opens the dialog and the script acts on it while it is open. A failed
  // ASSERT inside a script only leaves the lambda, so the test itself goes on after this call.
  static bool Options(TOVSourcingProcessForm* applet, const std::function<void(TDialog&)>& script) {
    return options_dialog::Run<TDialog>([applet] { applet->ToolbarButtonClick(applet->OptionsButton, false); },
                                        script);
  }
  // Looks for the page among the children of the tab sheet. Null means that no colour page was put
  // there, which the last test expects.
  static TOVColorOptionsInnerForm* ColorPage(TDialog& dialog) {
    return dialog.ColorTabSheet->findChild<TOVColorOptionsInnerForm*>();
  }
  // Gives the row the colour through the page's Change button and the colour dialog.
  static void ChangeColor(TOVColorOptionsInnerForm* page, int row, TColor color) {
    // Clearing first keeps a row chosen by an earlier call from staying selected. Setting the row
    // from code is not a click, so the click handler is called by hand afterwards.
    page->ColorListBox->clearSelection();
    page->ColorListBox->setCurrentRow(row);
    page->ColorListBoxClick(page->ColorListBox);
    // The hook must stand before the button is pressed, because the colour dialog is modal and the
    // click does not return until it closes. A dialog that is not a colour dialog is cancelled.
    TModalDialogHookScope chooser([color](const TModalDialog& shown) {
      auto* picker = qobject_cast<QColorDialog*>(shown.Window);
      if (!picker) return int(mrCancel);
      picker->setCurrentColor(ColorToQColor(color));
      return int(mrOk);
    });
    QTest::mouseClick(page->ChangeColorButton, Qt::LeftButton);
  }
  // A step without a node and a node of another kind both end as a null cast and give -1. That
  // equals none of the expected colours, so a missing node fails the comparison instead of
  // crashing.
  TColor NodeColor(TOVSourcingProcessForm* applet, const char* step) {
    auto* node = dynamic_cast<TOVShapeNode*>(applet->FindNodeByStepId(Step(step)));
    return node ? node->Color : TColor(-1);
  }
};

TEST_F(SourcingProcessOptionsTest, TheColourPageOnTheOneHiddenTabListsTheFiveColoursAndOKUnchangedKeepsThem) {
  TOVSourcingProcessForm* applet = OpenDiamond();
  ASSERT_TRUE(applet);
  // The order is that of the list on the page: the index here is the row number, which the next
  // test passes to ChangeColor as 0 and 3.
  const struct {
    const char* name;
    const char* caption;
    TColor color;
  } rows[] = {
      {"COVProcessStepGraphFirstColor", "First Process Step (Graph)", clGreen},
      {"COVProcessStepGraphMiddleColor", "Middle Process Step (Graph)", clBlue},
      {"COVProcessStepGraphLastColor", "Last Process Step (Graph)", clRed},
      {"COVProcessStepPredecessorsColor", "Preceding Process Step (Grid)", clYellow},
      {"COVProcessStepSuccessorsColor", "Succeeding Process Step (Grid)", clTeal},
  };
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sourcing Process Options"));
    EXPECT_EQ(dialog.PageControl->PageCount(), 1);
    // The page count includes the hidden tab and this list does not, so one page with no visible
    // tab is the expected state, and that page is still the active one.
    EXPECT_TRUE(options_dialog::VisibleTabs(dialog).isEmpty());
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.ColorTabSheet);
    TOVColorOptionsInnerForm* page = ColorPage(dialog);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    ASSERT_EQ(page->ColorListBox->count(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(page->ColorListBox->item(i)->text(), QString::fromLatin1(rows[i].caption));
      EXPECT_EQ(page->Item(i).Color, rows[i].color) << rows[i].name;
    }
    EXPECT_FALSE(options_dialog::ApplyEnabled(dialog));
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  for (const auto& row : rows) {
    // Starts from -1, so a name that the lookup leaves unanswered cannot pass with a colour left
    // from the row before.
    TColor color = -1;
    applet->ColorOptions->Get_ColorByName(QString::fromLatin1(row.name), color);
    EXPECT_EQ(color, row.color) << row.name;
  }
  EXPECT_EQ(NodeColor(applet, "D-10 Cut"), clGreen);
  Close(applet);
}

TEST_F(SourcingProcessOptionsTest, ChangedColoursRepaintTheGraphTheGridAndTheLegend) {
  TOVSourcingProcessForm* applet = OpenDiamond();
  ASSERT_TRUE(applet);
  ASSERT_EQ(NodeColor(applet, "D-10 Cut"), clGreen);
  // Both differ from the five default colours and from each other, so a match afterwards can only
  // come from the row that was changed.
  const TColor first = 0x204060, preceding = 0x70A0C0;
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    TOVColorOptionsInnerForm* page = ColorPage(dialog);
    ASSERT_TRUE(page);
    ChangeColor(page, 0, first);
    EXPECT_TRUE(options_dialog::ApplyEnabled(dialog));
    ChangeColor(page, 3, preceding);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  // Lets whatever the confirmed dialog posted run before the graph and the grid are examined.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(applet->StepGraph->FirstStepColor, first);
  EXPECT_EQ(NodeColor(applet, "D-10 Cut"), first);
  // The last step keeps its red: a change to row 0 must not spill over to the nodes painted from
  // other rows.
  EXPECT_EQ(NodeColor(applet, "D-50 Pack"), clRed);
  EXPECT_EQ(applet->PredecessorColor, preceding);
  EXPECT_EQ(applet->ProcessStepPredLegend->Brush().Color(), preceding);
  // D-40 Join is current since OpenDiamond and D-20 Weld comes right before it, so its cell takes
  // the colour for preceding steps.
  EXPECT_EQ(applet->StepCellColors(Step("D-20 Weld"), {}).Brush, preceding);

  // Cancel after a change leaves them.
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    // Fuchsia is neither the default green nor the colour confirmed before. Finding that earlier
    // colour afterwards shows both that Cancel dropped this change and that the first OK lasted.
    ChangeColor(ColorPage(dialog), 0, clFuchsia);
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbCancel));
  }));
  QCoreApplication::processEvents();
  EXPECT_EQ(NodeColor(applet, "D-10 Cut"), first);
  Close(applet);
}

TEST_F(SourcingProcessOptionsTest, TheDialogOpensAgainWhereItWasLastConfirmed) {
  TOVSourcingProcessForm* applet = OpenDiamond();
  ASSERT_TRUE(applet);
  QPoint placed;
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    dialog.SetBounds(140, 70, dialog.Width(), dialog.Height());
    // Read back from the window instead of taken as 140, 70, so the second opening is compared
    // with where the dialog really stood.
    placed = dialog.pos();
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) { EXPECT_EQ(dialog.pos(), placed); }));
  Close(applet);
}

TEST_F(SourcingProcessOptionsTest, WithoutTheColourPageTheDialogOpensEmpty) {
  // Must come before the applet opens, so that the page's verb is already gone when the applet and
  // its dialog look for it.
  Browser()->Available.removeAll(ColorOptionsPageVerbGUID);
  TOVSourcingProcessForm* applet = OpenDiamond();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(Options(applet, [&](TDialog& dialog) {
    EXPECT_EQ(dialog.PageControl->PageCount(), 1);
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.ColorTabSheet);
    EXPECT_FALSE(ColorPage(dialog));
    EXPECT_TRUE(dialog.ColorTabSheet->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(options_dialog::Press(dialog, ovmbOk));
  }));
  // The graph's colours do not depend on the page: the first step is still green, also after OK in
  // the empty dialog.
  EXPECT_EQ(NodeColor(applet, "D-10 Cut"), clGreen);
  Close(applet);
}

}  // namespace
