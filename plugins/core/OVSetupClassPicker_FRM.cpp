// The setup class selector.
//
// - `TOVSetupClassPicker` (`OVSetupClassPicker_FRM`, `TOVSetupClassPickerDataModule`): setup classes and values; a
//   selected value also publishes "BOSetupValue.SetupClassP". Steering ("AllowDrag", "NodeDeleted", "NodeAdded",
//   "NodeLocate") is read on the immediate notification only; an entry that is no [token, id] pair is ignored.

#include "plugins/core/OVSetupClassPicker_FRM.h"

#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/ImgList.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"
#include "plugins/core/OVSetupClassPicker_DM.h"

namespace {

// These texts name the tree levels, select the table in AddSetupNode and go out as entry names in
// the master context, so hosts depend on their exact spelling.
const QString kSetupClassToken = QStringLiteral("BOSetupClass.Id");
const QString kSetupValueToken = QStringLiteral("BOSetupValue.Id");

const TFormResourceRegistration setupClassPickerResource(TOVSetupClassPicker::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVSetupClassPicker&>(instance);
  form.SetBounds(form.Left(), form.Top(), 240, 360);
});
const TOVDataAppletClassRegistration<TOVSetupClassPicker> setupClassPickerOperations;

}  // namespace

// Makes the controls only. Tables, levels and event handlers follow in AfterConstruction, and the
// picker stays inactive until then.
TOVSetupClassPicker::TOVSetupClassPicker(const TOVContainedFormArgs& args) : TOVPickerAppletForm(args) {
  SetupClassPickerImageList = new TImageList(this);
  SetupClassPickerImageList->SetName(QStringLiteral("SetupClassPickerImageList"));
  SetupClassPicker = MakeControl<TOVTreeViewPicker>(this, this, QStringLiteral("SetupClassPicker"));
  SetupClassPicker->SetAlign(alClient);
  SetupClassPicker->SetMultiSelect(false);
  // Children are fetched when they are needed, through the loader attached below. A record may
  // thus have no node in the tree yet.
  SetupClassPicker->SetLoadOnDemand(true);
  SetupClassPicker->CheckIdMapping = true;
  SetupClassPicker->SetDefaultPopupMenuEnabled(true);
  SetupClassPicker->TreeSetDragMode(dmManual);
  SetupClassPicker->SetImages(SetupClassPickerImageList);
  SetupPickerThreadedLoadNode = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("SetupPickerThreadedLoadNode"));
  SetupClassPicker->Set_LoadChildrenHandler(SetupPickerThreadedLoadNode);
  SetupClassDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SetupClassDataSource"));
  SetupValueDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SetupValueDataSource"));
}

TOVSetupClassPicker::~TOVSetupClassPicker() = default;

void TOVSetupClassPicker::RequiredClasses(TOVRequiredClassesList& list) {
  TOVPickerAppletForm::RequiredClasses(list);
  for (const char* name : {"BOSetupClass", "BOSetupValue"}) list.Add(QString::fromLatin1(name), false, false);
}

// The order matters: the data module comes first because the data sources and levels point to its
// tables, and the picker is activated last, when its structure and handlers are in place.
void TOVSetupClassPicker::AfterConstruction() {
  TOVPickerAppletForm::AfterConstruction();
  AllowDrag = false;
  DataModule = TDataModule::Create<TOVSetupClassPickerDataModule>(this);
  // The position in this list is the image number that ImageIndexOfToken returns: site 0, class 1,
  // value 2. A new image belongs at the end, or the numbers shift.
  for (const char* name : {"COVBMP_CLASS_SITE", "COVBMP_CLASS_SETUP_CLASS", "COVBMP_CLASS_SETUP_VALUE"})
    AddImageToList(SetupClassPickerImageList, QString::fromLatin1(name), nullptr);
  SetupClassDataSource->SetDataSet(DataModule->SetupClassTable);
  SetupValueDataSource->SetDataSet(DataModule->SetupValueTable);
  TOVPickerLevelBuilder build(*this);
  SetupClassPickerStructure = build.Structure(QStringLiteral("SetupClassPickerStructure"));
  build.Level("1", "0", DataModule->SetupClassTable, "code", kSetupClassToken, {});
  // The link names the id of the class, the field of the value that holds this id, and the class's
  // count of values. All three must be among the fields the data module adds.
  build.Level("1.1", "1", DataModule->SetupValueTable, "code", kSetupValueToken,
              {{"id", "setupClassP", "setupValuePV.Count()"}});
  SetupClassPicker->SetPickerStructure(SetupClassPickerStructure);

  SetupClassPicker->OnSelectionChanged = [this](TObject*) { RefreshContext(); };
  // Serves both image events and sets both indexes each time, so a node looks the same whether
  // selected or not. A token without an image leaves the node untouched.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const int index = ImageIndexOfToken(SetupClassPicker->GetTokenNode(node));
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  SetupClassPicker->OnGetImageIndex = image;
  SetupClassPicker->OnGetSelectedIndex = image;
  // The form keeps ownership of the drag object and the tree gets a plain pointer. The object
  // lives until the next drag replaces it or the form goes away.
  SetupClassPicker->OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
    m_dragObject.reset(MakeDragObject(SetupClassPickerImageList, &SetupClassPicker->Tree()));
    dragObject = m_dragObject.get();
  };
  SetupClassPicker->SetActive(true);
}

// ---- the selector protocol

bool TOVSetupClassPicker::GetDragEnabled() { return SetupClassPicker->TreeGetDragMode() == dmAutomatic; }

