/*
 * Lets the user describe a new resource or resource group and pick its parent from a tree, then
 * hands the answer to a context owned by the caller. The caller sets AddMode, ExcludedCode, the
 * initial node and Context between construction and showing, since AfterConstruction resets some
 * of them and BeforeFormIsVisible uses the rest to choose, filter and open the tree. Changes in
 * the controls lead to UpdateControls, which derives from their current state whether OK is
 * enabled. OK runs FillContext, which turns the chosen codes into record ids. The type list's
 * index, 0 for production and 1 for storage, is the convention that ties these steps together.
 */
#include "plugins/supplymanagement/OVModalResourceGroupPicker_FRM.h"
#include "plugins/supplymanagement/OVFormName_UNT.h"

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/RzPanel.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

// Names the nodes of the resource group level. The level built in the constructor, the image
// handler and FillContext compare against this same text, so a change here reaches all three.
const QString kResourceGroupToken = QStringLiteral("BOResourceGroup.Id");
constexpr int32_t SSelectSite = 12472, SSelectWarehouse = 12473;

const TFormResourceRegistration resourceGroupPickerResource(TOVModalResourceGroupPicker::StaticClass(),
                                                            [](TComponent& form) {
  static_cast<TForm&>(form).resize(300, 400);
});

}  // namespace

