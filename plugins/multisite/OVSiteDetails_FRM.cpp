/*
 * Builds the site page in code, binds it to one site record and follows the selection of its
 * master. The constructor makes the controls and unconnected data sources; AfterConstruction then
 * creates the data module and attaches its tables, the override rows and the toolbar button. From
 * there Notified drives the form: it saves pending edits, opens the tables, finds the site and
 * lets RefreshContext publish it to the details. Selector arrives separately in a container
 * notice; it is told of a changed group and asked for its selection before the override dialog
 * opens.
 */
#include "plugins/multisite/OVSiteDetails_FRM.h"

#include <cmath>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDateTimeDialog_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "pickers/OVUDFPanel_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVAddSiteModalForm_FRM.h"
#include "plugins/multisite/OVSiteDetails_DM.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"

namespace site_details {

constexpr int32_t SSiteCaption = 12801, SSiteSelectGroup = 12811, SSiteOverridesHint = 12860;
// Background of the boxes that the constructor makes read-only for good, through the grey argument
// of its edit helper.
constexpr TColor kSiteLightGrey = TColor(0x02E6E6E6);
const QString kSiteIdKey = QStringLiteral("BOSite.Id");
const QString kSiteGroupIdKey = QStringLiteral("BOSiteGroup.Id");
const QString kClassTypeDomain = QStringLiteral("U_TBOClassType");

const TFormResourceRegistration siteDetailsResource(TOVSiteDetails::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(520, 300);
});
const TOVDataAppletClassRegistration<TOVSiteDetails> siteDetailsOperations;

// The override dialog's rows: caption, value field, its value list (by the
// module's data source) and whether it is shown only.
struct TSiteOverride {
  const char* caption;
  const char* field;
  // A pointer to member, because this table is static while the data sources belong to a module
  // instance. AfterConstruction resolves it with m.*list; null leaves the row without a value
  // list.
  TDataSource* TSiteDetailsDataModule::*list;
  bool readOnly;
};
// Rows are added to the dialog in this order. Each field needs a companion field named with
// "ClsType" at the end, since AfterConstruction derives the image field from it: PVOSafetyStockUse
// gives PVOSafetyStockUseClsType.
const TSiteOverride kSiteOverrides[] = {
    {"Percent Limit Increase Rcm. Within Time Fence:", "PVOPercentLimitIncreaseWTF", nullptr, false},
    {"Percent Limit Increase Rcm. Outside Time Fence:", "PVOPercentLimitIncreaseOTF", nullptr, false},
    {"Percent Limit Use Target Inventory Rcm. Within Time Fence:", "PVOPercentLimitUseTargetInventoryWTF", nullptr, false},
    {"Percent Limit Use Target Inventory Rcm. Outside Time Fence:", "PVOPercentLimitUseTargetInventoryOTF", nullptr, false},
    {"Postpone Tolerance:", "PVOPostponeTolerance", nullptr, false},
    {"Expedite Tolerance:", "PVOExpediteTolerance", nullptr, false},
    {"Generate Recommendations", "PVOGenerateRcm", nullptr, false},
    {"Dependent Demand Consumes Forecast:", "PVODependentDemandConsumeForecast", nullptr, false},
    {"User Controlled", "PVOUserControlled", nullptr, false},
    {"Forecast Time Fence:", "PVOForecastTimeFence", nullptr, false},
    {"Firming Time Fence:", "PVOFirmingTimeFence", nullptr, false},
    {"Confirming Time Fence:", "PVOConfirmingTimeFence", nullptr, false},
    {"Sourcing Selection Method:", "PVOSourcingSelectionMethod", &TSiteDetailsDataModule::SourcingSelectionMethodDataSource,
     false},
    {"Safety Stock Use:", "PVOSafetyStockUse", &TSiteDetailsDataModule::SafetyStockUseDataSource, false},
    {"Allocation Type:", "PVORcmAllocType", &TSiteDetailsDataModule::RcmAllocTypeDataSource, false},
    {"Next Purchase Order Number:", "PVONextPurchaseOrderNumber", nullptr, true},
    {"Next Distribution Order Number:", "PVONextDistributionOrderNumber", nullptr, true},
    {"Next Manufacturing Order Number:", "PVONextManufacturingOrderNumber", nullptr, true},
    {"Next Substitution Order Number:", "PVONextSubstitutionOrderNumber", nullptr, true},
};

}  // namespace site_details

