// Plug-in loading, verb menus and verb execution with the test plug-ins.

#include "tests/shell/PlugInsTestSupport.h"

namespace {
// Starts a test main window with chosen plug-ins and checks which are loaded, where their verbs
// land in the menus and what running a verb does. ListStandardPlugIns or ListPlugIns has to come
// before Start, since the start is what loads the listed plug-ins, builds the menus and runs
// auto-execute verbs. Afterwards the tests drive the window through menu clicks, ReceiveBroadcast
// or the interface from Intf(), and read the outcome from Dialogs and Messages() and from the
// services' records of executed, logged, traced and sent items.
const TFormResourceRegistration plugInTestBrowserResource(TPlugInTestBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration plugInTestDocumentResource(TPlugInTestDocumentForm::StaticClass(), [](TComponent&) {});
}  // namespace

class PlugInsTest : public PlugInsFixture {};

TEST_F(PlugInsTest, TheModulesMenuHoldsOneGroupedSubmenuPerVisiblePlugIn) {
  ListStandardPlugIns();
  Start();
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Dialogs, QStringList());
  TMenuItem* modules = Item(QStringLiteral("MFileModules"));
  EXPECT_EQ(Captions(modules), (QStringList{"Planning", "Later"}));  // Early emptied, Ghost invisible, Quiet hidden
  EXPECT_FALSE(Child(modules, QStringLiteral("Early")));
  // A removed submenu and a hidden one differ: Early has no item at all, while Quiet keeps an item
  // without children that is left out of the captions. The ASSERT protects the dereference below.
  ASSERT_TRUE(Child(modules, QStringLiteral("Quiet")));
  EXPECT_EQ(Child(modules, QStringLiteral("Quiet"))->Count(), 0);
  // Applets, modal forms, services; the second plug-in's service after the
  // first's, behind its separator; the leading separator dropped; the
  // shared applet once; no item for the invisible and the locked verb.
  EXPECT_EQ(Captions(Child(modules, QStringLiteral("Planning"))),
            (QStringList{"Plan applet", "Lost applet", "Plan dialog", "Plan service", "Auto service", "-",
                         "Second service"}));
  EXPECT_EQ(Captions(Child(modules, QStringLiteral("Later"))), QStringList{"Shared verb, later"});
  EXPECT_EQ(Captions(Item(QStringLiteral("MViewExplorerBar"))), QStringList{"Plan tool"});
  EXPECT_EQ(Captions(browser->CommonToolPopupMenu->Items()), QStringList{"Plan tool"});
  TMenuItem* help = Item(QStringLiteral("MHelp"));
  EXPECT_EQ(help->Items(help->Count() - 1)->Caption(), QStringLiteral("Help applet"));
  // A verb naming an unknown menu is not lost: it is traced here and still appears in its
  // plug-in's submenu, as "Lost applet" does above.
  EXPECT_EQ(services->Traced,
            QStringList{"3 Cannot find menu 'MNowhere' used by verb 'Lost applet', in plug-in 'Planning'."});
  for (const QString& verb : {GhostVerb, QuietVerb, HiddenAppletVerb, LockedAppletVerb})
    EXPECT_FALSE(browser->FindVerbMenuItemByGUID(verb)) << verb.toStdString();
  EXPECT_EQ(browser->GetMenuItemVerb(browser->FindVerbMenuItemByGUID(PlanAppletVerb))->Owner->Name,
            QStringLiteral("Planning"));

  // Every initialised plug-in announced its resources; the auto-execute
  // verb ran into the window once.
  EXPECT_EQ(Intf()->Get_PlugInCount(), 6);
  int announced = 0;
  for (const auto& [channel, params] : services->Sent)
    announced += channel == QStringLiteral("{FF4BB9F1-3E38-11D3-8FF7-0008C70A56B5}");
  EXPECT_EQ(announced, 6);
  EXPECT_EQ(services->Executed, QStringList{"Auto service in TPlugInTestBrowserForm; cursor -11"});
}

