// The options dialog with pages made from verbs, the options objects that
// applets aggregate, and preferences pages.

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include "framework/OVOptions_CO.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StringLists.h"
#include "tests/framework/OptionsFormsDoubles.h"

namespace {

// These GUIDs are the keys under which AddPage registers a page class, and a page with no entry in
// Captions is created with its GUID as its name. They must differ from each other and from the
// verb TDialogWorld adds for the owner.
const QString FirstPage = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000A1}");
const QString SecondPage = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000A2}");
const QString ThirdPage = QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000A3}");

// Two options, kept as "Options_Horizon" and "Options_Start".
class TPlanOptions : public TOVOptionsInnerObject {
  OV_CLASS(TPlanOptions, TOVOptionsInnerObject)
 public:
  using TOVOptionsInnerObject::TOVOptionsInnerObject;
  // The names are given without the "Options_" prefix; the Save helpers put it in front, so
  // "Horizon" is stored as "Options_Horizon". Names and types must match those in LoadOptions, or
  // a saved value reads back as its default.
  void SaveOptions(TRegistry& registry) override {
    SaveIntegerOption(registry, QStringLiteral("Horizon"), Horizon);
    SaveBooleanOption(registry, QStringLiteral("Weekly"), Weekly);
    SaveDateTimeOption(registry, QStringLiteral("Start"), Start);
  }
  // The last argument of each helper is what a missing or mistyped value becomes. These defaults
  // differ from the field initialisers below, so a test can tell a load that fell back from one
  // that never ran.
  void LoadOptions(TRegistry& registry) override {
    Horizon = LoadIntegerOption(registry, QStringLiteral("Horizon"), 30);
    Weekly = LoadBooleanOption(registry, QStringLiteral("Weekly"), true);
    Start = LoadDateTimeOption(registry, QStringLiteral("Start"), 45000.5);
  }
  // Counts how often the base class asks for a refresh: once on creation and once after each load
  // that succeeds, while saving adds nothing.
  void Refresh() override { ++Refreshes; }
  int32_t Horizon = 0;
  bool Weekly = false;
  double Start = 0;
  int Refreshes = 0;
};

// A test registers its pages with world.AddPage, builds the dialog with Dialog and drives it
// inside Run. Pages have to be registered first, because the tabs are made while the dialog is
// being created.
class OptionsFormTest : public ::testing::Test {
 protected:
  // PageVerbs is a static list shared by all the dialogs, so verbs left by an earlier test would
  // otherwise still be there.
  void SetUp() override { TTestOptionsForm::PageVerbs().clear(); }

  // A dialog over the pages given, each a verb, owned by the applet.
  TTestOptionsForm* Dialog(const QStringList& pages) {
    // Must come before Create, which reads the list through HasInnerOptionsForms.
    TTestOptionsForm::PageVerbs() = pages;
    auto* dialog = TOVForm::Create<TTestOptionsForm>(TOVContainedFormArgs{QStringLiteral("Options"), world.OwnerIntf(), {}, 0, {}});
    dialog->Callback = &callback;
    return dialog;
  }
  // Finds the page object behind a tab: the sheet's Tag is the cookie of the contained form, whose
  // identity is its controller, which knows the form. Gives nullptr if the form is not a T.
  template <class T = TCheckOptionsPage>
  T* Page(TOVOptionsForm* dialog, int index) {
    TTabSheet* sheet = dialog->PageControl->Pages(index);
    ComPtr<IOVContainedForm> page = dialog->GetContainedFormByCookie(sheet->Tag());
    auto* controller = dynamic_cast<TOVFormControler*>(IdentityOf(page.get()).get());
    return controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr;
  }
  static bool Enabled(TOVOptionsForm* dialog, TOVModalButton button) {
    return dialog->OVModalButtonBar->EnabledButtons().Contains(button);
  }
  // Calls the button bar's handler directly, so it works whether or not the button is enabled;
  // tests check that separately with Enabled.
  static void Click(TOVOptionsForm* dialog, TOVModalButton button) {
    dialog->OVModalButtonBarModalButtonClick(dialog->OVModalButtonBar, button);
  }
  // Shows dialog modally; during runs inside, the message boxes shown go to Messages.
  int Run(TOVOptionsForm* dialog, const std::function<void()>& during) {
    // The hook sees each modal window shown while it is in scope. Anything other than the dialog
    // itself is taken for a message box, recorded and answered with OK.
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      if (shown.Window != dialog) {
        Messages << shown.Text;
        return mrOk;
      }
      during();
      // A test that leaves the dialog open, for example after a refused save, would otherwise
      // never get out of ShowModal. If the test has already closed it, a second click is skipped.
      if (!dialog->IsClosing) Click(dialog, ovmbCancel);
      // mrNone leaves the result to the button that was clicked, which is how tests get mrOk or
      // mrCancel from ShowModal.
      return mrNone;
    });
    const int result = dialog->ShowModal();
    // Closing may delete the dialog through a posted event. The QPointer turns null in that case,
    // so Free is called only on a dialog that survived the events.
    QPointer<TOVOptionsForm> alive(dialog);
    QCoreApplication::sendPostedEvents();
    if (alive) alive->Free();
    return result;
  }

  // Each test gets a new world with a registry directory of its own, so nothing is remembered
  // between tests, while dialogs opened one after another in the same test share what was kept.
  // Declared first, it is destroyed after the callback and the messages.
  TDialogWorld world;
  TOVOptionsFormCallback callback;
  QStringList Messages;
};

