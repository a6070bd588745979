// The modal picker over the small demo database, opened from the test host:
// it hosts the real item, site and resource selectors through the main
// window's verbs and turns their context into one picked record.

#include <gtest/gtest.h>

#include "plugins/core/OVItemPickerForm_FRM.h"
#include "plugins/core/OVResourcePicker_FRM.h"
#include "plugins/core/OVSitePicker_FRM.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "platform/vcl/ComCtrls.h"
#include "tests/plugins/ProcessPartnerSetupSelectorFixture.h"

namespace {

// Runs the picker dialog on a host form without a modal loop. Setting a kind executes the
// selector's verb through the browser hook, the selector's context arrives in SelectorMasterData,
// and OK reads that into the fixture's context record. Tests open the dialog first, then set the
// kind, then either click in the real selector or swap its context, and press OK last. Executed
// verbs and message texts are recorded for the checks. The dialog holds a pointer to the context
// member, so it has to be gone before the fixture is.
class ModalPickerTest : public CoreSelectorFixture {
 protected:
  void SetUp() override {
    CoreSelectorFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function; without this test the
    // lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    browser->OnExecuteVerb = [this](const QString& guid, IDispatch* container) {
      executed << guid;
      return core->FindVerbByGUID(guid)->Execute(OleVariant(ComPtr<IDispatch>(container)));
    };
    // Message boxes are answered with OK at once, and their texts are kept in the order shown.
    Answer = [this](const TModalDialog& dialog) {
      messages << dialog.Text;
      return int(mrOk);
    };
    OpenHost();
  }
  void TearDown() override {
    // The QPointer turns null when the dialog is destroyed. Closing and the posted events may
    // already destroy it, so it is tested again before Free.
    if (dialog) {
      if (!dialog->IsClosing) dialog->ContainedInterface()->Close();
      QCoreApplication::sendPostedEvents();
      if (dialog) dialog->Free();
    }
    Dialogs.clear();
    CoreSelectorFixture::TearDown();
  }
  // Overwrites the dialog pointer, so a test that opens a second dialog must free the first. The
  // ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void OpenDialog(const QString& caption = QStringLiteral("Sites")) {
    dialog = TOVModalPickerForm::Create(caption, Intf<IOVContainerForm>(host).get());
    ASSERT_TRUE(dialog);
    dialog->PickerContext = &context;
  }
  // Looks only at direct children of the host panel and returns null when none is a T, so it also
  // serves to prove that a selector is absent.
  template <class T>
  T* Hosted() const {
    for (QObject* child : dialog->PickerHostPanel->children())
      if (auto* form = dynamic_cast<T*>(child)) return form;
    return nullptr;
  }
  // The selector's context replaced by entries, as if the selector published them.
  void Publish(std::initializer_list<std::pair<const char*, OleVariant>> entries) {
    // The host's master is emptied and refilled in the order given; that order matters, as the
    // first allowed key makes the pick.
    ComPtr<IOVMasterData> published = host->GetMasterInterface();
    ASSERT_EQ(published->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(published->Add(QString::fromLatin1(key), 0, value), S_OK);
    dialog->SelectorMasterData = published;
  }
  // Lists the set bits in ascending order, whatever order the types were added in.
  std::vector<int> Allowed() const {
    std::vector<int> types;
    for (size_t i = 0; i < dialog->AllowedClassTypes.size(); ++i)
      if (dialog->AllowedClassTypes.test(i)) types.push_back(int(i));
    return types;
  }
  // Calls the button handler directly, so the outcome can be read from ModalResultCode right
  // afterwards.
  void PressOK() { dialog->ModalButtonBarModalButtonClick(dialog->ModalButtonBar, ovmbOk); }

  QPointer<TOVModalPickerForm> dialog;
  TOVPickerContext context;
  QStringList executed, messages;
};