using namespace site_details;

// Traces a method's entry and exit, for example "+TOVSiteDetails.Notified" and later
// "-TOVSiteDetails.Notified". The closing line comes from the destructor, so early returns and
// exceptions write it too. The method name is kept as a bare pointer and must outlive the scope;
// the callers pass literals.
class TOVSiteDetails::TTraceScope {
 public:
  TTraceScope(TOVSiteDetails& form, const char* method) : m_form(form), m_method(method) { Line(QStringLiteral("+")); }
  ~TTraceScope() { Line(QStringLiteral("-")); }

 private:
  void Line(const QString& sign) {
    // The service is fetched anew for each line; without one the line is dropped.
    if (ComPtr<IOVTraceService> trace = m_form.GetTraceService())
      trace->Trace(4, sign + QStringLiteral("TOVSiteDetails.") + QLatin1StringView(m_method));
  }
  TOVSiteDetails& m_form;
  const char* m_method;
};

// Lays out the form without touching data: the data sources have no dataset and DataModule is
// still null until AfterConstruction. Handlers set here must therefore cope with a null
// DataModule.
TOVSiteDetails::TOVSiteDetails(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  SiteDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SiteDataSource"));
  TimeZoneDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("TimeZoneDataSource"));
  OperationCostDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("OperationCostDataSource"));
  ParamOverrideImageList = new TImageList(this);
  ParamOverrideImageList->SetName(QStringLiteral("ParamOverrideImageList"));

  SitePageControl = MakeControl<TPageControl>(this, this, QStringLiteral("SitePageControl"));
  SitePageControl->SetAlign(alClient);
  auto page = [this](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetCaption(QString::fromLatin1(caption));
    sheet->SetPageControl(SitePageControl);
    return sheet;
  };
  DescriptionTabSheet = page("DescriptionTabSheet", "Description");
  OperationCostTabSheet = page("OperationCostTabSheet", "Daily Operation Cost");
  UserDefinedFieldsTabSheet = page("UserDefinedFieldsTabSheet", "User-defined Fields");
  SitePageControl->SetActivePage(DescriptionTabSheet);

  // Running vertical position of the Description page. The label helper reads it and leaves it
  // alone, and the edit helper moves it on by 28, so a row's label has to be made before its box.
  // The first row puts the label at 15 and the box at 12, the second at 43 and 40.
  int top = 12;
  const auto label = [&](const char* name, const char* caption) {
    auto* made = MakeControl<TLabel>(this, DescriptionTabSheet, QString::fromLatin1(name), 12, top + 3, 170, 16);
    made->SetCaption(QString::fromLatin1(caption));
    return made;
  };
  const auto edit = [&](TLabel* caption, const char* name, const char* field, bool grey) {
    auto* made = MakeControl<TOVDBEdit>(this, DescriptionTabSheet, QString::fromLatin1(name), 190, top, 280, 21);
    made->SetDataSource(SiteDataSource);
    made->SetDataField(QString::fromLatin1(field));
    if (grey) {
      made->SetReadOnly(true);
      made->SetColor(kSiteLightGrey);
    }
    caption->setBuddy(made);
    top += 28;
    return made;
  };
  CodeDBEdit = edit(label("CodeLabel", "Code:"), "CodeDBEdit", "code", true);
  DescriptionDBEdit = edit(label("DescriptionLabel", "Description:"), "DescriptionDBEdit", "description", false);
  // The time zone and site group rows use other control types than the edit helper makes, so each
  // advances top by hand.
  TLabel* zoneLabel = label("TimeZoneLabel", "Time Zone:");
  TimeZoneDBLookupComboBox =
      MakeControl<TOVDBLookupComboBox>(this, DescriptionTabSheet, QStringLiteral("TimeZoneDBLookupComboBox"), 190, top, 280, 21);
  TimeZoneDBLookupComboBox->SetDataSource(SiteDataSource);
  TimeZoneDBLookupComboBox->SetDataField(QStringLiteral("timeZone"));
  TimeZoneDBLookupComboBox->SetKeyField(QStringLiteral("ID"));
  TimeZoneDBLookupComboBox->SetListField(QStringLiteral("String"));
  TimeZoneDBLookupComboBox->SetListSource(TimeZoneDataSource);
  zoneLabel->setBuddy(TimeZoneDBLookupComboBox);
  top += 28;
  SiteGroupLabel = label("SiteGroupLabel", "Site Group:");
  SiteGroupDBButtonEdit =
      MakeControl<TOVDBButtonEdit>(this, DescriptionTabSheet, QStringLiteral("SiteGroupDBButtonEdit"), 190, top, 280, 21);
  SiteGroupDBButtonEdit->SetDataSource(SiteDataSource);
  SiteGroupDBButtonEdit->SetDataField(QStringLiteral("siteGroupP.code"));
  // The group's code cannot be typed (a path's field): the button follows the applet's state, not the box's.
  SiteGroupDBButtonEdit->SetCustomBtnEnabling(true);
  SiteGroupDBButtonEdit->OnButtonClick = [this](TObject*) { SiteGroupDBButtonEditButtonClick(); };
  // The group is chosen with the button, never typed.
  SiteGroupDBButtonEdit->EditField()->OnKeyPress = [](TObject*, QChar& key) { key = QChar(); };
  SiteGroupLabel->setBuddy(SiteGroupDBButtonEdit);
  top += 28;
  DefaultCalendarLabel = label("DefaultCalendarLabel", "Default Calendar:");
  DefaultCalendarDBEdit = edit(DefaultCalendarLabel, "DefaultCalendarDBEdit", "defaultCalendarP.code", true);
  DefaultCalendarDescriptionLabel = label("DefaultCalendarDescriptionLabel", "Default Calendar Description:");
  DefaultCalendarDescriptionDBEdit =
      edit(DefaultCalendarDescriptionLabel, "DefaultCalendarDescriptionDBEdit", "defaultCalendarP.description", true);

  OperationGridDBNavPanel =
      MakeControl<TOVDBNavigator>(this, OperationCostTabSheet, QStringLiteral("OperationGridDBNavPanel"), 0, 0, 100, 25);
  OperationGridDBNavPanel->SetAlign(alTop);
  OperationGridDBNavPanel->SetDataSource(OperationCostDataSource);
  OperationGridDBNavPanel->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  // Clicking the navigator would leave the focus there; it goes back to the grid so that typing
  // continues in the current row.
  OperationGridDBNavPanel->OnClick = [this](TObject*, TNavigateBtn) { OperationCostGrid->setFocus(); };
  OperationCostGrid = MakeControl<TOVDBGrid>(this, OperationCostTabSheet, QStringLiteral("OperationCostGrid"));
  OperationCostGrid->SetAlign(alClient);
  OperationCostGrid->SetDataSource(OperationCostDataSource);
  for (auto [field, title, width] : {std::tuple{"startDate", "Effective Date", 114}, std::tuple{"dailyCost", "Daily Cost", 125}}) {
    TColumn* column = OperationCostGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
    // Only the date column gets the ellipsis button, which leads to
    // OperationCostGridEditButtonClick.
    if (QLatin1String(field) == QLatin1String("startDate")) column->SetButtonStyle(cbsEllipsis);
  }
  OperationCostGrid->Columns().SetState(csCustomized);
  OperationCostGrid->OnEditButtonClick = [this](TObject*) { OperationCostGridEditButtonClick(); };

  SiteUDFPanel = MakeControl<TOVUDFPanel>(this, UserDefinedFieldsTabSheet, QStringLiteral("SiteUDFPanel"));
  SiteUDFPanel->SetAlign(alClient);
  SiteUDFPanel->SetDataSource(SiteDataSource);

  ParamOverrideDialog = new TOVParamOverrideDialog(this);
  ParamOverrideDialog->SetName(QStringLiteral("ParamOverrideDialog"));
  ParamOverrideDialog->SetFormCaption(QStringLiteral("Parameters Overrides"));
  ParamOverrideDialog->SetDataSource(SiteDataSource);
  ParamOverrideDialog->SetClassTypeFieldName(QStringLiteral("cls"));
  ParamOverrideDialog->SetDeleteOverrideButtonHint(QStringLiteral("Delete Override"));
  ParamOverrideDialog->SetDurPrecision(2);
  ParamOverrideDialog->SetDurUnit(ovduAuto);
  ParamOverrideDialog->SetDlgLeft(403);
  ParamOverrideDialog->SetDlgTop(232);
  ParamOverrideDialog->SetDlgWidth(350);
  ParamOverrideDialog->SetDlgHeight(400);
  ParamOverrideDialog->SetImageList(ParamOverrideImageList);
  ParamOverrideDialog->SetOnGetImageIndex([this](TField* field, int& index) { ParamOverrideDialogGetImageIndex(field, index); });

  SiteDetailIniOut = new TIniOut(this);
  SiteDetailIniOut->SetName(QStringLiteral("SiteDetailIniOut"));
  SiteDetailIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  SiteDetailIniOut->Items().Add(QStringLiteral("SitePageControl;ActivePage;DescriptionTabSheet;;;0;0"));
  // Each entry becomes one stored property, for example "ParamOverrideDialog;DlgHeight;400;;;0;0".
  // The four numbers repeat the bounds given to the dialog above, so change both together.
  for (const char* bound : {"DlgHeight;400", "DlgLeft;403", "DlgTop;232", "DlgWidth;350"})
    SiteDetailIniOut->Items().Add(QStringLiteral("ParamOverrideDialog;%1;;;0;0").arg(QString::fromLatin1(bound)));

  // Kept as a replaceable function so that the grid handler does not depend on the dialog class.
  // The caller's date is written only after OK; a cancel returns false and leaves it as it was.
  // The time panel is hidden because only the day is used.
  RunDateDialog = [this](TDateTime& date) {
    TOVDateTimeDialog dialog(this);
    dialog.SetDisplayTimePanel(false);
    dialog.setFont(font());
    dialog.SetRegistryRootKey(HKEY_CURRENT_USER);
    dialog.SetRegistryPath(GetHistoryRegistryKey());
    dialog.SetDateTime(date);
    if (dialog.ShowModal() != mrOk) return false;
    date = dialog.GetDateTime();
    return true;
  };
}