TOVModalResourceGroupPicker::TOVModalResourceGroupPicker(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  // While one picker is open under the plain name, the next becomes OVModalResourceGroupPicker_1.
  SetName(UniqueFormName(QStringLiteral("OVModalResourceGroupPicker")));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  AddPanel = new TRzPanel(this, this);
  AddPanel->SetName(QStringLiteral("AddPanel"));
  AddPanel->SetAlign(alTop);
  AddPanel->SetHeight(116);
  AddPanel->SetCaption(QString());
  AddResourceGroupRadioButton = new TOVRadioButton(this, AddPanel);
  AddResourceGroupRadioButton->SetName(QStringLiteral("AddResourceGroupRadioButton"));
  AddResourceGroupRadioButton->SetCaption(QStringLiteral("Add Resource Group"));
  AddResourceGroupRadioButton->SetBounds(8, 8, 150, 17);
  // The default is set before OnClick is attached below. A click raised here would run
  // UpdateControls, which dereferences the type list and the location edit, and both are still
  // null at this point.
  AddResourceGroupRadioButton->SetChecked(true);
  AddResourceRadioButton = new TOVRadioButton(this, AddPanel);
  AddResourceRadioButton->SetName(QStringLiteral("AddResourceRadioButton"));
  AddResourceRadioButton->SetCaption(QStringLiteral("Add Resource:"));
  AddResourceRadioButton->SetBounds(8, 30, 110, 17);
  for (TOVRadioButton* button : {AddResourceGroupRadioButton, AddResourceRadioButton})
    button->OnClick = [this](TObject* sender) { RadioButtonClick(sender); };
  ResourceTypeComboBox = new TComboBox(this, AddPanel);
  ResourceTypeComboBox->SetName(QStringLiteral("ResourceTypeComboBox"));
  ResourceTypeComboBox->SetStyle(csDropDownList);
  ResourceTypeComboBox->SetBounds(120, 28, 168, 21);
  ResourceTypeComboBox->OnChange = [this](TObject* sender) { ResourceTypeComboBoxChange(sender); };
  CodeLabel = new TLabel(this, AddPanel);
  CodeLabel->SetName(QStringLiteral("CodeLabel"));
  CodeLabel->SetCaption(QStringLiteral("Enter Code:"));
  CodeLabel->SetBounds(8, 60, 105, 17);
  EditCode = new TEdit(this, AddPanel);
  EditCode->SetName(QStringLiteral("EditCode"));
  EditCode->SetBounds(120, 57, 168, 21);
  // Qt emits textChanged for typed and for programmatic changes alike, so OK follows the code
  // however it gets into the edit. Passing this as the context object ends the connection when the
  // form goes.
  QObject::connect(EditCode, &QLineEdit::textChanged, this, [this] { SomethingChanged(EditCode); });
  CodeLabel->setBuddy(EditCode);
  SiteWarehouseLabel = new TLabel(this, AddPanel);
  SiteWarehouseLabel->SetName(QStringLiteral("SiteWarehouseLabel"));
  SiteWarehouseLabel->SetBounds(8, 90, 105, 17);
  SiteWarehouseEdit = new TOVButtonEdit(this, AddPanel);
  SiteWarehouseEdit->SetName(QStringLiteral("SiteWarehouseEdit"));
  SiteWarehouseEdit->SetBounds(120, 87, 168, 21);
  // Chosen through the lookup only: typing has no effect.
  SiteWarehouseEdit->SetAllowKeyEdit(false);
  SiteWarehouseEdit->OnChange = [this](TObject* sender) { SomethingChanged(sender); };
  SiteWarehouseEdit->OnButtonClick = [this](TObject* sender) { SiteWarehouseEditButtonClick(sender); };

  ResourceGroupRadioGroup = new TOVRadioGroup(this, this);
  ResourceGroupRadioGroup->SetName(QStringLiteral("ResourceGroupRadioGroup"));
  ResourceGroupRadioGroup->SetCaption(QString());
  ResourceGroupRadioGroup->SetBounds(0, 116, 300, 56);  // below the add panel
  ResourceGroupRadioGroup->SetAlign(alTop);
  ResourceGroupRadioGroup->Items().Add(QStringLiteral("Has No Parent Resource Group"));
  ResourceGroupRadioGroup->Items().Add(QStringLiteral("Has Parent Resource Group:"));
  // Set ahead of OnClick for the same reason as the radio buttons: the click handling reaches
  // TreeViewPanel and the tree picker, which are created further down.
  ResourceGroupRadioGroup->SetItemIndex(0);
  ResourceGroupRadioGroup->OnClick = [this](TObject* sender) { ResourceGroupRadioGroupClick(sender); };
  TreeViewPanel = new TRzPanel(this, this);
  TreeViewPanel->SetName(QStringLiteral("TreeViewPanel"));
  TreeViewPanel->SetAlign(alClient);
  TreeViewPanel->SetCaption(QString());
  TreeViewHeader = new TLabel(this, TreeViewPanel);
  TreeViewHeader->SetName(QStringLiteral("TreeViewHeader"));
  TreeViewHeader->SetCaption(QStringLiteral("Select a Resource Group:"));
  TreeViewHeader->SetAlign(alTop);
  TreeViewHeader->SetHeight(20);
  TreeViewImageList = new TImageList(this);
  TreeViewImageList->SetName(QStringLiteral("TreeViewImageList"));
  OVTreeViewPicker = MakeControl<TOVTreeViewPicker>(this, TreeViewPanel, QStringLiteral("OVTreeViewPicker"));
  OVTreeViewPicker->SetAlign(alClient);
  OVTreeViewPicker->SetMultiSelect(false);
  OVTreeViewPicker->SetLoadOnDemand(true);
  OVTreeViewPicker->CheckIdMapping = true;
  OVTreeViewPicker->SetDefaultPopupMenuEnabled(true);
  OVTreeViewPicker->SetImages(TreeViewImageList);
  OVThreadedLoadNode = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("OVThreadedLoadNode"));
  OVTreeViewPicker->Set_LoadChildrenHandler(OVThreadedLoadNode);
  OVTreeViewPicker->OnChange = [this](TObject*, TOVTreeNode*) { UpdateControls(); };
  // Picture 1 is the second bitmap that AfterConstruction adds to the image list, so the order of
  // the names there and this index must change together. Nodes with another token keep the image
  // they have.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    if (OVTreeViewPicker->GetTokenNode(node) != kResourceGroupToken) return;
    node->SetImageIndex(1);
    node->SetSelectedIndex(1);
  };
  OVTreeViewPicker->OnGetImageIndex = image;
  OVTreeViewPicker->OnGetSelectedIndex = image;

  auto table = [this](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    return made;
  };
  ResourceGroupTable = table("ResourceGroupTable", "BOResourceGroup");
  ResourceGroupTable->SetReadOnly(true);
  SiteTable = table("SiteTable", "BOSite");
  WarehouseTable = table("WarehouseTable", "BOWarehouse");
  // Builds one of the two code selectors. They differ in name, captions, table and columns, and
  // share the buttons and the read-only setting.
  auto lookup = [this](const char* name, const char* caption, const char* prompt, TOVTable* data,
                       std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(name));
    dialog->Set_DialogCaption(QString::fromLatin1(caption));
    dialog->Set_PromptCaption(QString::fromLatin1(prompt));
    dialog->Set_OkCaption(QStringLiteral("&OK"));
    dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
    for (const auto& [field, title, width] : columns) {
      TColumn* column = dialog->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      column->Title().SetCaption(QString::fromLatin1(title));
      column->SetWidth(width);
    }
    // Marks the columns added above as the ones to show, instead of a default set derived from the
    // fields of the data set.
    dialog->Get_Columns().SetState(csCustomized);
    dialog->Set_KeyFieldName(QStringLiteral("code"));
    dialog->Set_ReadOnly(true);
    dialog->Set_DataSet(data);
    return dialog;
  };
  SiteLookupDialog = lookup("SiteLookupDialog", "Site Selector", "&Search for Site Code:", SiteTable,
                            {{"code", "Code", 70}, {"description", "Description", 100}});
  WarehouseLookupDialog = lookup("WarehouseLookupDialog", "Warehouse Selector", "&Search for Warehouse Code:",
                                 WarehouseTable, {{"uniqueCode", "Code", 100}, {"description", "Description", 100}});
  ClassTypeDataSet = MakeComponent<TOVRscStringDataSet>(*this, QStringLiteral("ClassTypeDataSet"));
  // A class type's text is found at this base plus the type: 816 for production (116) and 776 for
  // storage (76). AfterConstruction adds the same 700 when it has to fetch the text itself.
  ClassTypeDataSet->SetBaseRscID(700);

  TOVPickerLevelBuilder build(*this);
  // Two structures with the same single level over the same table; BeforeFormIsVisible hands the
  // tree one or the other according to AddMode. A change to the level therefore applies to both
  // modes.
  for (TOVTreeViewPickerStructure** structure : {&TreeViewPickerStructure, &FilteredTreeViewPickerStructure}) {
    *structure = build.Structure(structure == &TreeViewPickerStructure ? QStringLiteral("TreeViewPickerStructure")
                                                                       : QStringLiteral("FilteredTreeViewPickerStructure"));
    // One recursive level is enough for any depth of nesting: child groups are found through
    // resourceGroupParentP and shown by this same level. AfterConstruction must add the fields
    // named here to the table.
    build.Level("1", "0", ResourceGroupTable, "code", kResourceGroupToken,
                {{"id", "resourceGroupParentP", "resourceGroupChildPV.Count()"}})
        ->Recursive = true;
  }

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"OVModalResourceGroupPicker;Height;400;;;0;0", "OVModalResourceGroupPicker;Left;200;;;0;0",
                           "OVModalResourceGroupPicker;Top;200;;;0;0", "OVModalResourceGroupPicker;Width;300;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
  // The two loops give eight entries, four for each lookup dialog, such as
  // "SiteLookupDialog;DlgHeight;400;;;0;0". The first part has to equal the component name given
  // to the dialog above.
  for (const char* dialog : {"SiteLookupDialog", "WarehouseLookupDialog"})
    for (const char* bound : {"DlgHeight;400", "DlgWidth;300", "DlgTop;100", "DlgLeft;100"})
      IniOut->Items().Add(QStringLiteral("%1;%2;;;0;0").arg(QLatin1String(dialog), QLatin1String(bound)));
}

