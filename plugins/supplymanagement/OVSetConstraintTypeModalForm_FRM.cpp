/*
 * Lets the user pick a constraint type and either all sites or one site, and returns both through
 * two integers owned by the caller. The constructor creates the controls, tables and tree levels;
 * AfterConstruction adds the fields and fills the type list; LoadClassContext and SaveClassContext
 * keep the window bounds and the choices as persistent properties. Execute calls Prepare, which
 * stores the addresses of the caller's integers and opens the tree, and then shows the dialog.
 * Changes in the combo box, radio group and tree lead to UpdateButtons, which offers OK only for a
 * complete choice. The results are written in the OK branch of the button handler alone.
 */
#include "plugins/supplymanagement/OVSetConstraintTypeModalForm_FRM.h"
#include "plugins/supplymanagement/OVFormName_UNT.h"

#include <cmath>

#include "controls/OVRadioGroup_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

// The tokens mark the nodes of the tree levels built in the constructor. The image callback and
// UpdateButtons compare them to tell a group from a site.
const QString kSiteGroupToken = QStringLiteral("BOSiteGroup.Id");
const QString kSiteToken = QStringLiteral("BOSite.Id");

// The starting size equals the fallback width and height that LoadClassContext uses when nothing
// is stored.
const TFormResourceRegistration constraintTypeResource(TOVSetConstraintTypeModalForm::StaticClass(),
                                                       [](TComponent& form) {
  static_cast<TForm&>(form).resize(250, 450);
});

}  // namespace