TEST_F(ModalPickerTest, APickInTheHostedSiteSelectorIsReadOnOK) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_EQ(dialog->Caption(), QStringLiteral("Sites"));
  EXPECT_EQ(dialog->PickerKind, 0);
  dialog->SetPickerKind(TOVModalPickerForm::SiteKind);
  EXPECT_EQ(executed, QStringList({SitePickerVerbGUID}));
  auto* sites = Hosted<TOVSitePicker>();
  ASSERT_TRUE(sites) << "the site selector is not in the picker's panel";
  ASSERT_TRUE(dialog->SelectorMasterData);
  EXPECT_EQ(Allowed(), std::vector<int>({40}));
  sites->Show();
  // The object behind SelectorMasterData also answers for the selector's applet interface, which
  // lets the test set the view. View 1 differs from the 0 reported when no view is published.
  ComPtr<IOVPickerAppletForm> selector = QueryTo<IOVPickerAppletForm>(dialog->SelectorMasterData.get());
  ASSERT_TRUE(selector);
  selector->Set_SelectedView(1);
  ASSERT_NO_FATAL_FAILURE(ClickNode(*sites->SitePicker, ::NodeAt(*sites->SitePicker, QStringLiteral("S04"))));
  PressOK();
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  EXPECT_EQ(context.Code, QStringLiteral("S04"));
  EXPECT_EQ(context.UniqueCode, QStringLiteral("S04"));
  EXPECT_EQ(context.RecordID, IdOf("BOSite", "S04"));
  EXPECT_EQ(context.Key, QStringLiteral("BOSite.Id"));
  EXPECT_EQ(context.ClassName, QStringLiteral("BOSite"));
  EXPECT_EQ(context.SelectedView, 1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ModalPickerTest, TheItemAndResourceKindsHostTheirSelectors) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(QStringLiteral("Items")));
  dialog->SetPickerKind(TOVModalPickerForm::ItemKind);
  EXPECT_TRUE(Hosted<TOVItemPickerForm>());
  EXPECT_EQ(Allowed(), std::vector<int>({14, 15, 17}));
  // OpenDialog replaces the only pointer to this dialog, and TearDown would then clean up just the
  // second one.
  dialog->Free();
  ASSERT_NO_FATAL_FAILURE(OpenDialog(QStringLiteral("Resources")));
  dialog->SetPickerKind(TOVModalPickerForm::ResourceKind);
  auto* resources = Hosted<TOVResourcePicker>();
  ASSERT_TRUE(resources);
  EXPECT_EQ(Allowed(), std::vector<int>({31}));
  dialog->SetPickerMode(QStringLiteral("RP_Mode_StorageOnly"));
  EXPECT_EQ(resources->ShownPage(), TOVResourcePicker::StoragePage);
  // Clearing also removes the kind's default 31, so 76 is the only type left to admit the storage
  // resource published below.
  dialog->ClearClassTypes();
  dialog->AddClassType(76);
  EXPECT_EQ(Allowed(), std::vector<int>({76}));
  // A storage resource of the selector's context makes the pick.
  const int32_t storage = IdOf("BOStorageResource", Column("BOStorageResource", "code").value(0).toLatin1().constData());
  Publish({{"BOStorageResource.Id", OleVariant(storage)}});
  PressOK();
  EXPECT_EQ(context.RecordID, storage);
  EXPECT_EQ(context.ClassName, QStringLiteral("BOStorageResource"));
}

TEST_F(ModalPickerTest, KindsAndClassTypes) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  dialog->SetPickerKind(TOVModalPickerForm::SiteKind);
  dialog->AddClassType(41);
  EXPECT_EQ(Allowed(), std::vector<int>({40, 41}));
  // A second kind keeps the site selector and reloads the first kind's defaults.
  dialog->SetPickerKind(TOVModalPickerForm::ItemKind);
  EXPECT_EQ(dialog->PickerKind, TOVModalPickerForm::SiteKind);
  EXPECT_TRUE(Hosted<TOVSitePicker>());
  EXPECT_FALSE(Hosted<TOVItemPickerForm>());
  EXPECT_EQ(executed.size(), 1);
  // The added 41 is gone, and the item types 14, 15 and 17 were not loaded, because the first kind
  // still rules.
  EXPECT_EQ(Allowed(), std::vector<int>({40}));
  // Class types the mapper maps above 183 (or not at all) change nothing.
  for (int32_t type : {765, 700, -3}) dialog->AddClassType(type);
  EXPECT_EQ(Allowed(), std::vector<int>({40}));
}

