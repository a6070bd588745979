/*
 * Asks where a site or site group belongs: at the top, or under a group chosen in a tree, with a
 * code typed in as well when CodeEntryMode is set. The caller sets the mode, filter, initial
 * choice and focus before the dialog shows, as BeforeFormIsVisible applies them. The radio group
 * drives SetTreeView, while edits and tree changes drive SetModalButtons, which decides whether OK
 * is offered. OK stores the answer in ResultKind, Code, ParentKey and ParentID for the caller to
 * read.
 */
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
#include "plugins/common/OVCodeAndTreeDialog_UNT.h"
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
  ModalButtonBar = AddOkCancelBar(*this, QStringLiteral("ModalButtonBar"), [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  });
  // The callback reads the radio group and the tree picker too, which are created further down, so
  // it must not run before the constructor has finished.
  const TOVCodeEntry entry = AddCodeEntry(*this, 0, 250, 234, [this] { SetModalButtons(); });
  EnterCodePanel = entry.Panel;
  EnterCodePanel->SetVisible(false);
  EnterCodeLabel = entry.Label;
  CodeEdit = entry.Edit;

  SiteGroupRadioGroup = AddTwoWayChoice(*this, QStringLiteral("SiteGroupRadioGroup"), 52, 250,
                                        QStringLiteral("Has No Parent Site Group"), QStringLiteral("Has Parent Site Group"),
                                        [this] { SetTreeView(); });

  // The image fields are passed by address because their indices are set only later, when
  // BeforeFormIsVisible adds the bitmaps to the list.
  const TOVTreeChoice tree =
      AddTreeChoice(*this, QStringLiteral("TreeViewPanel"), QStringLiteral("TreeViewTitlePanel"),
                    QStringLiteral("Select a Site Group:"), {{kSiteGroupToken, &SiteGroupImage}, {kSiteToken, &SiteImage}},
                    [this] { SetModalButtons(); });
  TreeViewPanel = tree.Panel;
  TreeViewTitlePanel = tree.TitlePanel;
  TreeViewPickerImageList = tree.Images;
  TreeViewPicker = tree.Picker;
  ThreadedLoadNode = tree.Loader;

  SiteGroupTable = MakeComponent<TOVTable>(*this, QStringLiteral("SiteGroupTable"));
  SiteGroupTable->SetTableName(QStringLiteral("BOSiteGroup"));
  SiteGroupTable->SetUserDefinedFields(false);
  SiteTable = MakeComponent<TOVTable>(*this, QStringLiteral("SiteTable"));
  SiteTable->SetTableName(QStringLiteral("BOSite"));
  SiteTable->SetUserDefinedFields(false);
  TOVPickerLevelBuilder build(*this);
  SiteGroupPickerStructure = build.Structure(QStringLiteral("SiteGroupPickerStructure"));
  // One recursive level is enough for the whole tree: groups nest in groups through
  // siteGroupParentP, to whatever depth the data has.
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
  // The structure is handed over only after the table has its fields, since its level refers to
  // them by name.
  TreeViewPicker->SetPickerStructure(SiteGroupPickerStructure);
}

void TOVAddSiteModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSite")), false, false);
  list.Add(OleVariant(QStringLiteral("BOSiteGroup")), false, false);
}

QString TOVAddSiteModalForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the text service the bare number is shown, such as "12819", so the message is never
  // empty for that reason.
  return intl ? intl->GetResMsg(id) : QString::number(id);
}

void TOVAddSiteModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  LoadDialogBounds(*this, 250, 450);
  // Restores the saved choice, then matches the tree panel to it.
  SiteGroupRadioGroup->SetItemIndex(LoadTwoWayChoice(*this, SiteGroupRadioGroup));
  SetTreeView();
}

void TOVAddSiteModalForm::SaveClassContext() {
  SaveTwoWayChoice(*this, SiteGroupRadioGroup);
  SaveDialogBounds(*this);
  TOVDataModalForm::SaveClassContext();
}

void TOVAddSiteModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  // A negative index means the bitmaps are not loaded yet, so showing the dialog again does not
  // add them twice.
  if (SiteGroupImage < 0) {
    SiteGroupImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SITE_GROUP"), nullptr);
    SiteImage = AddImageToList(TreeViewPickerImageList, QStringLiteral("COVBMP_CLASS_SITE"), nullptr);
  }
  // A choice of 0 or 1 from the caller replaces the current one; another value leaves it alone.
  if (InitialChoice == 0 || InitialChoice == 1) {
    SiteGroupRadioGroup->SetItemIndex(InitialChoice);
    SetTreeView();
  }
  // Hides the group whose code equals CodeFilter from the possible parents. The old filter is
  // cleared so that conditions do not pile up, and this must come before the picker opens and
  // reads the table.
  if (!CodeEntryMode && !CodeFilter.isEmpty()) {
    SiteGroupTable->Close();
    SiteGroupTable->Filter().Clear();
    AddOVFilter(*SiteGroupTable, QStringLiteral("code"), ovapicoNotEqual, OleVariant(CodeFilter));
  }
  EnterCodePanel->SetVisible(CodeEntryMode);
  ModalButtonBar->SetEnabledButtons({ovmbCancel});
  SetModalButtons();
  // The tree is opened only once the table has a transaction, and not again if it is already
  // active.
  if (SiteGroupTable->Transaction() && !TreeViewPicker->Active()) TreeViewPicker->Open();
  if (CodeEntryMode) CodeEdit->setFocus();
  // A FocusID of -1 means no preset node. The path is expanded first so that the node can be
  // reached, then it gets the focus.
  if (FocusID != -1 && TreeViewPicker->Active()) {
    TreeViewPicker->ExpandTo(FocusKey, OleVariant(FocusID));
    TreeViewPicker->SetFocused(FocusKey, OleVariant(FocusID));
  }
  // Evaluated again because opening the tree and setting the focus can change the focused token
  // that OK depends on.
  SetModalButtons();
}

void TOVAddSiteModalForm::SetTreeView() {
  SetModalButtons();
  const bool parent = SiteGroupRadioGroup->ItemIndex() == 1;
  TreeViewPanel->SetVisible(parent);
  // The bottom border is dropped while the tree panel is showing.
  SiteGroupRadioGroup->SetBorderSides(parent ? TSides(sdLeft | sdTop | sdRight) : sdAllSides);
}

// OK needs a code that is not blank (in code entry mode) and either choice 0 or a focused tree
// node. A code of only spaces leaves just Cancel; "A1" with choice 0 enables OK; "A1" with choice
// 1 waits for a node.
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
  // Checks the parent again at the click itself; the dialog warns and stays open with the result
  // fields unchanged.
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
  // No parent is reported as the site group key with id -1, so callers test ParentID rather than
  // an empty key.
  if (SiteGroupRadioGroup->ItemIndex() == 0) {
    ParentKey = kSiteGroupToken;
    ParentID = -1;
  } else {
    ParentKey = TreeViewPicker->GetFocusedToken();
    ParentID = TreeViewPicker->GetFocusedKeyFieldValue().ToInteger();
  }
  // Set last, once the result fields are complete; Cancel returns earlier and leaves them
  // untouched.
  SetModalResult(mrOk);
}
