// The add site dialog over the small demo, owned by a data applet of the
// view: when OK is offered, what it answers in each mode, the group it leaves
// out, and what it keeps for the next time. Dialogs are driven through the
// modal hook; message boxes are recorded.

#include <QtTest/QTest>

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

// Each test makes a dialog with Dialog, sets its properties and passes Run a callback that works
// on it while ShowModal is still running. The hook installed in SetUp connects the two: for the
// site dialog it calls the callback held in act and returns the result code found on the form, and
// for another dialog it notes the text in shown and answers OK. A callback therefore has to press
// a button itself to give the dialog a result. Groups and CodeOf read the ids and codes to compare
// with through the transaction of the applet that contains the dialogs.
const QString kGroup = QStringLiteral("BOSiteGroup.Id");

class TAddSiteServices : public TPlugInServicesDouble {
  OV_CLASS(TAddSiteServices, TPlugInServicesDouble)
 public:
  // Filled in the constructor, so the texts are there before anything made with these services
  // asks for one.
  TAddSiteServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS))); }
};

class AddSiteDialogTest : public TPlugInViewFixture<TOVMultiSiteProcessModelingPlugin, TAddSiteServices> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base only leaves the base's SetUp, so without this check the code
    // below would go on with a view or plug-in that may not exist.
    if (HasFatalFailure()) return;
    m_owner = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{QStringLiteral("Owner"), Container(view), plugIn, 1, {}});
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (auto* form = dynamic_cast<TOVAddSiteModalForm*>(dialog.Window)) {
        if (act) act(*form);
        // Becomes the result of ShowModal, so it has to be read after the callback has pressed its
        // button.
        return int(form->ModalResultCode);
      }
      shown << (dialog.Text.isEmpty() ? dialog.Caption : dialog.Text);
      return int(mrOk);
    });
  }
  // The hook captures this fixture, so it is removed before the base takes the view down, and a
  // dialog raised during that no longer ends up here.
  void TearDown() override {
    act = nullptr;
    m_hook.reset();
    TPlugInViewFixture::TearDown();
  }
  // Needs the applet from SetUp as container. The caller frees the dialog.
  TOVAddSiteModalForm* Dialog() {
    return TOVForm::Create<TOVAddSiteModalForm>(
        TOVContainedFormArgs{QStringLiteral("Add Site Group"), Container(m_owner), {}, 0, {}});
  }
  // Shows the dialog once, acting on it while it is up; its modal result.
  int Run(TOVAddSiteModalForm* dialog, std::function<void(TOVAddSiteModalForm&)> then) {
    act = [then](TOVModalForm& form) { then(dynamic_cast<TOVAddSiteModalForm&>(form)); };
    const int result = dialog->ShowModal();
    // The callback usually refers to locals of the test, so it must not stay behind for a later
    // dialog.
    act = nullptr;
    return result;
  }
  static bool OkEnabled(TOVAddSiteModalForm& d) { return d.ModalButtonBar->EnabledButtons().Contains(ovmbOk); }
  // Expanding comes first so that the group's node is in the tree when it is to be focused.
  static void Focus(TOVAddSiteModalForm& d, int32_t group) {
    d.TreeViewPicker->ExpandTo(kGroup, OleVariant(group));
    d.TreeViewPicker->SetFocused(kGroup, OleVariant(group));
  }
  // Filters are added before the table is opened. An empty list adds none and gives the ids of all
  // groups, in the order the table delivers them.
  QList<int32_t> Groups(std::initializer_list<std::pair<const char*, OleVariant>> where) {
    TOVTable table(nullptr);
    table.SetTransaction(m_owner->GetTopBRTriggerTransaction().get());
    table.SetTableName(QStringLiteral("BOSiteGroup"));
    for (const auto& [path, value] : where) AddOVFilter(table, QString::fromLatin1(path), ovapicoEqual, value);
    table.Open();
    QList<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids << table.GetRecordID();
    return ids;
  }
  // Gives an empty string when the group is not found. The field has to be added before Open to be
  // readable afterwards.
  QString CodeOf(int32_t group) {
    TOVTable table(nullptr);
    table.SetTransaction(m_owner->GetTopBRTriggerTransaction().get());
    table.SetTableName(QStringLiteral("BOSiteGroup"));
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    return table.FindRecordID(group) ? table.FieldByName(QStringLiteral("code"))->AsString() : QString();
  }

  std::function<void(TOVModalForm&)> act;
  QStringList shown;

 private:
  TDemoSitesApplet* m_owner = nullptr;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

// Choice 0 means no parent and 1 a parent picked in the tree. OK needs a code that is not blank,
// if codes are entered at all, and with choice 1 also a focused group: "G9" with choice 1 and no
// focus is refused, and the same with focus is accepted.
TEST_F(AddSiteDialogTest, OkIsOfferedForACodeAndAFocusedParentAndRefusedWithoutAParent) {
  const QList<int32_t> groups = Groups({});
  ASSERT_FALSE(groups.isEmpty());
  const struct {
    const char* name;
    bool codeEntry;
    const char* code;
    int choice;
    bool focused;
    bool ok;
  } cases[] = {
      {"empty code", true, "", 0, false, false},     {"blank code", true, "   ", 0, false, false},
      {"a code", true, "G9", 0, false, true},        {"a code, parent not chosen", true, "G9", 1, false, false},
      {"a code and a parent", true, "G9", 1, true, true}, {"no code entry, no parent", false, "", 0, false, true},
      {"no code entry, parent not chosen", false, "", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOVAddSiteModalForm* dialog = Dialog();
    dialog->CodeEntryMode = c.codeEntry;
    dialog->SetInitialChoice(c.choice);
    // Starts as the opposite of the expected value, so a callback that never ran fails the case.
    bool ok = !c.ok;
    Run(dialog, [&](TOVAddSiteModalForm& d) {
      d.CodeEdit->SetText(QString::fromLatin1(c.code));
      if (c.focused) Focus(d, groups.front());
      ok = OkEnabled(d);
      d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel);
    });
    EXPECT_EQ(ok, c.ok);
    dialog->Free();
  }
  // OK reached anyway without a parent: the warning, and the dialog stays.
  TOVAddSiteModalForm* dialog = Dialog();
  dialog->SetInitialChoice(1);
  // Starts at -1, a value apart from the expected 0, to show that the callback got past the OK
  // click.
  int stayed = -1;
  Run(dialog, [&](TOVAddSiteModalForm& d) {
    // Calls the handler directly, which gets past the disabled button. The result code is still 0
    // afterwards, so a Cancel is needed to end the dialog.
    d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    stayed = d.ModalResultCode;
    d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel);
  });
  // The list is not emptied after the loop above, so this also shows that none of those cases
  // raised a message.
  EXPECT_EQ(shown, QStringList{QStringLiteral("Select a parent site group.")});
  EXPECT_EQ(stayed, 0);
  dialog->Free();
}

