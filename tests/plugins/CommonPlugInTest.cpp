// The common plug-in's mappers, and the program started on its default
// profile: the services and the plug-ins it lists, from their modules.

#include <QtCore/QTemporaryDir>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <memory>

#include "controls/OVComboButton_CMP.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "plugins/common/OVQuorvinCommonPlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "framework/OVOleDragService_TLB.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "tests/shell/WithoutObjectServer.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/plugins/ApplicationTestSupport.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {
const QString ClassType = QStringLiteral("U_TBOClassType");
const QString TransactionType = QStringLiteral("U_TBOTransactionType");
const QString BaseNumber = QStringLiteral("U_BASETypeStatusNumber");

// Each domain of the type and status table once, although BaseNumber has several runs there. The
// comparison of two mappers further down covers just these, so a domain added to the table belongs
// here too.
const QStringList TypeStatusDomains = {
    BaseNumber, QStringLiteral("U_TBORcmAllocType"), QStringLiteral("U_TBOAllocationOrigin"),
    QStringLiteral("U_TBOPlanConstraintType"), QStringLiteral("U_TBOConstraintType"),
    QStringLiteral("U_TBOOrderQuantityMethod"), QStringLiteral("U_TBOPeriodType"), QStringLiteral("U_TBOQualifierType"),
    QStringLiteral("U_TBOSOStatus"), TransactionType, ClassType, QStringLiteral("U_TBOCustomerType"),
    QStringLiteral("U_TBOSupplierType")};
}  // namespace

TEST(QuorvinMappersTest, TheTypeAndStatusTableMapsBothWays) {
  ComPtr<TOVQuorvinTypeStatusMapper> mapper(new TOVQuorvinTypeStatusMapper);
  // The two directions are not inverses. ClassType 146 maps to 178, but 146 in reverse gives 147,
  // the value that maps to it. Several values map to -1 (108, 124 and 179 among them), and the
  // reverse of -1 is the first of them, 108. A value with no couple comes back unchanged, as
  // TransactionType 13 does, while 13 in reverse finds the couple of 14.
  const struct {
    QString domain;
    int value;
    bool reverse;
    int expected;
  } cases[] = {
      {ClassType, 146, false, 178},   {ClassType, 178, true, 146},    {ClassType, 146, true, 147},
      {ClassType, 119, false, 119},   {ClassType, 108, false, -1},    {ClassType, 124, false, -1},
      {ClassType, 179, false, -1},    {ClassType, 183, false, 182},   {ClassType, -1, true, 108},
      {ClassType, 145, false, 145},
      {ClassType, 178, false, 177},   {ClassType, 177, true, 178},    {TransactionType, 13, false, 13},
      {TransactionType, 13, true, 14}, {TransactionType, 14, false, 13}, {TransactionType, 15, false, 14},
      {BaseNumber, 90, false, 270},   {BaseNumber, 270, true, 90},    {BaseNumber, 700, false, 700},
      {QStringLiteral("U_TBORcmAllocType"), 90, false, 90},  // another domain's couple is passed over
      {QStringLiteral("U_TNoSuchDomain"), 146, false, 146},
  };
  for (const auto& c : cases) {
    // The same row form serves both directions, and the reverse flag is printed on failure because
    // a domain and value can appear once for each.
    const OleVariant answer = c.reverse ? mapper->ReverseMap(c.domain, c.value) : mapper->Map(c.domain, c.value);
    EXPECT_EQ(answer, OleVariant(c.expected)) << c.domain.toStdString() << " " << c.value << (c.reverse ? " reverse" : "");
  }
}

