// The custom data browser.
//
// - `TOVClassDetailsList` holds a `TOVClassDetails` per class of a transaction's session, by class id (binary
//   search): parent, first global index (else, for "_DBTransaction", its own Index field) and the others, virtual,
//   subclasses, browsable (class access 3 hides a class; a class with subclasses needs every one browsable;
//   otherwise not virtual) and its state image, the display key (the default index's fields, a reference replaced
//   by its class's key parts, memoised so that a reference cycle ends; "uniqueCode" when nothing else) and whether
//   the class or an ancestor has "BOUDF" rows (read by a direct client-library cursor on the transaction).
// - `TOVCustomDataBrowserForm` (a `TOVDataAppletForm`; never a verb itself) shows one class: `SelectClass` points
//   the module's `DetailTable` at a browsable class (else `ClearClass`); `BuildDetailFields` makes a field per
//   described field with the access that applies in the document's plan ("cls" only for a class with subclasses;
//   enumerations as "<f>._Lookup_" lookups over a `TOVEnumLookupDataSet` each, sorted by their value through a
//   substitute sort; references as their key parts "f.k" with the joined text of `GetForeignKeyFieldText`, "[a, b]"
//   for two parts; durations in the expanded text), columns in name order then the user-defined fields, ellipsis
//   buttons on writable dates and references; `PickFieldValue` runs the date dialog or the record picker
//   `FKLookupDialog` over `LookupTable` ("id" and the key columns, caption 15670; 15671 for a class that is not
//   browsable); an insert into a virtual class is refused with 15672; a field of access 2 is writable only while
//   inserting; the entry form (`DataEntryAppletTool`) stacks a label and a data-aware control per grid column; the
//   grid and entry-form buttons never hide both parts; the current record is published under its class key and
//   every ancestor's, with a reference under the cursor and "COV_PSU_ClassName". "GridVisible", "DataEntryVisible",
//   "DataEntryWidth" in the class context. The platform gained `TDBImage` (a field's picture) for binary fields.

#include "osframework/OVCustomDataBrowser_FRM.h"

#include <algorithm>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBMemo_CMP.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "osframework/OVCustomDataBrowser_DM.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration customDataBrowserResource(TOVCustomDataBrowserForm::StaticClass(),
                                                          [](TComponent& form) {
                                                            static_cast<TForm&>(form).resize(560, 320);
                                                          });

enum : int32_t {
  SShowGrid = 15601,
  SShowDataEntry = 15602,
  SSelectColumns = 15603,
  SSelectRecordFrom = 15670,
  SVirtualForeignKey = 15671,
  SVirtualInsert = 15672
};
constexpr int32_t PrefDisplayPrecision = 3;

QStringList Texts(IOVStringList* list) {
  QStringList out;
  if (list)
    for (int32_t i = 0; i < list->Get_Count(); ++i) out << list->Get_Strings(i);
  return out;
}

// The part of a field name before its first ".".
QString BaseName(const QString& name) { return name.section(u'.', 0, 0); }

}  // namespace

// ---- The class details list

TOVClassDetailsList::TOVClassDetailsList(IOVBaseTransaction& transaction) : m_session(transaction.Get_Session()) {
  if (!m_session) return;
  for (const QString& name : Texts(m_session->Get_TableNames().get())) {
    TOVClassDetails d;
    d.ClassName = name;
    d.ClassID = m_session->GetClassID(name);
    d.ParentClassID = m_session->GetParentClassID(d.ClassID);
    if (d.ParentClassID != COVAPIInvalidClassID) d.ParentClassName = m_session->GetClassName(d.ParentClassID);
    const QStringList indexes = Texts(m_session->GetGlobalIndexNames(d.ClassID).get());
    if (!indexes.isEmpty()) d.IndexName = indexes.first();
    if (indexes.size() >= 2) d.OtherIndexNames = indexes.mid(1);
    if (indexes.isEmpty() && name == u"_DBTransaction") {
      int32_t count = 0;
      const OAFieldDescription* fields = m_session->GetFieldDescriptions(d.ClassID, true, count);
      for (int32_t i = 0; i < count; ++i)
        if (fields[i].type == OA_TYPE_INDEX &&
            ConvertAPIStringToWideString(fields[i].relatedClass).compare(name, Qt::CaseInsensitive) == 0) {
          d.IndexName = ConvertAPIStringToWideString(fields[i].name);
          break;
        }
    }
    d.IsVirtual = m_session->GetClassIsVirtual(d.ClassID) || name == u"_DBTrnOperation";
    m_records.push_back(std::move(d));
  }
  std::sort(m_records.begin(), m_records.end(),
            [](const TOVClassDetails& a, const TOVClassDetails& b) { return a.ClassID < b.ClassID; });
  for (TOVClassDetails& d : m_records)
    if (TOVClassDetails* parent = Find(d.ParentClassID)) parent->HasSubclasses = true;
  for (TOVClassDetails& d : m_records) {
    std::vector<int32_t> visiting;
    d.Browsable = IsBrowsable(d, visiting);
    d.State = !d.Browsable ? 2 : d.IndexName.isEmpty() ? 1 : 0;
  }
  for (TOVClassDetails& d : m_records) KeyFieldsOf(d);
  MarkUserDefinedFields(transaction);
}

TOVClassDetails* TOVClassDetailsList::Find(int32_t classID) {
  if (classID == COVAPIInvalidClassID) return nullptr;
  const auto it = std::lower_bound(m_records.begin(), m_records.end(), classID,
                                   [](const TOVClassDetails& d, int32_t id) { return d.ClassID < id; });
  return it != m_records.end() && it->ClassID == classID ? &*it : nullptr;
}

TOVClassDetails* TOVClassDetailsList::FindByName(const QString& className) {
  return m_session && !className.isEmpty() ? Find(m_session->GetClassID(className)) : nullptr;
}

