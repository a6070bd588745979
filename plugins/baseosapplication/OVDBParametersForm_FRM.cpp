/*
 * Shows the parameter records as a tree of groups and codes and lets the user override the value
 * of one of them. The data module holds the tables, the calculated type base and the check before
 * a post; the page wires itself to them in AfterConstruction. A selection in the picker finds the
 * record, and ShowParameter fills the controls from it. An edit goes through ValueOverrideChange
 * into the table's edit state, and at the post StoreOverride settles the text before the module
 * validates it. Values are stored as text and converted by the parameter service, and an override
 * equal to the default is stored as null.
 */
#include "plugins/baseosapplication/OVDBParametersForm_FRM.h"

#include <QtWidgets/QTabBar>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVVariantControl_CMP.h"
#include "data/OVBaseOSUtils_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "platform/vcl/ImgList.h"
#include "platform/com/Exceptions.h"
#include "platform/os/HHComp.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "plugins/baseosapplication/OVBaseOSApplicationTexts_UNT.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace {

const QString GroupToken = QStringLiteral("BOParameter.group");
const QString ParameterToken = QStringLiteral("BOParameter.id");
const QString PercentProperty = QStringLiteral("Percent");

const TFormResourceRegistration moduleResource(TOVDBParametersDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVDBParametersDataModule&>(instance);
  // Three tables over the same BOParameter class: the record being edited, the groups of the tree
  // and the parameters below them. The two for the tree are set read-only, so overrides are
  // written through ParameterTable.
  const auto table = [&](const char* name) {
    auto* t = MakeComponent<TOVTable>(module, QLatin1String(name));
    t->SetTableName(QStringLiteral("BOParameter"));
    t->SetUserDefinedFields(false);
    t->SetRecordCacheSize(20);
    return t;
  };
  module.ParameterTable = table("ParameterTable");
  module.ParameterTable->SetIndexName(QStringLiteral("primaryPV"));
  module.ParameterGroupPickerTable = table("ParameterGroupPickerTable");
  module.ParameterGroupPickerTable->SetReadOnly(true);
  module.ParameterPickerTable = table("ParameterPickerTable");
  module.ParameterPickerTable->SetReadOnly(true);
  module.ParamGroupLookup = MakeComponent<TOVEnumLookupDataSet>(module, QStringLiteral("ParamGroupLookup"));
  // One lookup for each value editor, because ShowValue opens, closes and attaches them editor by
  // editor.
  for (auto [member, name] :
       {std::pair{&TOVDBParametersDataModule::DefTypeStatusIDLookupDataSet, "DefTypeStatusIDLookupDataSet"},
        std::pair{&TOVDBParametersDataModule::MinTypeStatusIDLookupDataSet, "MinTypeStatusIDLookupDataSet"},
        std::pair{&TOVDBParametersDataModule::MaxTypeStatusIDLookupDataSet, "MaxTypeStatusIDLookupDataSet"},
        std::pair{&TOVDBParametersDataModule::OverrideTypeStatusIDLookupDataSet, "OverrideTypeStatusIDLookupDataSet"}})
    module.*member = MakeComponent<TOVEnumWithIDLookupDataSet>(module, QLatin1String(name));
});

const TFormResourceRegistration pageResource(TOVDBParametersForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVDBParametersForm&>(instance);
  form.SetCaption(QStringLiteral("Parameters"));
  form.resize(700, 480);
});

using data_module_parts::MakeField;

void SortBy(TOVTable* table, const char* field) {
  TOVSortFields sort(table);
  sort.Add()->SetFieldName(QLatin1String(field));
  table->SetSortFields(sort);
}

// Picks the editor for a parameter's type number. Type 5 depends on the base: null gives a plain
// integer, while a base of 0 is a real one and gives an enumeration. The caller therefore has to
// pass the result of RealTypeBaseNumber and not the raw field, where 0 means no base.
TOVVariantType EditorType(int32_t type, const OleVariant& realTypeBase) {
  switch (type) {
    case 1:
      return ovvtDateTime;
    case 2:
      return ovvtDouble;
    case 3:
    // Both are durations to the editor; ShowValue tells them apart by allowing a sign for type 6.
    case 6:
      return ovvtDuration;
    case 5:
      return realTypeBase.IsNull() ? ovvtInteger : ovvtEnumerated;
    default:
      return ovvtString;
  }
}