// The order matters. The flag and the cleared handler stop data changes from triggering business
// rules during teardown, and the data sources let go of their datasets before the tables close, so
// the controls do not follow the closing. DataModule is null if AfterConstruction did not get as
// far as creating it.
TOVSiteDetails::~TOVSiteDetails() {
  m_destroying = true;
  SiteDataSource->OnDataChange = nullptr;
  for (TDataSource* source : {SiteDataSource, TimeZoneDataSource, OperationCostDataSource}) source->SetDataSet(nullptr);
  if (DataModule) DataModule->CloseTables();
  Selector.Reset();
  TypeStatusMapper.Reset();
}

// Gives an empty string when there is no language service, so captions and hints go blank instead
// of failing.
QString TOVSiteDetails::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Walks from session to database to schema. A missing link gives an empty name, which does not
// equal "Orvane", so group changes and the override button are then turned off.
QString TOVSiteDetails::GetSchemaName() {
  ComPtr<IOVSession> session = GetSession();
  ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  return schema ? schema->Get_Name() : QString();
}

void TOVSiteDetails::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOSite")), true, false);
  list.Add(OleVariant(QStringLiteral("BOSiteGroup")), false, false);
  list.Add(OleVariant(QStringLiteral("BOOperationCost")), true, true);
  list.Add(OleVariant(QStringLiteral("BOCalendar")), false, true);
}