TEST_F(PlugInsTest, MenuClicksExecuteVerbsWithTheHourglassAroundNonModalOnes) {
  ListStandardPlugIns();
  Start();
  // Start has already run the auto-execute verb, which would otherwise be the first entry.
  services->Executed.clear();
  TMenuItem* planning = Child(Item(QStringLiteral("MFileModules")), QStringLiteral("Planning"));
  Child(planning, QStringLiteral("Plan service"))->Click();
  Child(planning, QStringLiteral("Plan dialog"))->Click();
  Child(Item(QStringLiteral("MViewExplorerBar")), QStringLiteral("Plan tool"))->Click();
  Child(planning, QStringLiteral("Second service"))->Click();
  EXPECT_EQ(services->Executed, (QStringList{"Plan service in TPlugInTestBrowserForm; cursor -11",
                                             "Plan dialog in TPlugInTestBrowserForm; cursor 0",
                                             "Plan tool in TPlugInTestBrowserForm; cursor -11",
                                             "Second service in TPlugInTestBrowserForm; cursor -11"}));
  // In the texts above -11 is the hourglass and 0 is crDefault: the modal dialog ran under the
  // normal cursor, and the hourglass is gone again after the last click.
  EXPECT_EQ(Screen().Cursor(), crDefault);
  // An applet needs a document.
  Intf()->CloseAllDocuments();
  Child(planning, QStringLiteral("Plan applet"))->Click();
  EXPECT_EQ(Messages(), QStringList{"A document must be opened first."});
  EXPECT_EQ(services->Executed.size(), 4);
}

TEST_F(PlugInsTest, AFailingMandatoryPlugInEndsTheStart) {
  // The option after the comma counts as mandatory in capitals as well as with another word before
  // it.
  const QPair<QString, QString> cases[] = {
      {TestPlugInProgID("Missing") + QStringLiteral(",MANDATORY"),
       QStringLiteral("Module Fennmoor.TestPlugIn.Missing specified as available in the registry but not registered.")},
      {TestPlugInProgID("Failing") + QStringLiteral(",is mandatory"),
       QStringLiteral("Module Fennmoor.TestPlugIn.Failing was loaded, but its INIT function failed.")},
  };
  for (const auto& [value, message] : cases) {
    ListPlugIns({TestPlugInProgID("Early"), value, TestPlugInProgID("Later")});
    Dialogs.clear();
    Start();
    EXPECT_EQ(browser->Terminated, 1);
    EXPECT_FALSE(browser->StartupCompleted);
    EXPECT_EQ(Messages(), QStringList{WithQtLineBreaks(QStringLiteral("An error occurred during application startup.\r\r") + message)});
    // A mandatory failure is reported in the startup message alone and leaves no log entry.
    EXPECT_TRUE(services->Logged.isEmpty());
    // Each pass starts its own window, so the old one is freed and the global GBrowserForm cleared
    // before the next Start.
    browser->Free();
    GBrowserForm.Reset();
  }
}

TEST_F(PlugInsTest, FailingOptionalPlugInsAreLoggedAndAskedAboutOnce) {
  for (const int answer : {int(mrYes), int(mrNo)}) {
    // An entry without an option counts as optional, just like one marked so. Early stands between
    // the two failures to show that loading goes on after the first.
    ListPlugIns({TestPlugInProgID("Missing"), TestPlugInProgID("Early"), TestPlugInProgID("Failing") + QStringLiteral(",optional")});
    Dialogs.clear();
    Answer = [&](const TModalDialog&) { return answer; };
    Start();
    EXPECT_EQ(services->Logged,
              (QStringList{"2 Some modules were not loaded.(Module Fennmoor.TestPlugIn.Missing specified as available in "
                           "the registry but not registered.)",
                           "2 Some modules were not loaded.(Module Fennmoor.TestPlugIn.Failing was loaded, but its INIT "
                           "function failed.)"}));
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages()[0], QStringLiteral("Some non-mandatory modules could not be loaded. Do you want to continue?"));
    if (answer == mrYes) {
      EXPECT_EQ(Messages().size(), 1);
      EXPECT_TRUE(browser->StartupCompleted);
      EXPECT_EQ(Intf()->Get_PlugInCount(), 1);
    } else {
      // No turns the optional failures into a failed start with a second message. value(1) gives
      // an empty string rather than failing when that message is absent.
      EXPECT_EQ(Messages().value(1), WithQtLineBreaks(QStringLiteral("An error occurred during application startup.\r\rSome modules were not loaded.")));
      EXPECT_EQ(browser->Terminated, 1);
    }
    browser->Free();
    GBrowserForm.Reset();
  }
}

