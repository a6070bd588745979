/*
 * Drives one grid over DataModule->DetailTable, whose class comes either from the picker through
 * SelectClass or from another applet through DrillDownContextSetting. m_mode records which route
 * is in force, and the picker is locked while a context decides the class. BuildDetailFields is
 * where the parts meet: it refills the index box from the table's present class and master,
 * enables the statistics fields and allows the export. The toolbar cookies used throughout are
 * assigned in AfterConstruction, so code that touches a button has to run after it.
 */
#include "plugins/presalesutilities/OVDataBrowserForm_FRM.h"

#include <QtCore/QDateTime>

#include "controls/OVAppletTool_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVExtDefs_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "osframework/OVCustomDataBrowser_DM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "plugins/presalesutilities/OVPreSalesUtilitiesPlugIn_CO.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace {

const TFormResourceRegistration dataBrowserResource(TOVDataBrowserForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(760, 380);
});
const TFormResourceRegistration dataBrowserOptionsResource(TOVDataBrowserOptionsForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(300, 160);
});

// Message ids for GetResMsg; when there is no Intl service the texts are left empty.
enum : int32_t {
  SShowClassSelector = 14529,
  SExportToExcel = 14535,
  SImportFromExcel = 14537,
  SShowOptions = 14539,
  SOptionsCaption = 14540,
  SShowStatistics = 14542
};

// The names of a class's Index fields (inherited ones included) that lead to relatedClass.
QStringList IndexFieldsTo(IOVSession& session, int32_t classID, const QString& relatedClass) {
  QStringList names;
  int32_t count = 0;
  const OAFieldDescription* fields = session.GetFieldDescriptions(classID, true, count);
  // The related class is compared with case, so relatedClass has to be spelled just as the table
  // name is.
  for (int32_t i = 0; i < count; ++i)
    if (fields[i].type == OA_TYPE_INDEX && ConvertAPIStringToWideString(fields[i].relatedClass) == relatedClass)
      names << ConvertAPIStringToWideString(fields[i].name);
  return names;
}

// A field's value as a spreadsheet cell: texts stay texts, a reference its key text.
QVariant CellOf(TField& field, bool reference) {
  // The order of the tests matters: null gives an empty cell whatever the type, and a reference
  // has to be caught before the switch, which would otherwise pick the cell by the field's data
  // type.
  if (field.IsNull()) return {};
  if (reference) return field.DisplayText();
  switch (field.DataType()) {
    case ftString: case ftMemo: case ftFmtMemo: case ftFixedChar: case ftWideString:
      return field.AsString();
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
      return qlonglong(field.AsInteger());
    case ftFloat: case ftCurrency: case ftBCD:
      return field.AsFloat();
    case ftBoolean:
      return field.AsBoolean();
    case ftDate: case ftTime: case ftDateTime: {
      QDate date;
      QTime time;
      DateTimeToQt(field.AsDateTime(), date, time);
      return QDateTime(date, time);
    }
    // Types not listed above go out as the text the grid would show.
    default:
      return field.DisplayText();
  }
}

}  // namespace

// ---- Options

void TOVDataBrowserOptions::Assign(const TPersistent* source) {
  TOVOptionsFormCallback::Assign(source);
  // A source of another class makes the cast null, and both flags then keep their values.
  if (auto* options = dynamic_cast<const TOVDataBrowserOptions*>(source)) {
    ShowUniqueCode = options->ShowUniqueCode;
    ValidateOnPost = options->ValidateOnPost;
  }
}

// The page is added to the inherited PageControl, beside whatever pages the base form has. A click
// on either box marks the form dirty through Modify.
TOVDataBrowserOptionsForm::TOVDataBrowserOptionsForm(const TOVContainedFormArgs& args) : TOVOptionsForm(args) {
  auto* page = new TTabSheet(this);
  page->SetName(QStringLiteral("DataBrowserTabSheet"));
  page->SetCaption(QStringLiteral("Data Browser"));
  page->SetPageControl(PageControl);
  ShowUniqueCodeCheckBox = MakeControl<TCheckBox>(this, page, QStringLiteral("ShowUniqueCodeCheckBox"), 12, 12, 200, 20);
  ShowUniqueCodeCheckBox->SetCaption(QStringLiteral("Show unique code"));
  ShowUniqueCodeCheckBox->OnClick = [this](TObject*) { Modify(); };
  ValidateOnPostCheckBox = MakeControl<TCheckBox>(this, page, QStringLiteral("ValidateOnPostCheckBox"), 12, 36, 200, 20);
  ValidateOnPostCheckBox->SetCaption(QStringLiteral("Validate on post"));
  ValidateOnPostCheckBox->OnClick = [this](TObject*) { Modify(); };
}