void TOVSiteDetails::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOOperationCost")), QStringLiteral("dailyCost"), true);
}

// Finishes what needs the browser's services: the type mapper, the data module, the dialog rows,
// the toolbar button and the class images. The module has to exist before the data sources and the
// rows' value lists can be connected.
void TOVSiteDetails::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  // May stay null; ParamOverrideDialogGetImageIndex then uses the field's value unmapped.
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  DataModule = TDataModule::Create<TSiteDetailsDataModule>(this);

  // Operation costs and the default calendar may be unavailable. The cost page then loses its tab,
  // and the calendar's two boxes disappear along with their labels.
  OperationCostTabSheet->SetTabVisible(IsClassAvailable(QStringLiteral("BOOperationCost")));
  const bool calendar = IsFieldAvailable(QStringLiteral("BOSite"), QStringLiteral("defaultCalendarP"));
  for (QWidget* w : std::initializer_list<QWidget*>{DefaultCalendarLabel, DefaultCalendarDBEdit,
                                                    DefaultCalendarDescriptionLabel, DefaultCalendarDescriptionDBEdit})
    w->setVisible(calendar);

  SiteDataSource->SetDataSet(DataModule->SiteTable);
  TimeZoneDataSource->SetDataSet(DataModule->TimeZoneLookup);
  OperationCostDataSource->SetDataSet(DataModule->OperationCostTable);
  // Hooked up after the datasets are attached, so attaching them does not run the handler.
  SiteDataSource->OnDataChange = [this](TObject*, TField* field) { SiteDataSourceDataChange(field); };
  TSiteDetailsDataModule& m = *DataModule;
  for (const TSiteOverride& spec : kSiteOverrides) {
    TOVParamOverride* item = ParamOverrideDialog->ParamsOverride().Add();
    item->SetCaption(QString::fromLatin1(spec.caption));
    item->SetParamFieldName(QString::fromLatin1(spec.field));
    // This companion field holds the class type that an override comes from;
    // ParamOverrideDialogGetImageIndex turns it into one of the images added below.
    item->SetImageFieldName(QString::fromLatin1(spec.field) + QStringLiteral("ClsType"));
    item->SetMinValue(0);
    item->SetMaxValue(100);
    item->SetReadOnly(spec.readOnly);
    if (spec.list) item->SetListSource(m.*spec.list);
  }

  OverrideButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_PARAM_OVERRIDE_SITE")), Text(SSiteOverridesHint), 2);
  // Starts with no site, hence the false in third place; Notified passes true there once the
  // master has a site key.
  SetToolbarButton(OverrideButton, GetSchemaName() == QLatin1String("Orvane"), false, false);

  SiteImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_SITE"), nullptr);
  ItemGroupImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_ITEM_GROUP"), nullptr);
  ItemImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_ITEM"), nullptr);
  SiteGroupImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_SITE_GROUP"), nullptr);
  // The image indexes are -1 until the calls above return, so this has to follow them.
  ParamOverrideDialog->SetFirstLevelClassImageIndex(SiteGroupImage);
  SetControlsReadOnly();
}

