// The colour preference table and the four colour preference pages over
// preferences kept by name, each page in an options dialog of a holder.

#include <QtWidgets/QColorDialog>

#include "controls/OVDurationEdit_CMP.h"
#include "framework/OVPreferencesService_UNT.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "plugins/core/OVColorPrefs_UNT.h"
#include "tests/plugins/CoreOptionsFixture.h"

namespace {

// Takes an index into the table, not a position in a list. A page's entry i is record i + 1 when
// no earlier record is left out, so KeyOf(10) names the colour at Entry(9).
QString KeyOf(int32_t index) { return QLatin1String(COVColorPrefs[size_t(index)].Key); }

// The fixed entry of the lateness page, listed there between "Early Orders" and "Late Orders".
const QString OnTimeOrders = QStringLiteral("{41724CFB-1756-11D3-8448-006097B00644}");

}  // namespace

// Opens pages through the fixture and drives them with real mouse events. A test sets
// services->Named and services->Disabled before it calls Open, since a page takes its colours from
// them as it opens.
class ColorPreferencesTest : public CoreOptionsTest {
 protected:
  // The default type is enough for a test that needs just the colour list and its buttons. A test
  // that reaches a page's own duration edits or check box names the derived form.
  template <class T = TOVColorPreferencesForm>
  T* Open(const QString& verb) {
    return OpenPage<T>(verb);
  }
  static QStringList Captions(TOVColorPreferencesForm* page) {
    QStringList captions;
    for (int i = 0; i < page->ColorListBox->Items().Count(); ++i) captions << page->ColorListBox->Items().Strings(i);
    return captions;
  }
  // Clicks the entry, with Ctrl when it adds to the selection.
  static void Click(TListBox* list, int index, bool add = false) {
    // The rectangle is in viewport coordinates, so the events go to the viewport and not to the
    // list widget.
    const QRect rect = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier, rect.center());
  }
  // Answers the colour dialog with colour; the colour it opened with goes to opened.
  static TModalDialogHook ChooseColor(TColor colour, TColor& opened, int& asked) {
    // Captures opened and asked by reference, so both must outlive the hook scope. A dialog that
    // is no colour dialog is cancelled without being counted, which keeps asked a count of colour
    // dialogs.
    return [colour, &opened, &asked](const TModalDialog& dialog) {
      auto* chooser = qobject_cast<QColorDialog*>(dialog.Window);
      if (!chooser) return int(mrCancel);
      ++asked;
      // Read before the answer is set, or opened would hold the answer instead of the colour the
      // page offered.
      opened = QColorToColor(chooser->currentColor());
      chooser->setCurrentColor(ColorToQColor(colour));
      return int(mrOk);
    };
  }
};

TEST_F(ColorPreferencesTest, TheTableIsFoundByExactKey) {
  // The match is exact: the same key in lower case, a caption and an empty string all give -1.
  const struct {
    QString key;
    int32_t index;
  } rows[] = {
      {KeyOf(1), 1},   {LateOrders, 29},
      {KeyOf(40), 40}, {LateOrders.toLower(), -1},
      {QString(), -1}, {QStringLiteral("Late Orders"), -1},
  };
  for (const auto& row : rows) EXPECT_EQ(GetColorPrefIndex(row.key), row.index) << row.key.toStdString();
  EXPECT_EQ(COVColorPrefs[29].DefaultColor, clRed);
  EXPECT_TRUE(COVColorPrefs[28].Fixed);
  EXPECT_TRUE(COVColorPrefs[30].Fixed);
  // Counting starts after record 0. A count of two, with records 28 and 30 checked above, leaves
  // no other fixed colour.
  EXPECT_EQ(
      std::count_if(COVColorPrefs.begin() + 1, COVColorPrefs.end(), [](const COVColorPref& p) { return p.Fixed; }), 2);
  // Six hex digits are a minimum width, not a limit: 0x00FF00 is padded with zeros, while the
  // seven digits of 0x1234567 are all kept.
  EXPECT_EQ(ColorPrefText(0x00FF00), QStringLiteral("$00FF00"));
  EXPECT_EQ(ColorPrefText(0x1234567), QStringLiteral("$1234567"));
}