// A bound given as text; the refusal when the value lies beyond it.
template <class T, class Read>
int32_t CheckBounds(const T& value, const QString& minValue, const QString& maxValue, Read read) {
  // An empty or unreadable bound counts as no bound, and the bounds themselves are allowed. With
  // "5" and "10", the values 5 and 10 pass and 11 is refused; with "" and "10", -3 passes as well.
  bool ok = false;
  if (!minValue.isEmpty()) {
    const T low = read(minValue, &ok);
    if (ok && low > value) return SOverrideOutOfBounds;
  }
  if (!maxValue.isEmpty()) {
    const T high = read(maxValue, &ok);
    if (ok && high < value) return SOverrideOutOfBounds;
  }
  return 0;
}

}  // namespace

// Turns the stored base into the one to use. As 0 and null both mean no base, a base of 0 is
// stored as 1: 0 gives null, 1 gives 0 and 7 gives 7. A base of 1 can therefore not come out of
// this.
OleVariant RealTypeBaseNumber(const OleVariant& typeBaseNumber) {
  if (typeBaseNumber.IsNull() || typeBaseNumber.IsEmpty() || typeBaseNumber.ToInteger() == 0) return OleVariant::Null();
  return OleVariant(typeBaseNumber.ToInteger() == 1 ? int32_t(0) : typeBaseNumber.ToInteger());
}

// Null means that no override is kept and the default applies. An override that reads the same as
// the default is dropped, so the parameter follows a later change of its default: with default
// "10", an editor value converted to "10" gives null and "12" is stored.
OleVariant OverrideToStore(IOVParamService& service, const OleVariant& editorValue, int32_t type,
                           const OleVariant& defaultValue) {
  if (editorValue.IsNull() || editorValue.IsEmpty()) return OleVariant::Null();
  const QString text = service.ConvertParamValueToString(editorValue, type);
  // Texts are compared, not values, so this relies on the service writing a value in the form the
  // default is stored in; "10.0" would count as different from "10".
  if (!defaultValue.IsNull() && !defaultValue.IsEmpty() && text == defaultValue.ToString()) return OleVariant::Null();
  return OleVariant(text);
}

// Gives 0 for an acceptable value and otherwise the id of the message to show. The format is
// checked before the bounds, so an unreadable value is reported as such whatever the bounds are.
// Types without a case here are accepted unchecked, even if the record carries bounds.
int32_t ValidateOverride(int32_t type, const QString& value, const QString& minValue, const QString& maxValue) {
  switch (type) {
    case 1: {
      // The conversion reports failure through a reserved date, which has to be ruled out before a
      // comparison with the bounds means anything.
      const TDateTime date = UTCStringToDateTime(value);
      if (date == COVAPIInvalidDateTime) return SInvalidOverrideFormat;
      return CheckBounds(date, minValue, maxValue, [](const QString& text, bool* ok) {
        const TDateTime bound = UTCStringToDateTime(text);
        *ok = bound != COVAPIInvalidDateTime;
        return bound;
      });
    }
    case 2: {
      // Stored with "." whatever the locale; typed ones may carry the locale's separator.
      const auto read = [](const QString& text, bool* ok) {
        QString t = text;
        t.replace(FormatSettings().DecimalSeparator, u'.');
        return t.toDouble(ok);
      };
      bool ok = false;
      const double number = read(value, &ok);
      return ok ? CheckBounds(number, minValue, maxValue, read) : SInvalidOverrideFormat;
    }
    case 3:
    case 5:
    case 6: {
      // Whole numbers only, durations included: "12" is read, while "12.5" fails and is refused as
      // a wrong format.
      const auto read = [](const QString& text, bool* ok) { return text.toLongLong(ok); };
      bool ok = false;
      const qlonglong number = read(value, &ok);
      return ok ? CheckBounds(number, minValue, maxValue, read) : SInvalidOverrideFormat;
    }
    default:
      return 0;
  }
}

// ---- data module