TEST_F(OptionsFormTest, APageTheUserMayNotUseGivesNoTab) {
  world.AddPage<TCheckOptionsPage>(FirstPage);
  world.AddPage<TCheckOptionsPage>(SecondPage, false);
  world.Browser->Captions[FirstPage] = QStringLiteral("Horizon");
  TTestOptionsForm* dialog = Dialog({FirstPage, SecondPage});
  // The forbidden verb is not even executed, so its form is never created, rather than created and
  // hidden.
  EXPECT_EQ(world.Browser->Executed, QStringList({FirstPage}));
  ASSERT_EQ(dialog->PageControl->PageCount(), 1);
  EXPECT_EQ(dialog->PageControl->Pages(0)->Caption(), QStringLiteral("Horizon"));
  EXPECT_TRUE(Enabled(dialog, ovmbOk));
  EXPECT_FALSE(Enabled(dialog, ovmbApply));
  Run(dialog, [] {});
}

TEST_F(OptionsFormTest, APageOnlyReadableIsMadeReadOnlyAndLoadingMakesNoChange) {
  world.AddPage<TCheckOptionsPage>(FirstPage);
  // Set before Dialog, since the page has taken on its right by the time the dialog is built.
  world.Browser->Right = AccessRightReadOnly;
  TTestOptionsForm* dialog = Dialog({FirstPage});
  TCheckOptionsPage* page = Page(dialog, 0);
  EXPECT_TRUE(page->ReadOnly);
  EXPECT_TRUE(page->Box->Checked());
  // LoadClassContext ticks the box, which runs the same OnClick that marks the page dirty on a
  // user's change; the page must still come out clean.
  EXPECT_FALSE(page->GetDirty());
  EXPECT_FALSE(Enabled(dialog, ovmbApply));
  Run(dialog, [] {});
}