bool TOVClassDetailsList::IsBrowsable(TOVClassDetails& details, std::vector<int32_t>& visiting) {
  if (m_session->GetClassAccess(details.ClassID, true) == 3) return false;
  if (!details.HasSubclasses) return !details.IsVirtual;
  if (std::find(visiting.begin(), visiting.end(), details.ClassID) != visiting.end()) return false;
  visiting.push_back(details.ClassID);
  bool browsable = true;
  for (TOVClassDetails& child : m_records)
    if (child.ParentClassID == details.ClassID && !IsBrowsable(child, visiting)) browsable = false;
  visiting.pop_back();
  return browsable;
}

const QStringList& TOVClassDetailsList::KeyFieldsOf(TOVClassDetails& details) {
  if (details.KeyFields) return *details.KeyFields;
  details.KeyFields.emplace();  // a reference cycle meets this empty list
  QStringList keys;
  for (const QString& name : Texts(m_session->GetIndexFieldNames(details.ClassID, QString(), false).get())) {
    if (name == u"id") continue;
    const OAFieldDescription* description = m_session->GetFieldDescription(details.ClassID, name, false);
    TOVClassDetails* referenced =
        IsRealFieldDescription(description) && description->type == OA_TYPE_REFERENCE
            ? FindByName(ConvertAPIStringToWideString(description->relatedClass))
            : nullptr;
    if (!referenced) {
      keys << name;
      continue;
    }
    const QStringList sub = KeyFieldsOf(*referenced);
    if (sub.isEmpty()) keys << name;
    for (const QString& k : sub) keys << name + u'.' + k;
  }
  if (keys.isEmpty() && IsRealFieldDescription(m_session->GetFieldDescription(details.ClassID, QStringLiteral("uniqueCode"), false)))
    keys << QStringLiteral("uniqueCode");
  details.KeyFields = keys;
  return *details.KeyFields;
}

QString TOVClassDetailsList::ReferenceText(TOVClassDetails* referenced, TField& reference) {
  if (reference.IsNull()) return {};
  const QStringList keys = referenced ? KeyFieldsOf(*referenced) : QStringList();
  if (keys.isEmpty()) return reference.AsString();
  QStringList parts;
  for (const QString& key : keys) {
    TField* part = reference.DataSet()->FindField(reference.FieldName() + u'.' + key);
    parts << (part ? part->DisplayText() : QString());
  }
  const QString text = parts.join(QStringLiteral(", "));
  return keys.size() >= 2 ? u'[' + text + u']' : text;
}

void TOVClassDetailsList::MarkUserDefinedFields(IOVBaseTransaction& transaction) {
  if (m_session->GetClassID(QStringLiteral("BOUDF")) != COVAPIInvalidClassID) {
    const TOVAPIString classType(QStringLiteral("classType"));
    const OAString fields[] = {classType.Get()};
    const OAHandle cursor = OACreateCursor(transaction.Get_Handle(), TOVAPIString(QStringLiteral("BOUDF")).Get(),
                                           fields, 1, TOVAPIString(QStringLiteral("primaryPV")).Get(), OA_NULL_HANDLE);
    if (cursor != COVAPINullHandle) {
      for (int32_t status = OAGotoFirst(cursor); status == 0; status = OAGotoNext(cursor)) {
        OARecordValues record{};
        if (OAGetCurrentValues(cursor, &record) == 0)
          if (TOVClassDetails* d = Find(record.values[0].value.asInt)) d->HasUDFs = true;
      }
      OAReleaseCursor(cursor);
    }
  }
  // Ancestors first: the list is by id, not by depth, so walk each class's chain.
  for (TOVClassDetails& d : m_records)
    for (TOVClassDetails* a = Find(d.ParentClassID); a && !d.HasUDFs; a = Find(a->ParentClassID))
      if (a->HasUDFs) d.HasUDFs = true;
}

// ---- The form