void TOVDBParametersDataModule::Construct() {
  TOVDataModule::Construct();
  for (const char* name : {"id", "code", "defaultValue", "minValue", "maxValue", "group", "number", "type", "value",
                           "helpMsgBaseNumber", "typeBaseNumber"})
    ParameterTable->AddFieldByName(QLatin1String(name));
  // Not stored in the table: ParameterTableCalcFields works it out from typeBaseNumber, and
  // ShowValue reads it to choose the editor.
  MakeField<TIntegerField>(*this, *ParameterTable, QStringLiteral("RealTypeBaseNumber"), fkCalculated);
  SortBy(ParameterTable, "code");
  ParameterTable->OnCalcFields = [this](TDataSet* d) { ParameterTableCalcFields(d); };
  // The page wraps this handler in AfterConstruction, so it has to be in place by then; a later
  // assignment would drop the page's StoreOverride step.
  ParameterTable->BeforePost = [this](TDataSet* d) { ParameterTableBeforePost(d); };

  ParameterGroupPickerTable->AddFieldByName(QStringLiteral("group"));
  // Many parameters share a group; the distinct field makes each group one row and so one node of
  // the tree.
  TOVFieldNames distinct(ParameterGroupPickerTable);
  distinct.Add()->SetFieldName(QStringLiteral("group"));
  ParameterGroupPickerTable->SetDistinctFields(distinct);
  SortBy(ParameterGroupPickerTable, "group");
  ParamGroupLookup->SetDataSet(ParameterGroupPickerTable);
  ParamGroupLookup->SetDataField(QStringLiteral("group"));
  // The text shown for a group in the tree. The number in "group" stays the key, which the
  // parameters below are joined by.
  auto* groupName = MakeField<TStringField>(*this, *ParameterGroupPickerTable, QStringLiteral("groupName"), fkLookup);
  groupName->SetSize(240);
  groupName->SetLookupDataSet(ParamGroupLookup);
  groupName->SetKeyFields(QStringLiteral("group"));
  groupName->SetLookupKeyFields(QStringLiteral("ID"));
  groupName->SetLookupResultField(QStringLiteral("String"));

  for (const char* name : {"id", "code", "group"}) ParameterPickerTable->AddFieldByName(QLatin1String(name));
  SortBy(ParameterPickerTable, "code");
}

void TOVDBParametersDataModule::ParameterTableCalcFields(TDataSet* dataSet) {
  const OleVariant base = RealTypeBaseNumber(dataSet->FieldByName(QStringLiteral("typeBaseNumber"))->Value());
  TField* real = dataSet->FieldByName(QStringLiteral("RealTypeBaseNumber"));
  // Clearing keeps "no base" apart from base 0, a difference EditorType depends on.
  if (base.IsNull())
    real->Clear();
  else
    real->SetAsInteger(base.ToInteger());
}

// Runs after StoreOverride has written the editor's value. A refused override is explained to the
// user and the post is given up, so nothing is stored.
void TOVDBParametersDataModule::ParameterTableBeforePost(TDataSet* dataSet) {
  TField* value = dataSet->FieldByName(QStringLiteral("value"));
  // No override means that the default applies, and there is nothing to check.
  if (value->IsNull()) return;
  const int32_t refusal = ValidateOverride(dataSet->FieldByName(QStringLiteral("type"))->AsInteger(), value->AsString(),
                                           dataSet->FieldByName(QStringLiteral("minValue"))->AsString(),
                                           dataSet->FieldByName(QStringLiteral("maxValue"))->AsString());
  if (!refusal) return;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  const QString text = intl ? intl->GetResMsg(refusal) : QString();
  LocMessageDlg(!text.isEmpty() ? text
                : refusal == SInvalidOverrideFormat
                    ? QStringLiteral("Invalid override value format.")
                    : QStringLiteral("Override value not within minimum and maximum bounds."),
                mtInformation, {mbOK}, 0);
  // The abort exception stops the post without an error message of its own, the user having just
  // been told the reason.
  throw EAbort();
}

// ---- page