TEST_F(OptionsFormTest, AChangeEnablesApplyWhichSavesAndACancelAfterwardsIsNotAccepted) {
  world.AddPage<TCheckOptionsPage>(FirstPage);
  world.AddPage<TCheckOptionsPage>(SecondPage);
  TTestOptionsForm* dialog = Dialog({FirstPage, SecondPage});
  TCheckOptionsPage* second = Page(dialog, 1);
  // Both start as the opposite of what is expected, so the checks after Run fail if the action was
  // not run.
  bool acceptedAfterApply = false, applyAfterApply = true;
  const int result = Run(dialog, [&] {
    second->Box->SetChecked(false);
    EXPECT_TRUE(Enabled(dialog, ovmbApply));
    Click(dialog, ovmbApply);
    acceptedAfterApply = callback.Accepted;
    applyAfterApply = Enabled(dialog, ovmbApply);
    EXPECT_EQ(second->Saves, 1);
    EXPECT_FALSE(second->GetDirty());
    EXPECT_EQ(Page(dialog, 0)->Saves, 0);  // a clean page is not saved
    Click(dialog, ovmbCancel);
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(acceptedAfterApply);
  EXPECT_FALSE(applyAfterApply);
  // Apply had set Accepted to True; the later Cancel sets it back, although the applied changes
  // stay saved.
  EXPECT_FALSE(callback.Accepted);
  EXPECT_EQ(world.Owner->Inner->PreferencesChanges, 1);  // the applet re-applies its options once
}

// Pages are saved in tab order. With three dirty pages the first is saved and becomes clean, the
// second refuses and stays dirty, and the third is not reached.
TEST_F(OptionsFormTest, SavingStopsAtAFailingPageWhichBecomesActiveAndTheDialogStaysOpen) {
  for (const QString& verb : {FirstPage, SecondPage, ThirdPage}) world.AddPage<TCheckOptionsPage>(verb);
  TTestOptionsForm* dialog = Dialog({FirstPage, SecondPage, ThirdPage});
  TCheckOptionsPage *first = Page(dialog, 0), *second = Page(dialog, 1), *third = Page(dialog, 2);
  second->SaveAnswer = false;
  bool openAfterOk = false;
  int activeAfterOk = -1;
  Run(dialog, [&] {
    for (TCheckOptionsPage* page : {first, second, third}) page->Box->SetChecked(false);
    // Starting from the third tab makes the jump to the refusing page visible: the index goes from
    // 2 to 1.
    dialog->PageControl->SetActivePageIndex(2);
    Click(dialog, ovmbOk);
    openAfterOk = !dialog->IsClosing;
    activeAfterOk = dialog->PageControl->ActivePageIndex();
    EXPECT_TRUE(Enabled(dialog, ovmbOk) && Enabled(dialog, ovmbApply));
    EXPECT_EQ(first->Saves, 1);
    EXPECT_FALSE(first->GetDirty());
    EXPECT_EQ(second->Saves, 1);
    EXPECT_TRUE(second->GetDirty());
    EXPECT_EQ(third->Saves, 0);
    second->Throws = true;  // an exception inside counts as a refusal
    // The first page is clean by now and is skipped, so saving begins at the second. Its count
    // rises to 2 because SaveOptions counts before it throws.
    Click(dialog, ovmbApply);
    EXPECT_EQ(second->Saves, 2);
    EXPECT_EQ(third->Saves, 0);
  });
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(activeAfterOk, 1);
  // The applet is not told to re-apply its options when saving stops part way, even though the
  // first page was saved.
  EXPECT_EQ(world.Owner->Inner->PreferencesChanges, 0);
}

// The dialog is 23 wider and 105 higher than the page it fits: 248 x 108 gives 271 x 213 and 300 x
// 150 gives 323 x 255. The cases cover fitting the first page once, fitting again on each tab
// change, fitting the largest page from the start, and keeping the dialog's own 333 x 235.
TEST_F(OptionsFormTest, AutoSizingFitsAsThePreferenceSays) {
  world.AddPage<TCheckOptionsPage>(FirstPage);   // 248 x 108
  world.AddPage<TWideOptionsPage>(SecondPage);   // 300 x 150
  struct TCase {
    QString mode;
    QSize shown, afterChange;
  };
  const TCase cases[] = {{QStringLiteral("o"), {271, 213}, {271, 213}},
                         {QStringLiteral("p"), {271, 213}, {323, 255}},
                         {QStringLiteral("a"), {323, 255}, {323, 255}},
                         {QStringLiteral("n"), {333, 235}, {333, 235}}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.mode.toStdString());
    world.Services->Preferences[19] = test.mode;
    TTestOptionsForm* dialog = Dialog({FirstPage, SecondPage});
    QSize shown, afterChange;
    Run(dialog, [&] {
      shown = dialog->size();
      // Changing the tab through the tab bar emits its change signal, as a user's click does. Run
      // then cancels, so this choice is not remembered and the next case opens on the first tab
      // again.
      dialog->PageControl->TabBar()->setCurrentIndex(1);
      afterChange = dialog->size();
    });
    EXPECT_EQ(shown, test.shown);
    EXPECT_EQ(afterChange, test.afterChange);
  }
}

// Width and height are decided separately, each taking the larger value: 250 against 248 gives
// 250, and 40 against 108 gives 108, so the dialog is 273 x 213.
TEST_F(OptionsFormTest, APagesMinimumSizeWinsOverItsControls) {
  world.AddPage<TCheckOptionsPage>(FirstPage);
  TTestOptionsForm* dialog = Dialog({FirstPage});
  // Setting this after the dialog is built still works, because the size is fitted when the dialog
  // is shown.
  Page(dialog, 0)->MinSize = {250, 40};
  QSize shown;
  Run(dialog, [&] { shown = dialog->size(); });
  EXPECT_EQ(shown, QSize(250 + 23, 108 + 105));  // wider than the controls, lower than them
}

TEST_F(OptionsFormTest, FittingThePageKeepsTheDialogWhereItWasClosedWithOk) {
  world.AddPage<TCheckOptionsPage>(FirstPage);
  QPoint shown;
  for (int i = 0; i < 3; ++i) {
    TTestOptionsForm* dialog = Dialog({FirstPage});
    Run(dialog, [&] {
      shown = dialog->frameGeometry().topLeft();
      dialog->SetBounds(150, 120, dialog->Width(), dialog->Height());
      Click(dialog, ovmbOk);
    });
    // The first opening has no kept position and is not checked; it only leaves one behind for the
    // next two.
    if (i > 0) EXPECT_EQ(shown, QPoint(150, 120)) << "opening " << i;
  }
}

TEST_F(OptionsFormTest, ReopeningShowsTheTabLastLeftWithOk) {
  world.AddPage<TCheckOptionsPage>(FirstPage);
  world.AddPage<TCheckOptionsPage>(SecondPage);
  // Returns the tab the dialog opened on, read before the new one is chosen. Each call therefore
  // reports what the calls before it left, and their order matters.
  const auto reopen = [&](int choose, TOVModalButton button) {
    TTestOptionsForm* dialog = Dialog({FirstPage, SecondPage});
    int shown = -1;
    Run(dialog, [&] {
      shown = dialog->PageControl->ActivePageIndex();
      dialog->PageControl->TabBar()->setCurrentIndex(choose);
      Click(dialog, button);
    });
    return shown;
  };
  EXPECT_EQ(reopen(1, ovmbOk), 0);
  EXPECT_EQ(reopen(0, ovmbCancel), 1);
  EXPECT_EQ(reopen(0, ovmbOk), 1);  // the cancelled choice was not kept
  EXPECT_EQ(reopen(1, ovmbOk), 0);
}

TEST_F(OptionsFormTest, TheCallbackCopiesOnlyFromAnotherCallback) {
  TOVOptionsFormCallback source, target;
  source.Accepted = true;
  target.Assign(&source);
  EXPECT_TRUE(target.Accepted);
  TStringList other;
  EXPECT_THROW(target.Assign(&other), Exception);
}

// ---- options objects

TEST_F(OptionsFormTest, OptionsKeepTypedValuesUnderTheOwnersHistoryKey) {
  // Attaches the options to the owner's controller, so the owner's identity answers for IOVOptions
  // from then on. The test keeps a plain pointer and does not free it.
  auto* options = TOVOptionsInnerObject::Create<TPlanOptions>(world.Owner->FormControler());
  EXPECT_EQ(options->Refreshes, 1);
  ComPtr<IOVOptions> intf = QueryTo<IOVOptions>(world.Owner->FormControler()->GetUnknown());
  ASSERT_TRUE(intf);
  // Options objects and option pages are told apart by interface: the applet offers the former
  // without passing for a page.
  EXPECT_FALSE(QueryTo<IOVOptionsInnerForm>(world.Owner->FormControler()->GetUnknown()));
  options->Horizon = 90;
  options->Weekly = false;
  options->Start = 45100.25;
  intf->SaveToRegistry();

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(world.Owner->GetHistoryRegistryKey()));
  EXPECT_EQ(registry.GetDataType(QStringLiteral("Options_Horizon")), rdInteger);
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("Options_Horizon")), 90);
  // A Boolean is stored as an integer, False as 0.
  EXPECT_EQ(registry.ReadInteger(QStringLiteral("Options_Weekly")), 0);
  EXPECT_EQ(registry.GetDataType(QStringLiteral("Options_Start")), rdBinary);
  // The date is kept as the 8 raw bytes of the double, so it comes back bit for bit and can be
  // compared with EXPECT_EQ.
  EXPECT_EQ(registry.GetDataSize(QStringLiteral("Options_Start")), 8);
  registry.CloseKey();

  // Every field is moved away from its saved value, so the checks below pass only if loading
  // really restored them.
  options->Horizon = 0;
  options->Weekly = true;
  options->Start = 0;
  intf->LoadFromRegistry();
  EXPECT_EQ(options->Horizon, 90);
  EXPECT_FALSE(options->Weekly);
  EXPECT_EQ(options->Start, 45100.25);
  EXPECT_EQ(options->Refreshes, 2);
}