// Callback is the Options object that ShowOptions attaches before showing the dialog. A callback
// of another class leaves the boxes untouched.
void TOVDataBrowserOptionsForm::UpdateFormFromCallback() {
  if (auto* options = dynamic_cast<TOVDataBrowserOptions*>(Callback)) {
    ShowUniqueCodeCheckBox->SetChecked(options->ShowUniqueCode);
    ValidateOnPostCheckBox->SetChecked(options->ValidateOnPost);
  }
}

// The way back from the boxes to the options object. ShowOptions reads ValidateOnPost from that
// object after the dialog ends, so a new option needs a line both here and in
// UpdateFormFromCallback.
void TOVDataBrowserOptionsForm::UpdateCallbackFromForm() {
  if (auto* options = dynamic_cast<TOVDataBrowserOptions*>(Callback)) {
    options->ShowUniqueCode = ShowUniqueCodeCheckBox->Checked();
    options->ValidateOnPost = ValidateOnPostCheckBox->Checked();
  }
}

// ---- The browser

TOVDataBrowserForm::TOVDataBrowserForm(const TOVContainedFormArgs& args)
    : TOVCustomDataBrowserForm(args), Options(std::make_unique<TOVDataBrowserOptions>()), m_appletName(args.Name) {
  Picker = std::make_unique<TOVClassSelector>(this, this, QStringLiteral("TablePicker"));
  // The cast holds because FillClassList stores TOVClassDetails pointers as the entries' records;
  // both places must change together.
  Picker->OnSelect = [this](void* record) { SelectClass(static_cast<TOVClassDetails*>(record)); };
  IndexComboBox = MakeControl<TComboBox>(this, MasterNavigator, QStringLiteral("IndexComboBox"));
  IndexComboBox->SetStyle(csDropDownList);
  IndexComboBox->SetAlign(alRight);
  IndexComboBox->SetWidth(160);
  IndexComboBox->setToolTip(QStringLiteral("Index"));
  // The box stays disabled until BuildDetailFields finds index names for a class.
  IndexComboBox->setEnabled(false);
  IndexComboBox->OnChange = [this](TObject*) { IndexComboBoxChange(); };
  StatisticsAppletTool = MakeControl<TOVAppletTool>(this, DataGridAppletTool, QStringLiteral("StatisticsAppletTool"));
  StatisticsAppletTool->SetAlign(alBottom);
  StatisticsAppletTool->SetHeight(28);
  StatisticsAppletTool->SetCaption(QString());
  RecordCountLabel = MakeControl<TLabel>(this, StatisticsAppletTool, QStringLiteral("RecordCountLabel"), 6, 6, 36, 16);
  RecordCountLabel->SetCaption(QStringLiteral("Rows:"));
  RecordCountEdit = MakeControl<TEdit>(this, StatisticsAppletTool, QStringLiteral("RecordCountEdit"), 44, 3, 70, 21);
  RecordCountEdit->SetReadOnly(true);
  FieldCountLabel = MakeControl<TLabel>(this, StatisticsAppletTool, QStringLiteral("FieldCountLabel"), 126, 6, 40, 16);
  FieldCountLabel->SetCaption(QStringLiteral("Fields:"));
  FieldCountEdit = MakeControl<TEdit>(this, StatisticsAppletTool, QStringLiteral("FieldCountEdit"), 168, 3, 70, 21);
  FieldCountEdit->SetReadOnly(true);
  ColumnChooserDialog->DBGridLinks().Add()->SetDBGrid(DetailDBGrid);
  ColumnChooserDialog->DBGridLinks().Get_DBGridLink(0)->SetTabCaption(QStringLiteral("Data-entry grid"));
}