TOVCustomDataBrowserForm::TOVCustomDataBrowserForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  DetailDataSource = new TDataSource(this);
  DetailDataSource->SetName(QStringLiteral("DetailDataSource"));
  DataGridAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("DataGridAppletTool"));
  DataGridAppletTool->SetAlign(alClient);
  DataGridAppletTool->SetSizeable(false);
  MasterNavigator = MakeControl<TOVDBNavigator>(this, DataGridAppletTool, QStringLiteral("MasterNavigator"));
  MasterNavigator->SetAlign(alTop);
  MasterNavigator->SetHeight(22);
  MasterNavigator->SetVisible(TNavButtonSet{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbPost, nbCancel});
  MasterNavigator->SetDataSource(DetailDataSource);
  DetailDBGrid = MakeControl<TOVDBGrid>(this, DataGridAppletTool, QStringLiteral("DetailDBGrid"));
  DetailDBGrid->SetAlign(alClient);
  DetailDBGrid->SetDataSource(DetailDataSource);
  DetailDBGrid->SetAllowDragDrop(false);
  DetailDBGrid->SetMultiDepthSortKey(ovmkCTRL);
  DetailDBGrid->SetModifierKey(ovmkSHIFT);
  DetailDBGrid->OnColEnter = [this](TObject*) { PublishContext(); };
  DetailDBGrid->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
  DetailDBGrid->OnEditButtonClick = [this](TObject*) { DetailDBGridEditButtonClick(); };
  DetailTableSorter = new TOVTableSorter(this);
  DetailTableSorter->SetName(QStringLiteral("DetailTableSorter"));
  DetailTableSorter->Set_SortDepth(2);
  DetailTableSorter->SetDBGrid(DetailDBGrid);
  DetailUDFAdder = new TOVUDFAdder(this);
  DetailUDFAdder->SetName(QStringLiteral("DetailUDFAdder"));
  DetailUDFAdder->Set_DataSource(DetailDataSource);
  DetailUDFAdder->SetDBGrid(DetailDBGrid);
  DataEntryAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("DataEntryAppletTool"));
  DataEntryAppletTool->SetAlign(alRight);
  DataEntryAppletTool->SetWidth(200);
  DataEntryAppletTool->SetSizeable(true);
  DataEntryScrollBox = MakeControl<TScrollBox>(this, DataEntryAppletTool, QStringLiteral("DataEntryScrollBox"));
  DataEntryScrollBox->SetAlign(alClient);
  DataEntryScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DetailPopupMenu = new TPopupMenu(this);
  DetailPopupMenu->SetName(QStringLiteral("DetailPopupMenu"));
  DetailPopupMenu->OnPopup = [this](TObject*) { DetailPopupMenuPopup(); };
  DetailDBGrid->SetPopupMenu(DetailPopupMenu);
  DataEntryScrollBox->SetPopupMenu(DetailPopupMenu);
  FKLookupDialog = new TOVDBLookupDialog(this);
  FKLookupDialog->SetName(QStringLiteral("FKLookupDialog"));
  FKLookupDialog->Set_KeyFieldName(QStringLiteral("id"));
  FKLookupDialog->Set_ReadOnly(true);
  FKLookupDialog->Set_DialogCaption(QStringLiteral("Selector"));
  FKLookupDialog->Set_PromptCaption(QStringLiteral("&Search for"));
  FKLookupDialog->Set_OkCaption(QStringLiteral("&OK"));
  FKLookupDialog->Set_CancelCaption(QStringLiteral("&Cancel"));
  FKLookupDialog->Set_BorderStyle(bsSizeToolWin);
  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  TOVColumnChooserDialogCaptions& captions = ColumnChooserDialog->Captions();
  captions.Set(ovccDialog, QStringLiteral("Column Selector"));
  captions.Set(ovccCheckList, QStringLiteral("Select the columns you want to display in the grid:"));
  captions.Set(ovccOkButton, QStringLiteral("OK"));
  captions.Set(ovccCancelButton, QStringLiteral("Cancel"));
  captions.Set(ovccApplyButton, QStringLiteral("Apply"));
  captions.Set(ovccCheckAllHint, QStringLiteral("Select all columns"));
  captions.Set(ovccUncheckAllHint, QStringLiteral("Uncheck all columns"));
  captions.Set(ovccMoveUpHint, QStringLiteral("Move column to the left"));
  captions.Set(ovccMoveDownHint, QStringLiteral("Move column to the right"));
}

TOVCustomDataBrowserForm::~TOVCustomDataBrowserForm() {
  m_destroying = true;
  DetailDataSource->OnStateChange = nullptr;
  DetailDataSource->OnDataChange = nullptr;
  ClearDataEntryControls();
  DetailDBGrid->Columns().Clear();
  DetailDataSource->SetDataSet(nullptr);
  FreeLookupDataSets();
  delete DataModule;
  DataModule = nullptr;
}

std::unique_ptr<TOVClassDetailsList> TOVCustomDataBrowserForm::BuildClassDetailsList(IOVBaseTransaction& transaction) {
  return std::make_unique<TOVClassDetailsList>(transaction);
}

void TOVCustomDataBrowserForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVIntlService> intl = GetIntlService();
  const auto text = [&intl](int32_t id) { return intl ? intl->GetResMsg(id) : QString(); };
  StartToolbarButtonGroup(true);
  GridButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_OSAPP_GRID_VIEW")), text(SShowGrid), 3);
  EndToolbarButtonGroup();
  StartToolbarButtonGroup(true);
  DataEntryButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_OSAPP_LIST_VIEW")), text(SShowDataEntry), 3);
  EndToolbarButtonGroup();
  SetToolbarButton(GridButton, true, true, true);
  SetToolbarButton(DataEntryButton, true, true, true);
  SavedDataEntryWidth = -1;
  ColumnChooserButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR")), text(SSelectColumns), 6);
  SetToolbarButton(ColumnChooserButton, true, false, false);
  DataModule = TDataModule::Create<TOVCustomDataBrowserDataModule>(this);
  DetailDataSource->SetDataSet(DataModule->DetailTable);
  FKLookupDialog->Set_DataSet(DataModule->LookupTable);
  DataModule->DetailTable->BeforeInsert = [this](TDataSet*) { DetailTableBeforeInsert(); };
  DetailDataSource->OnStateChange = [this](TObject*) {
    if (!m_destroying) DetailStateChanged(DetailDataSource);
  };
  DetailDataSource->OnDataChange = [this](TObject*, TField*) {
    if (!m_destroying) DetailDataChanged(DetailDataSource);
  };
  if (ComPtr<IOVTransaction> transaction = GetTopChangeLogTransaction()) m_classDetails = BuildClassDetailsList(*transaction);
  ShowParts(true, false);
}

TOVClassDetails* TOVCustomDataBrowserForm::FindClassDetails(int32_t classID) {
  return m_classDetails ? m_classDetails->Find(classID) : nullptr;
}

TOVClassDetails* TOVCustomDataBrowserForm::FindClassDetailsByName(const QString& className) {
  return m_classDetails ? m_classDetails->FindByName(className) : nullptr;
}

int32_t TOVCustomDataBrowserForm::GetClassIDByName(const QString& className) {
  ComPtr<IOVSession> session = DataModule ? DataModule->GetSession() : nullptr;
  return session ? session->GetClassID(className) : COVAPIInvalidClassID;
}

const OAFieldDescription* TOVCustomDataBrowserForm::GetClassFieldDescription(int32_t classID, const QString& fieldName) {
  ComPtr<IOVSession> session = DataModule ? DataModule->GetSession() : nullptr;
  return session ? session->GetFieldDescription(classID, fieldName, false) : nullptr;
}

TOVClassDetails* TOVCustomDataBrowserForm::CurrentClassDetails() {
  return DataModule ? FindClassDetailsByName(DataModule->DetailTable->TableName()) : nullptr;
}

int32_t TOVCustomDataBrowserForm::AccessOf(const OAFieldDescription& description, bool actualPlan) const {
  return actualPlan ? description.accessRoot : description.accessVersion;
}