// Completes what needs the finished components: table fields, pictures and the type list. It also
// clears the initial node and Context, so values a caller wants to pass must be assigned after
// construction.
void TOVModalResourceGroupPicker::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  for (const char* field : {"id", "code", "resourceGroupParentP", "resourceGroupChildPV.Count()"})
    ResourceGroupTable->AddFieldByName(QString::fromLatin1(field));
  ResourceGroupTable->FieldByName(QStringLiteral("id"))->SetReadOnly(true);
  // Includes the code that the lookup button reads and LocateSite searches, besides the columns of
  // the selector.
  for (const char* field : {"id", "code", "description", "uniqueCode"}) SiteTable->AddFieldByName(QString::fromLatin1(field));
  for (const char* field : {"id", "code", "description", "uniqueCode", "siteP.code"})
    WarehouseTable->AddFieldByName(QString::fromLatin1(field));
  // The order fixes the picture numbers: the site bitmap is 0 and the resource group bitmap 1, the
  // number used by the tree's image handler.
  for (const char* name : {"COVBMP_CLASS_SITE", "COVBMP_CLASS_RESOURCE_GROUP"})
    AddImageToList(TreeViewImageList, QString::fromLatin1(name), nullptr);
  InitialToken.clear();
  InitialRecordID = COVAPIInvalidRecordID;
  Context = nullptr;
  ResourceTypeComboBox->Items().Clear();
  // Production goes in first and storage second. The rest of the form tests the list's index and
  // not the type, so reordering these two would swap sites and warehouses and store the wrong
  // ObjectType.
  for (int32_t type : {kProductionResourceType, kStorageResourceType}) {
    QString text = ClassTypeDataSet->LookupKey(type);
    if (text.isEmpty()) text = Text(700 + type);
    ResourceTypeComboBox->Items().Add(text);
  }
  // Restored after the items are in, because an index can't select from an empty list.
  // LoadClassContext does not read this property; this is its one reader.
  ResourceTypeComboBox->SetItemIndex(ReadIndex(ResourceTypeComboBox->Name() + QStringLiteral("_ItemIndex"), 0));
}

