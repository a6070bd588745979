// The Setup Optimization Rules applet hosting the core plug-in's setup
// selector and the two setup detail applets over a copy of the small demo,
// its add-setup dialog, and the specialize operation dialog. Dialogs are
// driven through the modal hook; message boxes are recorded.

#include "controls/OVAppletTool_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVSetupClassPicker_FRM.h"
#include "plugins/processmodeling/OVAddSetupModalForm_FRM.h"
#include "plugins/processmodeling/OVSetupOptimizationRule_FRM.h"
#include "plugins/processmodeling/OVSpecializeOpModalForm_FRM.h"
#include "controls/OVRadioGroup_CMP.h"
#include "tests/plugins/SetupDetailFixture.h"

namespace {

// A tree node is addressed by one of these tokens plus a record id, and the same tokens name the
// fields in the master data given to Notified. The id alone isn't enough, because classes and
// values are separate tables.
const QString kClass = QStringLiteral("BOSetupClass.Id");
const QString kValue = QStringLiteral("BOSetupValue.Id");

// A test sets act, then opens a dialog. The hook runs act in place of the user and hands back the
// result the form was left with. Anything that isn't a TOVModalForm is treated as a message box:
// its text goes to shown and it is answered with answer. Both act and answer stay in force until
// the test changes them.
class SetupRulesTest : public SetupDetailFixture {
 protected:
  void SetUp() override {
    SetupDetailFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // set-up would go on with a half-built fixture. TearDown copes with the early exit, as
    // resetting an empty m_hook does nothing.
    if (HasFatalFailure()) return;
    Browser()->Available << SetupClassPickerVerbGUID << SetupClassDetailVerbGUID << SetupValueDetailVerbGUID;
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (auto* form = dynamic_cast<TOVModalForm*>(dialog.Window)) {
        if (act) act(*form);
        // Read after act has run, so it is the code left by the last button handler that act
        // called. With no act set, the form's code is returned as it stands.
        return int(form->ModalResultCode);
      }
      shown << (dialog.Text.isEmpty() ? dialog.Caption : dialog.Text);
      return answer;
    });
  }
  void TearDown() override {
    // The lambdas in act refer to locals of the test body, which are gone by now. The hook goes
    // next, before the base class is torn down, because it captures this and writes to the
    // fixture's members.
    act = nullptr;
    m_hook.reset();
    SetupDetailFixture::TearDown();
  }
  // A dialog of a rules applet (a data dialog needs a data form).
  template <class T>
  T* Dialog(const char* caption) {
    // Opened on first use and kept, so that a test creating several dialogs one after another puts
    // them all in the same rules applet.
    if (!m_owner) m_owner = OpenRules();
    return TOVForm::Create<T>(TOVContainedFormArgs{QString::fromLatin1(caption), Container(m_owner), {}, 0, {}});
  }
  // Returns null when the verb yields some other form, so callers assert the result before using
  // it. The form gets a fixed size and is shown, which gives the tree a layout whose item
  // rectangles Pick can click.
  TOVSetupOptimizationRuleForm* OpenRules() {
    auto* form = dynamic_cast<TOVSetupOptimizationRuleForm*>(Execute(SetupOptimizationRulesVerbGUID));
    if (!form) return nullptr;
    form->SetBounds(0, 0, 1000, 600);
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  template <class T>
  static T* Hosted(QWidget* panel) {
    // Looks at direct children only and returns the first match, or null when the panel hosts no
    // form of type T.
    for (QObject* child : panel->children())
      if (auto* form = dynamic_cast<T*>(child)) return form;
    return nullptr;
  }
  static bool Enabled(TOVSetupOptimizationRuleForm* form, int32_t button) {
    return form->GetToolbarButtonEnabledState(button) != 0;
  }
  static bool Visible(TOVSetupOptimizationRuleForm* form, int32_t button) {
    return form->GetToolbarButtonVisibleState(button) != 0;
  }
  // The user clicks the node in the selector's tree.
  static void Pick(TOVSetupClassPicker* picker, const QString& token, int32_t id) {
    TOVTreeViewPicker& tree = *picker->SetupClassPicker;
    // The branch is expanded before the lookup and the click, so that the node is reachable and
    // has a rectangle on screen.
    tree.ExpandTo(token, OleVariant(id));
    TOVTreeNode* node = tree.FindNodeByKey(token, OleVariant(id));
    // A fatal assertion leaves only this function, not the test. The caller therefore wraps Pick
    // in ASSERT_NO_FATAL_FAILURE to stop there as well.
    ASSERT_TRUE(node);
    // A real mouse event on the viewport, so the selection takes the same path as a user's click
    // rather than being set through SetFocused.
    QTest::mouseClick(tree.Tree().viewport(), Qt::LeftButton, {}, tree.Tree().ItemRect(node->ItemId(), true).center());
    Settle();
  }
  // Past the stable notification's delay.
  static void Settle() {
    // qWait keeps the event loop running while it waits, which a plain sleep would not, so delayed
    // notifications can fire. The processEvents call then handles what they queued.
    QTest::qWait(700);
    QCoreApplication::processEvents();
  }

  // Must be set before the dialog is executed. It is called once for each modal form the hook
  // sees, including those the applet opens itself on a toolbar click.
  std::function<void(TOVModalForm&)> act;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
  TOVSetupOptimizationRuleForm* m_owner = nullptr;
};