// A value of the wrong type is not converted: the text "90" gives the default 30, not 90. Binary
// data of the wrong length is refused too, so 3 bytes where 8 are needed give 45000.5.
TEST_F(OptionsFormTest, AMissingOrMistypedOptionReadsAsItsDefault) {
  auto* options = TOVOptionsInnerObject::Create<TPlanOptions>(world.Owner->FormControler());
  TRegistry registry;
  // True creates the key, as nothing has been saved under it yet.
  ASSERT_TRUE(registry.OpenKey(world.Owner->GetHistoryRegistryKey(), true));
  registry.WriteString(QStringLiteral("Options_Horizon"), QStringLiteral("90"));
  registry.WriteInteger(QStringLiteral("Options_Weekly"), 5);
  registry.WriteBinaryData(QStringLiteral("Options_Start"), QByteArray("abc"));
  registry.CloseKey();
  options->LoadFromRegistry();
  EXPECT_EQ(options->Horizon, 30);
  EXPECT_TRUE(options->Weekly);  // any non-zero value is True
  EXPECT_EQ(options->Start, 45000.5);
}

TEST_F(OptionsFormTest, OptionsWithoutAKeyToOpenFailWithTheirMessages) {
  // The host is no contained form: it has no history key to give.
  auto* options = TOVOptionsInnerObject::Create<TPlanOptions>(world.Host->FormControler());
  ComPtr<IOVOptions> intf = QueryTo<IOVOptions>(world.Host->FormControler()->GetUnknown());
  try {
    intf->SaveToRegistry();
    // Reached only if the call above did not throw; without it a missing exception would pass
    // unnoticed.
    ADD_FAILURE() << "saved without a key";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot open registry to persist options!"));
  }
  try {
    intf->LoadFromRegistry();
    ADD_FAILURE() << "loaded without a key";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot open registry to read persisted options!"));
  }
  // The one refresh is from creation, which succeeds even without a key. The failed load must not
  // refresh, as no values have changed.
  EXPECT_EQ(options->Refreshes, 1);
}