TOVDBParametersForm::TOVDBParametersForm(const TOVContainedFormArgs& args) : TOVAdministrationInnerForm(args) {
  ParameterDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ParameterDataSource"));
  ParametersSplitter = MakeControl<TRzSplitter>(this, this, QStringLiteral("ParametersSplitter"));
  ParametersSplitter->SetAlign(alClient);
  ParametersSplitter->SetUsePercent(true);
  ParametersSplitter->SetPercent(30);
  ParameterPicker =
      MakeControl<TOVTreeViewPicker>(this, ParametersSplitter->UpperLeft(), QStringLiteral("ParameterPicker"));
  ParameterPicker->SetAlign(alClient);
  ParameterPicker->SetMultiSelect(false);
  ParameterPicker->SetLoadOnDemand(false);
  ParameterPicker->CheckIdMapping = true;
  ParameterImageList = new TImageList(this);
  ParameterImageList->SetName(QStringLiteral("ParameterImageList"));

  OVPageControl = MakeControl<TOVPageControl>(this, ParametersSplitter->LowerRight(), QStringLiteral("OVPageControl"));
  OVPageControl->SetAlign(alClient);
  NoDataSheet = new TTabSheet(this);
  NoDataSheet->SetPageControl(OVPageControl);
  NoDataLabel = MakeControl<TLabel>(this, NoDataSheet, QStringLiteral("NoDataLabel"));
  NoDataLabel->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  NoDataLabel->setAlignment(Qt::AlignCenter);
  NoDataLabel->SetAlign(alClient);
  DefinitionSheet = new TTabSheet(this);
  DefinitionSheet->SetPageControl(OVPageControl);
  // The selection switches between the two sheets in code; visible tabs would let the user open
  // the definition without a parameter.
  OVPageControl->TabBar()->hide();

  RightSplitter = MakeControl<TRzSplitter>(this, DefinitionSheet, QStringLiteral("RightSplitter"));
  RightSplitter->SetAlign(alClient);
  RightSplitter->SetOrientation(orVertical);
  RightSplitter->SetPosition(354);
  TCustomControl* top = RightSplitter->UpperLeft();
  int y = 8;
  // Uses the current row without moving on; the edit and value helpers advance y once their
  // control is placed beside the label.
  const auto label = [&](const char* caption) {
    auto* l = MakeControl<TLabel>(this, top, QString(), 8, y + 3, 100, 17);
    l->SetCaption(QLatin1String(caption));
    DefinitionLabels.push_back(l);
  };
  const auto edit = [&](const char* name, const char* caption, const char* hint) {
    label(caption);
    auto* e = MakeControl<TEdit>(this, top, QLatin1String(name), 112, y, 260, 21);
    e->SetReadOnly(true);
    e->SetHint(QLatin1String(hint));
    y += 26;
    return e;
  };
  const auto value = [&](const char* name, const char* caption, const char* hint, bool textOnly) {
    label(caption);
    auto* v = MakeControl<TOVVariantControl>(this, top, QLatin1String(name), 112, y, 260, 21);
    v->SetHint(QLatin1String(hint));
    // Set for default, minimum and maximum, which are shown but not edited here. The override's
    // own read-only state is left to UpdateDefinitionControls.
    if (textOnly) {
      v->SetShowTextOnly(true);
      v->SetReadOnly(true);
    }
    y += 26;
    return v;
  };
  CodeEdit = edit("CodeEdit", "Code:", "Parameter Code");
  GroupEdit = edit("GroupEdit", "Group:", "Parameter Group");
  NumberEdit = edit("NumberEdit", "Number:", "Parameter Number");
  TypeEdit = edit("TypeEdit", "Type:", "Parameter Type");
  DefaultValueVariantControl = value("DefaultValueVariantControl", "Default Value:", "Default Parameter Value", true);
  MinValueVariantControl = value("MinValueVariantControl", "Min. Value:", "Minimum Acceptable Parameter Value", true);
  MaxValueVariantControl = value("MaxValueVariantControl", "Max. Value:", "Maximum Acceptable Parameter Value", true);
  ParametersValueVariantControl = value("ParametersValueVariantControl", "Value Override:", "Value Override", false);
  // By now y has moved past the last row, so 26 is taken off again: eight rows from 8 leave y at
  // 216, and the button lands at 190 beside the override editor.
  ValueOverrideResetButton =
      MakeControl<TButton>(this, top, QStringLiteral("ValueOverrideResetButton"), 380, y - 26, 110, 23);
  ValueOverrideResetButton->SetCaption(QStringLiteral("Reset To Default"));
  ValueOverrideResetButton->SetHint(QStringLiteral("Clear override. Default value will be used."));
  ValueOverrideResetButton->OnClick = [this](TObject*) { ValueOverrideResetButtonClick(); };

  EmbeddedHtmlHelp = new TEmbeddedHtmlHelp(this, RightSplitter->LowerRight());
  EmbeddedHtmlHelp->SetName(QStringLiteral("EmbeddedHtmlHelp"));
  EmbeddedHtmlHelp->SetAlign(alClient);
}