// ---- the specialize operation dialog

TEST_F(SetupRulesTest, SpecializeDialogKeepsTheChoiceAndReturnsTheCodeAsTyped) {
  // A copy of the dialog's state at opening. It has to be taken inside the hook, since run frees
  // the dialog before the test checks anything.
  struct Seen {
    bool defaultChecked = false, editEnabled = false, editFocused = false, ok = false;
  };
  auto seen = [](TOVSpecializeOpModalForm& d) {
    // focusWidget gives the child that would have the focus if the window were active, so the
    // check doesn't depend on the test window really being the active one.
    return Seen{d.DefaultCOdeRadioButton->Checked(), d.CodeEdit->isEnabled(), d.focusWidget() == d.CodeEdit,
                d.ModalButtonBar->EnabledButtons().Contains(ovmbOk)};
  };
  auto run = [&](Seen& opened, const std::function<void(TOVSpecializeOpModalForm&)>& then, QString& code) {
    auto* dialog = Dialog<TOVSpecializeOpModalForm>("Specialize");
    // Captures run's own parameters by reference. That holds because Execute returns before run
    // does, and each later run replaces act before it executes its dialog.
    act = [&](TOVModalForm& form) {
      auto& d = dynamic_cast<TOVSpecializeOpModalForm&>(form);
      opened = seen(d);
      then(d);
    };
    const int result = dialog->Execute(code);
    dialog->Free();
    return result;
  };

  // First opening: the default code, OK enabled. A typed code needs more than blanks; OK returns it as typed.
  Seen first, second, third;
  // Both flags start at the opposite of what is expected, so the test fails if the hook never runs
  // the lambda.
  bool okOnBlanks = true, okOnCode = false;
  // The dialog is expected to open on the default code even though this text is passed in: the
  // opening choice comes from the last one made, not from the caller's string.
  QString code = QStringLiteral("untouched");
  EXPECT_EQ(run(first, [&](TOVSpecializeOpModalForm& d) {
    d.UserDefCodeRadioButton->SetChecked(true);
    d.CodeEdit->SetText(QStringLiteral("   "));
    okOnBlanks = d.ModalButtonBar->EnabledButtons().Contains(ovmbOk);
    d.CodeEdit->SetText(QStringLiteral(" SPEC-1 "));
    okOnCode = d.ModalButtonBar->EnabledButtons().Contains(ovmbOk);
    d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
  }, code), mrOk);
  EXPECT_TRUE(first.defaultChecked);
  EXPECT_FALSE(first.editEnabled);
  EXPECT_TRUE(first.ok);
  EXPECT_FALSE(okOnBlanks);
  EXPECT_TRUE(okOnCode);
  EXPECT_EQ(code, QStringLiteral(" SPEC-1 "));

  // Reopened: the typed code is the choice, the edit focused, OK disabled; back to the default returns "".
  EXPECT_EQ(run(second, [](TOVSpecializeOpModalForm& d) {
    // The X is typed only to be abandoned. With the default chosen on OK the result is empty,
    // whatever the edit still holds.
    d.CodeEdit->SetText(QStringLiteral("X"));
    d.DefaultCOdeRadioButton->SetChecked(true);
    d.ModalButtonBarModalButtonClick(nullptr, ovmbOk);
  }, code), mrOk);
  EXPECT_FALSE(second.defaultChecked);
  EXPECT_TRUE(second.editEnabled);
  EXPECT_TRUE(second.editFocused);
  EXPECT_FALSE(second.ok);
  // A null QString and an empty one compare equal, so either satisfies this.
  EXPECT_EQ(code, QString());

  // The default again; Cancel leaves the caller's code alone.
  code = QStringLiteral("kept");
  EXPECT_EQ(run(third, [](TOVSpecializeOpModalForm& d) { d.ModalButtonBarModalButtonClick(nullptr, ovmbCancel); },
                code), mrCancel);
  EXPECT_TRUE(third.defaultChecked);
  EXPECT_EQ(code, QStringLiteral("kept"));
}

