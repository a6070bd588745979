// View > Options over a preferences double: the registered pages as tabs,
// what each page shows of the stored texts and what it stores back, the
// font dialog, the precision that cannot be saved and a page that cannot load.

#include <QtWidgets/QFontDialog>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Containers.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TrackBar.h"
#include "plugins/application/OVUserPreferencesForm_FRM.h"
#include "tests/plugins/ApplicationDialogsFixture.h"

namespace {

// These are the verbs SetUp reports as available. One test removes an entry from that list to see
// its tab disappear.
const QStringList Pages = {DisplayPreferencesVerbGUID, ViewPreferencesVerbGUID, MonitoringPreferencesVerbGUID,
                           AutoNavPreferencesVerbGUID};

// Several dialogs may be open in one test. Each comes from Open and is remembered, so TearDown can
// close those the test left behind.
class UserPreferencesFormTest : public ApplicationDialogsFixture {
 protected:
  void SetUp() override {
    ApplicationDialogsFixture::SetUp();
    browser->Available = Pages;
  }
  // Each call creates a new form that loads the preferences as they stand at that moment, so a
  // test sets the stored texts before calling it. The returned pointer must not be used after the
  // dialog has been closed.
  TOVUserPreferencesForm* Open() {
    auto* dialog = TOVForm::Create<TOVUserPreferencesForm>(
        TOVContainedFormArgs{QStringLiteral("Options"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()),
                             {}, 0, {}});
    m_dialogs.emplace_back(dialog);
    return dialog;
  }
  // Finds a page by its type rather than its position. Each tab's Tag holds the cookie of its
  // contained form; the cookie gives the interface, the interface its controller, and the
  // controller the form that is tested against T. The result is null if no tab holds such a page,
  // and most callers use it unchecked.
  template <class T>
  static T* Page(TOVOptionsForm* dialog) {
    for (int i = 0; i < dialog->PageControl->PageCount(); ++i) {
      ComPtr<IOVContainedForm> page = dialog->GetContainedFormByCookie(dialog->PageControl->Pages(i)->Tag());
      // The interface does not expose the form, so the object behind it is cast to the controller
      // class. If that fails the pointer is null and the search goes on with the next tab.
      auto* controller = dynamic_cast<TOVFormControler*>(IdentityOf(page.get()).get());
      if (T* found = controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr) return found;
    }
    return nullptr;
  }
  static QStringList Tabs(TOVOptionsForm* dialog) {
    QStringList tabs;
    for (int i = 0; i < dialog->PageControl->PageCount(); ++i) tabs << dialog->PageControl->Pages(i)->Caption();
    return tabs;
  }
  // A group with no choice has a negative index, which must not reach Strings. It reads as
  // "(none)", so a failed comparison says what was wrong.
  static QString Item(TOVRadioGroup* group) {
    return group->ItemIndex() < 0 ? QStringLiteral("(none)") : group->Items().Strings(group->ItemIndex());
  }
  // Calls the button bar's handler directly, so the dialog's own OK path runs without a mouse
  // click or a modal loop.
  static void Ok(TOVOptionsForm* dialog) { dialog->OVModalButtonBarModalButtonClick(dialog, ovmbOk); }
  void TearDown() override {
    // Dialogs that a test has already closed may be gone by now, which leaves their pointer null.
    // The rest are closed and the posted events delivered before the base fixture takes down what
    // they were opened on.
    for (QPointer<TOVUserPreferencesForm>& dialog : m_dialogs)
      if (dialog) dialog->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    ApplicationDialogsFixture::TearDown();
  }

 private:
  // These pointers only watch: a QPointer becomes null when its form is deleted, and clearing the
  // vector deletes no dialog.
  std::vector<QPointer<TOVUserPreferencesForm>> m_dialogs;
};

}  // namespace