void TOVDBParametersForm::AfterConstruction() {
  TOVAdministrationInnerForm::AfterConstruction();
  // Needed by each conversion between stored text and editor value, so the page refuses to start
  // without it.
  ParamService = QueryTo<IOVParamService>(GetBrowserForm().get());
  if (!ParamService)
    throw EOleSysError(QStringLiteral("The Parameters page needs the parameter service."), E_NOINTERFACE);
  TOVDBParametersDataModule* module = Module();
  for (TOVEnumWithIDLookupDataSet* lookup :
       {module->DefTypeStatusIDLookupDataSet, module->MinTypeStatusIDLookupDataSet,
        module->MaxTypeStatusIDLookupDataSet, module->OverrideTypeStatusIDLookupDataSet})
    lookup->SetSession(GetSession().get());
  UpdateDefinitionControls();
  ParameterDataSource->SetDataSet(module->ParameterTable);
  TOVTable& table = *module->ParameterTable;
  table.AfterScroll = [this](TDataSet*) { ShowParameter(); };
  // Taken off before the record changes, so that filling the editor from the next one is not taken
  // for an edit; ShowParameter connects it again when it is done.
  table.BeforeScroll = [this](TDataSet*) { ParametersValueVariantControl->OnChange = nullptr; };
  // The editor's value goes in first, then the data module's validation.
  const auto validate = table.BeforePost;
  // The other way round, the check would judge a text that StoreOverride is about to replace,
  // perhaps with null.
  table.BeforePost = [this, validate](TDataSet* d) {
    StoreOverride();
    validate(d);
  };

  PickerStructure = MakeComponent<TOVTreeViewPickerStructure>(*this, QStringLiteral("PickerStructure"));
  const auto level = [&](const char* id, const char* parent, TOVTable* data, const char* display, const char* key,
                         const QString& token) {
    TOVPickerLevel* l = PickerStructure->Structure().Add();
    l->ID = QLatin1String(id);
    l->ParentID = QLatin1String(parent);
    auto* source = MakeComponent<TDataSource>(*this, data->Name() + QStringLiteral("Source"));
    source->SetDataSet(data);
    l->Datasource = source;
    l->DisplayField = QLatin1String(display);
    l->KeyField = QLatin1String(key);
    l->Token = token;
    return l;
  };
  level("1", "0", module->ParameterGroupPickerTable, "groupName", "group", GroupToken);
  // Puts each parameter under the group whose number it carries: a record with group 3 appears
  // below the node with key 3.
  TOVPickerMasterDetails* pair =
      level("1.1", "1", module->ParameterPickerTable, "code", "id", ParameterToken)->MasterDetails().Add();
  pair->MasterField = QStringLiteral("group");
  pair->DetailField = QStringLiteral("group");
  module->ParameterGroupPickerTable->Open();
  module->ParameterPickerTable->Open();
  // Groups image 0, parameters 1 (the object-server application plug-in's bitmaps).
  for (const char* bitmap : {"COVBMP_SECURITY_FOLDER", "COVBMP_MEMBER"})
    AddImageToList(ParameterImageList, QLatin1String(bitmap), nullptr);
  ParameterPicker->SetImages(ParameterImageList);
  // The same handler serves both events, so a node keeps its image when it is selected.
  const auto image = [this](TObject*, TOVTreeNode* node) { ParameterPickerGetImageIndex(node); };
  ParameterPicker->OnGetImageIndex = image;
  ParameterPicker->OnGetSelectedIndex = image;
  ParameterPicker->SetPickerStructure(PickerStructure);
  ParameterPicker->OnSelectionChanged = [this](TObject*) { ParameterPickerSelectionChanged(); };
  ParameterPicker->Open();
  // Called once by hand so that the right sheet is shown from the start, whether or not opening
  // the picker raised the event.
  ParameterPickerSelectionChanged();

  // The help files are optional: without the service the page still works, with no file names set.
  if (const ComPtr<IOVSysInfosService> sysInfos = GetSysInfosService()) {
    EmbeddedHtmlHelp->SetChmFile(sysInfos->Get_HelpFile());
    EmbeddedHtmlHelp->SetTocFile(sysInfos->Get_HelpContentsFile());
  }
  EmbeddedHtmlHelp->SetSearchTab(true);
  EmbeddedHtmlHelp->SetTocTab(true);
  EmbeddedHtmlHelp->DisplayTopic(QStringLiteral("/html/Welcome.htm"));
}