// ---- the add-setup dialog

TEST_F(SetupRulesTest, AddSetupDialogEnablesOkForACodeAndASetupClassNode) {
  // The ids are asserted before use, because with an invalid one the rows that focus a tree node
  // would prove nothing.
  const int32_t colour = IdOf("BOSetupClass", "COLOUR"), red = IdOf("BOSetupValue", "RED");
  ASSERT_NE(colour, COVAPIInvalidRecordID);
  ASSERT_NE(red, COVAPIInvalidRecordID);
  auto* dialog = Dialog<TOVSetupModalForm>("Add");
  bool checked = false;
  act = [&](TOVModalForm& form) {
    auto& d = dynamic_cast<TOVSetupModalForm&>(form);
    EXPECT_TRUE(d.TreeViewPicker->GetFocusedToken().isEmpty()) << "nothing preset, nothing focused";
    // Item 0 needs only a code that isn't blank; item 1 also needs a focused setup class node. So
    // "V1" on RED is refused for item 1, as RED is a value, but accepted for item 0, which ignores
    // the tree. Row order matters: a null token leaves the focus where it was, so the item 1 row
    // expecting no node must come before the first row that focuses COLOUR.
    const struct {
      int item;
      const char* code;
      const QString* token;
      int32_t node;
      bool ok;
    } cases[] = {{0, "", nullptr, 0, false},        {0, "   ", nullptr, 0, false},    {0, " C1 ", nullptr, 0, true},
                 {1, "V1", nullptr, 0, false},      {1, "V1", &kClass, colour, true}, {1, "  ", &kClass, colour, false},
                 {1, "V1", &kValue, red, false},    {0, "V1", &kValue, red, true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 '%2' %3").arg(c.item).arg(QLatin1String(c.code)).arg(c.node).toStdString());
      d.SetupRadioGroup->SetItemIndex(c.item);
      d.CodeEdit->SetText(QString::fromLatin1(c.code));
      if (c.token) {
        d.TreeViewPicker->ExpandTo(*c.token, OleVariant(c.node));
        d.TreeViewPicker->SetFocused(*c.token, OleVariant(c.node));
      }
      // isVisibleTo asks whether the panel would show if the dialog did, so the answer is right
      // even when the dialog itself isn't on screen.
      EXPECT_EQ(d.TreeviewPanel->isVisibleTo(&d), c.item == 1);
      EXPECT_EQ(d.AddSetupModalButtonBar->EnabledButtons().Contains(ovmbOk), c.ok);
    }
    // Proves that the table was gone through. The expectations above sit inside the hook's
    // callback and would pass silently if it were never called.
    checked = true;
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbCancel);
  };
  QString code, token;
  int32_t kind = 0, setupClass = COVAPIInvalidRecordID;
  EXPECT_EQ(dialog->Execute(code, token, kind, setupClass), mrCancel);
  dialog->Free();
  EXPECT_TRUE(checked);
  EXPECT_EQ(kind, 0);
}