bool TOVCustomDataBrowserForm::DocumentIsOnActualPlan() {
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  return !document || document->Get_IsActualPlan();
}

int32_t TOVCustomDataBrowserForm::DisplayPrecision() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPreferencesService> preferences = browser ? QueryTo<IOVPreferencesService>(browser.get()) : nullptr;
  QString value = QStringLiteral("2");
  if (preferences) preferences->GetPreferenceDef(OleVariant(PrefDisplayPrecision), QStringLiteral("2"), value);
  bool ok = false;
  const int32_t precision = value.toInt(&ok);
  return ok ? precision : 2;
}

// ---- Choosing the class

void TOVCustomDataBrowserForm::SelectClass(TOVClassDetails* details) {
  TOVTable& table = *DataModule->DetailTable;
  if (!details || details->ClassName == table.TableName()) return;
  if (!details->Browsable) {
    ClearClass();
    return;
  }
  StartBusy();
  table.DisableControls();
  struct TDone {
    TOVCustomDataBrowserForm& form;
    ~TDone() {
      form.DataModule->DetailTable->EnableControls();
      form.EndBusy();
    }
  } done{*this};
  DetailDBGrid->Columns().Clear();
  ClearDataEntryControls();
  table.Close();
  table.SetMasterSource(nullptr);
  table.SetIndexName(QString());
  table.SetTableName(details->ClassName);
  table.SetIndexName(details->IndexName);
  BuildDetailFields();
  DetailStateChanged(DetailDataSource);
}

void TOVCustomDataBrowserForm::ClearClass() {
  SetToolbarButton(ColumnChooserButton, true, false, false);
  TOVTable& table = *DataModule->DetailTable;
  table.DisableControls();
  DetailDBGrid->Columns().Clear();
  ClearDataEntryControls();
  table.Close();
  table.SetMasterSource(nullptr);
  table.SetIndexName(QString());
  table.SetTableName(QString());
  table.EnableControls();
}

void TOVCustomDataBrowserForm::UpdateCaption() {
  TOVTable& table = *DataModule->DetailTable;
  QString caption = table.TableName();
  if (TDataSource* master = table.MasterSource(); master && master->DataSet())
    caption += QStringLiteral(" (%1.%2)").arg(static_cast<TOVTable*>(master->DataSet())->TableName(), table.IndexName());
  else if (!table.IndexName().isEmpty())
    caption += QStringLiteral(" (%1)").arg(table.IndexName());
  AddToCompoundAppletCaption(caption);
}

void TOVCustomDataBrowserForm::FreeLookupDataSets() {
  for (TDataSource* source : m_lookupDataSources) delete source;
  m_lookupDataSources.clear();
  for (TOVEnumLookupDataSet* set : m_lookupDataSets) delete set;
  m_lookupDataSets.clear();
}