TEST_F(UserPreferencesFormTest, TheRegisteredPagesAreTabsAndWithNothingStoredTheDisplayPageShowsItsDefaults) {
  TOVUserPreferencesForm* dialog = Open();
  EXPECT_EQ(Tabs(dialog), (QStringList{QStringLiteral("Display"), QStringLiteral("Views"), QStringLiteral("Monitoring"),
                                       QStringLiteral("Navigations")}));
  auto* display = Page<TOVDisplayPreferencesForm>(dialog);
  ASSERT_TRUE(display);
  EXPECT_EQ(display->FontButtonEdit->Text(), QStringLiteral("MS Sans Serif, 8"));
  EXPECT_EQ(display->DisplayPrecisionEdit->GetIntValue(), 2);
  EXPECT_EQ(Item(display->DisplayUnitRadioGroup), QStringLiteral("Applet Default"));
  // isHidden reports whether the widget itself was hidden, whereas isVisible would also be false
  // for each child of a dialog that is not on screen. The unit box belongs to the "Fixed" choice
  // and stays hidden for the others.
  EXPECT_TRUE(display->DisplayUnitComboBox->isHidden());
  EXPECT_EQ(Item(display->SetupViewRadioGroup), QStringLiteral("Auto"));
  EXPECT_FALSE(display->ThresholdPanel->isHidden());
  EXPECT_EQ(display->ThresholdValueLabel->Caption(), QStringLiteral("50"));
  EXPECT_EQ(Item(display->AutoSizingRadioGroup), QStringLiteral("Size of First Tab Opened"));
  EXPECT_EQ(Dialogs, QStringList());
}