TEST_F(SetupRulesTest, AddSetupDialogRefusesStaysOpenAndReturnsWhatWasChosen) {
  const int32_t gauge = IdOf("BOSetupClass", "GAUGE"), red = IdOf("BOSetupValue", "RED");
  QString code, token;
  int32_t kind = 0, setupClass = COVAPIInvalidRecordID;
  // Refusals keep the dialog open; then a value of the preset class, its code with its blanks.
  auto* dialog = Dialog<TOVSetupModalForm>("Add");
  dialog->FocusCodeEdit = true;
  // The preset is a pair of token and key, and must be set before Execute, which is when the hook
  // reads the focused node back.
  dialog->PresetSelection = VarArrayOf({OleVariant(kClass), OleVariant(gauge)});
  QStringList open;
  QString presetToken;
  int32_t presetKey = 0;
  bool focused = false;
  // OK is pressed three times within one Execute: with a blank code, with a good code on a value
  // node, and with the same code on a class node. Only the third may set a result.
  act = [&](TOVModalForm& form) {
    auto& d = dynamic_cast<TOVSetupModalForm&>(form);
    focused = d.focusWidget() == d.CodeEdit;
    presetToken = d.TreeViewPicker->GetFocusedToken();
    presetKey = d.TreeViewPicker->GetFocusedKeyFieldValue().ToInteger();
    d.SetupRadioGroup->SetItemIndex(1);
    d.CodeEdit->SetText(QStringLiteral("  "));
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbOk);
    // Records the result code and where the focus is. "0f" means no result yet, so still open,
    // with the focus on the code edit.
    open << QString::number(d.ModalResultCode) + (d.focusWidget() == d.CodeEdit ? "f" : "-");
    d.CodeEdit->SetText(QStringLiteral(" G99 "));
    d.TreeViewPicker->ExpandTo(kValue, OleVariant(red));
    d.TreeViewPicker->SetFocused(kValue, OleVariant(red));
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbOk);
    open << QString::number(d.ModalResultCode);
    d.TreeViewPicker->SetFocused(kClass, OleVariant(gauge));
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  EXPECT_EQ(dialog->Execute(code, token, kind, setupClass), mrOk);
  dialog->Free();
  EXPECT_TRUE(focused);
  EXPECT_EQ(presetToken, kClass);
  EXPECT_EQ(presetKey, gauge);
  // One message for each refusal, in the order of the presses. At the first press the preset class
  // was still focused, so only the code was at fault.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Required Code field."), QStringLiteral("Select a setup class.")}));
  EXPECT_EQ(open, (QStringList{QStringLiteral("0f"), QStringLiteral("0")}));
  EXPECT_EQ(code, QStringLiteral(" G99 "));
  EXPECT_EQ(token, kClass);
  EXPECT_EQ(kind, TOVSetupModalForm::SetupValueKind);
  EXPECT_EQ(setupClass, gauge);

  // Reopened, the last choice and bounds are back; a setup class has kind 36 and no tree.
  shown.clear();
  dialog = Dialog<TOVSetupModalForm>("Add");
  // Starts at -1, which is neither radio item, so the later check for 1 also shows that the
  // callback ran. The 1 was chosen in a dialog already freed, so the choice outlives the form.
  int item = -1;
  act = [&](TOVModalForm& form) {
    auto& d = dynamic_cast<TOVSetupModalForm&>(form);
    item = d.SetupRadioGroup->ItemIndex();
    d.SetupRadioGroup->SetItemIndex(0);
    d.CodeEdit->SetText(QStringLiteral("TEXTURE"));
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  EXPECT_EQ(dialog->Execute(code, token, kind, setupClass), mrOk);
  dialog->Free();
  EXPECT_EQ(item, 1);
  EXPECT_EQ(code, QStringLiteral("TEXTURE"));
  EXPECT_EQ(kind, TOVSetupModalForm::SetupClassKind);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

// ---- the rules applet

TEST_F(SetupRulesTest, ThePageAndTheButtonsFollowTheSelectorsContext) {
  TOVSetupOptimizationRuleForm* form = OpenRules();
  ASSERT_TRUE(form);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  ASSERT_TRUE(form->Selector);
  ASSERT_TRUE(form->ClassDetail);
  ASSERT_TRUE(form->ValueDetail);
  EXPECT_TRUE(Hosted<TOVSetupClassPicker>(form->PickerHostPanel));
  EXPECT_TRUE(Hosted<TOVSetupClassDetailForm>(form->SetupClassHostPanel));
  EXPECT_TRUE(Hosted<TOVSetupValueDetailForm>(form->SetupValueHostPanel));
  EXPECT_TRUE(Hosted<TOVSetupValueDetailForm>(form->SetupValueHostPanel)->SetupSelector) << "the selector handed over";
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->EmptyTabSheet);
  EXPECT_TRUE(Visible(form, form->AddButton) && Enabled(form, form->AddButton));
  // No context has arrived yet, so there is nothing to delete, while Add is open from the start.
  EXPECT_FALSE(Enabled(form, form->DeleteButton));

  const int32_t colour = IdOf("BOSetupClass", "COLOUR"), gauge = IdOf("BOSetupClass", "GAUGE"),
                red = IdOf("BOSetupValue", "RED");
  // Each row feeds a context straight to Notified. One class gives the class page. RED gives the
  // value page, with COLOUR as current class taken from the SetupClassP entry beside it. Two
  // classes give the empty page and no Delete, since no single record is meant. The page is a
  // pointer to member, so the table can name tab sheets without a form.
  const struct {
    std::vector<std::pair<QString, OleVariant>> context;
    TTabSheet* TOVSetupOptimizationRuleForm::*page;
    int32_t currentClass;
    bool deletable;
  } cases[] = {
      {{{kClass, OleVariant(gauge)}}, &TOVSetupOptimizationRuleForm::SetupClassTabSheet, gauge, true},
      {{{kValue, OleVariant(red)}, {QStringLiteral("BOSetupValue.SetupClassP"), OleVariant(colour)}},
       &TOVSetupOptimizationRuleForm::SetupValueTabSheet, colour, true},
      {{{kClass, OleVariant(gauge)}, {kClass, OleVariant(colour)}}, &TOVSetupOptimizationRuleForm::EmptyTabSheet, colour,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context.size());
    // The temporary smart pointer lives until the end of the full expression, so the master data
    // stays alive for the whole call.
    form->Notified(Master(c.context).get(), true);
    EXPECT_EQ(form->AppletPageControl->ActivePage(), form->*c.page);
    EXPECT_EQ(form->CurrentSetupClass, c.currentClass);
    EXPECT_EQ(Enabled(form, form->DeleteButton), c.deletable);
  }

  // The tree-view toggle hides the selector and brings it back.
  form->ToolbarButtonClick(form->TreeViewButton, false);
  // isHidden reports the tool's own explicit state, whereas isVisible would also depend on its
  // parents.
  EXPECT_TRUE(form->PickerAppletTool->isHidden());
  form->ToolbarButtonClick(form->TreeViewButton, true);
  EXPECT_FALSE(form->PickerAppletTool->isHidden());
}