void TOVCustomDataBrowserForm::BuildDetailFields() {
  UpdateCaption();
  TOVTable& table = *DataModule->DetailTable;
  TOVClassDetails* details = CurrentClassDetails();
  ComPtr<IOVSession> session = DataModule->GetSession();
  int32_t count = 0;
  const OAFieldDescription* fields =
      details && session ? session->GetFieldDescriptions(details->ClassID, true, count) : nullptr;
  DetailDBGrid->Columns().Clear();
  ClearDataEntryControls();
  table.Close();
  while (table.FieldCount() > 0) delete table.Fields()[0];
  DetailTableSorter->SubstituteSorts().Clear();
  FreeLookupDataSets();
  QStringList columns;
  const auto addColumn = [&columns](const QString& name) {
    if (!columns.contains(name)) columns << name;
  };
  const auto applyAccess = [](TField* field, int32_t access) {
    if (access == 3) field->SetVisible(false);
    field->SetReadOnly(access != 1);
  };
  if (count > 0) {
    const bool actualPlan = DocumentIsOnActualPlan();
    table.AddFieldByName(QStringLiteral("id"));
    for (int32_t i = 0; i < count; ++i) {
      const OAFieldDescription& d = fields[i];
      const QString name = ConvertAPIStringToWideString(d.name);
      const int32_t access = AccessOf(d, actualPlan);
      if (name == u"cls") {
        if (details->HasSubclasses && table.AddFieldByName(name)) addColumn(name);
        continue;
      }
      switch (d.type) {
        case OA_TYPE_RECORD_ID:
        case OA_TYPE_INDEX:
          break;
        case OA_TYPE_ENUMERATED: {
          TField* field = table.AddFieldByName(name);
          if (!field) break;
          auto* lookup = new TOVEnumLookupDataSet(this);
          lookup->SetTag(int(m_lookupDataSets.size()));
          lookup->SetDataSet(&table);
          lookup->SetDataField(name);
          m_lookupDataSets.push_back(lookup);
          lookup->Open();
          auto* source = new TDataSource(this);
          source->SetDataSet(lookup);
          m_lookupDataSources.push_back(source);
          auto* text = new TStringField(this);
          text->SetName(table.Name() + name + QStringLiteral("_Lookup_"));
          text->SetFieldName(name + QStringLiteral("._Lookup_"));
          text->SetFieldKind(fkLookup);
          text->SetDisplayLabel(name);
          text->SetSize(lookup->GetTextField() ? lookup->GetTextField()->Size() : 100);
          text->SetKeyFields(name);
          text->SetLookupDataSet(lookup);
          text->SetLookupKeyFields(lookup->GetKeyField() ? lookup->GetKeyField()->FieldName() : QString());
          text->SetLookupResultField(lookup->GetTextField() ? lookup->GetTextField()->FieldName() : QString());
          text->SetDataSet(&table);
          applyAccess(text, access);
          addColumn(text->FieldName());
          TOVSubstituteSort* sort = DetailTableSorter->SubstituteSorts().Add();
          sort->FieldName = text->FieldName();
          sort->SubstituteFieldName = name;
          break;
        }
        case OA_TYPE_REFERENCE: {
          TField* field = table.AddFieldByName(name);
          if (!field) break;
          field->SetAlignment(taLeftJustify);
          field->OnGetText = [this](TField* sender, QString& text, bool displayText) {
            GetForeignKeyFieldText(sender, text, displayText);
          };
          applyAccess(field, access);
          addColumn(name);
          TOVClassDetails* referenced =
              FindClassDetailsByName(ConvertAPIStringToWideString(d.relatedClass));
          if (!referenced) break;
          for (const QString& key : m_classDetails->KeyFieldsOf(*referenced)) {
            TField* part = table.AddFieldByName(name + u'.' + key);
            if (!part || access != 1) continue;
            part->SetReadOnly(false);
            const OAFieldDescription* partDescription = session->GetFieldDescription(referenced->ClassID, key, false);
            if (IsRealFieldDescription(partDescription) && partDescription->type == OA_TYPE_ENUMERATED) {
              const int32_t enumID = partDescription->enumId;
              part->OnGetText = [session, enumID](TField* sender, QString& text, bool) {
                text = sender->IsNull() ? QString() : session->GetEnumeratedText(enumID, sender->AsInteger());
              };
            }
          }
          break;
        }
        default: {
          if (name == u"uniqueCode" && !GetShowUniqueCode()) break;
          TField* field = table.AddFieldByName(name);
          if (!field) break;
          applyAccess(field, access);
          if (d.type == OA_TYPE_DURATION)
            field->OnGetText = [this](TField* sender, QString& text, bool displayText) {
              if (displayText && !sender->IsNull())
                text = DurationToExpandedStr(sender->AsInteger());
              else
                DataModule->DurationFieldGetText(sender, text, displayText);
            };
          addColumn(name);
        }
      }
    }
    std::sort(columns.begin(), columns.end());
    if (GetShowIDColumn()) columns.prepend(QStringLiteral("id"));
  }
  table.SetUserDefinedFields(details && details->HasUDFs);
  if (count > 0) table.Open();
  const int32_t precision = DisplayPrecision();
  for (int i = 0; i < table.FieldCount(); ++i) {
    TField* field = table.Fields()[i];
    field->SetDisplayWidth(std::min(field->DisplayWidth(), 20));
    if (TOVFieldDef* def = table.FieldDefOf(field); def && field->DataType() == ftInteger) def->SetPrecision(precision);
    if (auto* number = dynamic_cast<TFloatField*>(field)) number->SetPrecision(precision);
  }
  for (int32_t i = 0; i < table.GetUserDefinedFieldNameCount(); ++i) addColumn(table.GetUserDefinedFieldName(i));
  PublishContext();
  for (const QString& name : columns) {
    TField* field = table.FindField(name);
    if (!field) continue;
    TColumn* column = DetailDBGrid->Columns().Add();
    column->SetFieldName(name);
    const bool dotted = name.contains(u'.');
    if (dotted) {
      column->SetReadOnly(field->ReadOnly());
      if (!field->ReadOnly() && field->FieldKind() == fkData) column->SetButtonStyle(cbsEllipsis);
    } else if (!field->ReadOnly() && field->FieldKind() == fkData) {
      const int32_t type = BaseFieldType(field);
      if (type == OA_TYPE_DATE_TIME || type == OA_TYPE_REFERENCE) column->SetButtonStyle(cbsEllipsis);
    }
  }
  DetailDBGrid->Columns().SetState(csCustomized);
  if (DataEntryAppletTool->isVisible()) BuildDataEntryControls();
  SetToolbarButton(ColumnChooserButton, true, true, false);
}

int32_t TOVCustomDataBrowserForm::BaseFieldType(TField* field) {
  TOVTable& table = *DataModule->DetailTable;
  TField* base = table.FindField(BaseName(field->FieldName()));
  const TOVFieldDef* def = base ? table.FieldDefOf(base) : nullptr;
  return def ? def->APIFieldType() : 0;
}

void TOVCustomDataBrowserForm::GetForeignKeyFieldText(TField* sender, QString& text, bool) {
  TOVClassDetails* details = CurrentClassDetails();
  const OAFieldDescription* description =
      details ? GetClassFieldDescription(details->ClassID, sender->FieldName()) : nullptr;
  TOVClassDetails* referenced =
      IsRealFieldDescription(description)
          ? FindClassDetailsByName(ConvertAPIStringToWideString(description->relatedClass))
          : nullptr;
  text = m_classDetails->ReferenceText(referenced, *sender);
}

// ---- The entry form