TEST(QuorvinMappersTest, TheTypeAndStatusTableHoldsItsRunsInOrder) {
  ComPtr<TOVQuorvinTypeStatusMapper> mapper(new TOVQuorvinTypeStatusMapper);
  const std::vector<TOVCoupleInfos>& couples = mapper->Couples();
  // The total is the sum of the run lengths expected below, 1 + 4 + 1 + 10 and so on up to 249. It
  // is asserted first, so that a wrong size is reported by itself.
  ASSERT_EQ(couples.size(), 249u);
  // Runs of one domain as (domain, count); first values ascend within each.
  std::vector<std::pair<QString, int>> runs;
  for (size_t i = 0; i < couples.size(); ++i) {
    const QString domain = couples[i].Domain.ToString();
    // A change of domain starts a new run. The first couple always takes this branch, as runs is
    // still empty, so the else branch never reads couples[i - 1] at i = 0. The strict comparison
    // also rules out two couples with the same first value in one run.
    if (runs.empty() || runs.back().first != domain) runs.push_back({domain, 0});
    else EXPECT_GT(couples[i].First.ToInteger(), couples[i - 1].First.ToInteger()) << i;
    ++runs.back().second;
  }
  // BaseNumber comes up in four separate runs, so a lookup cannot stop at the end of a domain's
  // first run.
  const std::vector<std::pair<QString, int>> expected = {
      {BaseNumber, 1}, {"U_TBORcmAllocType", 4}, {BaseNumber, 1}, {"U_TBOAllocationOrigin", 10},
      {"U_TBOPlanConstraintType", 5}, {"U_TBOConstraintType", 4}, {"U_TBOOrderQuantityMethod", 4},
      {"U_TBOPeriodType", 5}, {"U_TBOQualifierType", 4}, {BaseNumber, 2}, {"U_TBOSOStatus", 5},
      {TransactionType, 15}, {BaseNumber, 1}, {ClassType, 180}, {"U_TBOCustomerType", 4}, {"U_TBOSupplierType", 4}};
  EXPECT_EQ(runs, expected);
  // The kinds of the stored variants are checked apart from their values: a string for the domain,
  // integers for both sides of the couple.
  for (const TOVCoupleInfos& couple : couples) {
    EXPECT_EQ(couple.Domain.VarType(), varOleStr);
    EXPECT_EQ(couple.First.VarType(), varInteger);
    EXPECT_EQ(couple.Second.VarType(), varInteger);
  }
}

TEST(QuorvinMappersTest, TheParametersMapperAndDuplicateCouples) {
  ComPtr<IOVMapper> parameters(new TOVQuorvinParametersMapper);
  // 15 and 4315 form a couple and convert both ways; 16 has none and comes back as it is.
  EXPECT_EQ(parameters->Map(QStringLiteral("U_TSystem"), 15), OleVariant(4315));
  EXPECT_EQ(parameters->ReverseMap(QStringLiteral("U_TSystem"), 4315), OleVariant(15));
  EXPECT_EQ(parameters->Map(QStringLiteral("U_TSystem"), 16), OleVariant(16));

  ComPtr<IOVMapper> mapper(new TOVMapper);
  // Both couples are kept although they share a first value. Map finds the earlier one and gives
  // 2, while the reverse of 3 still gives 1, which it could not if the second couple had been
  // dropped.
  mapper->AddCouple(QStringLiteral("D"), 1, 2);
  mapper->AddCouple(QStringLiteral("D"), 1, 3);
  EXPECT_EQ(mapper->Map(QStringLiteral("D"), 1), OleVariant(2));
  EXPECT_EQ(mapper->ReverseMap(QStringLiteral("D"), 3), OleVariant(1));
  mapper->Set_Name(QStringLiteral("Mine"));
  EXPECT_EQ(mapper->Get_Name(), QStringLiteral("Mine"));
}