// Uses the internationalization service when there is one and falls back to the plain resource
// lookup otherwise, so captions also appear without the service.
QString TOVModalResourceGroupPicker::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : GetResMsg(id);
}

// Reads the property through its text, so a number stored as a string works as well as a stored
// integer. Text that is no integer, an empty one included, gives the fallback: "1" yields 1, while
// "" with fallback 0 yields 0.
int32_t TOVModalResourceGroupPicker::ReadIndex(const QString& property, int fallback) {
  bool valid = false;
  const int value = ReadPersistentPropertyWithDefault(property, OleVariant(int32_t(fallback))).ToString().toInt(&valid);
  return valid ? value : fallback;
}

// Restores the parent choice and the radio buttons after the base class has loaded its part.
// Property names are the control's name plus a suffix and must match those written by
// SaveClassContext.
void TOVModalResourceGroupPicker::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  ResourceGroupRadioGroup->SetItemIndex(ReadIndex(ResourceGroupRadioGroup->Name() + QStringLiteral("_ItemIndex"), 0));
  // Applied explicitly, so that the tree's visibility and the buttons match the restored choice
  // even if setting the index raises no click.
  UpdateParentChoice();
  // A stored Boolean may come back as a word or as a number, and automation's true is -1, hence
  // the three accepted spellings. Anything else, empty text included, counts as false.
  const auto readChecked = [this](TOVRadioButton* button, bool fallback) {
    const OleVariant stored =
        ReadPersistentPropertyWithDefault(button->Name() + QStringLiteral("_Checked"), OleVariant(fallback));
    const QString text = stored.ToString().toLower();
    return text == QStringLiteral("true") || text == QStringLiteral("1") || text == QStringLiteral("-1");
  };
  // The resource button is asked first and wins if both are stored as true. With nothing stored
  // the fallbacks select the group button; with both stored as false the current state stays.
  if (readChecked(AddResourceRadioButton, false))
    AddResourceRadioButton->SetChecked(true);
  else if (readChecked(AddResourceGroupRadioButton, true))
    AddResourceGroupRadioButton->SetChecked(true);
}

// Writes the four choices that outlast the dialog. The code, the location and the focused group
// are not kept. The base class goes last here and first in LoadClassContext.
void TOVModalResourceGroupPicker::SaveClassContext() {
  WritePersistentProperty(ResourceGroupRadioGroup->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(ResourceGroupRadioGroup->ItemIndex())));
  WritePersistentProperty(AddResourceGroupRadioButton->Name() + QStringLiteral("_Checked"),
                          OleVariant(AddResourceGroupRadioButton->Checked()));
  WritePersistentProperty(AddResourceRadioButton->Name() + QStringLiteral("_Checked"),
                          OleVariant(AddResourceRadioButton->Checked()));
  WritePersistentProperty(ResourceTypeComboBox->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(ResourceTypeComboBox->ItemIndex())));
  TOVDataModalForm::SaveClassContext();
}