// Takes the site selector that the containing form sends once its contained applets exist. A null
// or empty parameter clears Selector, after which the override dialog no longer opens and group
// changes are not reported.
void TOVSiteDetails::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVDataAppletForm::NotificationFromContainer(id, params, passOn);
  if (id == TOVSiteGroupDetails::SelectorNotice)
    Selector = params.IsNull() || params.IsEmpty() ? nullptr : QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
}

// Shows the first site of the master's context. Unstable notifications and those that come before
// the data module exists go no further than the base class. No site key, an invalid id, an id of
// another class or a record that is not found all end with closed tables, so the previous site
// does not stay on show.
void TOVSiteDetails::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability || !DataModule) return;
  TTraceScope trace(*this, "Notified");
  StartBusy();
  // Ends the busy state on each way out, exceptions included. It is declared after StartBusy so
  // that the two stay paired.
  struct TEnd {
    TOVSiteDetails& form;
    ~TEnd() { form.EndBusy(); }
  } end{*this};
  // Must come before the tables are moved or closed, while the site that was edited is still the
  // current record.
  SaveDataChanges();
  int32_t count = 0;
  // Without a master the count stays 0 and the tables are closed below.
  if (master) master->Get_KeyCount(kSiteIdKey, count);
  SetToolbarButton(OverrideButton, GetSchemaName() == QLatin1String("Orvane"), count > 0, false);
  TSiteDetailsDataModule& m = *DataModule;
  if (count > 0) {
    OleVariant value;
    master->Get_ValueForKey(kSiteIdKey, 0, value);
    const int32_t id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    m.OpenTables();
    TOVTable& site = *m.SiteTable;
    // The id now loaded, or the invalid id when the table is closed or empty. If site 7 is on show
    // and the master reports 7 again, the search and the caption update are skipped.
    const int32_t loaded = site.Active() && !site.IsEmpty() ? site.GetRecordID() : COVAPIInvalidRecordID;
    if (id != loaded) {
      ComPtr<IOVSession> session = GetSession();
      const int32_t siteClass = session ? session->GetClassID(QStringLiteral("BOSite")) : COVAPIInvalidClassID;
      // The cheap tests come first: an invalid id is neither checked against the class nor
      // searched for. Without a session the class id is the invalid one.
      if (id != COVAPIInvalidRecordID && IDIsClass(id, siteClass) && site.FindRecordID(id)) {
        AddToCompoundAppletCaption(Text(SSiteCaption) + QStringLiteral(" : ") + site.FieldByName(QStringLiteral("code"))->AsString());
        SetSiteGroupEdit();
      } else {
        m.CloseTables();
      }
    }
  } else {
    m.CloseTables();
  }
  // Runs for each stable notification, also after the tables were closed, so the details learn
  // that the site has gone.
  RefreshContext();
}