void TOVDBParametersForm::BeforeDestruction() {
  // The lookups go with the data module and would tell the editors, which
  // would write into a table that is going.
  for (TOVVariantControl* editor :
       {DefaultValueVariantControl, MinValueVariantControl, MaxValueVariantControl, ParametersValueVariantControl}) {
    // The handler goes first, so that detaching the lookup cannot set off a write.
    editor->OnChange = nullptr;
    editor->SetLookupDataSet(nullptr);
  }
  TOVAdministrationInnerForm::BeforeDestruction();
}

// Null when there is no data module or it is of another class. Methods that can run without one
// test for it; the others count on the page being fully set up.
TOVDBParametersDataModule* TOVDBParametersForm::Module() const {
  return dynamic_cast<TOVDBParametersDataModule*>(DataModule);
}

void TOVDBParametersForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVAdministrationInnerForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOParameter")), false, false);
}

TIniOut* TOVDBParametersForm::HasPersistentProperties() {
  return Cancelled ? nullptr : TOVAdministrationInnerForm::HasPersistentProperties();
}

void TOVDBParametersForm::SaveClassContext() {
  TOVAdministrationInnerForm::SaveClassContext();
  if (!Cancelled) WritePersistentProperty(PercentProperty, ParametersSplitter->Percent());
}

void TOVDBParametersForm::LoadClassContext() {
  TOVAdministrationInnerForm::LoadClassContext();
  ParametersSplitter->SetPercent(ReadPersistentPropertyWithDefault(PercentProperty, 30).ToInteger());
}

// Posts a pending override before the page is left. When validation refuses it, the exception
// passes through here to the caller.
void TOVDBParametersForm::BeforePageChange() {
  TOVAdministrationInnerForm::BeforePageChange();
  TOVTable* table = Module() ? Module()->ParameterTable : nullptr;
  if (table && IsEditMode(table->State())) table->Post();
}

void TOVDBParametersForm::UpdateReadOnlyState() {
  TOVAdministrationInnerForm::UpdateReadOnlyState();
  TOVTable* table = Module() ? Module()->ParameterTable : nullptr;
  // Without a module the access counts as 0, which makes the page read-only.
  const int32_t access = table ? table->GetAccess() : 0;
  ReadOnly = access == 0 || access == 3 || GetReadOnly();
  if (ParametersValueVariantControl) UpdateDefinitionControls();
}

// Needs an open table with a current record.
int32_t TOVDBParametersForm::Type() const {
  return Module()->ParameterTable->FieldByName(QStringLiteral("type"))->AsInteger();
}

// Exactly one selected parameter opens the definition; no selection, several nodes or a group lead
// to the no-data sheet and close the table. Each new selection arms the horizon warning again, so
// it can appear once per visit to that parameter.
void TOVDBParametersForm::ParameterPickerSelectionChanged() {
  HorizonWarningArmed = true;
  int32_t id = COVAPIInvalidRecordID;
  if (ParameterPicker->GetSelectedCount() == 1 && ParameterPicker->GetSelectedToken(0) == ParameterToken)
    id = ParameterPicker->GetSelectedKeyFieldValue(0).ToInteger();
  TOVTable& table = *Module()->ParameterTable;
  if (id == COVAPIInvalidRecordID) {
    OVPageControl->SetActivePage(NoDataSheet);
    if (table.Active()) {
      table.Close();
      // Run after the close, because it reads the table's state to decide whether to empty and
      // disable the controls.
      UpdateDefinitionControls();
    }
    return;
  }
  OVPageControl->SetActivePage(DefinitionSheet);
  if (!table.Active()) {
    table.Open();
    UpdateDefinitionControls();
  }
  table.FindRecordID(id);
  // Called directly as well, which covers a record that was already current, where no scroll need
  // take place.
  ShowParameter();
}

void TOVDBParametersForm::ParameterPickerGetImageIndex(TOVTreeNode* node) {
  const int index = ParameterPicker->GetTokenNode(node) == ParameterToken ? 1 : 0;
  node->SetImageIndex(index);
  node->SetSelectedIndex(index);
}