TEST_F(SetupRulesTest, AddReachesTheValueDetailAndDeleteAsksForAValueOnly) {
  TOVSetupOptimizationRuleForm* form = OpenRules();
  ASSERT_TRUE(form);
  const int32_t colour = IdOf("BOSetupClass", "COLOUR"), red = IdOf("BOSetupValue", "RED");
  auto* picker = Hosted<TOVSetupClassPicker>(form->PickerHostPanel);
  ASSERT_TRUE(picker);
  // The user picks RED in the selector: its page, and COLOUR the current class.
  ASSERT_NO_FATAL_FAILURE(Pick(picker, kValue, red));
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SetupValueTabSheet);
  EXPECT_EQ(form->CurrentSetupClass, colour);
  QString preset;
  int32_t presetKey = 0;
  // No tree node is chosen here, so the class of the new value can only come from the preset,
  // which is COLOUR after RED was picked. The preset is copied out because the dialog is gone once
  // the click returns.
  act = [&](TOVModalForm& f) {
    auto& d = dynamic_cast<TOVSetupModalForm&>(f);
    preset = d.TreeViewPicker->GetFocusedToken();
    presetKey = d.TreeViewPicker->GetFocusedKeyFieldValue().ToInteger();
    d.SetupRadioGroup->SetItemIndex(1);
    d.CodeEdit->SetText(QStringLiteral("GREEN"));
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  form->ToolbarButtonClick(form->AddButton, false);
  Settle();
  EXPECT_EQ(preset, kClass);
  EXPECT_EQ(presetKey, colour) << "the current class comes from the value's context";
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SetupValueTabSheet);
  // Rows that the applet adds or deletes are looked up through its own top transaction, unlike the
  // demo rows such as COLOUR, which are found without it.
  const QList<int32_t> added =
      Ids("BOSetupValue", {{"code", OleVariant(QStringLiteral("GREEN"))}}, form->GetTopBRTriggerTransaction().get());
  // Fatal, because front() below must not be called on an empty list.
  ASSERT_EQ(added.size(), 1);
  EXPECT_EQ(Value(added.front(), "BOSetupValue", "setupClassP", form->GetTopBRTriggerTransaction().get()).ToInteger(),
            colour);
  EXPECT_TRUE(picker->SetupClassPicker->FindNodeByKey(kValue, OleVariant(added.front())))
      << "the new value shows in the selector";

  // Deleting the value asks first (answered Cancel here: nothing deleted).
  shown.clear();
  // Stays in force for the rest of the test. The class deletion further down still goes through,
  // which fits with no question being asked there.
  answer = mrCancel;
  form->ToolbarButtonClick(form->DeleteButton, false);
  EXPECT_EQ(shown.size(), 1);
  // A new setup class shows its page; deleting it asks nothing.
  act = [&](TOVModalForm& f) {
    auto& d = dynamic_cast<TOVSetupModalForm&>(f);
    d.SetupRadioGroup->SetItemIndex(0);
    d.CodeEdit->SetText(QStringLiteral("TEXTURE"));
    d.AddSetupModalButtonBarModalButtonClick(nullptr, ovmbOk);
  };
  form->ToolbarButtonClick(form->AddButton, false);
  Settle();
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SetupClassTabSheet);
  // size holds the record id of TEXTURE, not a count. It is kept because after the deletion the
  // code no longer finds the record, while the tree must still be searched for its old node.
  const int32_t size = IdOf("BOSetupClass", "TEXTURE", form->GetTopBRTriggerTransaction().get());
  ASSERT_NE(size, COVAPIInvalidRecordID);
  EXPECT_TRUE(picker->SetupClassPicker->FindNodeByKey(kClass, OleVariant(size)));
  EXPECT_EQ(form->CurrentSetupClass, size);
  shown.clear();
  form->ToolbarButtonClick(form->DeleteButton, false);
  Settle();
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  EXPECT_EQ(IdOf("BOSetupClass", "TEXTURE", form->GetTopBRTriggerTransaction().get()), COVAPIInvalidRecordID);
  EXPECT_FALSE(picker->SetupClassPicker->FindNodeByKey(kClass, OleVariant(size)));
}