void TOVCustomDataBrowserForm::BuildDataEntryControls() {
  TOVTable& table = *DataModule->DetailTable;
  if (!table.Active()) return;
  QWidget* client = DataEntryScrollBox->Client()->Widget();
  client->setUpdatesEnabled(false);
  const int width = DataEntryScrollBox->viewport()->width();
  const int32_t precision = DisplayPrecision();
  int y = 0;
  for (int c = 0; c < DetailDBGrid->Columns().Count(); ++c) {
    TColumn* column = DetailDBGrid->Columns()[c];
    TField* field = column->Field();
    if (!field) continue;
    const QString baseName = BaseName(field->FieldName());
    const bool readOnly = field->ReadOnly();
    const int32_t type = BaseFieldType(field);
    TLabel* label = nullptr;
    if (type != OA_TYPE_BOOLEAN) {
      label = new TLabel(this, client);
      label->SetCaption(field->DisplayName() + u':');
      label->SetBounds(0, y, width, label->sizeHint().height());
      y += label->Height() + 2;
    }
    TWinControl* control = nullptr;
    switch (type) {
      case OA_TYPE_RECORD_ID:
      case OA_TYPE_INTEGER:
      case OA_TYPE_UNSIGNED:
      case OA_TYPE_UNSIGNED_LONG: {
        auto* edit = new TOVDBUnitEdit(this, client);
        edit->SetDataSource(DetailDataSource);
        edit->SetDataField(field->FieldName());
        edit->SetAllowKeyEdit(!readOnly);
        edit->SetReadOnly(readOnly);
        control = edit;
        break;
      }
      case OA_TYPE_BOOLEAN: {
        y += 2;
        auto* box = new TOVDBCheckBox(this, client);
        box->SetCaption(field->DisplayName());
        box->SetDataSource(DetailDataSource);
        box->SetDataField(field->FieldName());
        box->SetReadOnly(readOnly);
        control = box;
        break;
      }
      case OA_TYPE_DURATION: {
        auto* edit = new TOVDBDurationEdit(this, client);
        edit->SetDurUnit(ovduAuto);
        edit->SetDurPrecision(uint16_t(precision));
        edit->SetDataSource(DetailDataSource);
        edit->SetDataField(field->FieldName());
        edit->SetReadOnly(readOnly);
        control = edit;
        break;
      }
      case OA_TYPE_DATE_TIME: {
        auto* edit = new TOVDBDateTimeEdit(this, client);
        edit->SetDataSource(DetailDataSource);
        edit->SetDataField(field->FieldName());
        edit->SetReadOnly(readOnly);
        control = edit;
        break;
      }
      case OA_TYPE_STRING:
        if (dynamic_cast<TBlobField*>(field)) {
          auto* memo = new TOVDBMemo(this, client);
          memo->SetDataSource(DetailDataSource);
          memo->SetDataField(field->FieldName());
          memo->SetReadOnly(readOnly);
          control = memo;
          break;
        }
        [[fallthrough]];
      case OA_TYPE_DOUBLE:
      case OA_TYPE_CURRENCY:
      default: {
        if (type == OA_TYPE_ENUMERATED && field->FieldKind() == fkLookup) {
          auto* combo = new TOVDBLookupComboBox(this, client);
          auto* lookup = dynamic_cast<TOVEnumLookupDataSet*>(field->LookupDataSet());
          combo->SetDataSource(DetailDataSource);
          combo->SetDataField(baseName);
          if (lookup && size_t(lookup->Tag()) < m_lookupDataSources.size()) {
            combo->SetListSource(m_lookupDataSources[size_t(lookup->Tag())]);
            combo->SetKeyField(lookup->GetKeyField()->FieldName());
            combo->SetListField(lookup->GetTextField()->FieldName());
          }
          combo->SetReadOnly(readOnly);
          control = combo;
          break;
        }
        if (type == OA_TYPE_REFERENCE) {
          auto* edit = new TOVDBButtonEdit(this, client);
          edit->SetDataSource(DetailDataSource);
          edit->SetDataField(field->FieldName());
          edit->SetReadOnly(readOnly);
          edit->OnButtonClick = [this, name = field->FieldName()](TObject*) {
            if (TField* picked = DataModule->DetailTable->FindField(name)) PickFieldValue(picked);
          };
          control = edit;
          break;
        }
        if (type == OA_TYPE_BINARY) {
          auto* image = new TDBImage(this, client);
          image->SetDataSource(DetailDataSource);
          image->SetDataField(field->FieldName());
          image->SetReadOnly(readOnly);
          control = image;
          break;
        }
        auto* edit = new TOVDBEdit(this, client);
        edit->SetDataSource(DetailDataSource);
        edit->SetDataField(field->FieldName());
        edit->SetReadOnly(readOnly);
        control = edit;
      }
    }
    control->SetBounds(0, y, width, control->Height());
    control->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
    control->SetVisible(true);
    y += control->Height();
    if (label) label->setBuddy(control->Widget());
    y += 6;
    if (FilterOleDropSource(control)) RegisterOleDropSource(control, nullptr);
  }
  client->setUpdatesEnabled(true);
}

void TOVCustomDataBrowserForm::ClearDataEntryControls() {
  QWidget* client = DataEntryScrollBox->Client()->Widget();
  const QList<QWidget*> children = client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    if (auto* control = dynamic_cast<TWinControl*>(child)) UnregisterOleDropSource(control);
    child->setParent(nullptr);
    delete child;
  }
}

void TOVCustomDataBrowserForm::SetDataEntryControlReadOnly(TField* field, bool readOnly) {
  const auto bound = [field](auto* control) { return control && control->DataField() == field->FieldName(); };
  for (QWidget* child : DataEntryScrollBox->Client()->Widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (auto* c = dynamic_cast<TOVDBButtonEdit*>(child); bound(c)) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBDateTimeEdit*>(child); c && c->DataField() == field->FieldName()) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBDurationEdit*>(child); c && c->DataField() == field->FieldName()) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBEdit*>(child); bound(c)) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBMemo*>(child); bound(c)) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBUnitEdit*>(child); c && c->DataField() == field->FieldName()) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBCheckBox*>(child); c && c->Field() == field) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TDBImage*>(child); c && c->Field() == field) return c->SetReadOnly(readOnly);
    if (auto* c = dynamic_cast<TOVDBLookupComboBox*>(child); c && c->Field() == field) return c->SetReadOnly(readOnly);
  }
}

// ---- Picking values