TOVDataBrowserForm::~TOVDataBrowserForm() {
  // Freeing the tree's nodes selects nothing.
  if (Picker) Picker->Detach();
}

void TOVDataBrowserForm::AfterConstruction() {
  TOVCustomDataBrowserForm::AfterConstruction();
  ComPtr<IOVIntlService> intl = GetIntlService();
  const auto text = [&intl](int32_t id) { return intl ? intl->GetResMsg(id) : QString(); };
  StartToolbarButtonGroup(true);
  ClassSelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PSU_TREE_VIEW")), text(SShowClassSelector), 3);
  EndToolbarButtonGroup();
  SetToolbarButton(ClassSelectorButton, true, true, true);
  m_pickerVisible = true;
  StartToolbarButtonGroup(true);
  StatisticsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PSU_STAT_VIEW")), text(SShowStatistics), 3);
  EndToolbarButtonGroup();
  SetToolbarButton(StatisticsButton, true, true, true);
  // Asked once and kept: BuildDetailFields and ClearClass switch the export button only when a
  // spreadsheet program was found here.
  m_excelAvailable = SpreadsheetProgramAvailable();
  ExportButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PSU_EXPORT_TO_EXCEL")), text(SExportToExcel), 6);
  // Export starts disabled because there is no table to export yet.
  SetToolbarButton(ExportButton, true, false, false);
  ImportButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_PSU_IMPORT_FROM_EXCEL")), text(SImportFromExcel), 6);
  SetToolbarButton(ImportButton, true, false, false);
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), text(SShowOptions), 6);
  SetToolbarButton(OptionsButton, true, true, false);
  // The list goes first, since FillClassList hands the entries to the picker and FillClassTree
  // just builds nodes from them.
  FillClassList();
  FillClassTree();
  ClearStatistics();
}

QString TOVDataBrowserForm::GetVerbGUID() { return DataBrowserVerbGUID; }

// ---- The class selector

void TOVDataBrowserForm::FillClassList() {
  std::vector<TOVClassSelectorEntry> entries;
  // The records in the list are const here, while SelectClass needs a pointer it may change, so
  // each one is looked up again by its id. The picker keeps these pointers without owning them and
  // has to be refilled if the details are replaced. With no list the picker is emptied.
  if (const TOVClassDetailsList* list = ClassDetailsList())
    for (const TOVClassDetails& d : list->Records())
      if (TOVClassDetails* own = FindClassDetails(d.ClassID))
        entries.push_back({own->ClassName, own->ClassID, own->ParentClassID, own->State, own});
  Picker->SetEntries(entries);
  Picker->FillList();
}

void TOVDataBrowserForm::FillClassTree() { Picker->FillTree(); }

// Leaves m_pickerVisible alone, so that hiding the picker for a context doesn't overwrite the
// remembered wish to see it.
void TOVDataBrowserForm::ShowPicker(bool visible) {
  Picker->Tool->setVisible(visible);
  SetToolbarButtonDownState(ClassSelectorButton, visible);
  ResizeAllContainedForms();
}

void TOVDataBrowserForm::SelectClass(TOVClassDetails* details) {
  // Tested before the base class switches the table, while TableName still names the old class.
  // Choosing the class already shown keeps its numbers on display.
  if (details && details->ClassName != DataModule->DetailTable->TableName()) ClearStatistics();
  TOVCustomDataBrowserForm::SelectClass(details);
}

void TOVDataBrowserForm::SetBrowseMode(int mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  // The button's enabled state tells whether the picker is already locked. From 0 to 1 with a
  // visible picker, m_pickerVisible becomes true and the picker is hidden; from 1 to 2 the button
  // is already disabled, so the hidden state isn't recorded over it; back at 0 the picker is shown
  // again.
  if (mode == 0) {
    if (!GetToolbarButtonEnabledState(ClassSelectorButton)) {
      SetToolbarButtonEnabledState(ClassSelectorButton, true);
      if (m_pickerVisible) ShowPicker(true);
    }
  } else if (GetToolbarButtonEnabledState(ClassSelectorButton)) {
    SetToolbarButtonEnabledState(ClassSelectorButton, false);
    // Has to be read before ShowPicker(false), which would make it false.
    m_pickerVisible = Picker->Tool->isVisible();
    if (m_pickerVisible) ShowPicker(false);
  }
}