TEST_F(ColorPreferencesTest, WithNothingStoredTheColourPageListsEveryRecordNotDisabledInItsDefault) {
  for (bool gradientsDisabled : {false, true}) {
    SCOPED_TRACE(gradientsDisabled);
    services->Disabled.clear();
    // The gradient colours are the last six records, so disabling them shortens the list to 40 - 6
    // = 34 and entry i still shows record i + 1.
    if (gradientsDisabled)
      for (int32_t i = 35; i <= 40; ++i) services->Disabled << KeyOf(i);
    auto* page = Open(ColorPreferencesVerbGUID);
    ASSERT_TRUE(page);
    const int32_t expected = gradientsDisabled ? 34 : 40;
    // Asserted, because the loop below indexes that many entries.
    ASSERT_EQ(page->ColorListBox->Items().Count(), expected);
    for (int32_t i = 0; i < expected; ++i) {
      EXPECT_EQ(page->Entry(i).Key.ToString(), KeyOf(i + 1));
      EXPECT_EQ(page->Entry(i).Color, COVColorPrefs[size_t(i + 1)].DefaultColor) << i;
      EXPECT_EQ(page->ColorListBox->Items().Strings(i), services->Texts.value(COVColorPrefs[size_t(i + 1)].CaptionID));
    }
    // A literal caption beside the lookups above, which would also agree if both sides were empty.
    EXPECT_EQ(page->ColorListBox->Items().Strings(0), QStringLiteral("Maximum Priority"));
    EXPECT_EQ(page->ColorListBox->ItemIndex(), 0);
    EXPECT_FALSE(page->GetDirty());
  }
  EXPECT_TRUE(services->Named.isEmpty());  // nothing written before a save
}

TEST_F(ColorPreferencesTest, StoredColoursInHexOrDecimalAreReadAndSavedInHex) {
  // Red is the low byte of a TColor, so "$0000FF" and "255" are the same red. Record 12 falls back
  // to its default, 0x00FFFF.
  services->Named[KeyOf(10)] = QStringLiteral("$0000FF");
  services->Named[KeyOf(11)] = QStringLiteral("255");
  services->Named[KeyOf(12)] = QStringLiteral("red");  // no number: the default
  auto* page = Open(ColorPreferencesVerbGUID);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->Entry(9).Color, clRed);
  EXPECT_EQ(page->Entry(10).Color, clRed);
  EXPECT_EQ(page->Entry(11).Color, 0x00FFFF);
  bool saved = false;
  // Saving writes the untouched colours too: record 1 gets its default as "$000040", and the three
  // names stored above are among the 40 at the end.
  ASSERT_EQ(QueryTo<IOVPreferencesForm>(page->FormControler()->GetUnknown())->SavePreferences(saved), S_OK);
  EXPECT_TRUE(saved);
  EXPECT_EQ(services->Named.value(KeyOf(10)), QStringLiteral("$0000FF"));
  EXPECT_EQ(services->Named.value(KeyOf(11)), QStringLiteral("$0000FF"));
  EXPECT_EQ(services->Named.value(KeyOf(12)), QStringLiteral("$00FFFF"));
  EXPECT_EQ(services->Named.value(KeyOf(1)), QStringLiteral("$000040"));
  EXPECT_EQ(services->Named.size(), 40);
}

TEST_F(ColorPreferencesTest, EachPageShowsTheColoursOfItsCategory) {
  const struct {
    QString verb;
    QStringList captions;
  } rows[] = {
      {OrderPreferencesVerbGUID,
       {"Customer Orders", "Forecasts", "Manufacturing Orders", "Purchase Orders", "Distribution Orders",
        "Warehouse Orders", "Warehouse Demand Orders", "Substitution Orders"}},
      {LatenessPreferencesVerbGUID, {"Early Orders", "On Time Orders", "Late Orders"}},
      {ConstraintPreferencesVerbGUID,
       {"No Constraints", "Material Constraints", "Capacity Constraints", "Both Constraints"}},
  };
  for (const auto& row : rows) {
    auto* page = Open(row.verb);
    ASSERT_TRUE(page);
    EXPECT_EQ(Captions(page), row.captions);
  }
}

