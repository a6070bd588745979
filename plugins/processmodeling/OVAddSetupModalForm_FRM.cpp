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
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

constexpr int32_t SRequiredCode = 12605, SSelectSetupClass = 12622;
const QString kAddClassToken = QStringLiteral("BOSetupClass.Id");
const QString kAddValueToken = QStringLiteral("BOSetupValue.Id");

const TFormResourceRegistration addSetupResource(TOVSetupModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(335, 417);
});

}  // namespace

TOVSetupModalForm::TOVSetupModalForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetName(QStringLiteral("OVSetupModalForm"));
  AddSetupModalButtonBar = new TOVModalButtonBar(this, this);
  AddSetupModalButtonBar->SetName(QStringLiteral("AddSetupModalButtonBar"));
  AddSetupModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  AddSetupModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    AddSetupModalButtonBarModalButtonClick(sender, button);
  };
  SetupRadioGroup = new TOVRadioGroup(this, this);
  SetupRadioGroup->SetName(QStringLiteral("SetupRadioGroup"));
  SetupRadioGroup->SetCaption(QString());
  SetupRadioGroup->SetBounds(0, 0, 335, 56);
  SetupRadioGroup->SetAlign(alTop);
  SetupRadioGroup->Items().Add(QStringLiteral("Add Setup Class"));
  SetupRadioGroup->Items().Add(QStringLiteral("Add Setup Value"));
  SetupRadioGroup->SetItemIndex(0);
  SetupRadioGroup->OnClick = [this](TObject*) { SetTreeView(); };

  EnterCodePanel = MakeControl<TRzPanel>(this, this, QStringLiteral("EnterCodePanel"));
  EnterCodePanel->SetBounds(0, 56, 335, 52);
  EnterCodePanel->SetAlign(alTop);
  EnterCodePanel->SetCaption(QString());
  EnterCodeLabel = MakeControl<TLabel>(this, EnterCodePanel, QStringLiteral("EnterCodeLabel"), 8, 6, 200, 16);
  EnterCodeLabel->SetCaption(QStringLiteral("Enter Code:"));
  // Within the dialog's default width of 300, with a margin each side.
  CodeEdit = MakeControl<TEdit>(this, EnterCodePanel, QStringLiteral("CodeEdit"), 8, 24, 284, 21);
  CodeEdit->setMaxLength(100);
  CodeEdit->OnChange = [this](TObject*) { SetModalButtons(); };
  EnterCodeLabel->setBuddy(CodeEdit);

  TreeviewPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("TreeviewPanel"));
  TreeviewPanel->SetAlign(alClient);
  TreeviewPanel->SetCaption(QString());
  ChooseSetupValuePanel = MakeControl<TRzPanel>(this, TreeviewPanel, QStringLiteral("ChooseSetupValuePanel"));
  ChooseSetupValuePanel->SetAlign(alTop);
  ChooseSetupValuePanel->SetHeight(22);
  ChooseSetupValuePanel->SetCaption(QStringLiteral("Select a Setup Class:"));
  TreeViewPickerImageList = new TImageList(this);
  TreeViewPickerImageList->SetName(QStringLiteral("TreeViewPickerImageList"));
  TreeViewPicker = MakeControl<TOVTreeViewPicker>(this, TreeviewPanel, QStringLiteral("TreeViewPicker"));
  TreeViewPicker->SetAlign(alClient);
  TreeViewPicker->SetMultiSelect(false);
  TreeViewPicker->SetLoadOnDemand(true);
  TreeViewPicker->SetImages(TreeViewPickerImageList);
  ThreadedLoadNode = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("ThreadedLoadNode"));
  TreeViewPicker->Set_LoadChildrenHandler(ThreadedLoadNode);
  TreeViewPicker->OnChange = [this](TObject*, TOVTreeNode*) { SetModalButtons(); };
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const QString token = TreeViewPicker->GetTokenNode(node);
    const int index = token == kAddClassToken ? SetupClassImage : token == kAddValueToken ? SetupValueImage : -1;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  TreeViewPicker->OnGetImageIndex = image;
  TreeViewPicker->OnGetSelectedIndex = image;

  SetupClassTable = MakeComponent<TOVTable>(*this, QStringLiteral("SetupClassTable"));
  SetupClassTable->SetTableName(QStringLiteral("BOSetupClass"));
  SetupValueTable = MakeComponent<TOVTable>(*this, QStringLiteral("SetupValueTable"));
  SetupValueTable->SetTableName(QStringLiteral("BOSetupValue"));
  TOVPickerLevelBuilder build(*this);
  SetupClassPickerStructure = build.Structure(QStringLiteral("SetupClassPickerStructure"));
  build.Level("1", "0", SetupClassTable, "code", kAddClassToken, {});
  build.Level("1.1", "1", SetupValueTable, "code", kAddValueToken, {{"id", "setupClassP", "setupValuePV.Count()"}});
}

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
  TreeViewPicker->SetPickerStructure(SetupClassPickerStructure);
}

void TOVSetupModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSetupClass")), false, false);
  list.Add(OleVariant(QStringLiteral("BOSetupValue")), false, false);
}

QString TOVSetupModalForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString::number(id);
}

void TOVSetupModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const auto read = [this](const QString& name, int fallback) {
    return ReadPersistentPropertyWithDefault(name, OleVariant(fallback)).ToInteger();
  };
  const int width = read(Name() + QStringLiteral("_Width"), 300), height = read(Name() + QStringLiteral("_Height"), 450);
  SetBounds(read(Name() + QStringLiteral("_Left"), (Screen().Width() - width) / 2),
            read(Name() + QStringLiteral("_Top"), (Screen().Height() - height) / 2), width, height);
  SetupRadioGroup->SetItemIndex(std::clamp(read(SetupRadioGroup->Name() + QStringLiteral("_ItemIndex"), 0), 0, 1));
  SetTreeView();
}

void TOVSetupModalForm::SaveClassContext() {
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(Name() + QStringLiteral("_Width"), OleVariant(int32_t(Width())));
  WritePersistentProperty(Name() + QStringLiteral("_Height"), OleVariant(int32_t(Height())));
  WritePersistentProperty(SetupRadioGroup->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(SetupRadioGroup->ItemIndex())));
  TOVDataModalForm::SaveClassContext();
}

void TOVSetupModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  if (SetupClassImage < 0) {
    SetupClassImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SETUP_CLASS"), nullptr);
    SetupValueImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SETUP_VALUE"), nullptr);
  }
  AddSetupModalButtonBar->SetEnabledButtons({ovmbCancel});
  if (SetupClassTable->Transaction() && !TreeViewPicker->Active()) TreeViewPicker->Open();
  if (FocusCodeEdit) CodeEdit->setFocus();
  if (PresetSelection.IsArray() && TreeViewPicker->Active()) {
    const QString token = PresetSelection.GetElement(0).ToString();
    const OleVariant key = PresetSelection.GetElement(1);
    TreeViewPicker->ExpandTo(token, key);
    TreeViewPicker->SetFocused(token, key);
  }
  SetModalButtons();
}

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
  EnterCodePanel->SetBorderSides(value ? TSides(sdLeft | sdTop | sdRight) : sdAllSides);
  SetModalButtons();
}

void TOVSetupModalForm::SetModalButtons() {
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
  if (m_code) *m_code = CodeEdit->Text();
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
  if (token != kAddClassToken) {
    LocMessageDlg(Text(SSelectSetupClass), mtWarning, {mbOK}, 0);
    return;
  }
  if (m_setupClassID) *m_setupClassID = TreeViewPicker->GetFocusedKeyFieldValue().ToInteger();
  SetModalResult(mrOk);
}