// ---- Fields, index and statistics

void TOVDataBrowserForm::BuildDetailFields() {
  TOVCustomDataBrowserForm::BuildDetailFields();
  TOVTable& table = *DataModule->DetailTable;
  // The handler is taken off while the box is refilled; otherwise a passing selection could run
  // IndexComboBoxChange and set an index on the table in the middle of the rebuild.
  IndexComboBox->OnChange = nullptr;
  IndexComboBox->Items().Clear();
  IndexComboBox->SetItemIndex(-1);
  IndexComboBox->setEnabled(false);
  ComPtr<IOVSession> session = DataModule->GetSession();
  // With a master, the choices are the master class's Index fields that lead to the detail class.
  // Without one, they are the current class's own index followed by its other indexes. The
  // static_cast relies on the master's data set being a TOVTable, as MasterTable is.
  if (TDataSource* master = table.MasterSource(); master && master->DataSet()) {
    if (session) {
      const int32_t masterClass = session->GetClassID(static_cast<TOVTable*>(master->DataSet())->TableName());
      for (const QString& name : IndexFieldsTo(*session, masterClass, table.TableName())) IndexComboBox->Items().Add(name);
    }
  } else if (TOVClassDetails* details = CurrentClassDetails()) {
    if (!details->IndexName.isEmpty()) IndexComboBox->Items().Add(details->IndexName);
    if (details->OtherIndexNames)
      for (const QString& name : *details->OtherIndexNames) IndexComboBox->Items().Add(name);
  }
  if (IndexComboBox->Items().Count() > 0) {
    // IndexOf gives -1 when the table's index is not among the names. With names A, B and the
    // index B the box shows item 1; with an index not listed it shows item 0.
    const int at = IndexComboBox->Items().IndexOf(table.IndexName());
    IndexComboBox->SetItemIndex(at >= 0 ? at : 0);
    IndexComboBox->setEnabled(true);
  }
  IndexComboBox->OnChange = [this](TObject*) { IndexComboBoxChange(); };
  // Enabling comes before UpdateStatistics, which skips disabled fields and would leave them
  // blank.
  for (QWidget* control : std::initializer_list<QWidget*>{RecordCountLabel, RecordCountEdit, FieldCountLabel, FieldCountEdit})
    control->setEnabled(true);
  UpdateStatistics();
  if (m_excelAvailable) SetToolbarButtonEnabledState(ExportButton, true);
}

void TOVDataBrowserForm::IndexComboBoxChange() {
  // -1 means nothing is selected, and there is no name to give to the table.
  if (IndexComboBox->ItemIndex() < 0) return;
  TOVTable& table = *DataModule->DetailTable;
  table.SetIndexName(IndexComboBox->Text());
  // Caption and row count are refreshed because another index can change both.
  UpdateCaption();
  UpdateStatistics();
}

// The counterpart of BuildDetailFields: without a class there is nothing to export and no index to
// choose.
void TOVDataBrowserForm::ClearClass() {
  TOVCustomDataBrowserForm::ClearClass();
  if (m_excelAvailable) SetToolbarButtonEnabledState(ExportButton, false);
  IndexComboBox->Items().Clear();
  IndexComboBox->setEnabled(false);
}

// Disabling is more than looks: it is the flag by which UpdateStatistics knows that no class is
// shown, so later data events don't bring the numbers back until BuildDetailFields enables the
// fields again.
void TOVDataBrowserForm::ClearStatistics() {
  RecordCountLabel->setEnabled(false);
  FieldCountLabel->setEnabled(false);
  RecordCountEdit->SetText(QString());
  FieldCountEdit->SetText(QString());
  RecordCountEdit->setEnabled(false);
  FieldCountEdit->setEnabled(false);
}