TEST_F(SetupRulesTest, ReadOnlyHasNoAddOrDeleteOnlyTheSelectorToggle) {
  // Set before the applet opens, since the right decides which buttons it gets. An id of -1 stands
  // for a button that isn't there, as opposed to one that is hidden or disabled.
  Browser()->Right = AccessRightReadOnly;
  TOVSetupOptimizationRuleForm* form = OpenRules();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->AddButton, -1);
  EXPECT_EQ(form->DeleteButton, -1);
  EXPECT_NE(form->TreeViewButton, -1);
  // Read-only access takes away editing, not navigation: the page must still follow the context.
  form->Notified(Master({{kClass, OleVariant(IdOf("BOSetupClass", "GAUGE"))}}).get(), true);
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SetupClassTabSheet);
  Browser()->Right = 0;
}

TEST_F(SetupRulesTest, DrillDownShowsTheValuePageWithoutSelectorUntilTheMasterCloses) {
  // Has to be set before opening: with this flag the applet starts with no selector and with the
  // selector's tool hidden.
  Browser()->CreationFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
  TOVSetupOptimizationRuleForm* form = OpenRules();
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->Selector);
  EXPECT_TRUE(form->PickerAppletTool->isHidden());
  const int32_t red = IdOf("BOSetupValue", "RED");
  // Held in a variable rather than a temporary, because the same master is later passed to
  // MasterConnectionClosing.
  ComPtr<IOVMasterData> master = Master({{kValue, OleVariant(red)}});
  // The drill-down context is given first and the notification follows with the same master, so
  // the applet already knows its mode when the page is chosen.
  form->DrillDownContextSetting(master.get(), 38, kValue);
  form->Notified(master.get(), true);
  Settle();
  EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SetupValueTabSheet);
  for (int32_t button : {form->TreeViewButton, form->AddButton, form->DeleteButton})
    EXPECT_FALSE(Visible(form, button)) << button;
  auto* value = Hosted<TOVSetupValueDetailForm>(form->SetupValueHostPanel);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->DataModule->SetupValueDetailTable->GetRecordID(), red) << "the value detail follows the drill-down master";

  // The master goes: the selector comes with the value located, the buttons back.
  form->MasterConnectionClosing(master.get());
  // The pages and the selector catch up through delayed notifications, so the focused node is only
  // checked after this wait.
  Settle();
  ASSERT_TRUE(form->Selector);
  EXPECT_FALSE(form->PickerAppletTool->isHidden());
  for (int32_t button : {form->TreeViewButton, form->AddButton, form->DeleteButton})
    EXPECT_TRUE(Visible(form, button)) << button;
  auto* picker = Hosted<TOVSetupClassPicker>(form->PickerHostPanel);
  ASSERT_TRUE(picker);
  // Nobody clicked in this tree, so the focus on RED can only have been carried over from the
  // drill-down.
  EXPECT_EQ(picker->SetupClassPicker->GetFocusedToken(), kValue);
  EXPECT_EQ(picker->SetupClassPicker->GetFocusedKeyFieldValue().ToInteger(), red);
}

TEST_F(SetupRulesTest, MissingVerbsShowTheirMessagesOnce) {
  const struct {
    QString verb;
    const char* message;
  } cases[] = {{SetupClassPickerVerbGUID, "Setup Selector applet not available."},
               {SetupClassDetailVerbGUID, "Setup class detail not available."},
               {SetupValueDetailVerbGUID, "Setup value detail not available."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // One verb is missing at a time and is put back at the end of the row, so each opening has
    // exactly one reason to complain.
    Browser()->Available.removeAll(c.verb);
    shown.clear();
    TOVSetupOptimizationRuleForm* form = OpenRules();
    ASSERT_TRUE(form);
    // shown was cleared just before opening, so comparing the whole list checks both the text and
    // that it came only once.
    EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.message)});
    form->Notified(Master({{kClass, OleVariant(IdOf("BOSetupClass", "GAUGE"))}}).get(), true);
    // This holds for the second row too, where the class detail itself is missing: the page is
    // still switched to.
    EXPECT_EQ(form->AppletPageControl->ActivePage(), form->SetupClassTabSheet) << "the applet works on";
    Browser()->Available << c.verb;
  }
}

}  // namespace