TEST_F(ProgramStartTest, TheCommonPlugInLoadsHiddenAndSwitchesOffTheGradientColours) {
  // Asserted first, since the rest relies on the loaded plug-ins. The texts of the dialogs shown
  // during the start are printed on failure to tell why it stopped.
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  // Looked up through one of its verbs, so this also checks that the verb is registered to the
  // plug-in.
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByVerbGUID(TypeStatusMapperVerbGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_EQ(plugIn->Get_GUID(), QuorvinCommonPlugInGUID);
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Quorvin Common"));
  EXPECT_FALSE(plugIn->Get_Visible());
  EXPECT_EQ(plugIn->Get_VerbCount(), 2);
  // Verbs are numbered from 1, not from 0.
  EXPECT_EQ(plugIn->Get_Verbs(1)->Get_Name(), QStringLiteral("Quorvin Type Status Mapper"));
  EXPECT_EQ(plugIn->Get_Verbs(2)->Get_Name(), QStringLiteral("Quorvin Parameters Mapper"));

  ComPtr<IOVPreferencesService> preferences = Service<IOVPreferencesService>();
  ASSERT_TRUE(preferences);
  for (const QString& name : QuorvinDisabledPreferences) {
    // Set to false first, so the check passes only if the service writes true.
    bool disabled = false;
    ASSERT_EQ(preferences->IsPreferenceDisabled(name, disabled), S_OK);
    EXPECT_TRUE(disabled) << name.toStdString();
  }

  QStringList captions;
  for (TMenuItem* menu : {browser->MFile, browser->MEdit, browser->MView, browser->MFavorites, browser->MTools,
                          browser->MHelp})
    CollectCaptions(menu, captions);
  CollectCaptions(browser->CommonToolPopupMenu->Items(), captions);
  // Without this, the checks that a caption is absent would pass on an empty list.
  ASSERT_FALSE(captions.isEmpty());
  for (const char* name : {"Quorvin Common", "Quorvin Type Status Mapper", "Quorvin Parameters Mapper"})
    EXPECT_FALSE(captions.contains(QLatin1String(name))) << name;
  // Looks for the verbs by GUID as well, which would find an item under some other caption.
  for (const QString& verb : {TypeStatusMapperVerbGUID, ParametersMapperVerbGUID})
    EXPECT_FALSE(browser->FindVerbMenuItemByGUID(verb));
}

TEST_F(ProgramStartTest, TheMapperServiceMakesEachMapperOnceThroughItsVerb) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVMapperService> mappers = Service<IOVMapperService>();
  ASSERT_TRUE(mappers);
  ComPtr<IOVMapper> typeStatus = mappers->GetMapper(TypeStatusMapperName);
  ASSERT_TRUE(typeStatus);
  // The second request answers the same object: the service keeps the mapper it got for a name.
  EXPECT_EQ(mappers->GetMapper(TypeStatusMapperName).get(), typeStatus.get());
  EXPECT_EQ(typeStatus->Map(ClassType, 146), OleVariant(178));
  ComPtr<IOVMapper> parameters = mappers->GetMapper(ParametersMapperName);
  ASSERT_TRUE(parameters);
  EXPECT_EQ(parameters->Map(QStringLiteral("U_TSystem"), 15), OleVariant(4315));
  // A name already registered is refused, even when it comes with a different verb.
  EXPECT_FALSE(mappers->RegisterMapper(TypeStatusMapperName, ParametersMapperVerbGUID));

  // Each execution of the verb makes a new mapper with the same table.
  ComPtr<IOVMapper> first = QueryTo<IOVMapper>(GBrowserForm->ExecuteVerb(TypeStatusMapperVerbGUID, nullptr).ToUnknown().get());
  // The variant that ExecuteVerb answers is a temporary, so the raw pointer taken from it is good
  // only within this statement. The ComPtr is what keeps the mapper afterwards.
  ComPtr<IOVMapper> second = QueryTo<IOVMapper>(GBrowserForm->ExecuteVerb(TypeStatusMapperVerbGUID, nullptr).ToUnknown().get());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  // Running the verb directly does not hand out the instance the service keeps.
  EXPECT_NE(first.get(), typeStatus.get());
  // Compares the two tables by their answers in both directions. The range from -1 to 710 takes in
  // the -1 that some values map to and the highest value tried above, 700. An assertion ends the
  // test at the first difference instead of printing thousands.
  for (const QString& domain : TypeStatusDomains)
    for (int value = -1; value <= 710; ++value) {
      ASSERT_EQ(first->Map(domain, value), second->Map(domain, value)) << domain.toStdString() << " " << value;
      ASSERT_EQ(first->ReverseMap(domain, value), second->ReverseMap(domain, value)) << domain.toStdString() << " " << value;
    }
}