TEST_F(ModalPickerTest, TheFirstAllowedKeyOfTheSelectorsOrderMakesThePick) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  dialog->SetPickerKind(TOVModalPickerForm::ItemKind);
  const QString wiCode = Column("BOWarehouseItem", "code").value(0);
  const int32_t wi = IdOf("BOWarehouseItem", wiCode.toLatin1().constData());
  const QString itemCode = Column("BOItem", "code").value(0);
  const int32_t item = IdOf("BOItem", itemCode.toLatin1().constData());
  // For a buyer/planner the picked code is expected to be the name, while the id is looked up by
  // code. Both come from row 0, so they describe the same record.
  const QString buyerName = Column("BOBuyerPlanner", "name").value(0);
  const int32_t buyer = IdOf("BOBuyerPlanner", Column("BOBuyerPlanner", "code").value(0).toLatin1().constData());
  const int32_t group = IdOf("BOSiteGroup", "ALL");
  // An empty key together with COVAPIInvalidRecordID stands for a case without a pick.
  struct TCase {
    const char* what;
    std::vector<std::pair<const char*, OleVariant>> published;
    std::vector<int32_t> added;  // class types added to the item defaults
    QString key;
    int32_t id;
    QString code;
    int32_t view;
  };
  // The first two cases hold the same two allowed keys in opposite order, so only the order can
  // explain the different picks. In the third, reading must go on past the pick to find view 3.
  const std::vector<TCase> cases = {
      {"warehouse item first", {{"BOWarehouseItem.Id", OleVariant(wi)}, {"BOItem.Id", OleVariant(item)}}, {},
       "BOWarehouseItem.Id", wi, wiCode, 0},
      {"item first", {{"BOItem.Id", OleVariant(item)}, {"BOWarehouseItem.Id", OleVariant(wi)}}, {}, "BOItem.Id", item,
       itemCode, 0},
      {"a view after the pick is still read",
       {{"BOItem.Id", OleVariant(item)}, {"SelectedView", OleVariant(int32_t(3))}}, {}, "BOItem.Id", item, itemCode, 3},
      {"keys of types not allowed", {{"BOSiteGroup.Id", OleVariant(group)}, {"BOBuyerPlanner.Id", OleVariant(buyer)}},
       {}, "", int32_t(COVAPIInvalidRecordID), "", 0},
      {"a value that is no record id", {{"BOItem.Id", OleVariant(QStringLiteral("abc"))}}, {}, "",
       int32_t(COVAPIInvalidRecordID), "", 0},
      {"a buyer/planner's name", {{"BOBuyerPlanner.Id", OleVariant(buyer)}}, {62}, "BOBuyerPlanner.Id", buyer,
       buyerName, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record keeps one case's pick from satisfying the next case's checks.
    context = TOVPickerContext();
    dialog->PickerContext = &context;
    // Setting the kind again reloads the item defaults, so types added for one case do not carry
    // over to another.
    dialog->SetPickerKind(TOVModalPickerForm::ItemKind);
    for (int32_t type : c.added) dialog->AddClassType(type);
    // Publish takes an initializer_list, which the vector in a case cannot become, so its steps
    // are repeated here.
    ComPtr<IOVMasterData> published = host->GetMasterInterface();
    ASSERT_EQ(published->Clear(), S_OK);
    for (const auto& [key, value] : c.published) ASSERT_EQ(published->Add(QString::fromLatin1(key), 0, value), S_OK);
    dialog->SelectorMasterData = published;
    // Reading without pressing OK leaves the dialog's result alone, so one dialog serves all the
    // cases.
    dialog->ReadSelection();
    EXPECT_EQ(context.Key, c.key);
    EXPECT_EQ(context.RecordID, c.id);
    EXPECT_EQ(context.Code, c.code);
    EXPECT_EQ(context.UniqueCode, c.code);
    EXPECT_EQ(context.SelectedView, c.view);
  }
}