// The tree's drag mode is itself the state: GetDragEnabled reads it back from there, and the
// AllowDrag member is not changed.
void TOVSetupClassPicker::SetDragEnabled(bool value) { SetupClassPicker->TreeSetDragMode(value ? dmAutomatic : dmManual); }

int32_t TOVSetupClassPicker::GetSelectedCount() { return SetupClassPicker->GetSelectedCount(); }

// The parent and the text are not used, since the node is made from the record itself.
void TOVSetupClassPicker::NodeAdded(const QString&, int32_t, const QString& token, int32_t recordID, const QString&) {
  AddSetupNode(token, recordID);
}

void TOVSetupClassPicker::NodeDeleted(const QString& token, int32_t recordID) {
  SetupClassPicker->DeleteNode(token, OleVariant(recordID));
}

// Expands first, because with loading on demand the node may not exist until its parents have been
// opened.
void TOVSetupClassPicker::LocateNode(const QString& token, int32_t recordID) {
  SetupClassPicker->ExpandTo(token, OleVariant(recordID));
  SetupClassPicker->SetFocused(token, OleVariant(recordID));
}

// Adds a node from the stored record: the table is opened, placed on the record and handed to the
// picker, which reads the current row. A token of neither level does nothing.
void TOVSetupClassPicker::AddSetupNode(const QString& token, int32_t recordID) {
  TDataSource* source = token == kSetupClassToken   ? SetupClassDataSource
                        : token == kSetupValueToken ? SetupValueDataSource
                                                    : nullptr;
  if (!source) return;
  // The cast holds because AfterConstruction gives both sources a TOVTable.
  auto& table = static_cast<TOVTable&>(*source->DataSet());
  table.Open();
  table.SetRecordID(recordID);
  SetupClassPicker->AddNode(table, token, true);
  // The table is left closed; RefreshContext opens the value table again when it needs it.
  table.Close();
  RefreshPicker();
}

// The busy state is ended on both paths, and a failed refresh is still passed on to the caller.
void TOVSetupClassPicker::RefreshPicker() {
  StartBusy();
  try {
    SetupClassPicker->Refresh();
  } catch (...) {
    EndBusy();
    throw;
  }
  EndBusy();
}

int TOVSetupClassPicker::ImageIndexOfToken(const QString& token) {
  if (token == kSiteToken) return 0;
  if (token == kSetupClassToken) return 1;
  if (token == kSetupValueToken) return 2;
  return -1;
}

// Publishes the selection anew on each change. The context is cleared first and the details are
// notified even when nothing is selected, so they also learn of an empty selection. Without a
// master interface nothing happens.
void TOVSetupClassPicker::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  OleCheck(context->Clear());
  const int count = SetupClassPicker->GetSelectedCount();
  if (count > 0 && SetupClassPicker->GetFocusedNodeDatasource()) {
    for (int i = 0; i < count; ++i) {
      const QString token = SetupClassPicker->GetSelectedToken(i);
      const int32_t id = SetupClassPicker->GetSelectedKeyFieldValue(i).ToInteger();
      OleCheck(context->Add(token, 0, OleVariant(id)));
      // A class needs only its own entry. A value adds its class as well: value 7 of class 3 gives
      // "BOSetupValue.Id" 7 and "BOSetupValue.SetupClassP" 3, the latter read from the value's
      // record.
      if (token != kSetupValueToken) continue;
      TOVTable& values = *DataModule->SetupValueTable;
      if (!values.Active()) values.Open();
      values.SetRecordID(id);
      OleCheck(context->Add(QStringLiteral("BOSetupValue.SetupClassP"), 0,
                            OleVariant(values.FieldByName(QStringLiteral("setupClassP"))->AsInteger())));
    }
  }
  NotifyAllDetails();
}

// Handles deletion, addition and location in that order, so one notification can add a node and
// then move the focus to it. The first three entries count only with exactly one value; of several
// "NodeLocate" values the first is used.
void TOVSetupClassPicker::Notified(IOVMasterData* master, bool stability) {
  TOVPickerAppletForm::Notified(master, stability);
  if (stability) return;
  if (const auto drag = ValuesOf(master, QStringLiteral("AllowDrag")); drag.size() == 1) {
    AllowDrag = drag[0].ToBool();
    if (AllowDrag) SetupClassPicker->TreeSetDragMode(dmAutomatic);
  }
  QString token;
  int32_t id = 0;
  // A value that is no node address is ignored, as for "NodeAdded".
  if (const auto deleted = ValuesOf(master, QStringLiteral("NodeDeleted"));
      deleted.size() == 1 && NodeAddress(deleted[0], token, id))
    SetupClassPicker->DeleteNode(token, OleVariant(id));
  if (const auto added = ValuesOf(master, QStringLiteral("NodeAdded"));
      added.size() == 1 && NodeAddress(added[0], token, id))
    AddSetupNode(token, id);
  if (const auto located = ValuesOf(master, QStringLiteral("NodeLocate"));
      !located.empty() && NodeAddress(located[0], token, id))
    LocateNode(token, id);
}

void TOVSetupClassPicker::TransactionRefreshed() {
  TOVPickerAppletForm::TransactionRefreshed();
  RefreshPicker();
}

// The tables are refreshed before the tree, so that the tree is rebuilt from the data as it stands
// after the rollback.
void TOVSetupClassPicker::TransactionRollbackCompleted() {
  TOVPickerAppletForm::TransactionRollbackCompleted();
  DataModule->RefreshTables();
  RefreshPicker();
}