TEST_F(PlugInsTest, AMissingPlugInKeyEndsTheStart) {
  // Nothing is listed beforehand, so the plug-in key cannot be opened and the start ends there.
  Start();
  EXPECT_EQ(Messages(), QStringList{WithQtLineBreaks(QStringLiteral("An error occurred during application startup.\r\rCannot open registry for plugins lookup!"))});
  EXPECT_EQ(browser->Terminated, 1);
}

TEST_F(PlugInsTest, TheVerbInformationChannelRenamesTheItem) {
  ListStandardPlugIns();
  Start();
  ComPtr<IOVPlugInVerb> verb = Intf()->Get_PlugIns(0)->FindVerbByGUID(PlanServiceVerb);
  verb->UpdateInfo(OleVariant(), OleVariant(QStringLiteral("A new hint")), OleVariant(QStringLiteral("Renamed service")));
  // UpdateInfo changes the verb; the menu item takes over the new caption and hint when this
  // channel delivers the verb's GUID as data.
  browser->ReceiveBroadcast(VerbInfoUpdatedChannel, nullptr, OleVariant(PlanServiceVerb));
  TMenuItem* item = browser->FindVerbMenuItemByGUID(PlanServiceVerb);
  EXPECT_EQ(item->Caption(), QStringLiteral("Renamed service"));
  EXPECT_EQ(item->Hint(), QStringLiteral("A new hint"));
  browser->ReceiveBroadcast(VerbInfoUpdatedChannel, nullptr, OleVariant(MissingVerb));  // no item: nothing
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(PlugInsTest, TheLastLoadedPlugInAnswersAVerb) {
  ListStandardPlugIns();
  Start();
  ComPtr<IOVPlugIn> a = Intf()->FindPlugInByGUID(PlanningAGUID), b = Intf()->FindPlugInByGUID(PlanningBGUID);
  ASSERT_TRUE(a && b);
  // Both plug-ins carry this verb. The last loaded one wins, so b answers first, a is the one
  // before b, and before a there is none. PlanServiceVerb is not in b, so the same search ends at
  // a.
  EXPECT_EQ(Intf()->FindPlugInByVerbGUID(PlanAppletVerb).get(), b.get());
  EXPECT_EQ(Intf()->FindPreviousPlugInByVerbGUID(PlanAppletVerb, b.get()).get(), a.get());
  EXPECT_FALSE(Intf()->FindPreviousPlugInByVerbGUID(PlanAppletVerb, a.get()));
  EXPECT_EQ(Intf()->FindPlugInByVerbGUID(PlanServiceVerb).get(), a.get());
  EXPECT_FALSE(Intf()->FindPlugInByVerbGUID(MissingVerb));
  EXPECT_EQ(Intf()->Get_PlugIns(0).get(), a.get());
  // An index equal to the count is one past the end and gives null.
  EXPECT_FALSE(Intf()->Get_PlugIns(Intf()->Get_PlugInCount()));
}

TEST_F(PlugInsTest, AccessRightsFollowRequiredVerbsAndAreCachedPerVerbAndDocument) {
  ListStandardPlugIns();
  Start();
  // 0 is the right of an available verb, 2 that of a locked or unknown one. A verb that requires
  // others can end at 2 although its own default is 0, as NeedyAppletVerb shows below.
  const std::pair<QString, int32_t> rights[] = {{PlanAppletVerb, 0}, {LockedAppletVerb, 2},   {MissingVerb, 2},
                                                {NeedyAppletVerb, 2}, {ChainedAppletVerb, 2}, {HappyAppletVerb, 0}};
  for (const auto& [verb, right] : rights) EXPECT_EQ(Intf()->GetVerbAccessRight(verb, nullptr), right) << verb.toStdString();
  // Taken after every verb in the list was asked once, so asking two of them again must add no
  // entry.
  const size_t cached = browser->VerbAccessRights.size();
  EXPECT_EQ(Intf()->GetVerbAccessRight(NeedyAppletVerb, nullptr), 2);
  EXPECT_TRUE(Intf()->IsVerbAvailable(HappyAppletVerb, nullptr));
  EXPECT_EQ(browser->VerbAccessRights.size(), cached);
  EXPECT_EQ(Intf()->GetVerbGlobalAccessRight(NeedyAppletVerb), 0);  // the default right alone
}

TEST_F(PlugInsTest, FailuresOfVerbExecutionAreShown) {
  ListStandardPlugIns();
  Start();
  EXPECT_TRUE(Intf()->ExecutePlugInVerbIntoDocument(QString(), nullptr).IsNull());
  EXPECT_TRUE(Intf()->ExecutePlugInVerbIntoDocument(MissingVerb, nullptr).IsNull());
  EXPECT_TRUE(Intf()->ExecutePlugInVerbIntoDocument(OddVerb, nullptr).IsNull());
  // Here an unknown GUID gives Empty, while ExecutePlugInVerbIntoDocument gives Null.
  EXPECT_TRUE(Intf()->ExecuteVerb(MissingVerb, nullptr).IsEmpty());
  auto* stray = new TMenuItem(browser);
  // A tag that belongs to no loaded verb, so the click handler finds no GUID for it, just as for
  // tag 0.
  stray->SetTag(0x7FFF0000);
  browser->MPlugInVerbClick(stray);
  browser->MPlugInVerbClick(Item(QStringLiteral("MHelpAbout")));  // the window's own, tag 0
  EXPECT_EQ(Messages(), (QStringList{"Internal Error! Nul GUID in ExecutePlugInVerbIntoDocument...",
                                     "Internal Error! GUID not found in ExecutePlugInVerbIntoDocument...",
                                     "Cannot execute this type of verb!",
                                     "Internal error! Tried to execute verb GUID " + MissingVerb +
                                         ", which was not found into the loaded plug-ins.",
                                     "Internal Error! Nul GUID in MPlugInVerbClick...",
                                     "Internal Error! Nul GUID in MPlugInVerbClick..."}));
  Dialogs.clear();
  EXPECT_EQ(Intf()->ExecuteVerb(PlanServiceVerb, nullptr).ToString(), QStringLiteral("Plan service in nothing; cursor -11"));
  EXPECT_TRUE(Intf()->ExecuteVerb(FailingAppletVerb, nullptr).IsNull());  // the verb reports its own failure
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(PlugInsTest, AnUnloadedAppletOnTheCommandLineIsReportedAndTheStartGoesOn) {
  ListStandardPlugIns();
  // The first entry is the program's name, so the switch comes second. The window reads the list
  // during the start, so it has to be filled before.
  TPlugInTestBrowserForm::Arguments = {QStringLiteral("OVQuorvin"), QStringLiteral("/Applet:") + MissingVerb};
  Start();
  EXPECT_EQ(Messages(), QStringList{"Internal Error! GUID not found in ExecutePlugInVerbIntoDocument..."});
  EXPECT_TRUE(browser->StartupCompleted);
  EXPECT_EQ(browser->Terminated, 0);
}