// Prepares one editor for the current parameter and fills it. The field's own text wins, then that
// of the default field if one is named, and otherwise the editor is emptied: a null override with
// default "10" shows 10. The kind of editor is settled before the value, which is converted by the
// same type number.
void TOVDBParametersForm::ShowValue(TOVVariantControl* editor, const QString& field, TOVEnumWithIDLookupDataSet* lookup,
                                    const QString& defaultField) {
  TOVTable& table = *Module()->ParameterTable;
  const OleVariant base = table.FieldByName(QStringLiteral("RealTypeBaseNumber"))->Value();
  const TOVVariantType type = EditorType(Type(), base);
  if (type == ovvtEnumerated) {
    // The base is set before opening, as it selects the enumeration whose entries the lookup
    // offers.
    lookup->SetEnumeratedBaseID(base.ToInteger());
    lookup->Open();
    editor->SetLookupDataSet(lookup);
  } else {
    // Detached before it is closed, so that the editor is not left on a closed lookup.
    editor->SetLookupDataSet(nullptr);
    lookup->Close();
  }
  editor->SetVariantType(type);
  editor->SetDurationSigned(Type() == 6);
  // Drops the range of the parameter shown before, which could otherwise restrict the new value.
  editor->ResetMinMax();
  TField* own = table.FieldByName(field);
  if (!own->IsNull())
    editor->SetValue(ParamService->ConvertParamStringToValue(own->AsString(), Type()));
  else if (defaultField.isEmpty() || table.FieldByName(defaultField)->IsNull())
    editor->Clear();
  else
    editor->SetValue(ParamService->ConvertParamStringToValue(table.FieldByName(defaultField)->AsString(), Type()));
}

void TOVDBParametersForm::ShowParameter() {
  TOVDBParametersDataModule* module = Module();
  TOVTable& table = *module->ParameterTable;
  if (!table.Active() || table.IsEmpty()) return;
  // While this is set ValueOverrideChange returns at once, so filling the controls does not put
  // the record in edit mode. The guard resets it on each way out, an exception included.
  m_showing = true;
  const auto done = qScopeGuard([this] { m_showing = false; });
  CodeEdit->SetText(table.FieldByName(QStringLiteral("code"))->AsString());
  TField* group = table.FieldByName(QStringLiteral("group"));
  const ComPtr<IOVSession> session = GetSession();
  const QString groupText = group->IsNull() || !session
                                ? QString()
                                : session->GetEnumeratedText(ParameterGroupEnumeration, group->AsInteger());
  // An enumeration without a text for the group, or a missing session, leaves the bare number to
  // show.
  GroupEdit->SetText(groupText.isEmpty() ? group->AsString() : groupText);
  NumberEdit->SetText(table.FieldByName(QStringLiteral("number"))->AsString());
  TypeEdit->SetText(table.FieldByName(QStringLiteral("type"))->AsString());
  ShowValue(DefaultValueVariantControl, QStringLiteral("defaultValue"), module->DefTypeStatusIDLookupDataSet, {});
  ShowValue(MinValueVariantControl, QStringLiteral("minValue"), module->MinTypeStatusIDLookupDataSet, {});
  ShowValue(MaxValueVariantControl, QStringLiteral("maxValue"), module->MaxTypeStatusIDLookupDataSet, {});
  ShowValue(ParametersValueVariantControl, QStringLiteral("value"), module->OverrideTypeStatusIDLookupDataSet,
            QStringLiteral("defaultValue"));
  const TOVVariantType type = ParametersValueVariantControl->VariantType();
  const QString low = table.FieldByName(QStringLiteral("minValue"))->AsString();
  const QString high = table.FieldByName(QStringLiteral("maxValue"))->AsString();
  // The editor gets a range only for plain numbers with two differing bounds, for example "0" and
  // "100". In other cases it stays open and ValidateOverride checks the bounds at the post.
  if ((type == ovvtDouble || type == ovvtInteger) && !low.isEmpty() && !high.isEmpty() && low != high) {
    ParametersValueVariantControl->SetMin(low.toFloat());
    ParametersValueVariantControl->SetMax(high.toFloat());
  }
  // Taken from the editor after it is filled, and before the handler is connected, as the starting
  // point that later changes are compared with.
  LastValue = ParametersValueVariantControl->GetValue();
  ParametersValueVariantControl->OnChange = [this](TObject*) { ValueOverrideChange(); };
  TField* help = table.FieldByName(QStringLiteral("helpMsgBaseNumber"));
  // A parameter without a help number leaves the topic shown before in place.
  if (!help->IsNull()) EmbeddedHtmlHelp->DisplayContext(help->AsInteger());
}