TEST_F(ProgramStartTest, TheDefaultProfilesTopTierSettingsServeLinksWithNoMessage) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  // Compared with an empty list rather than tested for emptiness, so that a failure prints the
  // messages.
  EXPECT_EQ(Dialogs, QStringList());
  ComPtr<IOVOleDragManager> drag = Service<IOVOleDragManager>();
  ASSERT_TRUE(drag);
  EXPECT_TRUE(drag->Get_Enabled());
  EXPECT_TRUE(drag->CanDrag(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit")));
  OleVariant data, formats;
  drag->GetDragData(QStringLiteral("SiteEdit"), QStringLiteral("TOVDBEdit"), 0, QStringLiteral("BOSite"),
                    QStringLiteral("Id"), 42, QStringLiteral("42"), data, formats);
  // A high bound of 1 means two elements, counted from 0.
  ASSERT_EQ(data.ArrayHighBound(), 1);
  EXPECT_EQ(data.GetElement(0), OleVariant(QStringLiteral("42")));
  // The link is built from the profile's server setting followed by the object, key and value
  // passed in, here BOSite, Id and 42.
  EXPECT_EQ(data.GetElement(1), OleVariant(QStringLiteral("rvxp://127.0.0.1:9999/BOSite/Id/42")));
  // Formats runs parallel to data: element 1 is the format of the link in data element 1.
  // Registering the same name again gives the same number, so the test can ask for it here.
  EXPECT_EQ(formats.GetElement(1).ToInteger(),
            int32_t(RegisterClipboardFormat(QStringLiteral("RelvoxationalCustomClipboardFormat"))));
}

// ---- The application plug-in, loaded by its ProgID from the default profile

TEST_F(ProgramStartTest, TheApplicationPlugInPutsItsVerbsInTheMainWindowsMenusAndTheAppletsToolInTheBar) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(ApplicationPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn->Get_IsApplicationPlugIn());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Application"));
  QStringList verbs;
  // Puts "| " before a verb that asks for a separator, so one list comparison checks names, order
  // and separators together.
  for (int32_t n = 1; n <= plugIn->Get_VerbCount(); ++n)
    verbs << (plugIn->Get_Verbs(n)->Get_PrecededBySeparator() ? QStringLiteral("| ") : QString()) +
                 plugIn->Get_Verbs(n)->Get_Name();
  EXPECT_EQ(verbs, QStringList({"Windows", "Applets", "Navigation History", "| Options", "Scripting", "| Exit",
                                "Applet not available", "Did you know?", "Display Preferences", "View Preferences",
                                "Monitoring Preferences", "AutoNAV Preferences", "Tarnwick"}));
  EXPECT_TRUE(plugIn->Get_Image());
  // The store's preferences-page list: the five ids in order, then the core plug-in's, loaded next.
  ComPtr<IOVSysInfosService> sysInfos = Service<IOVSysInfosService>();
  ASSERT_TRUE(sysInfos);
  // The value is a single string of GUIDs run together with nothing between them, so one
  // comparison covers their order and shows that none is repeated.
  EXPECT_EQ(sysInfos->GetAppRegistryValue(QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}")).ToString(),
            DisplayPreferencesVerbGUID + ViewPreferencesVerbGUID + MonitoringPreferencesVerbGUID +
                AutoNavPreferencesVerbGUID + UnofferedPreferencesPageGUID + ColorPreferencesVerbGUID);

  // No module submenu: Exit in File, Options in View, the tools in View > Explorer Bar.
  QStringList captions;
  CollectCaptions(browser->MFile, captions);
  EXPECT_FALSE(captions.contains(QStringLiteral("Application")));
  TMenuItem* exit = browser->FindVerbMenuItemByGUID(ExitVerbGUID);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->Parent(), browser->MFile);
  // Climbs from the item through its parents until it meets the menu or runs out. An item that was
  // not found is null and gives false, so a verb without a menu item fails the checks below.
  auto under = [](TMenuItem* item, TMenuItem* menu) {
    while (item && item != menu) item = item->Parent();
    return item == menu;
  };
  EXPECT_TRUE(under(browser->FindVerbMenuItemByGUID(OptionsVerbGUID), browser->MView));
  EXPECT_TRUE(under(browser->FindVerbMenuItemByGUID(AppletsToolVerbGUID), browser->MView));
  // These three are among the plug-in's verbs listed above but have no menu item.
  for (const QString& hidden : {ScriptingVerbGUID, DidYouKnowVerbGUID, AppletNotAvailableVerbGUID})
    EXPECT_FALSE(browser->FindVerbMenuItemByGUID(hidden)) << hidden.toStdString();

  // The Applets tool, auto-executed at start, is the tool the bar shows,
  // its title button the verb's glyph with the tool's name beside it.
  ComPtr<IUnknown> tool = GBrowserForm->Get_SelectedCommonTool();
  ASSERT_TRUE(tool);
  EXPECT_TRUE(tool.Query<IOVAppletToolForm>());
  TOVComboButton* title = browser->CommonToolComboButton;
  EXPECT_EQ(title->Caption(), QStringLiteral("Applets"));
  // Asserted because the glyph's width is part of the bound below.
  ASSERT_FALSE(title->Glyph().isNull());
  // Asks for the glyph's width plus half the caption's, so the glyph drawn alone falls short. Half
  // leaves room for the blank columns between letters.
  EXPECT_GE(InkedColumns(title->grab().toImage()),
            title->Glyph().width() + QFontMetrics(title->font()).horizontalAdvance(title->Caption()) / 2);
}

