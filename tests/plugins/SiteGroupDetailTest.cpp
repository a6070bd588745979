// The Site Group Detail applet over a copy of the small demo under a master
// the test writes, with a selector that records what it is told: deleting a
// nested group moves its sites and child group to its parent, Cancel changes
// nothing, groups are added with and without parent, and the parent chooser
// leaves the group itself out.

#include <QtTest/QTest>

#include "controls/OVDBButtonEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

class TSiteGroupServices : public TPlugInServicesDouble {
  OV_CLASS(TSiteGroupServices, TPlugInServicesDouble)
 public:
  // Loads the multisite texts and no bitmaps, as no test here looks at an image.
  TSiteGroupServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS))); }
};

// The site selector as the detail sees it: every node call, in order.
class TRecordingSelector : public TImplements<TInterfacedObject, IOVPickerAppletForm> {
  OV_CLASS(TRecordingSelector, TInterfacedObject)
 public:
  // The state getters give fixed answers and the setters ignore their value; what matters to the
  // tests is the list of calls.
  TOleBool Get_SelectorFlag() override { return true; }
  void Set_SelectorFlag(TOleBool) override {}
  TOleBool Get_MultiSelect() override { return false; }
  void Set_MultiSelect(TOleBool) override {}
  TOleBool Get_DragEnabled() override { return false; }
  void Set_DragEnabled(TOleBool) override {}
  int32_t Get_SelectedCount() override { return 0; }
  int32_t Get_SelectedView() override { return 0; }
  void Set_SelectedView(int32_t) override {}
  TOleBool Get_IsDragAttempted() override { return false; }
  // Keeps the key and id of the node that moved and leaves out its target, so tests check the new
  // parent in the database instead.
  void NodeMoved(const QString& token, int32_t id, const QString&, int32_t) override {
    Calls << QStringLiteral("NodeMoved %1 %2").arg(token).arg(id);
  }
  // Accepted but not listed, as are the calls that locate nodes or change views, so the compared
  // lists hold moves, deletions and additions.
  void NodeModified(const QString&, int32_t, const QString&) override {}
  void NodeDeleted(const QString& token, int32_t id) override { Calls << QStringLiteral("NodeDeleted %1 %2").arg(token).arg(id); }
  // The last key and id are the new node's; the first pair is ignored, so an entry does not tell
  // where the node was added.
  void NodeAdded(const QString&, int32_t, const QString& token, int32_t id, const QString&) override {
    Calls << QStringLiteral("NodeAdded %1 %2").arg(token).arg(id);
  }
  void LocateNode(const QString&, int32_t) override {}
  void AddView(const QString&) override {}
  void RemoveView(const QString&) override {}
  void ClearViews() override {}
  void RemoveViewByNumber(int32_t) override {}
  QStringList Calls;
};