// Carries a change of the editor into the record. The field is written here so that the edit is
// pending in the table, and StoreOverride writes the final text when it is posted.
void TOVDBParametersForm::ValueOverrideChange() {
  TOVTable& table = *Module()->ParameterTable;
  if (m_showing || !table.Active()) return;
  const OleVariant value = ParametersValueVariantControl->GetValue();
  // A notification without a new value must not put the record in edit mode, or leaving the page
  // would post a change nobody made.
  if (value == LastValue) return;
  if (HorizonWarningArmed &&
      table.FieldByName(QStringLiteral("code"))->AsString().toUpper() == QStringLiteral("SYS_PLANNINGHORIZON")) {
    // Disarmed before the dialog opens, so that a change reported meanwhile does not bring up a
    // second one.
    HorizonWarningArmed = false;
    LocMessageDlg(BaseOSText(*this, SHorizonWarning,
                             "If a planning horizon shorter than the current one is set, the Requirements Engine will "
                             "delete all planned and firm planned supply orders, and allocations that exceed the new "
                             "horizon the next time it is run. Only released and confirmed orders will be kept."),
                  mtInformation, {mbOK}, 0);
  }
  LastValue = value;
  table.Edit();
  TField* field = table.FieldByName(QStringLiteral("value"));
  if (value.IsNull() || value.IsEmpty())
    field->Clear();
  else
    field->SetAsString(ParamService->ConvertParamValueToString(value, Type()));
}

// Reads the editor again and not the field. An editor that merely shows the default gives a text
// equal to it, so the field goes back to null and no override arises from displaying one.
void TOVDBParametersForm::StoreOverride() {
  TOVTable& table = *Module()->ParameterTable;
  const OleVariant stored = OverrideToStore(*ParamService, ParametersValueVariantControl->GetValue(), Type(),
                                            table.FieldByName(QStringLiteral("defaultValue"))->Value());
  TField* field = table.FieldByName(QStringLiteral("value"));
  if (stored.IsNull())
    field->Clear();
  else
    field->SetAsString(stored.ToString());
}

// Puts the default into the editor and not null into the field. ValueOverrideChange then records
// the default's text, and StoreOverride turns it into null at the post because it matches the
// default. A parameter without a default ends up with an empty editor.
void TOVDBParametersForm::ValueOverrideResetButtonClick() {
  TOVTable& table = *Module()->ParameterTable;
  if (!table.Active()) return;
  TField* def = table.FieldByName(QStringLiteral("defaultValue"));
  if (def->IsNull())
    ParametersValueVariantControl->Clear();
  else
    ParametersValueVariantControl->SetValue(ParamService->ConvertParamStringToValue(def->AsString(), Type()));
  ParametersValueVariantControl->setFont(ParametersValueVariantControl->parentWidget()->font());
  // The editor tells of its change only when the user types.
  ValueOverrideChange();
}

// Brings the controls in line with the table's state. With a closed table they are disabled and
// emptied; with an open one their contents are left alone, for ShowParameter fills them. It has to
// be called after each opening or closing and after a change of ReadOnly.
void TOVDBParametersForm::UpdateDefinitionControls() {
  const bool open = Module() && Module()->ParameterTable->Active();
  for (TLabel* l : DefinitionLabels) l->setEnabled(open);
  for (TEdit* e : {CodeEdit, GroupEdit, NumberEdit, TypeEdit}) {
    e->setEnabled(open);
    if (!open) e->SetText(QString());
  }
  for (TOVVariantControl* v :
       {DefaultValueVariantControl, MinValueVariantControl, MaxValueVariantControl, ParametersValueVariantControl}) {
    v->setEnabled(open);
    if (!open) {
      // The handler and the lookup go before the type and value are reset, so that emptying the
      // editor is not taken for an edit.
      v->OnChange = nullptr;
      v->SetLookupDataSet(nullptr);
      v->SetVariantType(ovvtString);
      v->Clear();
    }
  }
  // The override can be edited only with an open table and a page that UpdateReadOnlyState has not
  // made read-only; the reset button follows the same rule.
  ParametersValueVariantControl->SetReadOnly(!open || ReadOnly);
  ValueOverrideResetButton->setEnabled(open && !ReadOnly);
  // The editor stays without a range until ShowParameter next sets one.
  ParametersValueVariantControl->ResetMinMax();
}