// Prepares the tree from the values set by the caller. Structure and filter come before the tables
// and the tree are opened, so that the first load already follows them.
void TOVModalResourceGroupPicker::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  OVTreeViewPicker->SetPickerStructure(AddMode ? TreeViewPickerStructure : FilteredTreeViewPickerStructure);
  // Drops the group with exactly this code from the tree, so it can't be chosen as a parent. An
  // empty ExcludedCode adds no filter.
  if (!ExcludedCode.isEmpty())
    AddOVFilter(*ResourceGroupTable, QStringLiteral("code"), ovapicoNotEqual, OleVariant(ExcludedCode))->ExactMatch =
        true;
  AddPanel->SetVisible(AddMode);
  UpdateControls();
  ResourceGroupTable->Open();
  OVTreeViewPicker->Open();
  // Gives the tree a focused group from the start, which the parent choice needs before OK is
  // enabled. With an empty tree nothing is selected.
  if (TOVTreeNodes* nodes = OVTreeViewPicker->GetTreeNodes(); nodes && nodes->GetFirstNode())
    OVTreeViewPicker->Tree().SetSelection(nodes->GetFirstNode());
  // Run again after the selection, because the first UpdateControls above could not yet count the
  // focused node.
  UpdateParentChoice();
  // Replaces the first-node selection by the caller's node. The tree loads on demand, so the path
  // is expanded first to bring the node in before it gets the focus.
  if (!InitialToken.isEmpty()) {
    OVTreeViewPicker->ExpandTo(InitialToken, OleVariant(InitialRecordID));
    OVTreeViewPicker->SetFocused(InitialToken, OleVariant(InitialRecordID));
  }
}

// Recomputes captions, enabling and the OK button from the controls and changes no entry, so it
// may be called at any time and repeatedly. In add mode, a resource of type 0 with code "A1" and
// no site makes locationOK false, which leaves just Cancel.
void TOVModalResourceGroupPicker::UpdateControls() {
  const int type = ResourceTypeComboBox->ItemIndex();
  // With no type selected the index is -1 and the label keeps its caption.
  if (type == 0) SiteWarehouseLabel->SetCaption(Text(SSelectSite));
  if (type == 1) SiteWarehouseLabel->SetCaption(Text(SSelectWarehouse));
  const bool addResource = AddResourceRadioButton->Checked();
  ResourceTypeComboBox->setEnabled(addResource);
  SiteWarehouseEdit->SetEnabled(addResource);
  // These stay true outside add mode, where the panel with the entries is hidden and must not hold
  // back OK.
  bool typeOK = true, codeOK = true, locationOK = true;
  if (AddMode) {
    typeOK = AddResourceGroupRadioButton->Checked() || type >= 0;
    // Trimmed as in FillContext, so a code of blanks counts as missing.
    codeOK = !EditCode->Text().trimmed().isEmpty();
    locationOK = !addResource || !SiteWarehouseEdit->Text().trimmed().isEmpty();
  }
  // With a parent wanted, a node must be focused. Without one, codeOK is taken, which adds no
  // condition because ok requires it anyway.
  const bool parentOK = ResourceGroupRadioGroup->ItemIndex() == 1 ? !OVTreeViewPicker->GetFocusedToken().isEmpty()
                                                                  : codeOK;
  const bool ok = codeOK && parentOK && typeOK && locationOK;
  ModalButtonBar->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

// Shows the tree just while a parent group is wanted. Hiding it leaves its focused node in place,
// so switching back finds the earlier choice again.
void TOVModalResourceGroupPicker::UpdateParentChoice() {
  UpdateControls();
  TreeViewPanel->SetVisible(ResourceGroupRadioGroup->ItemIndex() == 1);
}

void TOVModalResourceGroupPicker::RadioButtonClick(TObject*) { UpdateControls(); }
void TOVModalResourceGroupPicker::SomethingChanged(TObject*) { UpdateControls(); }
void TOVModalResourceGroupPicker::ResourceGroupRadioGroupClick(TObject*) { UpdateParentChoice(); }

void TOVModalResourceGroupPicker::ResourceTypeComboBoxChange(TObject*) {
  // A site's code means nothing among warehouses, and the other way round, so the location must be
  // chosen anew. OK stays off until then if a resource is being added.
  SiteWarehouseEdit->SetText(QString());
  UpdateControls();
}

// Lets the user pick a site or warehouse by the current type and puts its code in the edit.
// Cancelling the selector leaves the text as it was.
void TOVModalResourceGroupPicker::SiteWarehouseEditButtonClick(TObject*) {
  const int type = ResourceTypeComboBox->ItemIndex();
  if (type < 0) return;
  TOVDBLookupDialog* dialog = type == 0 ? SiteLookupDialog : WarehouseLookupDialog;
  TOVTable* data = type == 0 ? SiteTable : WarehouseTable;
  // Must be the field that LocateSite or LocateWarehouse searches, since FillContext finds the
  // record again from this text alone.
  const QString field = type == 0 ? QStringLiteral("code") : QStringLiteral("uniqueCode");
  data->Open();
  // Closes the table on each way out, an exception included. It runs at the end of the method, so
  // the field below is still read from the open table.
  struct TCloseAtExit {
    TOVTable* data;
    ~TCloseAtExit() { data->Close(); }
  } closeAtExit{data};
  if (dialog->Execute()) SiteWarehouseEdit->SetText(data->FieldByName(field)->AsString());
}

// Closes the dialog on Cancel, or on OK once the context is filled. If filling throws, the message
// is shown and no modal result is set, so the dialog stays open for another try. Context counts
// only after mrOk, as a failure can leave it partly written.
void TOVModalResourceGroupPicker::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
    return;
  }
  if (button != ovmbOk) return;
  try {
    FillContext();
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
    return;
  }
  SetModalResult(mrOk);
}