// Only creates and wires the components; the table fields, the site filter and the list entries
// follow in AfterConstruction.
TOVSetConstraintTypeModalForm::TOVSetConstraintTypeModalForm(const TOVContainedFormArgs& args)
    : TOVDataModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVSetConstraintTypeModalForm")));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  EnterCodePanel = new TRzPanel(this, this);
  EnterCodePanel->SetName(QStringLiteral("EnterCodePanel"));
  EnterCodePanel->SetAlign(alTop);
  EnterCodePanel->SetHeight(56);
  EnterCodePanel->SetCaption(QString());
  ConstraintTypeLabel = new TLabel(this, EnterCodePanel);
  ConstraintTypeLabel->SetName(QStringLiteral("ConstraintTypeLabel"));
  ConstraintTypeLabel->SetCaption(QStringLiteral("Constraint Type:"));
  ConstraintTypeLabel->SetBounds(8, 6, 200, 17);
  ConstraintTypeComboBox = new TComboBox(this, EnterCodePanel);
  ConstraintTypeComboBox->SetName(QStringLiteral("ConstraintTypeComboBox"));
  ConstraintTypeComboBox->SetStyle(csDropDownList);
  ConstraintTypeComboBox->SetBounds(8, 26, 226, 21);
  ConstraintTypeComboBox->OnChange = [this](TObject*) { UpdateButtons(); };
  ConstraintTypeLabel->setBuddy(ConstraintTypeComboBox);
  SiteRadioGroup = new TOVRadioGroup(this, this);
  SiteRadioGroup->SetName(QStringLiteral("SiteRadioGroup"));
  SiteRadioGroup->SetCaption(QString());
  SiteRadioGroup->SetBounds(0, 56, 250, 56);  // below the type panel
  SiteRadioGroup->SetAlign(alTop);
  // The order matters: UpdateButtons takes index 1 as a specific site, and the OK branch takes
  // index 0 as all sites.
  SiteRadioGroup->Items().Add(QStringLiteral("All Sites"));
  SiteRadioGroup->Items().Add(QStringLiteral("Specific Site:"));
  SiteRadioGroup->SetItemIndex(0);
  SiteRadioGroup->OnClick = [this](TObject*) { UpdateButtons(); };

  TreeViewPickerImageList = new TImageList(this);
  TreeViewPickerImageList->SetName(QStringLiteral("TreeViewPickerImageList"));
  TreeViewPicker = MakeControl<TOVTreeViewPicker>(this, this, QStringLiteral("TreeViewPicker"));
  TreeViewPicker->SetAlign(alClient);
  TreeViewPicker->SetMultiSelect(false);
  TreeViewPicker->SetLoadOnDemand(true);
  TreeViewPicker->CheckIdMapping = true;
  TreeViewPicker->SetDefaultPopupMenuEnabled(true);
  TreeViewPicker->SetImages(TreeViewPickerImageList);
  OVThreadedLoadNode = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("OVThreadedLoadNode"));
  TreeViewPicker->Set_LoadChildrenHandler(OVThreadedLoadNode);
  TreeViewPicker->OnChange = [this](TObject*, TOVTreeNode*) { UpdateButtons(); };
  // Serves as both the normal and the selected image callback. The indexes follow the order in
  // which AfterConstruction adds the bitmaps, and a node with another token keeps its image.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const QString token = TreeViewPicker->GetTokenNode(node);
    const int index = token == kSiteGroupToken ? 0 : token == kSiteToken ? 1 : -1;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  TreeViewPicker->OnGetImageIndex = image;
  TreeViewPicker->OnGetSelectedIndex = image;

  auto table = [this](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    return made;
  };
  SiteGroupTable = table("SiteGroupTable", "BOSiteGroup");
  SiteTable = table("SiteTable", "BOSite");
  // A second table on BOSite, because this one is filtered to sites without a group while
  // SiteTable supplies the sites beneath a group.
  SiteFirstLevelTable = table("SiteFirstLevelTable", "BOSite");
  ConstraintTypeRscStringDataSet =
      MakeComponent<TOVEnumWithIDLookupDataSet>(*this, QStringLiteral("ConstraintTypeRscStringDataSet"));
  // The OK branch derives the returned type from the list position, so the entries have to come in
  // key order.
  ConstraintTypeRscStringDataSet->SetSortOrder(ovlsoKey);

  TOVPickerLevelBuilder build(*this);
  SiteGroupSiteStructure = build.Structure(QStringLiteral("SiteGroupSiteStructure"));
  // The group level repeats beneath itself through siteGroupParentP, so groups can nest.
  build.Level("1", "0", SiteGroupTable, "code", kSiteGroupToken, {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
      ->Recursive = true;
  // Levels 1 and 2 both hang from 0, which puts groups and ungrouped sites side by side at the
  // top; level 1.1 places a group's sites under it.
  build.Level("2", "0", SiteFirstLevelTable, "code", kSiteToken, {});
  build.Level("1.1", "1", SiteTable, "code", kSiteToken, {{"id", "siteGroupP", "sitePV.Count()"}});
}

// Completes the tables before the picker gets its structure, then fills the type list and restores
// the remembered type.
void TOVSetConstraintTypeModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  for (const char* field : {"id", "code", "siteGroupParentP", "sitePV.Count()", "siteGroupChildPV.Count()"})
    SiteGroupTable->AddFieldByName(QString::fromLatin1(field));
  SiteGroupTable->FieldByName(QStringLiteral("id"))->SetReadOnly(true);
  for (const char* field : {"id", "siteGroupP", "code"}) SiteTable->AddFieldByName(QString::fromLatin1(field));
  for (const char* field : {"id", "code"}) SiteFirstLevelTable->AddFieldByName(QString::fromLatin1(field));
  // Keeps the sites whose siteGroupP is null; a site with a group would otherwise appear at the
  // top as well as under its group.
  AddOVFilter(*SiteFirstLevelTable, QStringLiteral("siteGroupP"), ovapicoEqual, OleVariant::Null());

  // Has to be set before the lookup is counted and read below.
  ConstraintTypeRscStringDataSet->SetEnumeratedBaseID(200);
  // A group must come first and a site second, to match image indexes 0 and 1.
  for (const char* name : {"COVBMP_CLASS_SITE_GROUP", "COVBMP_CLASS_SITE"})
    AddImageToList(TreeViewPickerImageList, QString::fromLatin1(name), nullptr);
  TreeViewPicker->SetPickerStructure(SiteGroupSiteStructure);
  ConstraintTypeComboBox->Items().Clear();
  TOVCustomStringLookupDataSet* types = ConstraintTypeRscStringDataSet;
  const int32_t count = types->GetLookupRecordCount();
  for (int32_t i = 0; i < count; ++i) ConstraintTypeComboBox->Items().Add(types->GetString(i));
  // The key must equal the one SaveClassContext writes; the default of -1 stands for no remembered
  // type.
  const OleVariant stored = ReadPersistentPropertyWithDefault(
      ConstraintTypeComboBox->Name() + QStringLiteral("_ItemIndex"), OleVariant(int32_t(-1)));
  // Text that is no number and an index past the end both end up as -1: with 4 entries, a stored 5
  // selects nothing and OK stays disabled.
  bool valid = false;
  const int index = stored.ToString().toInt(&valid);
  // Filling a list selects its first entry: no choice unless one is remembered.
  ConstraintTypeComboBox->SetItemIndex(valid && index < ConstraintTypeComboBox->Items().Count() ? index : -1);
}

void TOVSetConstraintTypeModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  // Reads the stored value through its text, so one that does not parse as an integer gives the
  // fallback.
  const auto read = [this](const QString& suffix, int fallback) {
    bool valid = false;
    const int value = ReadPersistentPropertyWithDefault(Name() + suffix, OleVariant(int32_t(fallback)))
                          .ToString()
                          .toInt(&valid);
    return valid ? value : fallback;
  };
  const int width = read(QStringLiteral("_Width"), 250), height = read(QStringLiteral("_Height"), 450);
  const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
  // Without a stored position the dialog is centred: on a 1024 by 768 screen, 250 by 450 gives
  // left 387 and top 159.
  const int left = read(QStringLiteral("_Left"), int(std::lround((screen.width() - width) / 2.0)));
  const int top = read(QStringLiteral("_Top"), int(std::lround((screen.height() - height) / 2.0)));
  SetBounds(left, top, width, height);
  bool valid = false;
  const int index = ReadPersistentPropertyWithDefault(SiteRadioGroup->Name() + QStringLiteral("_ItemIndex"),
                                                      OleVariant(int32_t(0)))
                        .ToString()
                        .toInt(&valid);
  SiteRadioGroup->SetItemIndex(valid ? index : 0);
}

// Each key here must stay equal to the one read in LoadClassContext or AfterConstruction. A combo
// box without a choice stores -1 and comes back without one.
void TOVSetConstraintTypeModalForm::SaveClassContext() {
  TOVDataModalForm::SaveClassContext();
  WritePersistentProperty(SiteRadioGroup->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(SiteRadioGroup->ItemIndex())));
  WritePersistentProperty(ConstraintTypeComboBox->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(ConstraintTypeComboBox->ItemIndex())));
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(Name() + QStringLiteral("_Width"), OleVariant(int32_t(Width())));
  WritePersistentProperty(Name() + QStringLiteral("_Height"), OleVariant(int32_t(Height())));
}

// Both integers must outlive the dialog, since only their addresses are kept. The buttons are set
// once here and again as the tree reports changes.
void TOVSetConstraintTypeModalForm::Prepare(int32_t& constraintType, int32_t& siteID) {
  m_constraintType = &constraintType;
  m_siteID = &siteID;
  UpdateButtons();
  TreeViewPicker->Open();
}

// After Cancel both arguments still hold the values the caller passed in.
int TOVSetConstraintTypeModalForm::Execute(int32_t& constraintType, int32_t& siteID) {
  Prepare(constraintType, siteID);
  return ShowModal();
}

// A specific site needs a focused site node: with a type chosen, radio index 1 and the focus on a
// group, only Cancel is enabled.
void TOVSetConstraintTypeModalForm::UpdateButtons() {
  bool ok = ConstraintTypeComboBox->ItemIndex() >= 0;
  if (ok && SiteRadioGroup->ItemIndex() == 1)
    ok = TreeViewPicker->GetFocusedToken() == kSiteToken;
  ModalButtonBar->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVSetConstraintTypeModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbOk) {
    // The list counts from 0 and the result from 1, so the first entry gives 1.
    if (m_constraintType) *m_constraintType = ConstraintTypeComboBox->ItemIndex() + 1;
    // The focused key is a site id here because UpdateButtons enables OK for a specific site only
    // while a site node has the focus.
    if (m_siteID)
      *m_siteID = SiteRadioGroup->ItemIndex() != 0 ? int32_t(TreeViewPicker->GetFocusedKeyFieldValue().ToInt64())
                                                   : COVAPIInvalidRecordID;
    SetModalResult(mrOk);
  } else if (button == ovmbCancel) {
    SetModalResult(mrCancel);
  }
}
