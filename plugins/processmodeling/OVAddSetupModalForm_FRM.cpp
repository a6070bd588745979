/*
 * Runs a modal dialog that collects a code and, for a setup value, the setup class it belongs to.
 * Execute keeps the addresses of the caller's variables and shows the dialog; the button handler
 * writes the answers through them and closes it. The radio group decides the path: index 0 is a
 * class and needs only a code, index 1 is a value and also needs a class node focused in the tree.
 * SetModalButtons enables OK by these conditions whenever an input changes, and the handler checks
 * them again.
 */
#include "plugins/processmodeling/OVAddSetupModalForm_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/common/OVCodeAndTreeDialog_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

constexpr int32_t SRequiredCode = 12605, SSelectSetupClass = 12622;
// A token tells which kind of node is focused in the tree. The same strings tie together the
// images, the picker levels and the checks for OK, so they must stay identical in all three.
const QString kAddClassToken = QStringLiteral("BOSetupClass.Id");
const QString kAddValueToken = QStringLiteral("BOSetupValue.Id");

const TFormResourceRegistration addSetupResource(TOVSetupModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(335, 417);
});

}  // namespace

TOVSetupModalForm::TOVSetupModalForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetName(QStringLiteral("OVSetupModalForm"));
  AddSetupModalButtonBar = AddOkCancelBar(*this, QStringLiteral("AddSetupModalButtonBar"),
                                          [this](TObject* sender, TOVModalButton button) {
                                            AddSetupModalButtonBarModalButtonClick(sender, button);
                                          });
  SetupRadioGroup = AddTwoWayChoice(*this, QStringLiteral("SetupRadioGroup"), 0, 335, QStringLiteral("Add Setup Class"),
                                    QStringLiteral("Add Setup Value"), [this] { SetTreeView(); });

  // The edit within the dialog's default width of 300, with a margin each side.
  const TOVCodeEntry entry = AddCodeEntry(*this, 56, 335, 284, [this] { SetModalButtons(); });
  EnterCodePanel = entry.Panel;
  EnterCodeLabel = entry.Label;
  CodeEdit = entry.Edit;

  // The image indexes are passed by address because both are still -1 here; BeforeFormIsVisible
  // fills them in later.
  const TOVTreeChoice tree = AddTreeChoice(
      *this, QStringLiteral("TreeviewPanel"), QStringLiteral("ChooseSetupValuePanel"), QStringLiteral("Select a Setup Class:"),
      {{kAddClassToken, &SetupClassImage}, {kAddValueToken, &SetupValueImage}}, [this] { SetModalButtons(); });
  TreeviewPanel = tree.Panel;
  ChooseSetupValuePanel = tree.TitlePanel;
  TreeViewPickerImageList = tree.Images;
  TreeViewPicker = tree.Picker;
  ThreadedLoadNode = tree.Loader;

  SetupClassTable = MakeComponent<TOVTable>(*this, QStringLiteral("SetupClassTable"));
  SetupClassTable->SetTableName(QStringLiteral("BOSetupClass"));
  SetupValueTable = MakeComponent<TOVTable>(*this, QStringLiteral("SetupValueTable"));
  SetupValueTable->SetTableName(QStringLiteral("BOSetupValue"));
  TOVPickerLevelBuilder build(*this);
  SetupClassPickerStructure = build.Structure(QStringLiteral("SetupClassPickerStructure"));
  build.Level("1", "0", SetupClassTable, "code", kAddClassToken, {});
  // The level for values sits below the one for classes, "1.1" under "1". Its link names the
  // class's id, the value's setupClassP and the count of values, fields that AfterConstruction
  // adds to the tables.
  build.Level("1.1", "1", SetupValueTable, "code", kAddValueToken, {{"id", "setupClassP", "setupValuePV.Count()"}});
}

// The pointers refer to the caller's variables, so they are only dropped and nothing is deleted.
TOVSetupModalForm::~TOVSetupModalForm() {
  m_code = m_token = nullptr;
  m_kind = m_setupClassID = nullptr;
}

void TOVSetupModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  SetupClassTable->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
  SetupClassTable->AddFieldByName(QStringLiteral("cls"))->SetReadOnly(true);
  SetupClassTable->AddFieldByName(QStringLiteral("code"))->SetRequired(true);
  SetupClassTable->AddFieldByName(QStringLiteral("setupValuePV.Count()"))->SetReadOnly(true);
  SetupValueTable->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
  SetupValueTable->AddFieldByName(QStringLiteral("code"))->SetRequired(true);
  SetupValueTable->AddFieldByName(QStringLiteral("setupClassP"))->SetRequired(true);
  // Comes after the fields are added, so the structure is handed to the picker with its tables
  // already described.
  TreeViewPicker->SetPickerStructure(SetupClassPickerStructure);
}

void TOVSetupModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSetupClass")), false, false);
  list.Add(OleVariant(QStringLiteral("BOSetupValue")), false, false);
}

// Without the message service the number itself becomes the text, so a warning still shows
// something, such as "12605".
QString TOVSetupModalForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString::number(id);
}

void TOVSetupModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  LoadDialogBounds(*this, 300, 450);
  SetupRadioGroup->SetItemIndex(LoadTwoWayChoice(*this, SetupRadioGroup));
  // Brings the tree panel, the borders and the buttons into line with the choice just restored.
  SetTreeView();
}

// Mirrors LoadClassContext: there the base class goes first, here it goes last.
void TOVSetupModalForm::SaveClassContext() {
  SaveDialogBounds(*this);
  SaveTwoWayChoice(*this, SetupRadioGroup);
  TOVDataModalForm::SaveClassContext();
}

void TOVSetupModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  // The indexes start at -1, so the images are added once, however many times the form is shown.
  if (SetupClassImage < 0) {
    SetupClassImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SETUP_CLASS"), nullptr);
    SetupValueImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SETUP_VALUE"), nullptr);
  }
  AddSetupModalButtonBar->SetEnabledButtons({ovmbCancel});
  // The tree is opened only when the table has a transaction and the picker is not already active.
  // The preset below is skipped when it did not open.
  if (SetupClassTable->Transaction() && !TreeViewPicker->Active()) TreeViewPicker->Open();
  if (FocusCodeEdit) CodeEdit->setFocus();
  if (PresetSelection.IsArray() && TreeViewPicker->Active()) {
    const QString token = PresetSelection.GetElement(0).ToString();
    const OleVariant key = PresetSelection.GetElement(1);
    // Expands the path to the preset record before the focus is moved to it.
    TreeViewPicker->ExpandTo(token, key);
    TreeViewPicker->SetFocused(token, key);
  }
  // Has to come last, because the node focused by the preset can decide whether OK is enabled.
  SetModalButtons();
}

// References are kept as addresses, so the caller's variables must stay alive while the dialog
// runs. The handler sets them during ShowModal.
int TOVSetupModalForm::Execute(QString& code, QString& token, int32_t& kind, int32_t& setupClassID) {
  m_code = &code;
  m_token = &token;
  m_kind = &kind;
  m_setupClassID = &setupClassID;
  return ShowModal();
}

void TOVSetupModalForm::SetTreeView() {
  const bool value = SetupRadioGroup->ItemIndex() == 1;
  TreeviewPanel->SetVisible(value);
  // With the tree panel showing, the code panel gives up its bottom border; alone, it is framed on
  // all four sides.
  EnterCodePanel->SetBorderSides(value ? TSides(sdLeft | sdTop | sdRight) : sdAllSides);
  SetModalButtons();
}

void TOVSetupModalForm::SetModalButtons() {
  // Blanks alone do not count as a code. For a value, "A1" with a value node focused still leaves
  // only Cancel enabled; moving the focus to a class node enables OK.
  bool ok = !CodeEdit->Text().trimmed().isEmpty();
  if (ok && SetupRadioGroup->ItemIndex() == 1) ok = TreeViewPicker->GetFocusedToken() == kAddClassToken;
  AddSetupModalButtonBar->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVSetupModalForm::AddSetupModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    return;
  }
  if (button != ovmbOk) return;
  if (CodeEdit->Text().trimmed().isEmpty()) {
    LocMessageDlg(Text(SRequiredCode), mtWarning, {mbOK}, 0);
    CodeEdit->setFocus();
    return;
  }
  // Trimming serves only the test above; the code is passed on as typed, so " A1 " keeps its
  // spaces.
  if (m_code) *m_code = CodeEdit->Text();
  // A new class needs no parent, so the token and the class id are left untouched.
  if (SetupRadioGroup->ItemIndex() == 0) {
    if (m_kind) *m_kind = SetupClassKind;
    SetModalResult(mrOk);
    return;
  }
  if (m_kind) *m_kind = SetupValueKind;
  const QString token = TreeViewPicker->GetFocusedToken();
  if (token.isEmpty()) {
    LocMessageDlg(Text(SSelectSetupClass), mtWarning, {mbOK}, 0);
    return;
  }
  if (m_token) *m_token = token;
  // A focused value node is refused like no node at all: the warning appears and, as no modal
  // result is set, the dialog stays open.
  if (token != kAddClassToken) {
    LocMessageDlg(Text(SSelectSetupClass), mtWarning, {mbOK}, 0);
    return;
  }
  if (m_setupClassID) *m_setupClassID = TreeViewPicker->GetFocusedKeyFieldValue().ToInteger();
  SetModalResult(mrOk);
}