// ---- preferences pages

TEST_F(OptionsFormTest, APreferencesPageLoadsCleanAndSavingBroadcastsTheChange) {
  world.Services->Preferences[3] = QStringLiteral("2");
  world.AddPage<TPrecisionPreferencesPage>(FirstPage);
  TTestOptionsForm* dialog = Dialog({FirstPage});
  auto* page = Page<TPrecisionPreferencesPage>(dialog, 0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->Edit->Text(), QStringLiteral("2"));
  // Loading sets the edit's text, which runs OnChange and SetDirty, yet the page must open clean.
  EXPECT_FALSE(page->GetDirty());
  EXPECT_FALSE(Enabled(dialog, ovmbApply));
  const int result = Run(dialog, [&] {
    page->Edit->SetText(QStringLiteral("4"));
    EXPECT_TRUE(Enabled(dialog, ovmbApply));
    Click(dialog, ovmbOk);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_TRUE(callback.Accepted);
  EXPECT_EQ(world.Services->Preferences[3], QStringLiteral("4"));
  const auto sent = world.Services->On(COVUserPreferencesChangedChannel);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].includeSender);
  EXPECT_EQ(sent[0].params.ToString(), QString());
  // An ordinary option page makes the dialog notify its applet directly. A preferences page
  // broadcasts instead, so the applet must not be notified a second time.
  EXPECT_EQ(world.Owner->Inner->PreferencesChanges, 0);  // the broadcast tells everyone
}