TEST_F(AddSiteDialogTest, TheChoiceComesBackAsTheModeAsksAndTheFilteredGroupIsLeftOut) {
  const QList<int32_t> groups = Groups({});
  ASSERT_GE(groups.size(), 2);
  // The last group serves as parent and as the filtered one, the first as the group to focus,
  // which is why two are required.
  const int32_t group = groups.back();
  const struct {
    const char* name;
    bool codeEntry;
    int choice;
    int32_t kind, parent;
    const char* code;
  } cases[] = {
      {"new group without parent", true, 0, 41, -1, "G9 "}, {"new group under a parent", true, 1, 41, group, "G9 "},
      {"site without group", false, 0, 40, -1, ""},         {"site in a group", false, 1, 40, group, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOVAddSiteModalForm* dialog = Dialog();
    dialog->CodeEntryMode = c.codeEntry;
    // The same in all cases, so the kind 41 of the first two comes from CodeEntryMode overriding
    // it.
    dialog->DefaultKind = TOVAddSiteModalForm::SiteKind;
    dialog->SetInitialChoice(c.choice);
    const int result = Run(dialog, [&](TOVAddSiteModalForm& d) {
      d.CodeEdit->SetText(QString::fromLatin1(c.code));
      if (c.choice == 1) Focus(d, group);
      d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog->ResultKind, c.kind);
    // The trailing blank of "G9 " is kept, although a code of blanks alone does not enable OK.
    EXPECT_EQ(dialog->Code, QString::fromLatin1(c.code)) << "as typed";
    // The key is set even when no parent was chosen; the id of -1 is what tells the two apart.
    EXPECT_EQ(dialog->ParentKey, kGroup);
    EXPECT_EQ(dialog->ParentID, c.parent);
    dialog->Free();
  }

  // Without code entry the group of the filter's code is not offered; the others are.
  TOVAddSiteModalForm* dialog = Dialog();
  dialog->CodeFilter = CodeOf(group);
  dialog->FocusKey = kGroup;
  dialog->FocusID = groups.front();
  dialog->SetInitialChoice(1);
  // The second flag has to turn true, which also proves that the callback ran; the first alone
  // would pass without it.
  bool filtered = false, other = false;
  Run(dialog, [&](TOVAddSiteModalForm& d) {
    // Expands towards every group first, so a node not found afterwards is one left out and not
    // one still to be loaded.
    for (int32_t id : groups) d.TreeViewPicker->ExpandTo(kGroup, OleVariant(id));
    filtered = d.TreeViewPicker->FindNodeByKey(kGroup, OleVariant(group)) != nullptr;
    other = d.TreeViewPicker->GetFocusedToken() == kGroup &&
            d.TreeViewPicker->GetFocusedKeyFieldValue().ToInteger() == groups.front();
    d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel);
  });
  EXPECT_FALSE(filtered);
  EXPECT_TRUE(other) << "the focus id's node is focused";
  dialog->Free();
}

// The first dialog shows the defaults, then gets a new size, position and choice and is cancelled,
// so Cancel is enough for these to be kept.
TEST_F(AddSiteDialogTest, SizePositionAndChoiceComeBackOnReopening) {
  QPoint left;
  TOVAddSiteModalForm* first = Dialog();
  Run(first, [&](TOVAddSiteModalForm& d) {
    EXPECT_EQ(d.Width(), 250);
    EXPECT_EQ(d.Height(), 450);
    EXPECT_EQ(d.SiteGroupRadioGroup->ItemIndex(), 0);
    EXPECT_FALSE(d.TreeViewPanel->isVisible());
    d.SetBounds(40, 30, 280, 400);
    // Read back from the window, as the position it reports may differ from the 40, 30 it was
    // given.
    left = QPoint(d.Left(), d.Top());
    d.SiteGroupRadioGroup->SetItemIndex(1);
    d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel);
  });
  // Freed before the second dialog is made, so the values found there must have been stored
  // outside the first.
  first->Free();
  TOVAddSiteModalForm* second = Dialog();
  Run(second, [&](TOVAddSiteModalForm& d) {
    EXPECT_EQ(d.geometry().size(), QSize(280, 400));
    // Within the window frame's few pixels: a window's position is its frame's, its bounds are set inside it.
    EXPECT_LE((QPoint(d.Left(), d.Top()) - left).manhattanLength(), 8) << d.Left() << "," << d.Top();
    EXPECT_EQ(d.SiteGroupRadioGroup->ItemIndex(), 1);
    EXPECT_TRUE(d.TreeViewPanel->isVisible());
    d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel);
  });
  second->Free();
}

}  // namespace
