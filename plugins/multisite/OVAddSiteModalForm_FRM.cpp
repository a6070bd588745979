#include "plugins/multisite/OVAddSiteModalForm_FRM.h"

#include <algorithm>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace add_site {

constexpr int32_t SSelectParentGroup = 12819;
const QString kSiteGroupToken = QStringLiteral("BOSiteGroup.Id");
const QString kSiteToken = QStringLiteral("BOSite.Id");

const TFormResourceRegistration addSiteResource(TOVAddSiteModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(250, 450);
});

}  // namespace add_site

using namespace add_site;

TOVAddSiteModalForm::TOVAddSiteModalForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetName(QStringLiteral("OVAddSiteModalForm"));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  EnterCodePanel = MakeControl<TRzPanel>(this, this, QStringLiteral("EnterCodePanel"));
  EnterCodePanel->SetBounds(0, 0, 250, 52);
  EnterCodePanel->SetAlign(alTop);
  EnterCodePanel->SetCaption(QString());
  EnterCodePanel->SetVisible(false);
  EnterCodeLabel = MakeControl<TLabel>(this, EnterCodePanel, QStringLiteral("EnterCodeLabel"), 8, 6, 200, 16);
  EnterCodeLabel->SetCaption(QStringLiteral("Enter Code:"));
  CodeEdit = MakeControl<TEdit>(this, EnterCodePanel, QStringLiteral("CodeEdit"), 8, 24, 234, 21);
  CodeEdit->setMaxLength(100);
  CodeEdit->OnChange = [this](TObject*) { SetModalButtons(); };
  EnterCodeLabel->setBuddy(CodeEdit);

  SiteGroupRadioGroup = new TOVRadioGroup(this, this);
  SiteGroupRadioGroup->SetName(QStringLiteral("SiteGroupRadioGroup"));
  SiteGroupRadioGroup->SetCaption(QString());
  SiteGroupRadioGroup->SetBounds(0, 52, 250, 56);
  SiteGroupRadioGroup->SetAlign(alTop);
  SiteGroupRadioGroup->Items().Add(QStringLiteral("Has No Parent Site Group"));
  SiteGroupRadioGroup->Items().Add(QStringLiteral("Has Parent Site Group"));
  SiteGroupRadioGroup->SetItemIndex(0);
  SiteGroupRadioGroup->OnClick = [this](TObject*) { SetTreeView(); };

  TreeViewPanel = MakeControl<TRzPanel>(this, this, QStringLiteral("TreeViewPanel"));
  TreeViewPanel->SetAlign(alClient);
  TreeViewPanel->SetCaption(QString());
  TreeViewTitlePanel = MakeControl<TRzPanel>(this, TreeViewPanel, QStringLiteral("TreeViewTitlePanel"));
  TreeViewTitlePanel->SetAlign(alTop);
  TreeViewTitlePanel->SetHeight(22);
  TreeViewTitlePanel->SetCaption(QStringLiteral("Select a Site Group:"));
  TreeViewPickerImageList = new TImageList(this);
  TreeViewPickerImageList->SetName(QStringLiteral("TreeViewPickerImageList"));
  TreeViewPicker = MakeControl<TOVTreeViewPicker>(this, TreeViewPanel, QStringLiteral("TreeViewPicker"));
  TreeViewPicker->SetAlign(alClient);
  TreeViewPicker->SetMultiSelect(false);
  TreeViewPicker->SetLoadOnDemand(true);
  TreeViewPicker->SetImages(TreeViewPickerImageList);
  ThreadedLoadNode = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("ThreadedLoadNode"));
  TreeViewPicker->Set_LoadChildrenHandler(ThreadedLoadNode);
  TreeViewPicker->OnChange = [this](TObject*, TOVTreeNode*) { SetModalButtons(); };
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const QString token = TreeViewPicker->GetTokenNode(node);
    const int index = token == kSiteGroupToken ? SiteGroupImage : token == kSiteToken ? SiteImage : -1;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  TreeViewPicker->OnGetImageIndex = image;
  TreeViewPicker->OnGetSelectedIndex = image;

  SiteGroupTable = MakeComponent<TOVTable>(*this, QStringLiteral("SiteGroupTable"));
  SiteGroupTable->SetTableName(QStringLiteral("BOSiteGroup"));
  SiteGroupTable->SetUserDefinedFields(false);
  SiteTable = MakeComponent<TOVTable>(*this, QStringLiteral("SiteTable"));
  SiteTable->SetTableName(QStringLiteral("BOSite"));
  SiteTable->SetUserDefinedFields(false);
  TOVPickerLevelBuilder build(*this);
  SiteGroupPickerStructure = build.Structure(QStringLiteral("SiteGroupPickerStructure"));
  build.Level("1", "0", SiteGroupTable, "code", kSiteGroupToken, {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
      ->Recursive = true;
}

void TOVAddSiteModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  SiteGroupTable->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
  SiteGroupTable->AddFieldByName(QStringLiteral("code"));
  SiteGroupTable->AddFieldByName(QStringLiteral("siteGroupParentP"));
  SiteGroupTable->AddFieldByName(QStringLiteral("sitePV.Count()"))->SetReadOnly(true);
  SiteGroupTable->AddFieldByName(QStringLiteral("siteGroupChildPV.Count()"))->SetReadOnly(true);
  for (const char* path : {"id", "siteGroupP", "siteGroupP.code", "code", "siteGroupP.siteGroupParentP"})
    SiteTable->AddFieldByName(QString::fromLatin1(path));
  TreeViewPicker->SetPickerStructure(SiteGroupPickerStructure);
}

void TOVAddSiteModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSite")), false, false);
  list.Add(OleVariant(QStringLiteral("BOSiteGroup")), false, false);
}

QString TOVAddSiteModalForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString::number(id);
}

void TOVAddSiteModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const auto read = [this](const QString& name, int fallback) {
    return ReadPersistentPropertyWithDefault(name, OleVariant(fallback)).ToInteger();
  };
  const int width = read(Name() + QStringLiteral("_Width"), 250), height = read(Name() + QStringLiteral("_Height"), 450);
  const int left = read(Name() + QStringLiteral("_Left"), (Screen().Width() - width) / 2);
  const int top = read(Name() + QStringLiteral("_Top"), (Screen().Height() - height) / 2);
  SetBounds(left, top, width, height);
  SiteGroupRadioGroup->SetItemIndex(std::clamp(read(SiteGroupRadioGroup->Name() + QStringLiteral("_ItemIndex"), 0), 0, 1));
  SetTreeView();
}

void TOVAddSiteModalForm::SaveClassContext() {
  WritePersistentProperty(SiteGroupRadioGroup->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(SiteGroupRadioGroup->ItemIndex())));
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(Name() + QStringLiteral("_Width"), OleVariant(int32_t(Width())));
  WritePersistentProperty(Name() + QStringLiteral("_Height"), OleVariant(int32_t(Height())));
  TOVDataModalForm::SaveClassContext();
}

void TOVAddSiteModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  if (SiteGroupImage < 0) {
    SiteGroupImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SITE_GROUP"), nullptr);
    SiteImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SITE"), nullptr);
  }
  if (InitialChoice == 0 || InitialChoice == 1) {
    SiteGroupRadioGroup->SetItemIndex(InitialChoice);
    SetTreeView();
  }
  if (!CodeEntryMode && !CodeFilter.isEmpty()) {
    SiteGroupTable->Close();
    SiteGroupTable->Filter().Clear();
    AddOVFilter(*SiteGroupTable, QStringLiteral("code"), ovapicoNotEqual, OleVariant(CodeFilter));
  }
  EnterCodePanel->SetVisible(CodeEntryMode);
  ModalButtonBar->SetEnabledButtons({ovmbCancel});
  SetModalButtons();
  if (SiteGroupTable->Transaction() && !TreeViewPicker->Active()) TreeViewPicker->Open();
  if (CodeEntryMode) CodeEdit->setFocus();
  if (FocusID != -1 && TreeViewPicker->Active()) {
    TreeViewPicker->ExpandTo(FocusKey, OleVariant(FocusID));
    TreeViewPicker->SetFocused(FocusKey, OleVariant(FocusID));
  }
  SetModalButtons();
}

void TOVAddSiteModalForm::SetTreeView() {
  SetModalButtons();
  const bool parent = SiteGroupRadioGroup->ItemIndex() == 1;
  TreeViewPanel->SetVisible(parent);
  SiteGroupRadioGroup->SetBorderSides(parent ? TSides(sdLeft | sdTop | sdRight) : sdAllSides);
}

void TOVAddSiteModalForm::SetModalButtons() {
  const bool codeOk = !CodeEntryMode || !CodeEdit->Text().trimmed().isEmpty();
  const bool choiceOk = codeOk && (SiteGroupRadioGroup->ItemIndex() == 0 || !TreeViewPicker->GetFocusedToken().isEmpty());
  ModalButtonBar->SetEnabledButtons(choiceOk ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVAddSiteModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    return;
  }
  if (button != ovmbOk) return;
  if (SiteGroupRadioGroup->ItemIndex() == 1 && TreeViewPicker->GetFocusedToken().isEmpty()) {
    LocMessageDlg(Text(SSelectParentGroup), mtWarning, {mbOK}, 0);
    return;
  }
  if (CodeEntryMode) {
    ResultKind = SiteGroupKind;
    Code = CodeEdit->Text();
  } else {
    ResultKind = DefaultKind;
  }
  if (SiteGroupRadioGroup->ItemIndex() == 0) {
    ParentKey = kSiteGroupToken;
    ParentID = -1;
  } else {
    ParentKey = TreeViewPicker->GetFocusedToken();
    ParentID = TreeViewPicker->GetFocusedKeyFieldValue().ToInteger();
  }
  SetModalResult(mrOk);
}
