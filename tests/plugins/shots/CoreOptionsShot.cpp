// Shows the horizon, lateness and constraint pages, then the colour
// preferences and colour options pages, in an options dialog of a test
// holder, and saves a picture of each page into the folder that OV_SHOT_DIR
// names (the current one by default). Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "controls/OVDurationEdit_CMP.h"
#include "plugins/core/OVColorPrefs_UNT.h"
#include "tests/plugins/CoreOptionsFixture.h"

namespace {

// Fills the fixture's holder and preference services first, then builds a dialog from a list of
// page verbs, selects rows in the colour lists and hands the dialog to SaveEach. The order of the
// verbs fixes the page indexes, and the picture names passed to SaveEach must follow that same
// order. Preferences are set before the dialog is created, so the pages start from them.
class CoreOptionsShot : public CoreOptionsTest {
 protected:
  void SetUp() override {
    CoreOptionsTest::SetUp();
    services->Preferences[19] = QStringLiteral("a");  // the dialog takes the size of its largest page
  }
  // Each page of the dialog in turn, saved under its name.
  void SaveEach(TTestOptionsForm* dialog, const std::vector<const char*>& names) {
    dialog->Show();
    // A name for each page is required: with a different count the pictures would carry the wrong
    // names or the index would leave the list. This assertion returns from the helper only, not
    // from the calling test.
    ASSERT_EQ(dialog->PageControl->PageCount(), int(names.size()));
    const QString folder =
        qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
    for (int i = 0; i < int(names.size()); ++i) {
      dialog->PageControl->SetActivePageIndex(i);
      // Gives the newly activated page time to lay itself out and paint before it is grabbed.
      QTest::qWait(100);
      EXPECT_TRUE(dialog->grab().save(folder + u'/' + QLatin1String(names[size_t(i)]), "PNG"));
    }
  }
};

TEST_F(CoreOptionsShot, TheHorizonLatenessAndConstraintPages) {
  ComPtr<IOVHorizonOptions> horizon = Horizon(holder);
  horizon->Set_Mode(0);
  horizon->Set_AbsoluteStart(At(2000, 1, 10));
  horizon->Set_AbsoluteEnd(At(2000, 2, 1));
  horizon->Set_RelativeGroupMode(ovgrOneWeek);
  horizon->Set_RelativeQuantity(6);
  services->Named[LatenessThresholdPreference] = QStringLiteral("172800");
  services->Named[ConstraintEnabledPreference] = QStringLiteral("1");
  // In the VCL's blue, green, red order this is a dark red: blue 00, green 00, red C0.
  services->Named[LateOrders] = QStringLiteral("$0000C0");
  TTestOptionsForm* dialog =
      Dialog({HorizonOptionsPageVerbGUID, LatenessPreferencesVerbGUID, ConstraintPreferencesVerbGUID});
  dialog->SetCaption(QStringLiteral("Plan Options"));
  // Index 1 because the lateness verb is second in the list above.
  auto* lateness = Page<TOVLatenessPreferencesForm>(dialog, 1);
  ASSERT_TRUE(lateness);
  lateness->ColorListBox->SetSelected(2, true);
  // The click handler is called by hand after the row is selected in code, so the page takes in
  // the new selection.
  lateness->ColorListBoxClick(lateness->ColorListBox);
  dialog->Show();
  QTest::qWait(100);
  // Loading the stored values, showing the pages and selecting a colour row are not edits, so no
  // page may be dirty and Apply must stay disabled. This is checked before SaveEach starts to
  // switch pages.
  EXPECT_FALSE(Page<TOVHorizonOptionsInnerForm>(dialog, 0)->GetDirty());
  EXPECT_FALSE(lateness->GetDirty());
  EXPECT_FALSE(Page<TOVConstraintPreferencesForm>(dialog, 2)->GetDirty());
  EXPECT_FALSE(dialog->OVModalButtonBar->EnabledButtons().Contains(ovmbApply));
  SaveEach(dialog, {"horizon_page.png", "lateness_page.png", "constraint_page.png"});
}

TEST_F(CoreOptionsShot, TheColourPreferencesAndColourOptionsPages) {
  ComPtr<IOVColorOptions> colors = Colors(holder);
  colors->RegisterColor(QStringLiteral("Supply"), QStringLiteral("Supply"), 0xC08000, false, 1);
  colors->RegisterColor(QStringLiteral("Demand"), QStringLiteral("Demand"), 0x0080FF, false, 1);
  colors->RegisterColor(LateOrders, QString(), 0, true, 2);
  colors->RegisterColor(QStringLiteral("{F4C366B2-175E-11D3-8447-006097B00644}"), QString(), 0, true, 3);
  // Disables the six colour keys at indexes 35 to 40 before the dialog is created.
  for (int32_t i = 35; i <= 40; ++i) services->Disabled << QLatin1String(COVColorPrefs[size_t(i)].Key);
  services->Named[QLatin1String(COVColorPrefs[10].Key)] = QStringLiteral("$4080FF");
  TTestOptionsForm* dialog = Dialog({ColorPreferencesVerbGUID, ColorOptionsPageVerbGUID});
  dialog->SetCaption(QStringLiteral("Chart Options"));
  auto* page = Page<TOVColorPreferencesForm>(dialog, 0);
  ASSERT_TRUE(page);
  // Rows count from zero, so this selects the tenth.
  page->ColorListBox->SetSelected(9, true);
  page->ColorListBoxClick(page->ColorListBox);
  auto* options = Page<TOVColorOptionsInnerForm>(dialog, 1);
  ASSERT_TRUE(options);
  options->ColorListBox->SetSelected(1, true);
  options->ColorListBoxClick(options->ColorListBox);
  SaveEach(dialog, {"colour_preferences_page.png", "colour_options_page.png"});
}

}  // namespace