void TOVModalResourceGroupPicker::FillContext() {
  // Without a context there is nothing to fill, and OK still closes the dialog with mrOk.
  if (!Context) return;
  const int type = ResourceTypeComboBox->ItemIndex();
  if (AddResourceRadioButton->Checked())
    Context->ObjectType = type == 0 ? kProductionResourceType : kStorageResourceType;
  else
    Context->ObjectType = kResourceGroupType;
  Context->Code = EditCode->Text().trimmed();
  // The focused key is taken as a group id only after the token confirms that the node is a
  // resource group; otherwise the invalid id stands in.
  const bool groupFocused = OVTreeViewPicker->GetFocusedToken() == kResourceGroupToken;
  const int32_t focused = groupFocused ? int32_t(OVTreeViewPicker->GetFocusedKeyFieldValue().ToInt64())
                                       : COVAPIInvalidRecordID;
  if (groupFocused) {
    // Leaves the resource group table open and positioned on the focused group.
    ResourceGroupTable->Open();
    ResourceGroupTable->SetRecordID(focused);
  }
  // The radio choice decides, not the focus: with group 12 focused but "Has No Parent Resource
  // Group" chosen, the result is COVAPIInvalidRecordID.
  Context->ParentGroupID = ResourceGroupRadioGroup->ItemIndex() == 1 ? focused : COVAPIInvalidRecordID;
  const QString location = SiteWarehouseEdit->Text();
  // The same index that chose the selector chooses the table to search. Without a type no table is
  // opened.
  Context->LocationID = type == 0   ? LocateSite(location)
                        : type == 1 ? LocateWarehouse(location)
                                    : COVAPIInvalidRecordID;
}

// Finds the id of the record whose field holds the code, or COVAPIInvalidRecordID when there is
// none. The id is evaluated before the guard closes the table. The table ends up closed even if it
// was open on entry.
int32_t TOVModalResourceGroupPicker::LocateByCode(TOVTable* table, const QString& field, const QString& code) {
  table->Open();
  struct TCloseAtExit {
    TOVTable* table;
    ~TCloseAtExit() { table->Close(); }
  } closeAtExit{table};
  return table->Locate(field, OleVariant(code), {}) ? table->GetRecordID() : COVAPIInvalidRecordID;
}

int32_t TOVModalResourceGroupPicker::LocateSite(const QString& code) {
  return LocateByCode(SiteTable, QStringLiteral("code"), code);
}

int32_t TOVModalResourceGroupPicker::LocateWarehouse(const QString& code) {
  // Warehouses are searched by uniqueCode, the value the lookup button put in the edit, and not by
  // code as sites are.
  return LocateByCode(WarehouseTable, QStringLiteral("uniqueCode"), code);
}