TEST_F(ProgramStartTest, TipOfTheDayShowsTheNextTipAtEachStartUntilItsBoxIsUnticked) {
  // Starts the program again inside the test. The old form is freed and the global reference to it
  // dropped before the new one is made, so the two never exist side by side.
  auto restart = [this] {
    browser->Free();
    GBrowserForm.Reset();
    browser = TOVForm::Create<TStartTestBrowserForm>(nullptr);
    browser->Show();
    // Runs what the start has queued before the test looks at the tips.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  };
  // The fixture's browser has already started by now, so these settings take effect with the first
  // restart.
  TRegistry user;
  ASSERT_TRUE(user.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true));
  user.WriteString(QStringLiteral("Did You Know At Start-Up"), QStringLiteral("1"));
  user.DeleteValue(QStringLiteral("Did You Know Next Msg"));
  QStringList tips;
  bool untick = false;
  // Holds tips and untick by reference and is declared after them, so it is destroyed before they
  // are.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    auto* memo = dialog.Window ? dialog.Window->findChild<TMemo*>(QStringLiteral("Memo")) : nullptr;
    // A dialog without the memo is not a tip. Its text is logged and it is answered with OK, so an
    // unexpected message shows up in the assertion on the number of tips.
    if (!memo) return Dialogs << dialog.Text, int(mrOk);
    tips << memo->Lines().join(u'\n');
    // The box must be unticked before the button below closes the dialog.
    if (untick) dialog.Window->findChild<QCheckBox*>(QStringLiteral("ShowAtStartUpCheckBox"))->setChecked(false);
    // The dialog is closed through its own button, and the hook then returns mrNone rather than a
    // result of its own.
    for (QPushButton* button : dialog.Window->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("&Close")) button->click();
    return int(mrNone);
  });
  restart();
  restart();
  // Set between the second and third start, so the third still shows its tip and the box is
  // unticked in that dialog.
  untick = true;
  restart();
  ASSERT_EQ(tips.size(), 3) << Dialogs.join(u'\n').toStdString();
  EXPECT_TRUE(tips[0].startsWith(QStringLiteral("User preferences are available under the View>Options menu.")));
  EXPECT_TRUE(tips[1].startsWith(QStringLiteral("You can access the contextual  help system")));
  EXPECT_TRUE(tips[2].startsWith(QStringLiteral("It is possible to double-click an applet name")));
  // The fourth start must show no tip, which leaves the count at three.
  restart();
  EXPECT_EQ(tips.size(), 3);
  TRegistry check;
  ASSERT_TRUE(check.OpenKeyReadOnly(ClientRegistryKey + QStringLiteral("\\Preferences")));
  EXPECT_EQ(check.ReadString(QStringLiteral("Did You Know At Start-Up")), QStringLiteral("0"));
  // The stored number is not a count of the tips shown: three tips, begun with no stored value,
  // leave 5.
  EXPECT_EQ(check.ReadString(QStringLiteral("Did You Know Next Msg")), QStringLiteral("5"));
}