void TOVCustomDataBrowserForm::PickFieldValue(TField* field) {
  TOVTable& table = *DataModule->DetailTable;
  if (table.State() != dsEdit && table.State() != dsInsert) table.Edit();
  const QString baseName = BaseName(field->FieldName());
  TField* base = table.FindField(baseName);
  const int32_t type = BaseFieldType(field);
  if (type == OA_TYPE_DATE_TIME) {
    TOVDateTimeDialog dialog(this);
    dialog.SetPosition(poScreenCenter);
    if (!base->IsNull()) dialog.SetDateTime(base->AsDateTime());
    if (dialog.ShowModal() == mrOk) base->SetAsDateTime(dialog.GetDateTime());
    return;
  }
  if (type != OA_TYPE_REFERENCE) return;
  TOVClassDetails* details = CurrentClassDetails();
  const OAFieldDescription* description = details ? GetClassFieldDescription(details->ClassID, baseName) : nullptr;
  TOVClassDetails* referenced =
      IsRealFieldDescription(description)
          ? FindClassDetailsByName(ConvertAPIStringToWideString(description->relatedClass))
          : nullptr;
  if (!referenced) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (!referenced->Browsable) {
    LocMessageDlg(intl ? intl->GetResMsg(SVirtualForeignKey) : QString(), mtError, {mbOK}, 0);
    return;
  }
  TOVTable& lookup = *DataModule->LookupTable;
  const QStringList keys = m_classDetails->KeyFieldsOf(*referenced);
  if (lookup.TableName() != referenced->ClassName) {
    lookup.Close();
    while (lookup.FieldCount() > 0) delete lookup.Fields()[0];
    lookup.SetTableName(referenced->ClassName);
    lookup.SetIndexName(referenced->IndexName);
    TDBGridColumns& columns = FKLookupDialog->Get_Columns();
    columns.Clear();
    const auto add = [&](const QString& name) {
      TField* added = lookup.AddFieldByName(name);
      if (!added) return added;
      added->SetDisplayWidth(std::min(added->DisplayWidth(), 20));
      columns.Add()->SetFieldName(name);
      return added;
    };
    if (keys.isEmpty()) {
      FKLookupDialog->Set_KeyFieldName(QStringLiteral("id"));
      add(QStringLiteral("id"));
      FKLookupDialog->Set_UsesQuickSearch(false);
    } else {
      add(QStringLiteral("id"));
      FKLookupDialog->Set_KeyFieldName(keys.first());
      TField* key = add(keys.first());
      FKLookupDialog->Set_UsesQuickSearch(key && key->DataType() == ftString);
      for (int i = 1; i < keys.size(); ++i) add(keys[i]);
    }
    lookup.SortFields().Clear();
    if (lookup.IndexName().isEmpty()) lookup.SortFields().Add()->SetFieldName(FKLookupDialog->Get_KeyFieldName());
    lookup.Open();
    FKLookupDialog->Set_DialogCaption(
        (intl ? intl->GetResMsg(SSelectRecordFrom) : QStringLiteral("Select a record from %0:s"))
            .replace(QStringLiteral("%0:s"), referenced->ClassName));
  }
  if (!FKLookupDialog->Execute() || lookup.IsEmpty()) return;
  for (const QString& key : keys)
    if (TField* part = table.FindField(baseName + u'.' + key); part && lookup.FindField(key))
      part->SetValue(lookup.FieldByName(key)->Value());
  base->SetAsInteger(lookup.GetRecordID());
}

void TOVCustomDataBrowserForm::DetailDBGridEditButtonClick() {
  if (TField* field = DetailDBGrid->SelectedField()) PickFieldValue(field);
}

void TOVCustomDataBrowserForm::DetailTableBeforeInsert() {
  TOVClassDetails* details = CurrentClassDetails();
  if (!details || !details->IsVirtual) return;
  ComPtr<IOVIntlService> intl = GetIntlService();
  LocMessageDlg(intl ? intl->GetResMsg(SVirtualInsert) : QString(), mtError, {mbOK}, 0);
  throw EAbort(QStringLiteral("can't insert an object in a virtual class"));
}

// ---- State, context and the toolbar

void TOVCustomDataBrowserForm::DetailStateChanged(TDataSource* source) {
  DataSourceStateChange(source);
  if (!source->DataSet() || source->State() == dsInactive) return;
  TOVTable& table = *DataModule->DetailTable;
  const bool actualPlan = DocumentIsOnActualPlan();
  const bool inserting = source->State() == dsInsert;
  for (int i = 0; i < table.FieldCount(); ++i) {
    TField* field = table.Fields()[i];
    if (field->FieldKind() != fkData && field->FieldKind() != fkCalculated && field->FieldKind() != fkLookup) continue;
    TField* base = table.FindField(BaseName(field->FieldName()));
    const TOVFieldDef* def = base ? table.FieldDefOf(base) : nullptr;
    if (!def || def->GetAccess(actualPlan) != 2) continue;
    field->SetReadOnly(!inserting);
    for (int c = 0; c < DetailDBGrid->Columns().Count(); ++c) {
      TColumn* column = DetailDBGrid->Columns()[c];
      if (column->FieldName() != field->FieldName()) continue;
      column->SetReadOnly(!inserting);
      const int32_t type = def->APIFieldType();
      if (type == OA_TYPE_DATE_TIME || type == OA_TYPE_REFERENCE) column->SetButtonStyle(inserting ? cbsEllipsis : cbsNone);
    }
    SetDataEntryControlReadOnly(field, !inserting);
  }
}

void TOVCustomDataBrowserForm::DetailDataChanged(TDataSource*) { PublishContext(); }