// Each row runs one full round: put one text in the store, open the dialog, compare what the
// control shows, save all four pages and compare what is stored under the same id.
TEST_F(UserPreferencesFormTest, EachPreferenceShowsItsStoredTextAndStoresItBack) {
  using TShown = std::function<QString(TOVUserPreferencesForm*)>;
  // Turns a reader of one page into a reader of the whole dialog, so that rows for different pages
  // share one type. The reader is captured by value because the returned function outlives this
  // call.
  auto display = [](auto read) -> TShown {
    return [read](TOVUserPreferencesForm* d) { return read(Page<TOVDisplayPreferencesForm>(d)); };
  };
  auto views = [](auto read) -> TShown {
    return [read](TOVUserPreferencesForm* d) { return read(Page<TOVViewPreferencesForm>(d)); };
  };
  auto monitoring = [](auto read) -> TShown {
    return [read](TOVUserPreferencesForm* d) { return read(Page<TOVMonitoringPreferencesForm>(d)); };
  };
  auto navigation = [](auto read) -> TShown {
    return [read](TOVUserPreferencesForm* d) { return read(Page<TOVAutoNavPreferencesForm>(d)); };
  };
  const TShown font = display([](TOVDisplayPreferencesForm* p) { return p->FontButtonEdit->Text(); });
  const TShown precision = display([](TOVDisplayPreferencesForm* p) { return p->DisplayPrecisionEdit->Text(); });
  // The unit is split over two controls. Stored "h" selects "Fixed" in the group and "Hours" in
  // the box, which reads "Fixed Hours"; with the box hidden only the group's caption is returned,
  // as for "a", which reads "Auto".
  const TShown unit = display([](TOVDisplayPreferencesForm* p) {
    return Item(p->DisplayUnitRadioGroup) + (p->DisplayUnitComboBox->isHidden() ? QString() : u' ' + p->DisplayUnitComboBox->Text());
  });
  const TShown setupView = display([](TOVDisplayPreferencesForm* p) { return Item(p->SetupViewRadioGroup); });
  // The label and the track bar are read together, so "70/70" holds only if both were set from the
  // same stored text.
  const TShown threshold = display([](TOVDisplayPreferencesForm* p) {
    return p->ThresholdValueLabel->Caption() + u'/' + QString::number(p->SetupViewThresholdTrackBar->Position());
  });
  const TShown style = display([](TOVDisplayPreferencesForm* p) { return p->FontStyle; });
  const TShown charset = display([](TOVDisplayPreferencesForm* p) { return p->FontCharset; });
  const TShown sizing = display([](TOVDisplayPreferencesForm* p) { return Item(p->AutoSizingRadioGroup); });
  const TShown traceLevel = monitoring([](TOVMonitoringPreferencesForm* p) { return p->TraceLevelComboBox->Text(); });
  const TShown trace = monitoring([](TOVMonitoringPreferencesForm* p) { return QString::number(p->TraceLevelCheckBox->Checked()); });
  const TShown position = views([](TOVViewPreferencesForm* p) { return Item(p->DrillDownPositionRadioGroup); });
  const TShown dock = views([](TOVViewPreferencesForm* p) { return QString::number(p->AutoDockCheckBox->Checked()); });
  const TShown active = views([](TOVViewPreferencesForm* p) { return QString::number(p->AppletInActiveDocumentCheckBox->Checked()); });
  const TShown area = views([](TOVViewPreferencesForm* p) {
    return p->AreaLabel->Caption() + u'/' + QString::number(p->DrillDownRealEstateTrackBar->Position());
  });
  const TShown mru = navigation([](TOVAutoNavPreferencesForm* p) { return QString::number(p->MRUUnitEdit->GetIntValue()); });
  // These are separate radio buttons with no common index, so they are asked in turn. "(none)"
  // shows up if loading checked none of them.
  const TShown source = navigation([](TOVAutoNavPreferencesForm* p) {
    return p->TransactionSuggestedRadioButton->Checked() ? QStringLiteral("Default")
           : p->TransactionIntoRadioButton->Checked()    ? QStringLiteral("Master Applet")
           : p->TransactionOutsideRadioButton->Checked() ? QStringLiteral("New Transaction")
                                                         : QStringLiteral("(none)");
  });
  // The stored text is what the store holds before the dialog opens, with an empty one standing
  // for no entry at all. The last member is what a save without any edit must write, which can
  // differ from what was stored.
  struct TCase {
    int32_t id;
    const char* stored;
    TShown shown;
    const char* expected;
    const char* storedBack;
  };
  // The rows with an empty text show that saving writes a default out: no entry for 4 shows
  // "Applet Default" and stores "b". Text that cannot be used is replaced: "many" under 8 becomes
  // 50, and "x" under 18 selects "New Transaction" and stores "o", not the "s" of a missing entry.
  // The style text keeps its trailing space in both directions.
  const TCase cases[] = {
      {1, "Arial", font, "Arial, 8", "Arial"},
      {1, "", font, "MS Sans Serif, 8", "MS Sans Serif"},
      {2, "12", font, "MS Sans Serif, 12", "12"},
      {2, "", font, "MS Sans Serif, 8", "8"},
      {3, "", precision, "2", "2"},
      {3, "5", precision, "5", "5"},
      {4, "", unit, "Applet Default", "b"},
      {4, "b", unit, "Applet Default", "b"},
      {4, "a", unit, "Auto", "a"},
      {4, "s", unit, "Fixed Seconds", "s"},
      {4, "m", unit, "Fixed Minutes", "m"},
      {4, "h", unit, "Fixed Hours", "h"},
      {4, "d", unit, "Fixed Days", "d"},
      {5, "", traceLevel, "Normal", "n"},
      {5, "l", traceLevel, "Low", "l"},
      {5, "h", traceLevel, "High", "h"},
      {6, "", trace, "0", "0"},
      {6, "1", trace, "1", "1"},
      {7, "", setupView, "Auto", "a"},
      {7, "m", setupView, "Matrix", "m"},
      {7, "g", setupView, "Grid", "g"},
      {8, "", threshold, "50/50", "50"},
      {8, "70", threshold, "70/70", "70"},
      {8, "many", threshold, "50/50", "50"},
      {9, "", position, "Suggested Behavior", "s"},
      {9, "p", position, "Last Position", "p"},
      {9, "d", position, "New View, Docked", "d"},
      {9, "u", position, "New View, Undocked", "u"},
      {9, "t", position, "Same View, Top", "t"},
      {9, "b", position, "Same View, Bottom", "b"},
      {9, "l", position, "Same View, Left", "l"},
      {9, "r", position, "Same View, Right", "r"},
      {10, "", style, "", ""},
      {10, "fsBold fsItalic ", style, "fsBold fsItalic ", "fsBold fsItalic "},
      {11, "", dock, "0", "0"},
      {11, "1", dock, "1", "1"},
      {14, "", active, "0", "0"},
      {14, "1", active, "1", "1"},
      {15, "", area, "50/50", "50"},
      {15, "30", area, "30/30", "30"},
      {15, "half", area, "50/50", "50"},
      {17, "", mru, "4", "4"},
      {17, "7", mru, "7", "7"},
      {18, "", source, "Default", "s"},
      {18, "i", source, "Master Applet", "i"},
      {18, "o", source, "New Transaction", "o"},
      {18, "x", source, "New Transaction", "o"},
      {19, "", sizing, "Size of First Tab Opened", "o"},
      {19, "n", sizing, "Same As When Last Closed", "n"},
      {19, "a", sizing, "Size of Largest Tab", "a"},
      {19, "p", sizing, "Autoresize to Current Tab", "p"},
      {22, "", charset, "", ""},
      {22, "2", charset, "2", "2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("preference %1 stored \"%2\"").arg(c.id).arg(QLatin1String(c.stored)).toStdString());
    // The previous round saved all four pages, so the store is full of their values. Without
    // clearing it, the rows for missing entries would read those instead of the defaults.
    services->Preferences.clear();
    // An empty text is left out of the store, so the page meets a missing entry and not an entry
    // with empty text.
    if (*c.stored) services->Preferences[c.id] = QLatin1String(c.stored);
    TOVUserPreferencesForm* dialog = Open();
    EXPECT_EQ(c.shown(dialog), QLatin1String(c.expected));
    // The pages are saved directly and not through OK, so each one writes even though nothing on
    // it was changed.
    Page<TOVDisplayPreferencesForm>(dialog)->SavePreferences();
    Page<TOVViewPreferencesForm>(dialog)->SavePreferences();
    Page<TOVMonitoringPreferencesForm>(dialog)->SavePreferences();
    Page<TOVAutoNavPreferencesForm>(dialog)->SavePreferences();
    EXPECT_EQ(services->Preferences.value(c.id), QLatin1String(c.storedBack));
    // Each round ends with its dialog closed and the posted events delivered, so dialogs do not
    // pile up over the loop.
    dialog->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(UserPreferencesFormTest, FixedHoursAndABoldItalicFontAreStoredAndShownAgain) {
  TOVUserPreferencesForm* dialog = Open();
  auto* display = Page<TOVDisplayPreferencesForm>(dialog);
  // Item 1 is "Fixed", and choosing it brings up the unit box. Item 2 of that box is "Hours", so
  // the pair is stored as "h".
  display->DisplayUnitRadioGroup->SetItemIndex(1);
  EXPECT_FALSE(display->DisplayUnitComboBox->isHidden());
  display->DisplayUnitComboBox->SetItemIndex(2);
  // Declared before the hook that captures it by reference, so it is destroyed after the hook has
  // been removed.
  std::vector<QFont> started;
  OnDialog = [&](TForm*) { return -1; };
  TModalDialogHookScope fonts([&](const TModalDialog& shown) {
    auto* fontDialog = qobject_cast<QFontDialog*>(shown.Window);
    if (!fontDialog) return int(mrCancel);
    // The font is recorded before the hook changes it, so the list tells what the page handed to
    // the font dialog each time it was opened. Other modal windows are cancelled and leave no
    // entry.
    started.push_back(fontDialog->currentFont());
    QFont chosen(QStringLiteral("DejaVu Sans"), 10);
    chosen.setBold(true);
    chosen.setItalic(true);
    fontDialog->setCurrentFont(chosen);
    return int(mrOk);
  });
  display->FontButtonEditButtonClick(display->FontButtonEdit);
  EXPECT_TRUE(display->GetDirty());
  // The family is compared with the page's own FontName rather than a fixed text, so the check
  // rests on the name the page took over and on the size 10.
  EXPECT_EQ(display->FontButtonEdit->Text(), display->FontName + QStringLiteral(", 10"));
  Ok(dialog);
  EXPECT_EQ(services->Preferences.value(4), QStringLiteral("h"));
  EXPECT_EQ(services->Preferences.value(10), QStringLiteral("fsBold fsItalic "));
  EXPECT_EQ(services->Preferences.value(2), QStringLiteral("10"));
  EXPECT_EQ(services->Preferences.value(22), QStringLiteral("1"));

  TOVUserPreferencesForm* again = Open();
  auto* reopened = Page<TOVDisplayPreferencesForm>(again);
  EXPECT_EQ(Item(reopened->DisplayUnitRadioGroup), QStringLiteral("Fixed"));
  EXPECT_EQ(reopened->DisplayUnitComboBox->Text(), QStringLiteral("Hours"));
  // The second dialog reads the style from the store, so the font it hands over shows whether
  // "fsBold fsItalic " was turned back into bold and italic. The first entry of the list is from
  // before the choice, so the second is the one examined.
  reopened->FontButtonEditButtonClick(reopened->FontButtonEdit);
  // An ASSERT, because the lines after it index the second entry.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(started[1].bold());
  EXPECT_TRUE(started[1].italic());
  EXPECT_FALSE(started[1].underline());
}

TEST_F(UserPreferencesFormTest, APrecisionThatIsNoNumberStopsTheDisplayPagesSave) {
  services->Preferences[4] = QStringLiteral("a");
  TOVUserPreferencesForm* dialog = Open();
  auto* display = Page<TOVDisplayPreferencesForm>(dialog);
  // The text is put into the inner edit field, as typing would do, since a number set through the
  // control could not be invalid.
  display->DisplayPrecisionEdit->EditField()->SetText(QStringLiteral("two"));
  display->DisplayUnitRadioGroup->SetItemIndex(0);
  ASSERT_TRUE(display->GetDirty());
  Ok(dialog);
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].contains(QStringLiteral("Invalid display precision."))) << Dialogs[0].toStdString();
  // Together these three show the order of the save: the font name under 1 is written before the
  // precision is checked, nothing is written under 3, and the unit under 4, which comes later,
  // keeps its stored "a".
  EXPECT_EQ(services->Preferences.value(1), QStringLiteral("MS Sans Serif"));
  EXPECT_FALSE(services->Preferences.contains(3));
  EXPECT_EQ(services->Preferences.value(4), QStringLiteral("a"));
  // No modal result was set, so OK did not end the dialog and the user can correct the number.
  EXPECT_EQ(dialog->ModalResultCode, 0);
}