class SiteGroupDetailTest : public TPlugInViewFixture<TOVMultiSiteProcessModelingPlugin, TSiteGroupServices> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    // Records the dialog's text before answering. With no answer function the result is OK, so
    // setting answer to nullptr means the next question is confirmed.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Text;
      return answer ? answer(dialog) : int(mrOk);
    });
    form = dynamic_cast<TOVSiteGroupDetails*>(Execute(SiteGroupDetailVerbGUID));
    ASSERT_TRUE(form);
    form->Show();
    selector = new TRecordingSelector;
    // The applet gets the selector as an IUnknown inside a variant, the way a container would pass
    // it. This has to happen before the tests act on groups, or the node calls would have no
    // receiver.
    OleVariant handed(ComPtr<IUnknown>(selector->GetUnknown()));
    Notify(TOVSiteGroupDetails::SelectorNotice, handed);
    // A parent P holding N, which holds two sites and the child group C.
    parent = Insert("BOSiteGroup", {{"code", OleVariant(QStringLiteral("T-P"))}});
    // Groups are made from the outside in, because each insert needs the record id of the group
    // above it.
    nested = Insert("BOSiteGroup", {{"code", OleVariant(QStringLiteral("T-N"))}, {"siteGroupParentP", OleVariant(parent)}});
    child = Insert("BOSiteGroup", {{"code", OleVariant(QStringLiteral("T-C"))}, {"siteGroupParentP", OleVariant(nested)}});
    const QList<int32_t> all = Ids("BOSite");
    ASSERT_GE(all.size(), 2);
    // The first two sites in table order are used and whatever group they had is overwritten; a
    // later comparison of filtered ids with this list relies on the same order.
    sites = all.mid(0, 2);
    for (int32_t site : sites) Set("BOSite", site, "siteGroupP", OleVariant(nested));
  }
  void TearDown() override {
    if (form) form->ContainedInterface()->Close();
    QCoreApplication::processEvents();
    // Released after the form is closed, so the applet can still report to the selector while it
    // shuts down.
    selector.Reset();
    m_hook.reset();
    TPlugInViewFixture::TearDown();
  }
  void Notify(const QString& name, OleVariant params = OleVariant()) {
    // The flag is needed for the call, but its value afterwards is not looked at.
    bool passOn = true;
    form->NotificationFromContainer(name, params, passOn);
  }
  void Show(int32_t group) {
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    // Only the group key is written to the master's context, so the applet learns of the group as
    // it would from a selection elsewhere in the view.
    context->Add(QStringLiteral("BOSiteGroup.Id"), 0, OleVariant(group));
    form->Notified(context.get(), true);
    QCoreApplication::processEvents();
  }
  // Returns an unopened table that the caller owns and must put in a smart pointer. Fields and
  // filters are added before Open. It shares the applet's transaction, so test and applet see each
  // other's changes without a commit.
  TOVTable* Table(const char* className) {
    auto* table = new TOVTable(nullptr);
    table->SetTransaction(form->GetTopBRTriggerTransaction().get());
    table->SetTableName(QString::fromLatin1(className));
    return table;
  }
  int32_t Insert(const char* className, std::initializer_list<std::pair<const char*, OleVariant>> values) {
    std::unique_ptr<TOVTable> table(Table(className));
    // The list is walked twice: fields have to be known before the table opens, while their values
    // can be set only once the new row exists.
    for (const auto& [field, value] : values) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    table->Insert();
    for (const auto& [field, value] : values) table->FieldByName(QString::fromLatin1(field))->SetValue(value);
    table->Post();
    return table->GetRecordID();
  }
  void Set(const char* className, int32_t id, const char* field, const OleVariant& value) {
    std::unique_ptr<TOVTable> table(Table(className));
    table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    // A failure here leaves this helper but not the calling test, which goes on with the value
    // unset.
    ASSERT_TRUE(table->FindRecordID(id));
    table->Edit();
    table->FieldByName(QString::fromLatin1(field))->SetValue(value);
    table->Post();
  }
  QList<int32_t> Ids(const char* className, const char* field = nullptr, const OleVariant& value = {}) {
    std::unique_ptr<TOVTable> table(Table(className));
    // Without a field name the ids of the whole class are returned; with one, those whose field
    // equals the value.
    if (field) AddOVFilter(*table, QString::fromLatin1(field), ovapicoEqual, value);
    table->Open();
    QList<int32_t> ids;
    for (table->First(); !table->Eof(); table->Next()) ids << table->GetRecordID();
    return ids;
  }
  OleVariant Value(const char* className, int32_t id, const char* field) {
    std::unique_ptr<TOVTable> table(Table(className));
    table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    // A missing record gives an empty variant, not a failure, so tests that expect a deletion
    // check the id list instead.
    if (!table->FindRecordID(id)) return OleVariant();
    return table->FieldByName(QString::fromLatin1(field))->Value();
  }

  TOVSiteGroupDetails* form = nullptr;
  ComPtr<TRecordingSelector> selector;
  int32_t parent = -1, nested = -1, child = -1;
  QList<int32_t> sites;
  QStringList shown;
  std::function<int(const TModalDialog&)> answer;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
  int m_masters = 0;
};

TEST_F(SiteGroupDetailTest, DeletingANestedGroupMovesItsSitesAndChildGroupToItsParent) {
  Show(nested);
  ASSERT_TRUE(form->SiteGroupTable->Active());
  EXPECT_EQ(form->SiteGroupTable->GetRecordID(), nested);
  // The parent is chosen with the button, though its code (a path) cannot be typed.
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->ButtonVisible());
  EXPECT_TRUE(form->SiteGroupDBButtonEdit->Button()->isEnabled());

  // Cancel: nothing changes.
  answer = [](const TModalDialog&) { return int(mrCancel); };
  Notify(QStringLiteral("DeleteSiteGroup"));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], QStringLiteral("Delete 'T-N' site group?"));
  EXPECT_TRUE(selector->Calls.isEmpty());
  EXPECT_EQ(Ids("BOSite", "siteGroupP", OleVariant(nested)), sites);
  EXPECT_TRUE(Ids("BOSiteGroup").contains(nested));

  // Back to the default answer, which confirms the same question.
  answer = nullptr;
  Notify(QStringLiteral("DeleteSiteGroup"));
  EXPECT_FALSE(Ids("BOSiteGroup").contains(nested));
  for (int32_t site : sites) EXPECT_EQ(Value("BOSite", site, "siteGroupP").ToInteger(), parent);
  EXPECT_EQ(Value("BOSiteGroup", child, "siteGroupParentP").ToInteger(), parent);
  // The order is part of the check: both sites move first, then the child group, and the deletion
  // comes last, so the selector is not told to drop a node that still has members.
  EXPECT_EQ(selector->Calls, (QStringList{QStringLiteral("NodeMoved BOSite.Id %1").arg(sites[0]),
                                          QStringLiteral("NodeMoved BOSite.Id %1").arg(sites[1]),
                                          QStringLiteral("NodeMoved BOSiteGroup.Id %1").arg(child),
                                          QStringLiteral("NodeDeleted BOSiteGroup.Id %1").arg(nested)}));

  // The parent had no parent: its members are left with none.
  selector->Calls.clear();
  Show(parent);
  Notify(QStringLiteral("DeleteSiteGroup"));
  EXPECT_TRUE(Value("BOSiteGroup", child, "siteGroupParentP").IsNull());
  for (int32_t site : sites) EXPECT_TRUE(Value("BOSite", site, "siteGroupP").IsNull());
  // The list was emptied before this deletion, as it keeps growing otherwise. The four calls are
  // two sites, one child group and the deleted parent, which took over these members in the first
  // part.
  EXPECT_EQ(selector->Calls.size(), 4);
}