// Rows are counted in the table and are 0 while it is closed. The field figure is the number of
// grid columns, so it follows the column chooser and not the class definition.
void TOVDataBrowserForm::UpdateStatistics() {
  TOVTable& table = *DataModule->DetailTable;
  if (RecordCountEdit->isEnabled())
    RecordCountEdit->SetText(QString::number(table.Active() ? table.RecordCount() : 0));
  if (FieldCountEdit->isEnabled()) FieldCountEdit->SetText(QString::number(DetailDBGrid->Columns().Count()));
}

// This and the three handlers below let the base class act first, then count, so that the figures
// show the state after the change.
void TOVDataBrowserForm::ChooseColumns() {
  TOVCustomDataBrowserForm::ChooseColumns();
  UpdateStatistics();
}

void TOVDataBrowserForm::DetailStateChanged(TDataSource* source) {
  TOVCustomDataBrowserForm::DetailStateChanged(source);
  UpdateStatistics();
}

void TOVDataBrowserForm::DetailDataChanged(TDataSource* source) {
  TOVCustomDataBrowserForm::DetailDataChanged(source);
  UpdateStatistics();
}

void TOVDataBrowserForm::TransactionRefreshed() {
  TOVCustomDataBrowserForm::TransactionRefreshed();
  UpdateStatistics();
}

void TOVDataBrowserForm::UpdateCaption() {
  // In modes 1 and 2 the call does nothing, which leaves the caption to the context that set the
  // class.
  if (m_mode == 0) TOVCustomDataBrowserForm::UpdateCaption();
}

// ---- Drill-down

void TOVDataBrowserForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVCustomDataBrowserForm::RequiredKeys(list);
  ComPtr<IOVConnectionService> connection = GBrowserForm ? QueryTo<IOVConnectionService>(GBrowserForm.get()) : nullptr;
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  ComPtr<IOVBaseTransaction> root = session ? session->Get_RootTransaction() : nullptr;
  // Without a session only the base class's keys are offered. Past this point GBrowserForm is
  // known to be set, since root was reached through it.
  if (!root) return;
  QString verbName;
  if (ComPtr<IOVPlugIn> plugIn = GBrowserForm->FindPlugInByVerbGUID(DataBrowserVerbGUID))
    if (ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(DataBrowserVerbGUID)) verbName = verb->Get_Name();
  // A static method has no form whose class list it could use, so it builds its own, freed on
  // return.
  std::unique_ptr<TOVClassDetailsList> classes = BuildClassDetailsList(*root);
  bool first = true;
  for (const TOVClassDetails& d : classes->Records()) {
    if (!d.Browsable) continue;
    const QString key = GetIDContextKey(d.ClassName);
    // The separator goes between images, not before the first. A browsable class A with one
    // relation of its own, followed by B, gives three images: A, the relation, B.
    if (!first) list.StartNewImage();
    first = false;
    list.Add(key, 0);
    list.AddEx(OleVariant(d.ClassID), d.IndexName, verbName + QStringLiteral(": ") + d.ClassName, 5, true, false);
    int32_t count = 0;
    const OAFieldDescription* fields = session->GetFieldDescriptions(d.ClassID, true, count);
    for (int32_t i = 0; i < count; ++i) {
      if (fields[i].type != OA_TYPE_INDEX) continue;
      const QString name = ConvertAPIStringToWideString(fields[i].name);
      // Inherited relations are skipped here because they are offered under the class that owns
      // them. The class's main index is skipped because it was added above.
      if (session->GetFieldOwner(d.ClassID, name) != d.ClassID || name.compare(d.IndexName, Qt::CaseInsensitive) == 0)
        continue;
      list.StartNewImage();
      list.Add(key, 0);
      // A field Lines of class Order that leads to OrderLine is captioned with the verb name and
      // then ": OrderLine (Order.Lines)". Passing the four texts in one arg call keeps a percent
      // sign in a name from being taken for a placeholder.
      list.AddEx(OleVariant(d.ClassID), name,
                 QStringLiteral("%1: %2 (%3.%4)")
                     .arg(verbName, ConvertAPIStringToWideString(fields[i].relatedClass), d.ClassName, name),
                 5, true, false);
    }
  }
}

void TOVDataBrowserForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) {
  TOVCustomDataBrowserForm::DrillDownContextSetting(master, classType, classIndexName);
  StartBusy();
  // Its destructor ends the busy state on the early returns below and on exceptions too.
  struct TDone {
    TOVDataBrowserForm& form;
    ~TDone() { form.EndBusy(); }
  } done{*this};
  TOVClassDetails* details = FindClassDetails(classType);
  if (!details) return;
  TOVCustomDataBrowserDataModule& dm = *DataModule;
  QString detailClass;
  // The index name tells the two kinds of drill-down apart, using the names that RequiredKeys
  // offered. The class's own index means the class itself is browsed in mode 1; another name is
  // taken as a relation, with the class in the master table and the related class in the detail
  // grid, mode 2.
  if (classIndexName.compare(details->IndexName, Qt::CaseInsensitive) != 0) {
    SetBrowseMode(2);
    dm.MasterTable->Close();
    dm.MasterTable->SetTableName(details->ClassName);
    dm.MasterTable->SetIndexName(details->IndexName);
    dm.MasterTable->Open();
    const OAFieldDescription* index = GetClassFieldDescription(details->ClassID, classIndexName);
    // The description is checked before its type is read, as the name may not belong to a field of
    // the class. detailClass then stays empty and the test below ends the drill-down.
    if (IsRealFieldDescription(index) && index->type == OA_TYPE_INDEX)
      detailClass = ConvertAPIStringToWideString(index->relatedClass);
  } else {
    SetBrowseMode(1);
    dm.MasterTable->Close();
    detailClass = details->ClassName;
  }
  ClearStatistics();
  if (detailClass.isEmpty()) {
    // A relation that is no Index field of the class: nothing follows from it.
    ClearClass();
    return;
  }
  TOVTable& table = *dm.DetailTable;
  table.DisableControls();
  // Declared after TDone and so destroyed before it: the controls come back while the form is
  // still busy, also when a step below throws.
  struct TEnable {
    TOVTable& table;
    ~TEnable() { table.EnableControls(); }
  } enable{table};
  DetailDBGrid->Columns().Clear();
  PublishContext();
  // The table is closed before it is pointed elsewhere. The old index name is cleared first, so
  // that it is never paired with the new class, and the new one is set once master and table name
  // are in place.
  table.Close();
  table.SetIndexName(QString());
  table.SetMasterSource(m_mode == 2 ? dm.MasterDataSource : nullptr);
  table.SetTableName(detailClass);
  table.SetIndexName(classIndexName);
  // Reads the master source, table name and index name just set, so it has to come after them.
  BuildDetailFields();
  DetailStateChanged(DetailDataSource);
}

void TOVDataBrowserForm::Notified(IOVMasterData* master, bool stability) {
  TOVCustomDataBrowserForm::Notified(master, stability);
  int32_t keys = 0;
  // The comma fills keys through Get_Count before it is compared; a null master ends the test
  // before that call.
  if (!master || (master->Get_Count(keys), keys == 0)) return;
  StartBusy();
  struct TDone {
    TOVDataBrowserForm& form;
    ~TDone() { form.EndBusy(); }
  } done{*this};
  // In mode 2 the context names a record of the master class, so the master table is moved and the
  // detail rows depend on it through MasterSource. In the other modes the grid's own table is
  // moved.
  TOVTable& table = m_mode == 2 ? *DataModule->MasterTable : *DataModule->DetailTable;
  if (!table.Active()) return;
  const QString key = GetIDContextKey(table.TableName());
  int32_t count = 0;
  master->Get_KeyCount(key, count);
  for (int32_t i = 0; i < count; ++i) {
    OleVariant value;
    master->Get_ValueForKey(key, i, value);
    // The first usable value wins: for null, 42, 57 the table goes to record 42 and the rest are
    // not looked at.
    if (value.IsNull() || value.IsEmpty()) continue;
    table.SetRecordID(value.ToInteger());
    break;
  }
}

void TOVDataBrowserForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVCustomDataBrowserForm::MasterConnectionClosing(master);
  // The mode has to be 0 before UpdateCaption, which does nothing in the other modes. The name
  // kept from construction replaces the one the context brought.
  SetBrowseMode(0);
  SetCompoundAppletName(m_appletName);
  UpdateCaption();
}