TEST_F(ModalPickerTest, ARequiredPickKeepsTheDialogOpenWithTheMessage) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  dialog->SetPickerKind(TOVModalPickerForm::SiteKind);
  dialog->SelectionRequired = true;
  // The context is not empty, but a site group is not among the site kind's allowed types, so it
  // counts as no pick.
  Publish({{"BOSiteGroup.Id", OleVariant(IdOf("BOSiteGroup", "ALL"))}});
  PressOK();
  EXPECT_EQ(dialog->ModalResultCode, 0);
  EXPECT_EQ(messages, QStringList({"Invalid Selection."}));
  dialog->InvalidSelectionMessage = QStringLiteral("Pick a site.");
  PressOK();
  EXPECT_EQ(messages.value(1), QStringLiteral("Pick a site."));
  Publish({{"BOSite.Id", OleVariant(IdOf("BOSite", "S01"))}});
  PressOK();
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  // The accepted pick added no third message.
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(ModalPickerTest, WithoutTheVerbNoSelectorIsHostedAndOKReadsNothing) {
  // Must come before SetPickerKind, which is the call that asks for the verb.
  browser->Denied << SitePickerVerbGUID;
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  dialog->SetPickerKind(TOVModalPickerForm::SiteKind);
  EXPECT_FALSE(dialog->SelectorMasterData);
  EXPECT_TRUE(executed.isEmpty());
  // With no selector hosted there is nothing to pass the mode to, and the call must still return
  // normally.
  dialog->SetPickerMode(QStringLiteral("RP_Mode_StorageOnly"));
  dialog->SelectionRequired = true;
  PressOK();
  EXPECT_EQ(dialog->ModalResultCode, 0);
  EXPECT_EQ(messages, QStringList({"Invalid Selection."}));
  // The same empty selection is accepted once no pick is required, and the record id stays
  // invalid.
  dialog->SelectionRequired = false;
  PressOK();
  EXPECT_EQ(dialog->ModalResultCode, mrOk);
  EXPECT_EQ(context.RecordID, int32_t(COVAPIInvalidRecordID));
}

TEST_F(ModalPickerTest, TheCallersContextGetsALeadingSelectedView) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  dialog->SetPickerKind(TOVModalPickerForm::SiteKind);
  // The caller's context: a second host's master.
  auto* caller = Make<TSelectorHost>(QStringLiteral("Caller"), Intf(view).get());
  ComPtr<IOVMasterData> callerContext = caller->GetMasterInterface();
  ASSERT_EQ(callerContext->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(int32_t(5))), S_OK);
  ASSERT_EQ(callerContext->Add(QStringLiteral("Other"), 2, OleVariant(QStringLiteral("x"))), S_OK);
  context.Context = callerContext;
  context.SelectedView = 2;
  dialog->BeforeFormIsVisible();
  // The view goes in front, and the caller's own entries keep their values and relative order.
  EXPECT_EQ(ContextEntries(callerContext.get()), QStringList({"SelectedView=2", "BOSite.Id=5", "Other=x"}));
  int32_t op = -1;
  // Positions count from 0 here: "Other" moved from 1 to 2 when the view was inserted, and its
  // operator 2 must have moved with it. Starting op at -1 exposes a call that leaves it unset.
  ASSERT_EQ(callerContext->Get_Operator(2, op), S_OK);
  EXPECT_EQ(op, 2);
  Close(caller);
}

}  // namespace