TEST_F(UserPreferencesFormTest, ABadRegisteredIdIsReportedAndTheOtherPagesStillCome) {
  // The ids stand one after another without a separator. Of the two bad ones, the first has square
  // brackets instead of braces and the second is too short. A good id follows the first bad one,
  // so the test shows that reading finds its place again after an error; each bad id gives its own
  // message.
  services->PagesStore = DisplayPreferencesVerbGUID + QStringLiteral("[958A0444-58A0-11D2-9BCE-00805F4955AC]") +
                         MonitoringPreferencesVerbGUID + QStringLiteral("{short}");
  TOVUserPreferencesForm* dialog = Open();
  EXPECT_EQ(Dialogs, (QStringList{QStringLiteral("Internal error! Invalid guid in TOVUserPreferencesForm.Create."),
                                  QStringLiteral("Internal error! Invalid guid in TOVUserPreferencesForm.Create.")}));
  EXPECT_EQ(Tabs(dialog), (QStringList{QStringLiteral("Display"), QStringLiteral("Monitoring")}));
  // The two messages have been checked, so the list is emptied before the second part.
  Dialogs.clear();
  // A page whose verb is not available gives no tab.
  services->PagesStore.clear();
  // With the page store emptied, the usual pages are registered again, and the only difference
  // left is the missing verb. It costs its own tab and no other.
  browser->Available.removeAll(ViewPreferencesVerbGUID);
  EXPECT_EQ(Tabs(Open()), (QStringList{QStringLiteral("Display"), QStringLiteral("Monitoring"), QStringLiteral("Navigations")}));
}