TEST_F(OptionsFormTest, AFirstLoadThatFailsIsShownOnceAndThePageOpensWithTheDefaults) {
  world.Services->Preferences[3] = QStringLiteral("bad");
  world.Services->Defaults[3] = QStringLiteral("1");
  world.AddPage<TPrecisionPreferencesPage>(FirstPage);
  // The page loads while Dialog creates it, before Run could install its hook, so the message box
  // needs one here.
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    Messages << shown.Text;
    return mrOk;
  });
  TTestOptionsForm* dialog = Dialog({FirstPage});
  auto* page = Page<TPrecisionPreferencesPage>(dialog, 0);
  EXPECT_EQ(Messages, QStringList({"Error loading preferences: \n\nprecision is not a number"}));
  EXPECT_EQ(world.Services->Resets, 1);
  // The first load fails on "bad", the service is reset so that Defaults replaces Preferences, and
  // the second load reads "1".
  EXPECT_EQ(page->Loads, 2);
  EXPECT_EQ(page->Edit->Text(), QStringLiteral("1"));
  EXPECT_FALSE(page->GetDirty());
  // This dialog is never shown modally, so Run does not clean it up. It is closed here and the
  // posted events are delivered before the world is destroyed.
  dialog->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
}

// The reset happens once and is not repeated: two loads give two messages, and then the page opens
// anyway instead of trying again or losing its tab.
TEST_F(OptionsFormTest, APageThatFailsOnTheDefaultsTooLoadsTwiceAndOpens) {
  world.Services->Preferences[3] = world.Services->Defaults[3] = QStringLiteral("bad");
  world.AddPage<TPrecisionPreferencesPage>(FirstPage);
  TModalDialogHookScope hook([&](const TModalDialog& shown) {
    Messages << shown.Text;
    return mrOk;
  });
  TTestOptionsForm* dialog = Dialog({FirstPage});
  ASSERT_EQ(dialog->PageControl->PageCount(), 1);
  EXPECT_EQ(Page<TPrecisionPreferencesPage>(dialog, 0)->Loads, 2);
  EXPECT_EQ(Messages.size(), 2);
  EXPECT_EQ(world.Services->Resets, 1);
  dialog->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
}

TEST_F(OptionsFormTest, AFailingSaveIsShownWithThePageClassAndThePageStaysActive) {
  world.Services->Preferences[3] = QStringLiteral("2");
  world.AddPage<TCheckOptionsPage>(FirstPage);
  world.AddPage<TPrecisionPreferencesPage>(SecondPage);
  TTestOptionsForm* dialog = Dialog({FirstPage, SecondPage});
  auto* page = Page<TPrecisionPreferencesPage>(dialog, 1);
  page->FailSave = true;
  bool open = false;
  int active = -1;
  Run(dialog, [&] {
    // Makes the page dirty; a clean page would be skipped and the failing save never called.
    page->Edit->SetText(QStringLiteral("5"));
    dialog->PageControl->SetActivePageIndex(0);
    Click(dialog, ovmbOk);
    open = !dialog->IsClosing;
    active = dialog->PageControl->ActivePageIndex();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(active, 1);
  // The message has three parts with blank lines between them: a fixed heading, the exception's
  // text and the page's class name.
  EXPECT_EQ(Messages,
            QStringList({"Error saving changes.\n\nthe service refused\n\nTPrecisionPreferencesPage"}));
  // The page throws before it reaches SetPreference, so there is no change to announce and the
  // stored "2" stays.
  EXPECT_TRUE(world.Services->On(COVUserPreferencesChangedChannel).empty());
  EXPECT_EQ(world.Services->Preferences[3], QStringLiteral("2"));
}

}  // namespace