TEST_F(SiteGroupDetailTest, GroupsAreAddedWithAndWithoutParentAndTheChooserLeavesTheGroupOut) {
  Show(nested);
  // The array holds the new code, the key of the parent's class and the parent's id, in that
  // order; an id of -1 asks for a group without a parent.
  Notify(QStringLiteral("AddSiteGroup"),
         VarArrayOf({OleVariant(QStringLiteral("T-NEW")), OleVariant(QStringLiteral("BOSiteGroup.Id")), OleVariant(-1)}));
  Notify(QStringLiteral("AddSiteGroup"), VarArrayOf({OleVariant(QStringLiteral("T-UNDER")),
                                                     OleVariant(QStringLiteral("BOSiteGroup.Id")), OleVariant(parent)}));
  const QList<int32_t> alone = Ids("BOSiteGroup", "code", OleVariant(QStringLiteral("T-NEW")));
  const QList<int32_t> under = Ids("BOSiteGroup", "code", OleVariant(QStringLiteral("T-UNDER")));
  // Exactly one match is required before the first element is used, which also shows that one
  // notice adds one group.
  ASSERT_EQ(alone.size(), 1);
  ASSERT_EQ(under.size(), 1);
  EXPECT_TRUE(Value("BOSiteGroup", alone[0], "siteGroupParentP").IsNull());
  EXPECT_EQ(Value("BOSiteGroup", under[0], "siteGroupParentP").ToInteger(), parent);
  EXPECT_EQ(selector->Calls, (QStringList{QStringLiteral("NodeAdded BOSiteGroup.Id %1").arg(alone[0]),
                                          QStringLiteral("NodeAdded BOSiteGroup.Id %1").arg(under[0])}));

  // The chooser of C's parent: C's own code is filtered out; choosing T-NEW moves C there.
  Show(child);
  // Emptied after Show, so the list compared at the end holds the move caused by the chooser and
  // none of the additions above.
  selector->Calls.clear();
  QString filter;
  answer = [&](const TModalDialog& dialog) {
    auto* chooser = dynamic_cast<TOVAddSiteModalForm*>(dialog.Window);
    if (!chooser) return int(mrCancel);
    // Copied while the chooser is open, since the window need not exist any more when the click
    // returns.
    filter = chooser->CodeFilter;
    // The dialog opens on the present parent, N, and not on C, the group being edited.
    EXPECT_EQ(chooser->FocusID, nested);
    chooser->ParentKey = QStringLiteral("BOSiteGroup.Id");
    chooser->ParentID = alone[0];
    chooser->SetModalResult(mrOk);
    return int(mrOk);
  };
  form->SiteGroupDBButtonEditButtonClick();
  // Leaving out C's own code keeps the user from making the group its own parent.
  EXPECT_EQ(filter, QStringLiteral("T-C"));
  EXPECT_EQ(Value("BOSiteGroup", child, "siteGroupParentP").ToInteger(), alone[0]);
  EXPECT_EQ(selector->Calls, QStringList{QStringLiteral("NodeMoved BOSiteGroup.Id %1").arg(child)});
  // The applet publishes the group it shows.
  ComPtr<IOVMasterData> context = form->GetMasterInterface();
  OleVariant value;
  context->Get_ValueForKey(QStringLiteral("BOSiteGroup.Id"), 0, value);
  // After the move the context still holds C, the group on show, and not the parent just chosen.
  EXPECT_EQ(value.ToInteger(), child);
}

}  // namespace