// The index box's position as text, "-1" when nothing is selected. ResyncContext receives such a
// text as its context and ignores negative values.
QString TOVDataBrowserForm::GetBookmarkState() { return QString::number(IndexComboBox->ItemIndex()); }

void TOVDataBrowserForm::ResyncContext(IOVMasterData* master, const QString& context) {
  // Calls TOVDataAppletForm directly, passing over TOVCustomDataBrowserForm, because the class is
  // selected by the code below.
  TOVDataAppletForm::ResyncContext(master, context);
  int32_t keys = 0;
  if (!master || (master->Get_Count(keys), keys == 0)) return;
  QString key;
  master->Get_Key(0, key);
  TOVClassDetails* details = FindClassDetailsByName(GetClassNameFromIDContextKey(key));
  if (!details) return;
  // The class is selected first because the index box holds that class's names; a position applied
  // earlier would refer to the former ones. A class missing from the picker's list is not
  // selected.
  if (Picker->SelectInList(details->ClassName)) SelectClass(details);
  bool ok = false;
  const int index = context.toInt(&ok);
  // With three names in the box "2" picks the last one, while "3" or a text that is no number
  // leaves the box as it is.
  if (ok && index >= 0 && index < IndexComboBox->Items().Count()) IndexComboBox->SetItemIndex(index);
  OleVariant value;
  master->Get_ValueForKey(key, 0, value);
  if (!value.IsNull() && !value.IsEmpty() && DataModule->DetailTable->Active())
    DataModule->DetailTable->SetRecordID(value.ToInteger());
}

// ---- Toolbar, options, export

void TOVDataBrowserForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVCustomDataBrowserForm::ToolbarButtonClick(cookie, down);
  // The selector and statistics buttons are toggles, and down becomes the visibility of their
  // panel. The other two just start an action and ignore it.
  if (cookie == ClassSelectorButton) {
    ShowPicker(down);
  } else if (cookie == StatisticsButton) {
    StatisticsAppletTool->setVisible(down);
    ResizeAllContainedForms();
  } else if (cookie == ExportButton) {
    ExportToExcel();
  } else if (cookie == OptionsButton) {
    ShowOptions();
  }
}