TEST_F(ColorPreferencesTest, FixedEntriesTakeOnlyTheirDefault) {
  // The stored colour differs from the fixed entry's default, 0xFFFFFF, so the checks below can
  // tell an entry left alone from one set to its default. Loading accepts it although the entry is
  // fixed.
  services->Named[OnTimeOrders] = QStringLiteral("$C0C0C0");
  services->Named[LateOrders] = QStringLiteral("$800000");
  auto* page = Open<TOVLatenessPreferencesForm>(LatenessPreferencesVerbGUID);
  ASSERT_TRUE(page);
  TListBox* list = page->ColorListBox;
  page->Show();
  // The caret is on the first entry, but nothing is selected.
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_FALSE(page->ColorPrefsChooseColorButton->Enabled());
  EXPECT_FALSE(page->DefaultColorButton->Enabled());
  Click(list, 0);
  EXPECT_TRUE(page->ColorPrefsChooseColorButton->Enabled());
  EXPECT_TRUE(page->DefaultColorButton->Enabled());

  Click(list, 1);  // "On Time Orders" alone
  EXPECT_FALSE(page->ColorPrefsChooseColorButton->Enabled());
  EXPECT_FALSE(page->DefaultColorButton->Enabled());
  // One entry that is not fixed is enough to enable both buttons for the whole selection.
  Click(list, 2, true);  // with "Late Orders"
  EXPECT_TRUE(page->ColorPrefsChooseColorButton->Enabled());
  EXPECT_TRUE(page->DefaultColorButton->Enabled());

  TColor opened = -1;
  int asked = 0;
  {
    TModalDialogHookScope hook(ChooseColor(clLime, opened, asked));
    QTest::mouseClick(page->ColorPrefsChooseColorButton, Qt::LeftButton);
  }
  EXPECT_EQ(asked, 1);
  // Two entries are selected, and the dialog opens with that of the last one clicked, "Late
  // Orders", stored as $800000.
  EXPECT_EQ(opened, 0x800000);  // the colour under the caret
  // The chosen colour passes over the fixed entry and goes to the other selected one.
  EXPECT_EQ(page->Entry(1).Color, 0xC0C0C0);
  EXPECT_EQ(page->Entry(2).Color, clLime);
  EXPECT_TRUE(page->GetDirty());

  // The default button does reach the fixed entry, which goes from 0xC0C0C0 to 0xFFFFFF.
  QTest::mouseClick(page->DefaultColorButton, Qt::LeftButton);
  EXPECT_EQ(page->Entry(1).Color, 0xFFFFFF);
  EXPECT_EQ(page->Entry(2).Color, clRed);
  EXPECT_EQ(page->Entry(0).Color, clLime);  // not selected

  // A cancelled dialog changes nothing; a double click opens it as the button does.
  {
    // The comma expression counts the dialog and then cancels it, taking asked from 1 to 2. The
    // double click below makes it 3.
    TModalDialogHookScope hook([&](const TModalDialog&) { return ++asked, int(mrCancel); });
    QTest::mouseClick(page->ColorPrefsChooseColorButton, Qt::LeftButton);
  }
  EXPECT_EQ(page->Entry(2).Color, clRed);
  {
    TModalDialogHookScope hook(ChooseColor(0x123456, opened, asked));
    const QRect rect = list->visualItemRect(list->item(2));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(page->Entry(2).Color, 0x123456);
  Click(list, 1);
  {
    TModalDialogHookScope hook(ChooseColor(0x654321, opened, asked));
    const QRect rect = list->visualItemRect(list->item(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  EXPECT_EQ(asked, 3);  // a fixed entry alone opens nothing
  EXPECT_EQ(page->Entry(1).Color, 0xFFFFFF);
}

TEST_F(ColorPreferencesTest, TheLatenessSettingsFallBackToADayOneValueAtATime) {
  // Each value falls back on its own: "abc" is no number and becomes a day, 86400 seconds, while
  // the valid 7200 beside it is kept.
  services->Named[LatenessThresholdPreference] = QStringLiteral("abc");
  services->Named[LatenessGranularityPreference] = QStringLiteral("7200");
  auto* page = Open<TOVLatenessPreferencesForm>(LatenessPreferencesVerbGUID);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->ThresholdDurationEdit->AsSeconds(), 86400);
  EXPECT_EQ(page->GranularityDurationEdit->AsSeconds(), 7200);
  EXPECT_EQ(page->ThresholdDurationEdit->DurUnit(), ovduDay);
  EXPECT_EQ(page->ThresholdDurationEdit->DurPrecision(), 0);
  EXPECT_EQ(page->ThresholdDurationEdit->Text(), QStringLiteral("1 d"));
  // 7200 seconds are a twelfth of a day, shown as 0 with no decimals. The edit still holds the
  // seconds, and the save below writes "7200", not the rounded text.
  EXPECT_EQ(page->GranularityDurationEdit->Text(), QStringLiteral("0 d"));  // whole days shown
  // The display preferences (two decimals, seconds) do not change that, nor mark the page.
  services->Preferences[COVPrefDisplayPrecision] = QStringLiteral("2");
  services->Preferences[COVPrefDisplayUnit] = QStringLiteral("s");
  page->EnforcePreferences();
  EXPECT_EQ(page->ThresholdDurationEdit->Text(), QStringLiteral("1 d"));
  EXPECT_FALSE(page->GetDirty());
  // A change made in code marks the page just as typing would need to; three days are 259200
  // seconds.
  page->ThresholdDurationEdit->SetAsSeconds(3 * 86400);
  EXPECT_TRUE(page->GetDirty());
  page->SavePreferences();
  EXPECT_EQ(services->Named.value(LatenessThresholdPreference), QStringLiteral("259200"));
  EXPECT_EQ(services->Named.value(LatenessGranularityPreference), QStringLiteral("7200"));
  // The page's colours are saved along with its durations, here the default red of an entry that
  // was never stored.
  EXPECT_EQ(services->Named.value(LateOrders), QStringLiteral("$0000FF"));
}

TEST_F(ColorPreferencesTest, TheConstraintSettingsDefaultToSevenDaysNotShown) {
  // An empty text and one that is no number both give seven days, 7 * 86400 = 604800. The part
  // after the loop covers a name that is not stored at all.
  for (const char* stored : {"", "soon"}) {
    services->Named[ConstraintHorizonPreference] = QLatin1String(stored);
    auto* page = Open<TOVConstraintPreferencesForm>(ConstraintPreferencesVerbGUID);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->HorizonDurationEdit->AsSeconds(), 604800) << stored;
    EXPECT_FALSE(page->ShowCheckBox->Checked());
  }
  services->Named.remove(ConstraintHorizonPreference);
  services->Named[ConstraintEnabledPreference] = QStringLiteral("1");
  auto* page = Open<TOVConstraintPreferencesForm>(ConstraintPreferencesVerbGUID);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->HorizonDurationEdit->AsSeconds(), 604800);
  EXPECT_TRUE(page->ShowCheckBox->Checked());
  // Falling back to a default does not mark the page as changed, yet the save below writes the
  // 604800.
  EXPECT_FALSE(page->GetDirty());
  page->SavePreferences();
  EXPECT_EQ(services->Named.value(ConstraintHorizonPreference), QStringLiteral("604800"));
  EXPECT_EQ(services->Named.value(ConstraintEnabledPreference), QStringLiteral("1"));
  QTest::mouseClick(page->ShowCheckBox, Qt::LeftButton);
  EXPECT_TRUE(page->GetDirty());
  page->SavePreferences();
  // An unticked box is stored as "0"; the name is not removed.
  EXPECT_EQ(services->Named.value(ConstraintEnabledPreference), QStringLiteral("0"));
}

TEST_F(ColorPreferencesTest, ASeparatorIsDrawnAboveTheFirstEntryOfEachCategory) {
  for (bool gradientsDisabled : {false, true}) {
    SCOPED_TRACE(gradientsDisabled);
    services->Disabled.clear();
    if (gradientsDisabled)
      for (int32_t i = 35; i <= 40; ++i) services->Disabled << KeyOf(i);
    TTestOptionsForm* dialog = nullptr;
    auto* page = OpenPage<TOVColorPreferencesForm>(ColorPreferencesVerbGUID, &dialog);
    ASSERT_TRUE(page);
    dialog->Show();
    TListBox* list = page->ColorListBox;
    // Allows 13 pixels for each of 40 entries, since an entry scrolled out of view would not be in
    // the grabbed image.
    list->SetBounds(8, 8, 280, 13 * 40 + 4);  // every entry in sight
    // A highlight or a current row would change the pixels sampled below.
    list->clearSelection();
    list->setCurrentRow(-1);
    const QImage shown = list->viewport()->grab().toImage();
    QStringList separated;
    for (int i = 0; i < list->count(); ++i) {
      const QRect rect = list->visualItemRect(list->item(i));
      // Samples the top pixel row of the entry near its right end, where a separator shows as
      // black.
      if (shown.pixelColor(rect.right() - 4, rect.top()) == QColor(Qt::black)) separated << list->item(i)->text();
    }
    // "Maximum Priority" is not expected here although it opens the list, as no separator is drawn
    // above the very first entry.
    QStringList expected = {"Customer Orders", "No Status",     "No Constraints",
                            "Early Orders",    "No Setup Time", "Customer Order Allocations"};
    if (!gradientsDisabled) expected << "Root Channel Gradient, Top";
    EXPECT_EQ(separated, expected);
    // The swatch of the first entry in its colour.
    const QRect first = list->visualItemRect(list->item(0));
    // The default $000040 has 64 in its low byte, which is red, hence QColor(64, 0, 0).
    EXPECT_EQ(shown.pixelColor(first.left() + 10, first.top() + 7), QColor(64, 0, 0));
  }
}

// The pages' read-only mode, as a dialog that shows them to a user who may only read asks for it.
TEST_F(ColorPreferencesTest, AReadOnlyPageKeepsChangeColorDisabled) {
  auto* page = Open<TOVLatenessPreferencesForm>(LatenessPreferencesVerbGUID);
  ASSERT_TRUE(page);
  page->Show();
  page->SetControlsAsReadOnly();
  EXPECT_FALSE(page->ColorPrefsChooseColorButton->Enabled());
  EXPECT_FALSE(page->ThresholdDurationEdit->isEnabled());
  EXPECT_FALSE(page->GranularityDurationEdit->isEnabled());
  // On a writable page selecting this entry enables the button, so the click checks that a change
  // of selection does not undo the read-only mode.
  Click(page->ColorListBox, 2);
  EXPECT_FALSE(page->ColorPrefsChooseColorButton->Enabled());
  EXPECT_TRUE(page->DefaultColorButton->Enabled());
  Click(page->ColorListBox, 1);  // fixed alone
  EXPECT_FALSE(page->DefaultColorButton->Enabled());

  auto* constraints = Open<TOVConstraintPreferencesForm>(ConstraintPreferencesVerbGUID);
  ASSERT_TRUE(constraints);
  constraints->SetControlsAsReadOnly();
  EXPECT_FALSE(constraints->HorizonDurationEdit->isEnabled());
  EXPECT_FALSE(constraints->ShowCheckBox->isEnabled());
  EXPECT_FALSE(constraints->ColorPrefsChooseColorButton->Enabled());
}