// ---- The core plug-in, loaded by its ProgID from the default profile

TEST_F(ProgramStartTest, TheCorePlugInLoadsHiddenPublishesItsEditorsAndGivesACallerItsOptions) {
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByGUID(CorePlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Quorvin Core"));
  EXPECT_FALSE(plugIn->Get_Visible());
  // Asserted because the loop below asks for verbs 1 to 19 by number.
  ASSERT_EQ(plugIn->Get_VerbCount(), 19);
  QStringList captions;
  for (TMenuItem* menu : {browser->MFile, browser->MEdit, browser->MView, browser->MFavorites, browser->MTools,
                          browser->MHelp})
    CollectCaptions(menu, captions);
  EXPECT_FALSE(captions.contains(QStringLiteral("Quorvin Core")));
  // Hidden from the menus does not mean out of reach: each verb's GUID still leads back to this
  // plug-in.
  for (int32_t n = 1; n <= 19; ++n) {
    const QString verb = plugIn->Get_Verbs(n)->Get_GUID();
    EXPECT_FALSE(browser->FindVerbMenuItemByGUID(verb)) << verb.toStdString();
    EXPECT_EQ(GBrowserForm->FindPlugInByVerbGUID(verb).get(), plugIn.get()) << verb.toStdString();
  }

  ComPtr<IOVSysInfosService> sysInfos = Service<IOVSysInfosService>();
  ASSERT_TRUE(sysInfos);
  EXPECT_EQ(sysInfos->GetAppRegistryValue(ServiceParametersEditorKeyPrefix + QStringLiteral("Default")).ToString(),
            DefaultParametersVerbGUID);
  // Names of values are told apart by case, so "DEFAULT" finds nothing although "Default" is set.
  EXPECT_TRUE(sysInfos->GetAppRegistryValue(ServiceParametersEditorKeyPrefix + QStringLiteral("DEFAULT")).IsEmpty());
  // The page's GUID must be in the list exactly once; a second entry would make the count 2.
  EXPECT_EQ(sysInfos->GetAppRegistryValue(QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}"))
                .ToString()
                .count(ColorPreferencesVerbGUID),
            1);

  // Through the main window, as an applet asks: its controller then answers the options.
  g_applicationBrowser = GBrowserForm;
  auto* caller = TOVForm::Create<TApplicationHostForm>(nullptr);
  ComPtr<IUnknown> callerIdentity = caller->FormControler()->GetUnknown();
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(callerIdentity.get());
  // Queried before the verbs run, to show that the options come from them and are not part of the
  // caller from the start.
  EXPECT_FALSE(QueryTo<IOVHorizonOptions>(callerIdentity.get()));
  // The verb's own answer is null. What it provides is reached through the container passed in, as
  // the queries below on the same identity show.
  EXPECT_TRUE(GBrowserForm->ExecuteVerb(HorizonServiceVerbGUID, container.get()).IsNull());
  EXPECT_TRUE(GBrowserForm->ExecuteVerb(ColorServiceVerbGUID, container.get()).IsNull());
  EXPECT_TRUE(QueryTo<IOVHorizonOptions>(callerIdentity.get()));
  EXPECT_TRUE(QueryTo<IOVColorOptions>(callerIdentity.get()));
  EXPECT_EQ(Dialogs, QStringList());
  // Both references go before Free. Left to the end of the scope, they would be released after the
  // form they came from is gone.
  container.Reset();
  callerIdentity.Reset();
  caller->Free();
  // A global outlives the test, so it is cleared here rather than left holding the main window.
  g_applicationBrowser.Reset();
}