void TOVDataBrowserForm::ShowOptions() {
  auto* dialog = TOVForm::Create<TOVDataBrowserOptionsForm>(
      TOVContainedFormArgs{QStringLiteral("Options"), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  ComPtr<IOVIntlService> intl = GetIntlService();
  dialog->SetCaption(intl ? intl->GetResMsg(SOptionsCaption) : QString());
  // The table's AutoCommit is the setting in force, so the dialog starts from it and not from the
  // copy in Options.
  Options->ValidateOnPost = DataModule->DetailTable->AutoCommit();
  dialog->Callback = Options.get();
  const int result = dialog->ShowModal();
  dialog->ContainedInterface()->Close();
  // The table is changed on OK alone; ShowUniqueCode needs no such step, as GetShowUniqueCode
  // reads it straight from Options.
  if (result == mrOk) DataModule->DetailTable->SetAutoCommit(Options->ValidateOnPost);
}

QString TOVDataBrowserForm::ExportToExcel() {
  TOVTable& table = *DataModule->DetailTable;
  // A closed table gives an empty path and no error; the failures further down are thrown as
  // exceptions.
  if (!table.Active()) return {};
  StartBusy();
  struct TDone {
    TOVDataBrowserForm& form;
    ~TDone() { form.EndBusy(); }
  } done{*this};
  TSpreadsheetTable sheet;
  std::vector<TColumn*> columns;
  std::vector<bool> references;
  for (int i = 0; i < DetailDBGrid->Columns().Count(); ++i) {
    TColumn* column = DetailDBGrid->Columns()[i];
    columns.push_back(column);
    sheet.Header << column->Title().Caption();
    // A column can reach through a reference with a dotted name. "Customer.Name" is cut to
    // "Customer", and if that field is a reference the column is exported as display text.
    TField* base = table.FindField(column->FieldName().section(u'.', 0, 0));
    const TOVFieldDef* def = base ? table.FieldDefOf(base) : nullptr;
    references.push_back(def && def->APIFieldType() == OA_TYPE_REFERENCE);
  }
  // Reading the rows moves the table's current record, so the place is remembered, and the
  // controls are disabled to keep the grid from following each step.
  const TBookmark bookmark = table.GetBookmark();
  table.DisableControls();
  try {
    table.First();
    while (!table.Eof()) {
      std::vector<QVariant> row;
      for (size_t c = 0; c < columns.size(); ++c) {
        TField* field = columns[c]->Field();
        // A column without a field still adds an empty cell, which keeps the later cells under
        // their headers.
        row.push_back(field ? CellOf(*field, references[c]) : QVariant());
      }
      sheet.Rows.push_back(std::move(row));
      table.Next();
    }
  } catch (...) {
    // The same restoring as after the loop, for the case that reading a row throws. The record is
    // put back before the controls are enabled, so the grid doesn't show the last place read.
    table.GotoBookmark(bookmark);
    table.EnableControls();
    throw;
  }
  table.GotoBookmark(bookmark);
  table.EnableControls();
  // The file is written after the table has been restored, so a failure from here on leaves the
  // grid as the user had it. The rows are held in memory until then.
  const QString path = NewSpreadsheetPath(table.TableName());
  if (path.isEmpty()) throw Exception(QStringLiteral("No folder for the spreadsheet file could be made."));
  QString error;
  if (!WriteSpreadsheet(path, sheet, &error)) throw Exception(QStringLiteral("The spreadsheet file could not be written: %1").arg(error));
  // At this point the file exists, which is why the message gives its path.
  if (!OpenSpreadsheet(path)) throw Exception(QStringLiteral("The spreadsheet program could not be started for %1.").arg(path));
  return path;
}

// ---- Context

void TOVDataBrowserForm::SaveClassContext() {
  TOVCustomDataBrowserForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("PickerVisible"), OleVariant(m_pickerVisible));
  WritePersistentProperty(QStringLiteral("PickerMode"), OleVariant(int32_t(Picker->Mode())));
  WritePersistentProperty(QStringLiteral("StatsVisible"), OleVariant(StatisticsAppletTool->isVisible()));
  WritePersistentProperty(QStringLiteral("ShowUniqueCode"), OleVariant(Options->ShowUniqueCode));
  // Taken from the table for the same reason as in ShowOptions. The property names here have to
  // match those in LoadClassContext, or the default is read back.
  WritePersistentProperty(QStringLiteral("ValidateOnPost"), OleVariant(DataModule->DetailTable->AutoCommit()));
}

void TOVDataBrowserForm::LoadClassContext() {
  TOVCustomDataBrowserForm::LoadClassContext();
  // While a context has locked the picker, its stored visibility is not applied, as that would
  // show it again.
  if (GetToolbarButtonEnabledState(ClassSelectorButton)) {
    m_pickerVisible = ReadPersistentPropertyWithDefault(QStringLiteral("PickerVisible"), OleVariant(true)).ToBool();
    Picker->Tool->setVisible(m_pickerVisible);
    SetToolbarButtonDownState(ClassSelectorButton, m_pickerVisible);
  }
  Picker->SetMode(ReadPersistentPropertyWithDefault(QStringLiteral("PickerMode"), OleVariant(int32_t(0))).ToInteger());
  const bool stats = ReadPersistentPropertyWithDefault(QStringLiteral("StatsVisible"), OleVariant(true)).ToBool();
  StatisticsAppletTool->setVisible(stats);
  SetToolbarButtonDownState(StatisticsButton, stats);
  Options->ShowUniqueCode = ReadPersistentPropertyWithDefault(QStringLiteral("ShowUniqueCode"), OleVariant(false)).ToBool();
  Options->ValidateOnPost = ReadPersistentPropertyWithDefault(QStringLiteral("ValidateOnPost"), OleVariant(true)).ToBool();
  // The table doesn't look at Options, so the loaded value has to be handed to it.
  DataModule->DetailTable->SetAutoCommit(Options->ValidateOnPost);
  // Done once at the end, after both panels have their final visibility.
  ResizeAllContainedForms();
}