TEST_F(UserPreferencesFormTest, AStoredCountThatIsNoNumberResetsThePreferencesOnceAndLoadsTheDefaults) {
  // The page expects a number under 17, so this text makes its load fail.
  services->Preferences[17] = QStringLiteral("several");
  // What the preferences go back to on a reset, so the load that follows finds a valid count.
  services->Defaults[17] = QStringLiteral("4");
  TOVUserPreferencesForm* dialog = Open();
  // Exactly one reset: the page loads again after it and must not start another round. The user
  // sees one message, and the count then reads 4.
  EXPECT_EQ(services->Resets, 1);
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_EQ(Page<TOVAutoNavPreferencesForm>(dialog)->MRUUnitEdit->GetIntValue(), 4);
}

TEST_F(UserPreferencesFormTest, ReadOnlyPagesDisableTheirControlsButTheAutoSizingChoice) {
  TOVUserPreferencesForm* dialog = Open();
  auto* display = Page<TOVDisplayPreferencesForm>(dialog);
  display->SetControlsAsReadOnly();
  // The controls are of different classes, so the list is typed as QWidget pointers; the object
  // name in the message tells which one was still enabled.
  for (QWidget* w : std::initializer_list<QWidget*>{display->FontButtonEdit, display->DisplayUnitRadioGroup,
                                                    display->DisplayPrecisionEdit, display->SetupViewRadioGroup,
                                                    display->SetupViewThresholdTrackBar})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // The one control on this page that the test expects to stay usable when the page is read-only.
  EXPECT_TRUE(display->AutoSizingRadioGroup->isEnabled());
  auto* views = Page<TOVViewPreferencesForm>(dialog);
  views->SetControlsAsReadOnly();
  EXPECT_FALSE(views->DrillDownRealEstateTrackBar->isEnabled());
  EXPECT_FALSE(views->AutoDockCheckBox->isEnabled());
  auto* navigation = Page<TOVAutoNavPreferencesForm>(dialog);
  navigation->SetControlsAsReadOnly();
  EXPECT_FALSE(navigation->DataSourceGroupBox->isEnabled());
  // Moving a track bar shows its number and marks the page.
  auto* fresh = Page<TOVViewPreferencesForm>(Open());
  // Setting the position from code runs the same change handling as dragging the bar: the label
  // follows from its default of 50 to 60, and the page becomes dirty.
  fresh->DrillDownRealEstateTrackBar->SetPosition(60);
  EXPECT_EQ(fresh->AreaLabel->Caption(), QStringLiteral("60"));
  EXPECT_TRUE(fresh->GetDirty());
}