void TOVCustomDataBrowserForm::PublishContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule) return;
  TOVTable& table = *DataModule->DetailTable;
  ComPtr<IOVSession> session = DataModule->GetSession();
  if (!table.Active() || !session) {
    int32_t keys = 0;
    master->Get_Count(keys);
    if (keys > 0) {
      OleCheck(master->Clear());
      NotifyAllDetails();
    }
    return;
  }
  std::vector<std::pair<QString, int32_t>> pairs{{table.TableName(), table.IsEmpty() ? COVAPIInvalidRecordID : table.GetRecordID()}};
  if (TField* selected = DetailDBGrid->SelectedField(); selected && selected->FieldKind() == fkData) {
    const int32_t type = BaseFieldType(selected);
    TField* reference = table.FindField(BaseName(selected->FieldName()));
    const TOVFieldDef* def = reference ? table.FieldDefOf(reference) : nullptr;
    if ((type == OA_TYPE_STRING || type == OA_TYPE_REFERENCE) && def && def->APIFieldType() == OA_TYPE_REFERENCE &&
        !reference->IsNull()) {
      const int32_t id = reference->AsInteger();
      TOVClassDetails* details = CurrentClassDetails();
      const OAFieldDescription* description = details ? GetClassFieldDescription(details->ClassID, reference->FieldName()) : nullptr;
      const QString className =
          IsRealFieldDescription(description) ? ConvertAPIStringToWideString(description->relatedClass) : QString();
      if (!className.isEmpty() && className != table.TableName()) pairs.emplace_back(className, id);
    }
  }
  // What would be published: each pair's key, then its ancestors' keys not there yet, then the class name.
  std::vector<std::pair<QString, OleVariant>> published;
  const auto publish = [&published](const QString& key, const OleVariant& value) {
    for (const auto& [k, v] : published)
      if (k == key) return;
    published.emplace_back(key, value);
  };
  for (const auto& [className, id] : pairs) {
    const OleVariant value = id == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(id);
    publish(GetIDContextKey(className), value);
    for (int32_t ancestor = session->GetParentClassID(session->GetClassID(className)); ancestor != COVAPIInvalidClassID;
         ancestor = session->GetParentClassID(ancestor))
      publish(GetIDContextKey(session->GetClassName(ancestor)), value);
  }
  publish(QStringLiteral("COV_PSU_ClassName"), OleVariant(table.TableName()));
  // Changed: a pair's key holds another id, or the context holds a key that would not be published.
  const auto idOf = [&master](const QString& key) {
    int32_t count = 0;
    master->Get_KeyCount(key, count);
    if (count != 1) return COVAPIInvalidRecordID;
    OleVariant value;
    master->Get_ValueForKey(key, 0, value);
    return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
  };
  bool changed = false;
  for (const auto& [className, id] : pairs)
    if (idOf(GetIDContextKey(className)) != id) changed = true;
  int32_t keyCount = 0;
  master->Get_Count(keyCount);
  for (int32_t i = 0; i < keyCount && !changed; ++i) {
    QString key;
    master->Get_Key(i, key);
    changed = std::none_of(published.begin(), published.end(), [&key](const auto& p) { return p.first == key; });
  }
  if (!changed) return;
  OleCheck(master->Clear());
  for (const auto& [key, value] : published) OleCheck(master->Add(key, 0, value));
  NotifyAllDetails();
}

void TOVCustomDataBrowserForm::ResyncContext(IOVMasterData* master, const QString& context) {
  TOVDataAppletForm::ResyncContext(master, context);
  int32_t keys = 0;
  if (!master || !DataModule || (master->Get_Count(keys), keys == 0)) return;
  QString key;
  master->Get_Key(0, key);
  if (!FindClassDetailsByName(GetClassNameFromIDContextKey(key))) return;
  OleVariant value;
  master->Get_ValueForKey(key, 0, value);
  if (value.IsNull() || value.IsEmpty() || value.ToInteger() == COVAPIInvalidRecordID) return;
  if (DataModule->DetailTable->Active()) DataModule->DetailTable->SetRecordID(value.ToInteger());
}

void TOVCustomDataBrowserForm::ShowParts(bool grid, bool dataEntry) {
  const bool wasBoth = DataGridAppletTool->isVisible() && DataEntryAppletTool->isVisible();
  if (wasBoth && !grid) SavedDataEntryWidth = DataEntryAppletTool->Width();
  DataGridAppletTool->setVisible(grid);
  DataEntryAppletTool->setVisible(dataEntry);
  DataEntryAppletTool->SetAlign(grid ? alRight : alClient);
  DataEntryAppletTool->SetSizeable(grid);
  if (grid && dataEntry && SavedDataEntryWidth > 0) DataEntryAppletTool->SetWidth(SavedDataEntryWidth);
  SetToolbarButton(GridButton, true, dataEntry, grid);
  SetToolbarButton(DataEntryButton, true, grid, dataEntry);
  ResizeAllContainedForms();
}

void TOVCustomDataBrowserForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == GridButton) {
    ShowParts(down, DataEntryAppletTool->isVisible());
  } else if (cookie == DataEntryButton) {
    ShowParts(DataGridAppletTool->isVisible(), down);
    if (down)
      BuildDataEntryControls();
    else
      ClearDataEntryControls();
  } else if (cookie == ColumnChooserButton) {
    ChooseColumns();
  }
}

void TOVCustomDataBrowserForm::ChooseColumns() { ColumnChooserDialog->Execute(0); }

void TOVCustomDataBrowserForm::DetailPopupMenuPopup() {
  while (DetailPopupMenu->Items()->Count() > 0) DetailPopupMenu->Items()->Delete(DetailPopupMenu->Items()->Count() - 1);
  if (!DataModule->DetailTable->Active() || DataModule->DetailTable->IsEmpty()) return;
  FillAutoNavPopupMenu(DetailPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(DetailPopupMenu, nullptr);
}

void TOVCustomDataBrowserForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  const bool grid = DataGridAppletTool->isVisible(), dataEntry = DataEntryAppletTool->isVisible();
  WritePersistentProperty(QStringLiteral("GridVisible"), OleVariant(grid));
  WritePersistentProperty(QStringLiteral("DataEntryVisible"), OleVariant(dataEntry));
  WritePersistentProperty(QStringLiteral("DataEntryWidth"),
                          OleVariant(int32_t(grid && dataEntry ? DataEntryAppletTool->Width() : SavedDataEntryWidth)));
}

void TOVCustomDataBrowserForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  bool grid = ReadPersistentPropertyWithDefault(QStringLiteral("GridVisible"), OleVariant(true)).ToBool();
  const bool dataEntry = ReadPersistentPropertyWithDefault(QStringLiteral("DataEntryVisible"), OleVariant(false)).ToBool();
  if (!grid && !dataEntry) grid = true;  // one part always shows
  SavedDataEntryWidth = ReadPersistentPropertyWithDefault(QStringLiteral("DataEntryWidth"), OleVariant(100)).ToInteger();
  ShowParts(grid, dataEntry);
  DataModule->DetailTable->SetAutoCommit(true);
}