// Publishes the shown site as this form's own selection. With site 7 loaded the context holds
// SelectedCount 1 and BOSite.Id 7; with no site it is left empty. The details are notified in both
// cases, after the context has been rebuilt.
void TOVSiteDetails::RefreshContext() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (context) {
    context->Clear();
    TOVTable* site = DataModule ? DataModule->SiteTable : nullptr;
    if (site && site->Active() && !site->IsEmpty()) {
      context->Add(QStringLiteral("SelectedCount"), 0, OleVariant(1));
      context->Add(kSiteIdKey, 0, OleVariant(site->GetRecordID()));
    }
  }
  NotifyAllDetails();
}

// Two conditions meet here. A read-only applet locks all the editable controls; a schema other
// than "Orvane" locks only the site group and hides its button, while the description, time zone
// and costs stay editable. It runs at the end of AfterConstruction and again whenever the
// transaction's read-only state changes.
void TOVSiteDetails::SetControlsReadOnly() {
  const bool readOnly = GetReadOnlyApplet();
  const bool orvane = GetSchemaName() == QLatin1String("Orvane");
  SiteGroupDBButtonEdit->SetButtonEnabled(!readOnly && orvane);
  SiteGroupDBButtonEdit->SetButtonVisible(orvane);
  SiteGroupDBButtonEdit->SetReadOnly(readOnly || !orvane);
  DescriptionDBEdit->SetReadOnly(readOnly);
  TimeZoneDBLookupComboBox->SetReadOnly(readOnly);
  // The qualified call shows or hides the whole navigator. Its own SetVisible takes a set of
  // buttons, as in the constructor.
  OperationGridDBNavPanel->TControl::SetVisible(!readOnly);
  OperationCostGrid->SetReadOnly(readOnly);
  TDBGridOptions options{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                         dgConfirmDelete, dgCancelOnExit};
  // Read-only drops in-place editing, the delete confirmation and cancel on exit, and selects
  // whole rows instead of cells.
  if (readOnly) options = TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect};
  OperationCostGrid->SetOptions(options);
}

// Called once a site has been found. It enables the group box and restores the label's normal text
// colour; whether the button can be used is decided by SetControlsReadOnly. A read-only applet is
// left untouched.
void TOVSiteDetails::SetSiteGroupEdit() {
  if (GetReadOnlyApplet()) return;
  SiteGroupDBButtonEdit->setEnabled(true);
  QPalette palette = SiteGroupLabel->palette();
  palette.setColor(QPalette::WindowText, ColorToQColor(clWindowText));
  SiteGroupLabel->setPalette(palette);
}

void TOVSiteDetails::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  SetControlsReadOnly();
}

// The override dialog gets the new font explicitly, as it is a component and not one of the
// controls laid out on the form.
void TOVSiteDetails::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (ParamOverrideDialog) ParamOverrideDialog->SetFont(font());
}

// Moves the site to the group chosen in a modal dialog and posts at once. It does nothing when
// read-only or when no site is loaded. Cancelling leaves the record out of edit mode, since Edit
// is called only after OK.
void TOVSiteDetails::SiteGroupDBButtonEditButtonClick() {
  if (GetReadOnlyApplet() || !DataModule) return;
  TOVTable& site = *DataModule->SiteTable;
  if (!site.Active() || site.IsEmpty()) return;
  TField* group = site.FieldByName(QStringLiteral("siteGroupP"));
  const TOVContainedFormArgs args{Text(SSiteSelectGroup), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()),
                                  {}, 0, {}};
  auto* dialog = TOVForm::Create<TOVAddSiteModalForm>(args);
  dialog->setFont(font());
  dialog->DefaultKind = TOVAddSiteModalForm::SiteKind;
  dialog->FocusKey = kSiteGroupIdKey;
  dialog->FocusID = group->IsNull() ? COVAPIInvalidRecordID : group->AsInteger();
  // The dialog starts on choice 0 for a site without a group and on choice 1, focused on the
  // current group, otherwise.
  dialog->SetInitialChoice(group->IsNull() ? 0 : 1);
  // The answer is taken and the dialog closed at once: its close frees it with the next messages.
  const bool ok = dialog->ShowModal() == mrOk;
  const QString key = dialog->ParentKey;
  const int32_t chosen = dialog->ParentID;
  dialog->ContainedInterface()->Close();
  if (!ok) return;
  // An edit already under way is kept, so its other changes are posted together with the group.
  if (site.State() != dsEdit && site.State() != dsInsert) site.Edit();
  // No group chosen clears the pointer: the server refuses a reference to no object.
  if (key == kSiteGroupIdKey && chosen != COVAPIInvalidRecordID)
    group->SetAsInteger(chosen);
  else
    group->Clear();
  site.Post();
  // Told after Post, so a post that fails with an exception does not move the node in the
  // selector.
  if (Selector) Selector->NodeMoved(kSiteIdKey, site.GetRecordID(), QString(), COVAPIInvalidRecordID);
}

// Sets the effective date of the current cost row from the date dialog. The row enters edit mode
// only after OK and is not posted here, so the user can still cancel it in the grid.
void TOVSiteDetails::OperationCostGridEditButtonClick() {
  if (!DataModule || GetReadOnlyApplet()) return;
  TOVTable& costs = *DataModule->OperationCostTable;
  if (!costs.Active()) return;
  TField* start = costs.FindField(QStringLiteral("startDate"));
  if (!start) return;
  TDateTime date = start->IsNull() ? TDateTime(0) : start->AsDateTime();
  // A null or zero date would open the dialog at the start of the calendar; today is offered
  // instead.
  if (double(date) == 0) date = Date();
  if (!RunDateDialog || !RunDateDialog(date)) return;
  if (costs.State() != dsEdit && costs.State() != dsInsert) costs.Edit();
  TField* target = OperationCostGrid->SelectedField();
  // The selected column is used only if it is the date column; with the selection elsewhere, or on
  // no field, the date still goes to startDate.
  if (!target || target->FieldName() != QLatin1String("startDate")) target = start;
  // A TDateTime counts days, with the time of day as its fraction. Truncating 45000.75 to 45000
  // stores the plain date.
  target->SetAsDateTime(TDateTime(std::trunc(double(date))));
}

// Opens the override dialog for the loaded site. Notified enables the button for one or more sites
// and loads the first of them, so the count is tested again here: with three sites chosen in the
// selector the click has no effect.
void TOVSiteDetails::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie != OverrideButton || !DataModule || !DataModule->SiteTable->Active() || !Selector) return;
  // The selector's own context: exactly one site chosen there.
  ComPtr<IOVMasterData> context = QueryTo<IOVMasterData>(Selector.get());
  int32_t count = 0;
  if (context) context->Get_KeyCount(kSiteIdKey, count);
  if (count == 1) ParamOverrideDialog->Execute();
}

// Picks the image that shows which class an override comes from. A missing or null field, or a
// type not listed, leaves imageIndex as the caller set it.
void TOVSiteDetails::ParamOverrideDialogGetImageIndex(TField* field, int& imageIndex) {
  if (!field || field->IsNull()) return;
  const OleVariant value = field->Value();
  // The mapper translates the stored value into the numeric class type that the switch expects.
  const int32_t type = TypeStatusMapper ? TypeStatusMapper->ReverseMap(OleVariant(kClassTypeDomain), value).ToInteger()
                                        : value.ToInteger();
  switch (type) {
    case 40: imageIndex = SiteImage; break;
    case 24: imageIndex = SiteGroupImage; break;
    case 110: imageIndex = ItemGroupImage; break;
    case 15:
    case 17:
    case 43: imageIndex = ItemImage; break;
    default: break;
  }
}

// Runs the business rules only when the time zone itself changes. The field is null when the whole
// record changes, for example on moving to another site, and that must not trigger them; neither
// must changes while the form closes or is destroyed.
void TOVSiteDetails::SiteDataSourceDataChange(TField* field) {
  if (m_destroying || GetIsClosing() || !field || field->FieldName() != QLatin1String("timeZone")) return;
  TriggerBusinessRules();
}
