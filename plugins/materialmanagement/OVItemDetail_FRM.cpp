/*
 * Builds the Item Detail window in code and keeps it in step with the item chosen in a drill-down
 * master. The constructor creates data sources, menus, pages and dialogs; AfterConstruction then
 * attaches the data module's tables, applies the schema rules and adds toolbar buttons. After
 * that, a stable notification yields one item id, RefreshForm positions the tables on it,
 * WarehouseItemDataSourceDataChange sets the controls from the record, and RefreshContext
 * publishes the item's keys to the form's own details. The flags m_loading, Refreshing and
 * m_destroying keep the data handlers quiet while tables or controls are between states.
 */
#include "plugins/materialmanagement/OVItemDetail_FRM.h"

#include <QtCore/QEvent>
#include <QtCore/QLocale>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVImageListPanel_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "pickers/OVUDFPanel_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/materialmanagement/OVMaterialManagementPlugIn_CO.h"

namespace item_detail_form {

// Message ids of the two override buttons' texts; AfterConstruction resolves them through the
// international service, and without that service the text is empty.
constexpr int32_t SItemOverrides = 16126, SProjectOverrides = 16127;
// Threshold for a quantity that was never entered: FloatSet treats a stored value at or above it
// as not set, just like null.
constexpr double kEmptyFloat = 1.7e308;
const QString kClassTypeDomain = QStringLiteral("U_TBOClassType");
// Reaches the project fields of the master through two bracketed class steps. The trailing dot
// belongs to the prefix, since callers append the field directly, as in kProjectPath +
// "projectP.code".
const QString kProjectPath = QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].");

const TFormResourceRegistration itemDetailResource(TOVItemDetailForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVItemDetailForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 760, 520);
  form.SetCaption(QStringLiteral("Item Detail"));
});
const TOVDataAppletClassRegistration<TOVItemDetailForm> itemDetailOperations;

// One entry of the override dialogs. The value list is held as a pointer to a member of the data
// module, not as a data source, because this table is filled before any data module exists;
// AfterConstruction applies it with DataModule->*spec.list. A null list means that the parameter
// is not chosen from a list.
struct TOverrideSpec {
  const char* caption;
  const char* field;
  TDataSource* TOVItemDetailDataModule::*list;
};
// The order matters: the item dialog takes all 16 entries, the project dialog just the first six,
// up to the expedite tolerance, because AfterConstruction skips index 6 and above for it. An entry
// inserted among the first six would push the sixth one out of the project dialog. Each field name
// also needs a partner with the suffix "ClsType", which tells the level the value comes from.
const TOverrideSpec kOverrides[] = {
    {"Percent Limit Increase Rcm. Within Time Fence:", "PVOPercentLimitIncreaseWTF", nullptr},
    {"Percent Limit Increase Rcm. Outside Time Fence:", "PVOPercentLimitIncreaseOTF", nullptr},
    {"Percent Limit Use Target Inventory Rcm. Within Time Fence:", "PVOPercentLimitUseTargetInventoryWTF", nullptr},
    {"Percent Limit Use Target Inventory Rcm. Outside Time Fence:", "PVOPercentLimitUseTargetInventoryOTF", nullptr},
    {"Postpone Tolerance:", "PVOPostponeTolerance", nullptr},
    {"Expedite Tolerance:", "PVOExpediteTolerance", nullptr},
    {"Order Promising Integration:", "PVOKTVIntegration", &TOVItemDetailDataModule::KTVIntegrationTypeDS},
    {"Generate Recommendations", "PVOGenerateRcm", nullptr},
    {"Dependent Demand Consumes Forecast", "PVODependentDemandConsumeForecast", nullptr},
    {"User Controlled", "PVOUserControlled", nullptr},
    {"Allocation Type:", "PVORcmAllocType", &TOVItemDetailDataModule::RcmAllocationTypeDS},
    {"Forecast Time Fence:", "PVOForecastTimeFence", nullptr},
    {"Firming Time Fence:", "PVOFirmingTimeFence", nullptr},
    {"Confirming Time Fence:", "PVOConfirmingTimeFence", nullptr},
    {"Sourcing Selection Method:", "PVOSourcingSelectionMethod", &TOVItemDetailDataModule::SourcingMethodDS},
    {"Safety Stock Use:", "PVOSafetyStockUse", &TOVItemDetailDataModule::SafetyStockUseDS},
};

// Tells whether a quantity takes part in the minimum/maximum rule. A missing field, a null and the
// empty marker all count as not set, so the rule does not pull a real limit up to a huge number.
bool FloatSet(TField* field) { return field && !field->IsNull() && field->AsFloat() < kEmptyFloat; }

}  // namespace item_detail_form

using namespace item_detail_form;

// Writes an enter line when constructed and an exit line when destroyed, so a method with early
// returns or a thrown exception still gets its closing line. It keeps the bare method pointer, so
// callers must pass text that outlives the scope, such as a string literal.
class TOVItemDetailForm::TTraceScope {
 public:
  TTraceScope(TOVItemDetailForm& form, const char* method) : m_form(form), m_method(method) {
    Line(QStringLiteral("+"), QStringLiteral(" : Enter"));
  }
  ~TTraceScope() { Line(QStringLiteral("-"), QStringLiteral(" : Exit")); }

 private:
  void Line(const QString& sign, const QString& end) {
    // The service is asked for again on each line, because it may be absent; then nothing is
    // written. A call in RefreshForm gives "+TOVItemDetailForm.RefreshForm : Enter" and later the
    // same name with "-" and "Exit".
    if (ComPtr<IOVTraceService> trace = m_form.GetTraceService())
      trace->Trace(4, sign + QStringLiteral("TOVItemDetailForm.") + QLatin1StringView(m_method) + end);
  }
  TOVItemDetailForm& m_form;
  const char* m_method;
};

// The order of the steps counts: the pages and dialogs bind to the data sources and to the image
// list, so both are made first. The data sources have no dataset yet, since the data module is
// created in AfterConstruction; code run from here must not touch DataModule.
TOVItemDetailForm::TOVItemDetailForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  HelpContext = 2001;
  WarehouseItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("WarehouseItemDataSource"));
  ManufacturingSourceDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ManufacturingSourceDataSource"));
  SetupValueDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SetupValueDataSource"));
  SourcingProfileDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SourcingProfileDataSource"));
  BuyerPlannerDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("BuyerPlannerDataSource"));
  ProjectDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ProjectDataSource"));
  UDFFamilyDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("UDFFamilyDataSource"));
  UDFSKUItemDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("UDFSKUItemDataSource"));
  ParamOverrideImageList = new TImageList(this);
  ParamOverrideImageList->SetName(QStringLiteral("ParamOverrideImageList"));
  // Each menu shares one handler, MenuPopup, which tells the menus apart by comparing the captured
  // pointer with the members.
  auto popup = [this](const char* name) {
    auto* menu = new TPopupMenu(this);
    menu->SetName(QString::fromLatin1(name));
    menu->OnPopup = [this, menu](TObject*) { MenuPopup(menu); };
    return menu;
  };
  DrillDownPopupMenu = popup("DrillDownPopupMenu");
  SourcingProcessPopupMenu = popup("SourcingProcessPopupMenu");
  SetupPopupMenu = popup("SetupPopupMenu");
  SetAsDefaultMenuItem = new TMenuItem(this);
  SetAsDefaultMenuItem->SetName(QStringLiteral("SourceProcessMenuItem"));
  SetAsDefaultMenuItem->SetCaption(QStringLiteral("Set As Default Sourcing Process"));
  SourcingProcessPopupMenu->Items()->Add(SetAsDefaultMenuItem);
  DeleteSetupValueLinkMenuItem = new TMenuItem(this);
  DeleteSetupValueLinkMenuItem->SetName(QStringLiteral("DeleteSetupValueLinkMenuItem"));
  DeleteSetupValueLinkMenuItem->SetCaption(QStringLiteral("Delete Setup Value Link"));
  SetupPopupMenu->Items()->Add(DeleteSetupValueLinkMenuItem);
  SetPopupMenu(DrillDownPopupMenu);
  CreatePages();
  CreateOverrideDialogs();
  CreateEditingActions();
  ItemDetailIniOut = new TIniOut(this);
  ItemDetailIniOut->SetName(QStringLiteral("ItemDetailIniOut"));
  ItemDetailIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Each entry begins with component name, property and default value. The names must equal those
  // given with SetName, and the defaults repeat what the code sets itself: a width of 200 for the
  // picker tool and DescriptionTabSheet as the active page. Renaming a component means changing
  // its entry too.
  for (const char* entry : {"SetupClassPickerAppletTool;Width;200;;;0;0",
                            "ItemPageControl;ActivePage;DescriptionTabSheet;;;0;0",
                            "SetupClassPickerAppletTool;Visible;True;;;0;0"})
    ItemDetailIniOut->Items().Add(QString::fromLatin1(entry));
  // Produces eight entries, four bounds for each of the two dialogs. The first argument is the
  // dialog and the second already holds property and default, so the first pass gives
  // "ItemOverrideDialog;DlgTop;232;;;0;0". The numbers match those set in CreateOverrideDialogs.
  for (const char* dialog : {"ItemOverrideDialog", "ProjectOverrideDialog"})
    for (const char* bound : {"DlgTop;232", "DlgLeft;403", "DlgHeight;400", "DlgWidth;346"})
      ItemDetailIniOut->Items().Add(
          QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(dialog), QString::fromLatin1(bound)));
}

TOVItemDetailForm::~TOVItemDetailForm() {
  // Set before anything else, so that a data change or context refresh set off during the teardown
  // returns at its first check.
  m_destroying = true;
  // The components outlive this part of the form: none may call back into it.
  GenerateRcmCheckBox->OnClick = nullptr;
  AllWarehousesCheckBox->OnClick = nullptr;
  ItemPageControl->OnChange = nullptr;
  QuantityOnHandEdit->OnKeyPress = nullptr;
  OrderQtyMethodLookupComboBox->OnClick = nullptr;
  // Without this, a late focus-out would run QuantityOnHandEditExit and could post a record while
  // the form is being taken down.
  QuantityOnHandEdit->removeEventFilter(this);
  for (TDataSource* source : {WarehouseItemDataSource, ManufacturingSourceDataSource, SetupValueDataSource})
    source->OnDataChange = nullptr;
  for (TPopupMenu* menu : {DrillDownPopupMenu, SourcingProcessPopupMenu, SetupPopupMenu}) menu->OnPopup = nullptr;
  TypeStatusMapper.Reset();
}

void TOVItemDetailForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The four loops differ only in the pair of flags handed to Add, so a new class belongs in the
  // loop whose pair fits it, not simply at the end of the list.
  for (const char* name : {"BOSKUItem", "BOItemFamily", "BOSourcingProfile"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, true);
  for (const char* name : {"BOBuyerPlanner", "BOSetupClass", "BOSetupValue", "BOPlanningWarehouseItemGroup",
                           "BOInventoryPlanPolicy", "BOSupplier", "BOPurchasingProcess", "BODistributionProcess"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, true);
  for (const char* name : {"BOWarehouse", "BOBucketType", "BOBucketPeriod", "BOWarehouseItemFamily"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
  for (const char* name : {"BOProject", "BOProjectWarehouseSKUItem"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

void TOVItemDetailForm::RequiredFields(TOVRequiredFieldsList& list) {
  TOVDataAppletForm::RequiredFields(list);
  list.Add(OleVariant(QStringLiteral("BOItem")), QStringLiteral("onHandQty"), true);
}

TIniOut* TOVItemDetailForm::HasPersistentProperties() { return ItemDetailIniOut; }

// ---- the window

TOVDBEdit* TOVItemDetailForm::Row(QWidget* parent, const char* name, const char* caption, const QString& field,
                                  int left, int top, int width, bool grey, int labelWidth) {
  // The base name gives both component names and map keys: "MaxLevel" becomes "MaxLevelLabel" and
  // "MaxLevelDBEdit". EnableRow, ShowRow and the schema rules find the controls by these keys, so
  // a name must be unique within the form; a second row of the same name would replace the first
  // in the maps. The edit starts five pixels after the label: left 8 and label width 190 put it at
  // 203. It is returned so that the caller can move or adapt it.
  const QString base = QString::fromLatin1(name);
  auto* label = MakeControl<TLabel>(this, parent, base + QStringLiteral("Label"), left, top + 3, labelWidth, 13);
  label->SetCaption(QString::fromLatin1(caption));
  Labels[base + QStringLiteral("Label")] = label;
  auto* edit = MakeControl<TOVDBEdit>(this, parent, base + QStringLiteral("DBEdit"), left + labelWidth + 5, top,
                                      width, 21);
  edit->SetDataSource(WarehouseItemDataSource);
  edit->SetDataField(field);
  if (grey) edit->SetReadOnly(true);
  Edits[base + QStringLiteral("DBEdit")] = edit;
  return edit;
}

// Makes the small picture that shows at which level a parameter's value is set. It starts at index
// -1, which is no picture, and UpdateParameterImages chooses the index for each shown item. The
// panel is 18 pixels wide, so a control beside it starts 20 pixels further right.
TOVImageListPanel* TOVItemDetailForm::LevelImage(QWidget* parent, const char* name, int left, int top) {
  auto* panel = MakeControl<TOVImageListPanel>(this, parent, QString::fromLatin1(name), left, top + 2, 18, 18);
  panel->SetCaption(QString());
  panel->SetImageList(ParamOverrideImageList);
  panel->SetImageIndex(-1);
  return panel;
}

// Greys or enables the label and edit that Row registered under the base name. A name that is not
// in the maps is passed over silently, so a misspelt row has no effect and raises no error.
// Controls made without Row, such as the duration edits, are not in Edits and must be switched on
// their own.
void TOVItemDetailForm::EnableRow(const char* name, bool enabled) {
  const QString base = QString::fromLatin1(name);
  if (auto it = Labels.find(base + QStringLiteral("Label")); it != Labels.end()) it->second->setEnabled(enabled);
  if (auto it = Edits.find(base + QStringLiteral("DBEdit")); it != Edits.end()) it->second->SetEnabled(enabled);
}

// Changes the row's two controls and nothing else: a level picture next to it has to be shown or
// hidden separately, and since positions are fixed, the rows below do not move up.
void TOVItemDetailForm::ShowRow(const char* name, bool visible) {
  const QString base = QString::fromLatin1(name);
  if (auto it = Labels.find(base + QStringLiteral("Label")); it != Labels.end()) it->second->SetVisible(visible);
  if (auto it = Edits.find(base + QStringLiteral("DBEdit")); it != Edits.end()) it->second->SetVisible(visible);
}

// Creates the sheets first, in the order in which the tabs appear, because each page method then
// takes its sheet as parent. A new page needs a tab call here as well as the code that fills it.
void TOVItemDetailForm::CreatePages() {
  ItemPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("ItemPageControl"));
  ItemPageControl->SetAlign(alClient);
  auto tab = [&](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(ItemPageControl);
    sheet->SetCaption(QString::fromLatin1(caption));
    return sheet;
  };
  DescriptionTabSheet = tab("DescriptionTabSheet", "Description");
  ProjectTabSheet = tab("ProjectTabSheet", "Project");
  RecommendationsTabSheet = tab("RecommendationsTabSheet", "Recommendations");
  InventoryTabSheet = tab("InventoryTabSheet", "Inventory");
  SourcingProcessesTabSheet = tab("SourcingProcessesTabSheet", "Sourcing Processes");
  SetupOptimizationTabSheet = tab("SetupOptimizationTabSheet", "Setup Optimization");
  UserDefinedFieldsTabSheet = tab("UserDefinedFieldsTabSheet", "User-defined Fields");
  ItemPageControl->SetActivePage(DescriptionTabSheet);
  // Attached after the first page has been chosen, so that choice cannot run RefreshContext, which
  // dereferences the data module that does not exist at this point.
  ItemPageControl->OnChange = [this](TObject*) { ItemPageControlChange(); };
  CreateDescriptionPage();
  CreateRecommendationsPage();
  CreateInventoryPage();
  CreateSourcingPage();
  CreateOtherPages();
}

void TOVItemDetailForm::CreateDescriptionPage() {
  QWidget* p = DescriptionTabSheet;
  // Path from the master record to its family; it goes through the SKU item class, since the
  // family reference is read from there. Field names are appended after the final dot.
  const QString family = QStringLiteral("[BOWarehouseSKUItem].warehouseItemFamilyP.");
  Row(p, "Code", "Code:", QStringLiteral("code"), 8, 8, 200, true);
  Row(p, "Family", "Family:", family + QStringLiteral("code"), 8, 34, 200, true);
  Row(p, "FamilyDescription", "Family Description:", family + QStringLiteral("description"), 8, 60, 200, true);
  Row(p, "Warehouse", "Warehouse/Site:", QStringLiteral("warehouseP.uniqueCode"), 8, 86, 200, true);
  Row(p, "FamilyWarehouse", "Family Warehouse/Site:", family + QStringLiteral("warehouseP.uniqueCode"), 8, 112,
      200, true);
  Row(p, "Level", "Level:", QStringLiteral("calculated_level"), 8, 138, 200, true);
  Row(p, "UOM", "Unit of Measurement:", QStringLiteral("UOM"), 8, 164, 200, false);
  Row(p, "SalesPrice", "Sales Price:", QStringLiteral("salesPrice"), 8, 190, 200, true);
  Row(p, "StandardCost", "Standard Cost:", QStringLiteral("standardCost"), 380, 8, 160, true);
  // The constraint type has two controls in one place: this read-only edit on the looked-up text
  // and the combo box below, which writes the stored code. ApplySchemaRules shows one and hides
  // the other, so both must keep the same position.
  ConstraintTypeDBEdit = Row(p, "ConstraintType", "Constraint Type:", QStringLiteral("lookup_constraintType"), 380,
                             34, 160, true);
  ConstraintTypeLookupComboBox =
      MakeControl<TOVDBLookupComboBox>(this, p, QStringLiteral("ConstraintTypeLookupComboBox"), 535, 34, 160, 21);
  ConstraintTypeLookupComboBox->SetDataSource(WarehouseItemDataSource);
  ConstraintTypeLookupComboBox->SetDataField(QStringLiteral("constraintType"));
  // ID is what goes into the field, String is what the user sees. The list source itself comes
  // from the data module and is therefore set in AfterConstruction, not here.
  ConstraintTypeLookupComboBox->SetKeyField(QStringLiteral("ID"));
  ConstraintTypeLookupComboBox->SetListField(QStringLiteral("String"));
  auto* fenceLabel = MakeControl<TLabel>(this, p, QStringLiteral("ConstraintTimeFenceLabel"), 380, 63, 150, 13);
  fenceLabel->SetCaption(QStringLiteral("Constraint Time Fence:"));
  // Entered by hand because this label is not made by Row. WarehouseItemDataSourceDataChange looks
  // it up under exactly this key and uses the result without a check, so the entry must exist
  // before the first record is shown.
  Labels[QStringLiteral("ConstraintTimeFenceLabel")] = fenceLabel;
  ConstraintTimeFenceEdit = MakeControl<TOVDBDurationEdit>(this, p, QStringLiteral("ConstraintTimeFenceEdit"), 535,
                                                           60, 160, 21);
  ConstraintTimeFenceEdit->SetDataSource(WarehouseItemDataSource);
  ConstraintTimeFenceEdit->SetDataField(QStringLiteral("constraintTimeFence"));
  Row(p, "DefaultWarehouse", "Default Warehouse:", QStringLiteral("warehouseDefaultP.code"), 380, 86, 160, true);
  SaveATPCheckBox = MakeControl<TOVDBCheckBox>(this, p, QStringLiteral("SaveATPCheckBox"), 380, 114, 150, 17);
  SaveATPCheckBox->SetCaption(QStringLiteral("Save ATP"));
  SaveATPCheckBox->SetDataSource(WarehouseItemDataSource);
  SaveATPCheckBox->SetDataField(QStringLiteral("saveATP"));
  Row(p, "ERPItemType", "ERP Item Type:", QStringLiteral("ERPItemType"), 380, 138, 160, true);
  Row(p, "KTVIntegration", "Order Promising Integration:", QStringLiteral("lookup_KTVIntegration"), 380, 164, 140,
      true)->SetLeft(573);
  // Makes the row fit around its level picture: the label now ends at 380 + 170 = 550, the picture
  // takes 553 to 571, and the edit was moved to 573.
  Labels[QStringLiteral("KTVIntegrationLabel")]->SetWidth(170);
  KTVIntegrationImageListPanel = LevelImage(p, "KTVIntegrationImageListPanel", 553, 164);

  // Shows the project behind the item through kProjectPath. Whether the tab can be seen at all is
  // decided for each record, from calculated_IsProjectWarehouseSKUItem.
  QWidget* q = ProjectTabSheet;
  Row(q, "ProjectCode", "Code:", kProjectPath + QStringLiteral("projectP.code"), 8, 8, 200, true);
  Row(q, "ProjectDescription", "Description:", kProjectPath + QStringLiteral("projectP.description"), 8, 34, 300,
      true);
  Row(q, "ProjectConfigurationDate", "Configuration Date:",
      kProjectPath + QStringLiteral("projectP.configurationDate"), 8, 60, 200, true);
  Row(q, "ProjectDerivedFrom", "Derived From:", kProjectPath + QStringLiteral("derivedFromWarehouseItemP.code"), 8,
      86, 200, true);
}

// The fields beginning with PVO can be overridden at several levels, so each of their rows has a
// level picture at the left, from 8 to 26, and its control starts at 28. Lead time is an ordinary
// field of the item and has no picture.
void TOVItemDetailForm::CreateRecommendationsPage() {
  QWidget* p = RecommendationsTabSheet;
  auto check = [&](const char* name, const char* caption, const char* field, int top) {
    auto* box = MakeControl<TOVDBCheckBox>(this, p, QString::fromLatin1(name), 28, top, 260, 17);
    box->SetCaption(QString::fromLatin1(caption));
    box->SetDataSource(WarehouseItemDataSource);
    box->SetDataField(QString::fromLatin1(field));
    return box;
  };
  GenerateRcmImageListPanel = LevelImage(p, "GenerateRcmImageListPanel", 8, 8);
  GenerateRcmCheckBox = check("GenerateRcmCheckBox", "Generate Recommendations", "PVOGenerateRcm", 10);
  // Ticking the box changes which order and stock controls can be used, so the click leads through
  // CheckBoxClick to SetControls at once, without waiting for the record to be posted.
  GenerateRcmCheckBox->OnClick = [this](TObject* s) { CheckBoxClick(s); };
  AllocationTypeImageListPanel = LevelImage(p, "AllocationTypeImageListPanel", 8, 36);
  Row(p, "AllocationType", "Allocation Type:", QStringLiteral("lookup_RcmAllocType"), 28, 36, 180, true);
  // Duration counterpart of Row: the label takes 28 to 178 and the edit starts at 183. Here the
  // label key is the full name, and only the label goes into the map; the edit is returned and has
  // to be kept in a member to be reached later.
  auto duration = [&](const char* label, const char* caption, const char* name, const char* field, int top,
                      bool readOnly) {
    auto* l = MakeControl<TLabel>(this, p, QString::fromLatin1(label), 28, top + 3, 150, 13);
    l->SetCaption(QString::fromLatin1(caption));
    Labels[QString::fromLatin1(label)] = l;
    auto* edit = MakeControl<TOVDBDurationEdit>(this, p, QString::fromLatin1(name), 183, top, 180, 21);
    edit->SetDataSource(WarehouseItemDataSource);
    edit->SetDataField(QString::fromLatin1(field));
    if (readOnly) edit->SetReadOnly(true);
    return edit;
  };
  LeadTimeEdit = duration("LeadTimeLabel", "Lead Time:", "LeadTimeEdit", "leadTime", 62, false);
  ForecastTimeFenceImageListPanel = LevelImage(p, "ForecastTimeFenceImageListPanel", 8, 88);
  ForecastTimeFenceEdit = duration("ForecastTimeFenceLabel", "Forecast Time Fence:", "ForecastTimeFenceEdit",
                                   "PVOForecastTimeFence", 88, true);
  FirmingTimeFenceImageListPanel = LevelImage(p, "FirmingTimeFenceImageListPanel", 8, 114);
  FirmingTimeFenceEdit = duration("FirmingTimeFenceLabel", "Firming Time Fence:", "FirmingTimeFenceEdit",
                                  "PVOFirmingTimeFence", 114, true);
  DependentDemandImageListPanel = LevelImage(p, "DependentDemandImageListPanel", 8, 140);
  DependentDemandCheckBox = check("DependentDemandCheckBox", "Dependent Demand Consumes Forecast",
                                  "PVODependentDemandConsumeForecast", 142);
  UserControlledImageListPanel = LevelImage(p, "UserControlledImageListPanel", 8, 166);
  UserControlledCheckBox = check("UserControlledCheckBox", "User Controlled", "PVOUserControlled", 168);
}

// Rows use a label width of 190, which puts their edits at 203 in line with the controls placed by
// hand. The safety stock use row is the exception: its picture takes 203 and the edit moves to
// 223.
void TOVItemDetailForm::CreateInventoryPage() {
  QWidget* p = InventoryTabSheet;
  Row(p, "InventoryUOM", "Unit of Measurement:", QStringLiteral("UOM"), 8, 8, 120, true, 190);
  Row(p, "MaxLevel", "Maximum Level:", QStringLiteral("maxLevel"), 8, 34, 120, false, 190);
  Row(p, "SafetyStock", "Safety Stock:", QStringLiteral("safetyStock"), 8, 60, 120, false, 190);
  Row(p, "SafetyStockUse", "Safety Stock Use:", QStringLiteral("lookup_PVOSafetyStockUse"), 8, 86, 120, true, 190)
      ->SetLeft(223);
  SafetyStockUseImageListPanel = LevelImage(p, "SafetyStockUseImageListPanel", 203, 86);
  auto* dateLabel = MakeControl<TLabel>(this, p, QStringLiteral("UseUpEffectivityDateLabel"), 8, 115, 190, 13);
  dateLabel->SetCaption(QStringLiteral("Changeover Effectivity Date:"));
  UseUpEffectivityDateEdit =
      MakeControl<TOVDBDateTimeEdit>(this, p, QStringLiteral("UseUpEffectivityDateEdit"), 203, 112, 140, 21);
  UseUpEffectivityDateEdit->SetDataSource(WarehouseItemDataSource);
  UseUpEffectivityDateEdit->SetDataField(QStringLiteral("useUpEffectivityDate"));
  auto* policyLabel = MakeControl<TLabel>(this, p, QStringLiteral("InventoryPlanPolicyLabel"), 8, 141, 190, 13);
  policyLabel->SetCaption(QStringLiteral("Inventory Plan Policy:"));
  InventoryPlanPolicyEdit =
      MakeControl<TOVDBButtonEdit>(this, p, QStringLiteral("InventoryPlanPolicyEdit"), 203, 138, 140, 21);
  InventoryPlanPolicyEdit->SetDataSource(WarehouseItemDataSource);
  InventoryPlanPolicyEdit->SetDataField(QStringLiteral("calculated_InventoryPlanPolicyCode"));
  // The edit is bound to a calculated field and must still be editable, hence this setting. The
  // other calculated rows of the page are read-only results, apart from the quantity on hand,
  // which makes the same request.
  InventoryPlanPolicyEdit->SetReadWriteIfCalculated(true);
  InventoryPlanPolicyEdit->SetCustomBtnEnabling(true);
  Row(p, "InventoryPlanPolicyOrigin", "Inventory Plan Policy Applies at:",
      QStringLiteral("calculated_InventoryPlanPolicyOrigin"), 8, 164, 170, true, 190)
      ->SetShowHint(true);

  LongTermGroupBox = MakeControl<TGroupBox>(this, p, QStringLiteral("LongTermGroupBox"), 370, 4, 400, 190);
  LongTermGroupBox->SetCaption(QStringLiteral("Long-term Availability"));
  // A plain check box without a field: it chooses how quantities are shown and is not part of the
  // item's data. Its state is handed to the data module by CheckBoxClick and once at start in
  // AfterConstruction.
  AllWarehousesCheckBox = MakeControl<TCheckBox>(this, LongTermGroupBox, QStringLiteral("AllWarehousesCheckBox"), 8,
                                                 18, 200, 17);
  AllWarehousesCheckBox->SetCaption(QStringLiteral("All Warehouses"));
  AllWarehousesCheckBox->OnClick = [this](TObject* s) { CheckBoxClick(s); };
  // This field is just the starting binding. For each shown record
  // WarehouseItemDataSourceDataChange binds the edit again, to the quantity of this warehouse or
  // to that of the whole item or family.
  QuantityOnHandEdit = Row(LongTermGroupBox, "QuantityOnHand", "Quantity on Hand:",
                           QStringLiteral("calculated_onHandQty"), 8, 40, 120, false, 190);
  QuantityOnHandEdit->SetReadWriteIfCalculated(true);
  QuantityOnHandEdit->OnKeyPress = [this](TObject*, QChar& key) {
    // A null character tells the control to drop the key, so a rejected character does not reach
    // the text.
    if (!QuantityOnHandEditKeyPress(key)) key = QChar();
  };
  // Leaving the edit is noticed through the form's event filter, which posts the entered quantity.
  // The destructor has to remove the filter again.
  QuantityOnHandEdit->installEventFilter(this);
  Row(LongTermGroupBox, "TotalSupply", "Total Supply Quantity:", QStringLiteral("calculated_totalSupplyQty"), 8, 66,
      120, true, 190);
  Row(LongTermGroupBox, "TotalDemand", "Total Demand Quantity:", QStringLiteral("calculated_totalDemandQty"), 8, 92,
      120, true, 190);
  ProjectedBalanceEdit = Row(LongTermGroupBox, "ProjectedBalance", "Projected Inventory Balance:",
                             QStringLiteral("calculated_proj_inv_balance"), 8, 118, 120, true, 190);
  Row(LongTermGroupBox, "TotalReleasedSupply", "Total Released Supply Quantity:",
      QStringLiteral("calculated_totalReleasedSupplyQty"), 8, 144, 120, true, 190);
  Row(LongTermGroupBox, "TotalOtherSupply", "Total Other Supply Quantity:",
      QStringLiteral("calculated_totalOtherSupplyQty"), 8, 166, 120, true, 190);

  GroupingsGroupBox = MakeControl<TGroupBox>(this, p, QStringLiteral("GroupingsGroupBox"), 8, 196, 722, 70);
  GroupingsGroupBox->SetCaption(QStringLiteral("Groupings"));
  Row(GroupingsGroupBox, "PlanningGroupCode", "Planning Item Group Code:",
      QStringLiteral("planningWarehouseItemGroupP.code"), 8, 18, 160, true, 190);
  Row(GroupingsGroupBox, "PlanningGroupDescription", "Planning Item Group Description:",
      QStringLiteral("planningWarehouseItemGroupP.description"), 8, 42, 360, true, 190);
  auto* title = MakeControl<TLabel>(this, p, QStringLiteral("BuyerPlannerTitleLabel"), 8, 272, 200, 13);
  title->SetCaption(QStringLiteral("Buyer/Planner"));
  BuyerPlannerDBGrid = MakeControl<TOVDBGrid>(this, p, QStringLiteral("BuyerPlannerDBGrid"), 8, 288, 722, 90);
  BuyerPlannerDBGrid->SetDataSource(BuyerPlannerDataSource);
  BuyerPlannerDBGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                  dgAlwaysShowSelection});
  for (auto [field, caption, width] : {std::tuple{"code", "Code", 129}, std::tuple{"description", "Description", 375}}) {
    TColumn* column = BuyerPlannerDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(width);
  }
  // Marks the columns as defined by hand. In this state the grid keeps the columns added above; in
  // the default state it would make one for each field of the dataset.
  BuyerPlannerDBGrid->Columns().SetState(csCustomized);
}

// Combines three tables on one page: the order settings come from the master, the upper grid from
// the sourcing processes and the lower one from the sourcing profiles. All of it hangs on the
// sources made in the constructor.
void TOVItemDetailForm::CreateSourcingPage() {
  QWidget* p = SourcingProcessesTabSheet;
  SourcingSelectionImageListPanel = LevelImage(p, "SourcingSelectionImageListPanel", 163, 8);
  Row(p, "SourcingSelectionMethod", "Sourcing Selection Method:", QStringLiteral("lookup_SourcingSelectionMethod"),
      8, 8, 160, true)
      ->SetLeft(183);
  auto* applyLabel = MakeControl<TLabel>(this, p, QStringLiteral("SourcingProcessApplyToLabel"), 8, 37, 170, 13);
  applyLabel->SetCaption(QStringLiteral("Sourcing Processes Apply at:"));
  // A plain edit, because its text is not stored in a field: GetSourcingProcessApplyTo works it
  // out and the data-change handler puts it here for each record.
  SourcingProcessApplyToEdit =
      MakeControl<TEdit>(this, p, QStringLiteral("SourcingProcessApplyToEdit"), 183, 34, 160, 21);
  SourcingProcessApplyToEdit->SetReadOnly(true);
  ProjectTemplateCheckBox = MakeControl<TOVDBCheckBox>(this, p, QStringLiteral("ProjectTemplateCheckBox"), 8, 62,
                                                       160, 17);
  ProjectTemplateCheckBox->SetCaption(QStringLiteral("Project Template"));
  ProjectTemplateCheckBox->SetDataSource(WarehouseItemDataSource);
  ProjectTemplateCheckBox->SetDataField(QStringLiteral("projectTemplate"));

  OrderSizeGroupBox = MakeControl<TGroupBox>(this, p, QStringLiteral("OrderSizeGroupBox"), 370, 4, 360, 180);
  OrderSizeGroupBox->SetCaption(QStringLiteral("Order Size/Order Grouping"));
  QWidget* g = OrderSizeGroupBox;
  auto* methodLabel = MakeControl<TLabel>(this, g, QStringLiteral("OrderQtyMethodLabel"), 8, 21, 150, 13);
  methodLabel->SetCaption(QStringLiteral("Order Quantity Method:"));
  // The chosen method decides which grouping control below is usable: the bucket series for one
  // method, the horizon for another, neither for the rest. The rule is in
  // WarehouseItemDataSourceDataChange.
  OrderQtyMethodLookupComboBox =
      MakeControl<TOVDBLookupComboBox>(this, g, QStringLiteral("OrderQtyMethodDBLookupComboBox"), 163, 18, 185, 21);
  OrderQtyMethodLookupComboBox->SetDataSource(WarehouseItemDataSource);
  OrderQtyMethodLookupComboBox->SetDataField(QStringLiteral("orderQuantityMethod"));
  OrderQtyMethodLookupComboBox->SetKeyField(QStringLiteral("ID"));
  OrderQtyMethodLookupComboBox->SetListField(QStringLiteral("String"));
  auto* bucketLabel = MakeControl<TLabel>(this, g, QStringLiteral("OrderGroupingBucketTypeLabel"), 8, 47, 155, 13);
  bucketLabel->SetCaption(QStringLiteral("Order Grouping Bucket Series:"));
  Labels[QStringLiteral("OrderGroupingBucketTypeLabel")] = bucketLabel;
  OrderGroupingBucketTypeEdit =
      MakeControl<TOVDBButtonEdit>(this, g, QStringLiteral("OrderGroupingBucketTypeButtonEdit"), 163, 44, 185, 21);
  OrderGroupingBucketTypeEdit->SetDataSource(WarehouseItemDataSource);
  OrderGroupingBucketTypeEdit->SetDataField(QStringLiteral("orderGroupingBucketTypeP.code"));
  OrderGroupingBucketTypeEdit->SetCustomBtnEnabling(true);
  OrderGroupingBucketTypeEdit->SetButtonEnabled(false);
  auto* horizonLabel = MakeControl<TLabel>(this, g, QStringLiteral("OrderGroupingHorizonLabel"), 8, 73, 150, 13);
  horizonLabel->SetCaption(QStringLiteral("Order Grouping Horizon:"));
  Labels[QStringLiteral("OrderGroupingHorizonLabel")] = horizonLabel;
  OrderGroupingHorizonEdit =
      MakeControl<TOVDBDurationEdit>(this, g, QStringLiteral("OrderGroupingHorizonEdit"), 163, 70, 185, 21);
  OrderGroupingHorizonEdit->SetDataSource(WarehouseItemDataSource);
  OrderGroupingHorizonEdit->SetDataField(QStringLiteral("orderGroupingHorizon"));
  Row(g, "OrderQuantityIncrement", "Order Quantity Increment:", QStringLiteral("orderQuantityIncrement"), 8, 96, 185,
      false);
  Row(g, "MinOrderQuantity", "Minimum Order Quantity:", QStringLiteral("minOrderQuantity"), 8, 122, 185, false);
  Row(g, "MaxOrderQuantity", "Maximum Order Quantity:", QStringLiteral("maxOrderQuantity"), 8, 148, 185, false);

  auto* processTitle = MakeControl<TLabel>(this, p, QStringLiteral("SourcingProcessesLabel"), 8, 190, 200, 13);
  processTitle->SetCaption(QStringLiteral("Sourcing Processes"));
  SourcingProcessDBGrid = MakeControl<TOVDBGrid>(this, p, QStringLiteral("SourcingProcessDBGrid"), 8, 206, 722, 90);
  SourcingProcessDBGrid->SetDataSource(ManufacturingSourceDataSource);
  SourcingProcessDBGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                     dgAlwaysShowSelection});
  SourcingProcessDBGrid->SetPopupMenu(SourcingProcessPopupMenu);
  for (auto [field, caption, width] :
       {std::tuple{"code", "Code", 78}, std::tuple{"LkpClassType", "Type", 88},
        std::tuple{"effectivityDate", "Effectivity Date", 94}, std::tuple{"expiryDate", "Expiry Date", 99},
        std::tuple{"CalcIsDefaultSourcingProcess", "Default", 130}}) {
    TColumn* column = SourcingProcessDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(width);
  }
  SourcingProcessDBGrid->Columns().SetState(csCustomized);
  auto* profilesTitle = MakeControl<TLabel>(this, p, QStringLiteral("SourcingProfilesLabel"), 8, 302, 200, 13);
  profilesTitle->SetCaption(QStringLiteral("Sourcing Profiles"));
  auto* seriesLabel = MakeControl<TLabel>(this, p, QStringLiteral("BucketTypeLabel"), 220, 302, 80, 13);
  seriesLabel->SetCaption(QStringLiteral("Bucket Series:"));
  BucketTypeButtonEdit = MakeControl<TOVDBButtonEdit>(this, p, QStringLiteral("BucketTypeButtonEdit"),
                                                      220 + 80 + 4, 298, 160, 21);
  BucketTypeButtonEdit->SetDataSource(WarehouseItemDataSource);
  BucketTypeButtonEdit->SetDataField(QStringLiteral("bucketTypeP.code"));
  BucketTypeButtonEdit->SetCustomBtnEnabling(true);
  BucketTypeButtonEdit->SetButtonEnabled(false);
  // No options are set here, unlike for the grid above. They depend on the record and are set in
  // the data-change handler, which allows editing once the item has a bucket series and a sourcing
  // process. The component name is SourcingProfileGrid, which differs from the member's.
  SourcingProfileDBGrid = MakeControl<TOVDBGrid>(this, p, QStringLiteral("SourcingProfileGrid"), 8, 324, 722, 90);
  SourcingProfileDBGrid->SetDataSource(SourcingProfileDataSource);
  for (auto [field, caption, width] :
       {std::tuple{"bucketPeriodP.startDate", "Start Date", 148}, std::tuple{"bucketPeriodP.endDate", "End Date", 145},
        std::tuple{"bucketPeriodP.duration", "Duration", 90}, std::tuple{"targetQuantity", "Target Qty", 90},
        std::tuple{"maxQuantity", "Max. Qty", 90}}) {
    TColumn* column = SourcingProfileDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(width);
  }
  SourcingProfileDBGrid->Columns().SetState(csCustomized);
}

void TOVItemDetailForm::CreateOtherPages() {
  SetupClassPickerAppletTool =
      MakeControl<TOVAppletTool>(this, SetupOptimizationTabSheet, QStringLiteral("SetupClassPickerAppletTool"));
  SetupClassPickerAppletTool->SetAlign(alLeft);
  SetupClassPickerAppletTool->SetWidth(200);
  // The host panel lies inside the tool and is what GetContainedFormWinControlByGUID returns for
  // the setup selector, so the selector's window appears here. If there is no selector,
  // TransactionReadOnlyChanged hides the whole tool.
  SetupClassPickerAppletHostPanel = MakeControl<TOVAppletHostPanel>(this, SetupClassPickerAppletTool,
                                                                    QStringLiteral("SetupClassPickerAppletHostPanel"));
  SetupClassPickerAppletHostPanel->SetAlign(alClient);
  SetupOptimizationDBGrid =
      MakeControl<TOVDBGrid>(this, SetupOptimizationTabSheet, QStringLiteral("SetupOptimizationDBGrid"));
  SetupOptimizationDBGrid->SetAlign(alClient);
  SetupOptimizationDBGrid->SetDataSource(SetupValueDataSource);
  SetupOptimizationDBGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                       dgAlwaysShowSelection});
  SetupOptimizationDBGrid->SetPopupMenu(SetupPopupMenu);
  for (auto [field, caption, width] : {std::tuple{"setupClassP.code", "Setup Class", 139},
                                       std::tuple{"code", "Setup Value", 178}}) {
    TColumn* column = SetupOptimizationDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(caption));
    column->SetWidth(width);
    // The grid lists links to setup values rather than text to type, so its columns stay read-only
    // even when the applet can be edited.
    column->SetReadOnly(true);
  }
  SetupOptimizationDBGrid->Columns().SetState(csCustomized);
  SKUItemUDFPanelHost = MakeControl<TPanel>(this, UserDefinedFieldsTabSheet, QStringLiteral("SKUItemUDFPanelHost"));
  SKUItemUDFPanelHost->SetAlign(alClient);
  SKUItemUDFPanelHost->SetBevelOuter(bvNone);
  SKUItemUDFPanel = MakeControl<TOVUDFPanel>(this, SKUItemUDFPanelHost, QStringLiteral("SKUItemUDFPanel"));
  SKUItemUDFPanel->SetAlign(alClient);
  SKUItemUDFPanel->SetDataSource(UDFSKUItemDataSource);
  FamilyUDFPanelHost = MakeControl<TPanel>(this, UserDefinedFieldsTabSheet, QStringLiteral("FamilyUDFPanelHost"));
  FamilyUDFPanelHost->SetAlign(alClient);
  FamilyUDFPanelHost->SetBevelOuter(bvNone);
  // Both hosts fill the whole tab, so one of them has to be hidden. RefreshForm swaps them: the
  // family's fields for a family, the SKU item's fields otherwise.
  FamilyUDFPanelHost->SetVisible(false);
  FamilyUDFPanel = MakeControl<TOVUDFPanel>(this, FamilyUDFPanelHost, QStringLiteral("FamilyUDFPanel"));
  FamilyUDFPanel->SetAlign(alClient);
  FamilyUDFPanel->SetDataSource(UDFFamilyDataSource);
}

// Prepares the two dialogs alike and leaves them without parameters. AfterConstruction adds those,
// because some of them need value lists from the data module.
void TOVItemDetailForm::CreateOverrideDialogs() {
  auto make = [this](const char* name, const char* caption, TDataSource* source) {
    auto* dialog = new TOVParamOverrideDialog(this);
    dialog->SetName(QString::fromLatin1(name));
    dialog->SetFormCaption(QString::fromLatin1(caption));
    dialog->SetDataSource(source);
    dialog->SetClassTypeFieldName(QStringLiteral("cls"));
    dialog->SetDeleteOverrideButtonHint(QStringLiteral("Delete Override"));
    dialog->SetDlgLeft(403);
    dialog->SetDlgTop(232);
    dialog->SetDlgWidth(346);
    dialog->SetDlgHeight(400);
    dialog->SetDurPrecision(2);
    dialog->SetDurUnit(ovduAuto);
    dialog->SetImageList(ParamOverrideImageList);
    // The dialogs and the pictures on the pages ask the same method for the level picture, so a
    // parameter shows the same one in both places.
    dialog->SetOnGetImageIndex([this](TField* field, int& index) { ItemOverrideDialogGetImageIndex(field, index); });
    return dialog;
  };
  ItemOverrideDialog = make("ItemOverrideDialog", "Item Parameters Overrides", WarehouseItemDataSource);
  ProjectOverrideDialog = make("ProjectOverrideDialog", "Project Parameters Overrides", ProjectDataSource);
}

// ---- construction

int32_t TOVItemDetailForm::ClassIdOf(int32_t classType) {
  // Turns a class type number, such as 43, into the class id of the current schema. Without a
  // mapper the number itself is used, so callers need no case of their own for that.
  return TypeStatusMapper ? TypeStatusMapper->Map(OleVariant(kClassTypeDomain), OleVariant(classType)).ToInteger()
                          : classType;
}

// The way back from a stored class id to the type number that the rules compare with. Null or
// empty gives -1, which none of those comparisons uses, so such a record falls through to the
// default treatment.
int32_t TOVItemDetailForm::ReverseClassType(const OleVariant& value) {
  if (value.IsNull() || value.IsEmpty()) return -1;
  return TypeStatusMapper ? TypeStatusMapper->ReverseMap(OleVariant(kClassTypeDomain), value).ToInteger()
                          : value.ToInteger();
}

// Each step may be missing, and then the name is empty. ApplySchemaRules compares it with two
// fixed names, so an unknown schema gets the general rules and not an error.
QString TOVItemDetailForm::GetSchemaName() {
  ComPtr<IOVSession> session = GetSession();
  ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  return schema ? schema->Get_Name() : QString();
}

bool TOVItemDetailForm::ClassAvailable(const char* className) {
  ComPtr<IOVSession> session = GetSession();
  return session && session->GetClassID(QString::fromLatin1(className)) != COVAPIInvalidClassID;
}

// A field counts as present if its class exists, the schema describes it and its access value is
// not 3. The last condition makes a field that is described but has that access disappear from the
// window like one that is lacking. Without a session the answer is false.
bool TOVItemDetailForm::HasWarehouseItemField(const QString& field) {
  ComPtr<IOVSession> session = GetSession();
  if (!session) return false;
  const int32_t cls = session->GetClassID(QStringLiteral("BOWarehouseItem"));
  return cls != COVAPIInvalidClassID && session->GetFieldDescription(cls, field, false) &&
         session->GetFieldAccess(cls, field) != 3;
}

// Second half of the construction, run when the data module can be made. Until the last line
// m_loading is set, which keeps the handlers attached here from reacting to tables and controls
// that are only partly prepared.
void TOVItemDetailForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TTraceScope trace(*this, "Create");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  // The mapper is optional: ClassIdOf and ReverseClassType use the numbers unchanged if it is
  // null.
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;

  // The setup selector serves as the source of dragged setup values only.
  if (browser && browser->IsVerbAvailable(SetupSelectorVerbGUID, GetDocumentForm().get())) {
    // The selector is created inside this form, which offers its host panel by GUID. If the result
    // is empty or lacks the picker interface, SetupSelector stays null and the code after it copes
    // with that.
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(SetupSelectorVerbGUID, container.get());
    if (ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown()) SetupSelector = unknown.Query<IOVPickerAppletForm>();
    if (SetupSelector) SetupSelector->Set_DragEnabled(-1);
  }

  DataModule = TDataModule::Create<TOVItemDetailDataModule>(this);
  WarehouseItemDataSource->SetDataSet(DataModule->MasterTable_);
  WarehouseItemDataSource->OnDataChange = [this](TObject*, TField* field) { WarehouseItemDataSourceDataChange(field); };
  ManufacturingSourceDataSource->SetDataSet(DataModule->SourcingProcessTable_);
  ManufacturingSourceDataSource->OnDataChange = [this](TObject*, TField*) { DataSourceDataChange(ManufacturingSourceDataSource); };
  SetupValueDataSource->SetDataSet(DataModule->SetupValueTable_);
  SetupValueDataSource->OnDataChange = [this](TObject*, TField*) { DataSourceDataChange(SetupValueDataSource); };
  SourcingProfileDataSource->SetDataSet(DataModule->SourcingProfileTable_);
  BuyerPlannerDataSource->SetDataSet(DataModule->BuyerPlannerTable_);
  ProjectDataSource->SetDataSet(DataModule->ProjectTable_);
  LinkEditingTables();
  UDFFamilyDataSource->SetDataSet(DataModule->UDFWarehouseItemFamilyDataset);
  UDFSKUItemDataSource->SetDataSet(DataModule->UDFWarehouseSKUItemDataset);
  // Passed on before the master is opened for the first time, so that the first computed
  // quantities already follow the check box.
  DataModule->Set_AllSites(AllWarehousesCheckBox->Checked());
  ConstraintTypeLookupComboBox->SetListSource(DataModule->ConstraintTypeDS);
  OrderQtyMethodLookupComboBox->SetListSource(DataModule->OrderQtyMethodDS);
  for (int k = 0; k < int(std::size(kOverrides)); ++k) {
    const TOverrideSpec& spec = kOverrides[k];
    for (TOVParamOverrideDialog* dialog : {ItemOverrideDialog, ProjectOverrideDialog}) {
      // Keeps the project dialog to the first six parameters of kOverrides; the rest exist for the
      // item alone.
      if (dialog == ProjectOverrideDialog && k >= 6) continue;
      TOVParamOverride* item = dialog->ParamsOverride().Add();
      item->SetCaption(QString::fromLatin1(spec.caption));
      item->SetParamFieldName(QString::fromLatin1(spec.field));
      // For "PVOPostponeTolerance" this gives "PVOPostponeToleranceClsType", the field whose class
      // type ItemOverrideDialogGetImageIndex turns into a picture.
      item->SetImageFieldName(QString::fromLatin1(spec.field) + QStringLiteral("ClsType"));
      item->SetMinValue(0);
      item->SetMaxValue(100);
      if (spec.list) item->SetListSource(DataModule->*spec.list);
    }
  }

  ApplySchemaRules();

  // The list positions are kept, because ItemOverrideDialogGetImageIndex returns them later. The
  // pictures must therefore be loaded before any item is shown.
  SiteImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_SITE"), nullptr);
  ProjectImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_PROJECT"), nullptr);
  ItemImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_ITEM"), nullptr);
  SiteGroupImage = AddImageToList(ParamOverrideImageList, QStringLiteral("COVBMP_CLASS_SITE_GROUP"), nullptr);
  ItemOverrideDialog->SetFirstLevelClassImageIndex(SiteGroupImage);
  ProjectOverrideDialog->SetFirstLevelClassImageIndex(SiteGroupImage);

  ComPtr<IOVSession> session = GetSession();
  // Like HasWarehouseItemField, but for any class and without looking at the access value.
  auto fieldOf = [&](const char* cls, const char* field) {
    if (!session) return false;
    const int32_t id = session->GetClassID(QString::fromLatin1(cls));
    return id != COVAPIInvalidClassID && session->GetFieldDescription(id, QString::fromLatin1(field), false);
  };
  auto text = [this](int32_t id) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    return intl ? intl->GetResMsg(id) : QString();
  };
  // A single parameter serves as the sign that the class has overrides at all. If it is missing no
  // button is made, which is why the cookie is compared with zero before each use elsewhere.
  if (fieldOf("BOWarehouseItem", "PVOExpediteTolerance")) {
    ItemOverridesButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_PARAM_OVERRIDE_ITEM")),
                                           text(SItemOverrides), 6);
    SetToolbarButton(ItemOverridesButton, true, false, false);
  }
  if (fieldOf("BOProject", "PVOExpediteTolerance")) {
    ProjectOverridesButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_PARAM_OVERRIDE_PROJECT")),
                                              text(SProjectOverrides), 6);
    SetToolbarButton(ProjectOverridesButton, true, false, false);
  }
  AddBucketsButton();
  // Called by hand because calls made before the data module existed returned early. It brings the
  // read-only state of all controls up to date and runs ApplySchemaRules once more.
  TransactionReadOnlyChanged();
  ClearForm();
  // Comes last: from here on, data changes reach the controls and the details.
  m_loading = false;
}

// Runs at start and again whenever the read-only state changes, so each step must stand being
// repeated. A field name taken away from a control is not put back here, which fits as long as the
// form stays with one schema.
void TOVItemDetailForm::ApplySchemaRules() {
  const QString schema = GetSchemaName();
  const bool readOnly = GetReadOnlyApplet();
  const bool ktv = schema == QStringLiteral("KTV");
  const bool orvane = schema == QStringLiteral("Orvane");
  for (const char* name : {"constraintType", "constraintTimeFence"})
    if (TField* field = DataModule->MasterTable_->FindField(QString::fromLatin1(name)))
      field->SetReadOnly(readOnly || ktv);
  ConstraintTypeLookupComboBox->SetVisible(orvane);
  ConstraintTypeDBEdit->SetVisible(!orvane);
  InventoryTabSheet->SetTabVisible(orvane);

  // Controls of fields the schema lacks are hidden and let go of their field.
  auto unbind = [this](const char* edit) {
    if (auto it = Edits.find(QString::fromLatin1(edit)); it != Edits.end()) it->second->SetDataField(QString());
  };
  if (!HasWarehouseItemField(QStringLiteral("PVOKTVIntegration"))) unbind("KTVIntegrationDBEdit");
  // One field decides about both supply rows, here and for their visibility further down, so the
  // two appear or vanish together.
  if (!HasWarehouseItemField(QStringLiteral("TotalReleasedSupplyQty"))) {
    unbind("TotalReleasedSupplyDBEdit");
    unbind("TotalOtherSupplyDBEdit");
  }
  if (!HasWarehouseItemField(QStringLiteral("ERPItemType"))) unbind("ERPItemTypeDBEdit");
  if (!HasWarehouseItemField(QStringLiteral("saveATP"))) SaveATPCheckBox->SetDataField(QString());
  const bool ktvIntegration = HasWarehouseItemField(QStringLiteral("PVOKTVIntegration"));
  ShowRow("KTVIntegration", ktvIntegration);
  KTVIntegrationImageListPanel->SetVisible(ktvIntegration);
  const bool released = HasWarehouseItemField(QStringLiteral("TotalReleasedSupplyQty"));
  ShowRow("TotalReleasedSupply", released);
  ShowRow("TotalOtherSupply", released);
  ShowRow("ERPItemType", HasWarehouseItemField(QStringLiteral("ERPItemType")));
  SaveATPCheckBox->SetVisible(HasWarehouseItemField(QStringLiteral("saveATP")));
  // A whole page hangs on one sign: this field for the recommendations, the existence of a class
  // for the sourcing and setup pages.
  RecommendationsTabSheet->SetTabVisible(HasWarehouseItemField(QStringLiteral("PVORcmAllocType")));
  SourcingProcessesTabSheet->SetTabVisible(ClassAvailable("BOSourcingProcess"));
  SetupOptimizationTabSheet->SetTabVisible(ClassAvailable("BOSetupValue"));
}

TWinControl* TOVItemDetailForm::GetContainedFormWinControlByGUID(const QString& guid) {
  TTraceScope trace(*this, "GetContainedFormWinControlByGUID");
  if (guid.compare(SetupSelectorVerbGUID, Qt::CaseInsensitive) == 0) return SetupClassPickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- following the master

void TOVItemDetailForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                const QString& classIndexName) {
  // Moves the form from one master to another: the old one is released before the new one is set,
  // so that two masters never both feed this form. Being told of the current master again changes
  // nothing.
  TTraceScope trace(*this, "DrillDownContextSetting");
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  if (master == DrillDownMaster.get()) return;
  ComPtr<IOVDetailData> self = GetDetailInterface();
  if (DrillDownMaster) self->UnsetMaster(OleVariant(DrillDownMaster));
  self->SetMaster(OleVariant(ComPtr<IOVMasterData>(master)), true);
  DrillDownMaster = ComPtr<IOVMasterData>(master);
  // Stored as a type number and not as the schema's class id, because Notified switches on the
  // type.
  DrillDownClassType = uint8_t(ReverseClassType(OleVariant(classType)));
}

// Reads the item to show from the master's keys. Notifications without stability are ignored,
// since the selection may still be changing; the work is done once it has settled.
void TOVItemDetailForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  if (!stability || !master) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("TOVItemDetailForm.Notified WITH STABILITY"));
  // Succeeds if the key has exactly one value that is neither null nor empty. With two selected
  // items the count is 2, no id results, and the form is cleared instead of showing one of them by
  // chance.
  auto once = [master](const char* key, int32_t& value) {
    int32_t count = 0;
    master->Get_KeyCount(QString::fromLatin1(key), count);
    if (count != 1) return false;
    OleVariant v;
    master->Get_ValueForKey(QString::fromLatin1(key), 0, v);
    if (v.IsNull() || v.IsEmpty()) return false;
    value = v.ToInteger();
    return true;
  };
  // Reset first, so that a master without a usable key leads to an empty form and not to the item
  // shown before.
  CurrentItemId = COVAPIInvalidRecordID;
  int32_t value = 0;
  switch (DrillDownClassType) {
    case 6: {
      int32_t cls = 0;
      // A constraint can stand for things other than items. Its id is accepted when its class is
      // one of the three item classes, and left out otherwise.
      if (once("BOConstraint.Cls", cls) && once("BOConstraint.Id", value) && (cls == 17 || cls == 43 || cls == 16))
        CurrentItemId = value;
      break;
    }
    case 16:
      if (once("BOWarehouseItemFamily.Id", value)) CurrentItemId = value;
      break;
    case 17:
      // The general item key is tried first, then the SKU item and the family; the first with
      // exactly one value wins.
      for (const char* key : {"BOWarehouseItem.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItemFamily.Id"})
        if (once(key, value)) {
          CurrentItemId = value;
          break;
        }
      break;
    case 43:
      if (once("BOWarehouseSKUItem.Id", value)) CurrentItemId = value;
      break;
    default: break;
  }
  // The same item is not loaded twice. RefreshContext follows because RefreshForm ends without
  // publishing anything when it only cleared the form, and the details would then keep the old
  // keys. The id is noted even if the item could not be shown, so it is not tried again until the
  // selection changes.
  if (CurrentItemId != ShownItemId) {
    RefreshForm(CurrentItemId);
    RefreshContext();
    ShownItemId = CurrentItemId;
  }
}

// Puts the tables on one item, or clears the form if the id is invalid, is not a warehouse item or
// cannot be found. While the tables move, Refreshing holds back the data-change handler and the
// context; both are brought up to date once at the end.
void TOVItemDetailForm::RefreshForm(int32_t itemId) {
  TTraceScope trace(*this, "RefreshForm");
  if (itemId == COVAPIInvalidRecordID) {
    ClearForm();
    return;
  }
  StartBusy();
  Refreshing = true;
  TOVTable& master = *DataModule->MasterTable_;
  master.DisableControls();
  try {
    if (IDIsClass(itemId, ClassIdOf(17))) {
      // Has to come before OpenDataSets: the filter is set on the closed profile table and limits
      // what it loads when it is opened.
      if (DataModule->HasSourcing()) FilterProfilesByItem(itemId);
      if (!master.Active()) master.Open();
      master.SetRecordID(itemId);
      // The position is read back to learn whether the record exists. Throwing here leads to the
      // same cleanup as a database error, so there is one path for all failures.
      if (master.GetRecordID() != itemId) throw EDatabaseError(QStringLiteral("item not found"));
      const bool family = IDIsClass(itemId, ClassIdOf(16));
      // User-defined fields come from a different dataset for a family than for a SKU item, so
      // just the one that fits is opened and positioned.
      if (family) {
        DataModule->UDFWarehouseItemFamilyDataset->Open();
        DataModule->UDFWarehouseItemFamilyDataset->SetRecordID(itemId);
      } else if (IDIsClass(itemId, ClassIdOf(43))) {
        DataModule->UDFWarehouseSKUItemDataset->Open();
        DataModule->UDFWarehouseSKUItemDataset->SetRecordID(itemId);
      }
      FamilyUDFPanelHost->SetVisible(family);
      SKUItemUDFPanelHost->SetVisible(!family);
      DataModule->OpenDataSets();
      // Starts with the project button off for every item. It is switched on below if the item
      // belongs to a project whose record is found.
      SetOverrideButtons(true, false);
      if (IDIsClass(itemId, ClassIdOf(137))) {
        TOVTable& project = *DataModule->ProjectTable_;
        if (!project.Active()) project.Open();
        TField* projectP = master.FindField(kProjectPath + QStringLiteral("projectP"));
        // The reference is tested before it is read, and the project table must actually hold the
        // record, because ProjectOverrideDialog edits the record this table stands on.
        if (projectP && !projectP->IsNull() && project.FindRecordID(projectP->AsInteger()) &&
            ProjectOverridesButton >= 0)
          SetToolbarButton(ProjectOverridesButton, true, true, false);
      }
    } else {
      ClearForm();
    }
  } catch (const Exception&) {
    ClearForm();
  }
  // Stands after the catch block, so that controls disabled above are enabled again after a
  // database error as well.
  master.EnableControls();
  UpdateParameterImages();
  // Must be reset before the closing call below: WarehouseItemDataSourceDataChange returns at once
  // while it is set, and the controls would keep the state of the previous item.
  Refreshing = false;
  EndBusy();
  // The controls follow the record once it is settled.
  if (master.Active()) WarehouseItemDataSourceDataChange(nullptr);
}

void TOVItemDetailForm::FilterProfilesByItem(int32_t itemId) {
  TOVTable& profiles = *DataModule->SourcingProfileTable_;
  // Closed and cleared first, otherwise the condition for the previous item would remain next to
  // the new one. The table is left closed; RefreshForm calls OpenDataSets afterwards.
  profiles.Close();
  profiles.Filter().Clear();
  AddOVFilter(profiles, QStringLiteral("warehouseItemP"), ovapicoEqual, itemId);
}

// Returns to the state without an item. The buttons go first, so the override dialogs cannot be
// opened on closed tables.
void TOVItemDetailForm::ClearForm() {
  SetOverrideButtons(false, false);
  DataModule->CloseDataSets();
  ResetControls();
}

void TOVItemDetailForm::ResetControls() {
  CaptionPart.clear();
  AddToCompoundAppletCaption(QString());
  // The computed rows are emptied by hand, together with the caption, so that no figures of the
  // last item remain. The check box stays disabled until a record is shown.
  for (const char* name : {"LevelDBEdit", "TotalDemandDBEdit", "TotalSupplyDBEdit", "ProjectedBalanceDBEdit"})
    if (auto it = Edits.find(QString::fromLatin1(name)); it != Edits.end()) it->second->SetText(QString());
  AllWarehousesCheckBox->setEnabled(false);
  UpdateEditingButtons();
}

void TOVItemDetailForm::SetOverrideButtons(bool item, bool project) {
  // Safe for a schema without these buttons, since their cookies are then below zero and the call
  // is skipped.
  if (ItemOverridesButton >= 0) SetToolbarButton(ItemOverridesButton, true, item, false);
  if (ProjectOverridesButton >= 0) SetToolbarButton(ProjectOverridesButton, true, project, false);
}

// Publishes the keys of the shown item for the applets that follow this form. It clears the
// context and fills it anew each time, so nothing of the previous item can stay behind.
void TOVItemDetailForm::RefreshContext() {
  if (Refreshing || m_destroying) return;
  TTraceScope trace(*this, "RefreshContext");
  ComPtr<IOVMasterData> context = GetMasterInterface();
  if (!context) return;
  context->Clear();
  TOVTable& master = *DataModule->MasterTable_;
  const OleVariant null = OleVariant::Null();
  // The two optional keys are added only if the master has the field. A schema without it offers
  // no such key, which differs from offering the key with a null.
  const bool hasPolicy = master.FindField(QStringLiteral("inventoryPlanPolicyP")) != nullptr;
  const bool hasBuckets = master.FindField(QStringLiteral("bucketTypeP")) != nullptr;
  TField* id = master.Active() ? master.FindField(QStringLiteral("id")) : nullptr;
  // Without a record the keys are added with null values, so that followers see that there is
  // nothing selected.
  if (!id || id->IsNull()) {
    for (const char* key : {"BOWarehouseItem.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItemFamily.Id",
                            "BOManufacturingProcess.Id", "BOSetupClass.Id", "BOSetupValue.Id", "BOSupplyTransaction.Id"})
      context->Add(QString::fromLatin1(key), 0, null);
    if (hasPolicy) context->Add(QStringLiteral("BOInventoryPlanPolicy.Id"), 0, null);
    if (hasBuckets) context->Add(QStringLiteral("BOBucketType.Id"), 0, null);
  } else {
    const int32_t item = id->AsInteger();
    context->Add(QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(item));
    const bool sku = ReverseClassType(master.FieldByName(QStringLiteral("cls"))->Value()) == 43;
    context->Add(sku ? QStringLiteral("BOWarehouseSKUItem.Id") : QStringLiteral("BOWarehouseItemFamily.Id"), 0,
                 OleVariant(item));
    TOVTable& process = *DataModule->SourcingProcessTable_;
    // Follows the current row of the process grid, which is why a change of row there also leads
    // to RefreshContext.
    context->Add(QStringLiteral("BOManufacturingProcess.Id"), 0,
                 process.Active() && !process.IsEmpty() ? OleVariant(process.GetRecordID()) : null);
    TOVTable& setup = *DataModule->SetupValueTable_;
    if (setup.Active() && !setup.IsEmpty()) {
      context->Add(QStringLiteral("BOSetupValue.Id"), 0, OleVariant(setup.GetRecordID()));
      context->Add(QStringLiteral("BOSetupClass.Id"), 0, setup.FieldByName(QStringLiteral("setupClassP"))->Value());
    } else {
      context->Add(QStringLiteral("BOSetupValue.Id"), 0, null);
      context->Add(QStringLiteral("BOSetupClass.Id"), 0, null);
    }
    if (hasPolicy) {
      // The policy is published while the Inventory page is in front and is null otherwise; the
      // bucket series below goes with the Sourcing page in the same way. Turning a page therefore
      // changes the context.
      const int32_t policy = master.FieldByName(QStringLiteral("calculated_InventoryPlanPolicyID"))->AsInteger();
      context->Add(QStringLiteral("BOInventoryPlanPolicy.Id"), 0,
                   policy != COVAPIInvalidRecordID && policy > 0 && ItemPageControl->ActivePage() == InventoryTabSheet
                       ? OleVariant(policy)
                       : null);
    }
    if (hasBuckets) {
      TField* bucket = master.FieldByName(QStringLiteral("bucketTypeP"));
      context->Add(QStringLiteral("BOBucketType.Id"), 0,
                   !bucket->IsNull() && ItemPageControl->ActivePage() == SourcingProcessesTabSheet
                       ? OleVariant(bucket->AsInteger())
                       : null);
    }
  }
  // Followers are told once, after all keys are in place, and not for each key.
  NotifyAllDetails();
}

// ---- field rules

void TOVItemDetailForm::WarehouseItemDataSourceDataChange(TField* field) {
  // Main rule for the controls. A null field means that the whole record may have changed, and
  // then the full set of rules runs; a given field runs just the rules for that field. Nothing
  // happens while the tables are being moved.
  if (m_loading || m_destroying || Refreshing) return;
  TOVTable& master = *DataModule->MasterTable_;
  if (!master.Active() || master.IsEmpty()) return;
  const QString name = field ? field->FieldName() : QString();
  if (DataModule->LkpWarehouseItemTable_->Active())
    DataModule->LkpWarehouseItemTable_->SetRecordID(master.GetRecordID());
  // Gives the mapper's ordinal for a coded field, or -1 if the schema lacks the field or it is
  // null. As -1 equals none of the ordinals tested below, an unset code disables the dependent
  // controls.
  auto mapped = [&](const char* fieldName, const char* domain) {
    TField* f = master.FindField(QString::fromLatin1(fieldName));
    if (!f || f->IsNull()) return -1;
    return DataModule->ReverseMap(QString::fromLatin1(domain), f->Value());
  };
  if (!field || name == u"constraintType") {
    const bool fence = mapped("constraintType", "U_TBOConstraintType") == 3;
    Labels[QStringLiteral("ConstraintTimeFenceLabel")]->setEnabled(fence);
    ConstraintTimeFenceEdit->SetEnabled(fence);
  }
  if (!field || name == u"orderQuantityMethod") {
    // Ordinal 3 opens the horizon and 2 the bucket series, so at most one of them is usable.
    // SetControls later narrows the horizon further.
    const int method = mapped("orderQuantityMethod", "U_TBOOrderQuantityMethod");
    Labels[QStringLiteral("OrderGroupingHorizonLabel")]->setEnabled(method == 3);
    OrderGroupingHorizonEdit->SetEnabled(method == 3);
    Labels[QStringLiteral("OrderGroupingBucketTypeLabel")]->setEnabled(method == 2);
    OrderGroupingBucketTypeEdit->SetEnabled(method == 2);
  }
  if (field && (name == u"minOrderQuantity" || name == u"maxOrderQuantity")) {
    TField* min = master.FieldByName(QStringLiteral("minOrderQuantity"));
    TField* max = master.FieldByName(QStringLiteral("maxOrderQuantity"));
    // Keeps the minimum from exceeding the maximum by moving the other value. With 10 and 50,
    // entering a minimum of 80 sets the maximum to 80; entering a maximum of 30 then sets the
    // minimum to 30. The change made here may call this handler again, but the values are then
    // equal and the strict comparisons stop it. If one side is not set, nothing is adjusted.
    if (FloatSet(min) && FloatSet(max)) {
      if (name == u"minOrderQuantity" && min->AsFloat() > max->AsFloat()) max->SetAsFloat(min->AsFloat());
      else if (name == u"maxOrderQuantity" && max->AsFloat() < min->AsFloat()) min->SetAsFloat(max->AsFloat());
    }
  }
  if (!field || name == u"bucketTypeP") {
    TField* bucket = master.FindField(QStringLiteral("bucketTypeP"));
    TOVTable& process = *DataModule->SourcingProcessTable_;
    // Profiles can be entered when the item has a bucket series and at least one sourcing process;
    // otherwise the grid is for looking at only.
    const bool readOnly = !bucket || bucket->IsNull() || !process.Active() || process.IsEmpty();
    TDBGridOptions options{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete,
                           dgCancelOnExit};
    // Exactly one of the two options is added, since selecting whole rows and editing single cells
    // exclude each other.
    options.Include(readOnly ? dgRowSelect : dgEditing);
    SourcingProfileDBGrid->SetOptions(options);
    SourcingProfileDBGrid->SetReadOnly(readOnly);
  }
  if (!field) {
    InventoryPlanPolicyEdit->SetCustomBtnEnabling(true);
    InventoryPlanPolicyEdit->SetEnabled(true);
    UpdateEditingButtons();
    SourcingProcessApplyToEdit->SetText(DataModule->GetSourcingProcessApplyTo());
    ProjectTabSheet->SetTabVisible(master.FieldByName(QStringLiteral("calculated_IsProjectWarehouseSKUItem"))->AsBoolean());
    CaptionPart = master.FieldByName(QStringLiteral("code"))->AsString();
    AddToCompoundAppletCaption(CaptionPart);
    AllWarehousesCheckBox->setEnabled(true);
    const int32_t cls = ReverseClassType(master.FieldByName(QStringLiteral("cls"))->Value());
    // The firming time fence applies to SKU items and project SKU items, class types 43 and 137;
    // for a family it is greyed.
    Labels[QStringLiteral("FirmingTimeFenceLabel")]->setEnabled(cls == 43 || cls == 137);
    FirmingTimeFenceEdit->SetEnabled(cls == 43 || cls == 137);
    // Shown in its colour although it is read-only.
    const TColor balance =
        master.FieldByName(QStringLiteral("calculated_proj_inv_balance"))->AsFloat() >= 0 ? clLime : clRed;
    // Zero counts as covered: 0 gives lime, -1 gives red.
    ProjectedBalanceEdit->SetColor(balance);
    ProjectedBalanceEdit->SetPaintColor(balance);
    const bool all = AllWarehousesCheckBox->Checked();
    QuantityOnHandEdit->SetReadOnly(GetReadOnlyApplet() || all || cls == 16);
    // Chooses what the quantity on hand means. Without the check box it is the quantity in this
    // warehouse; with it, the total held by the SKU item for types 43 and 137, or by the item
    // family for the rest. The total cannot be edited, nor can a family's quantity.
    QuantityOnHandEdit->SetDataField(!all                 ? QStringLiteral("onHandQty")
                                     : cls == 43 || cls == 137 ? QStringLiteral("[BOWarehouseSKUItem].SKUItemP.onHandQty")
                                                          : QStringLiteral("[BOWarehouseItemFamily].itemFamilyP.onHandQty"));
    UpdateParameterImages();
    // Has to come after the order quantity rule above, which enables the horizon by method alone;
    // SetControls also takes the recommendations box into account and has the last word.
    SetControls();
    RefreshContext();
  }
}

void TOVItemDetailForm::SetControls() {
  TTraceScope trace(*this, "SetControls");
  // Reads the box and not the field, so the controls follow a click straight away.
  const bool generate = GenerateRcmCheckBox->Checked();
  for (const char* row : {"AllocationType", "SafetyStock", "MaxLevel", "MinOrderQuantity", "MaxOrderQuantity",
                          "OrderQuantityIncrement"})
    EnableRow(row, generate);
  // The horizon also needs its order quantity method.
  TField* method = DataModule->MasterTable_->Active()
                       ? DataModule->MasterTable_->FindField(QStringLiteral("orderQuantityMethod"))
                       : nullptr;
  // Both conditions must hold: recommendations are generated and the method is ordinal 3. A closed
  // table, a missing field or a null method leaves the horizon disabled.
  const bool horizon = generate && method && !method->IsNull() &&
                       DataModule->ReverseMap(QStringLiteral("U_TBOOrderQuantityMethod"), method->Value()) == 3;
  Labels[QStringLiteral("OrderGroupingHorizonLabel")]->setEnabled(horizon);
  OrderGroupingHorizonEdit->SetEnabled(horizon);
  // Disabling the group box disables what lies in it too, including the method and bucket series
  // that are not named above. Enabling it again leaves those controls disabled that were switched
  // off themselves.
  OrderSizeGroupBox->setEnabled(generate);
}

// Serves both check boxes. For the warehouses box the data module is told first, so its quantities
// are computed for the new choice before the handler picks the field and the balance colour. With
// a closed master the choice is merely remembered for the next item.
void TOVItemDetailForm::CheckBoxClick(TObject* sender) {
  TTraceScope trace(*this, "CheckBoxClick");
  if (sender == AllWarehousesCheckBox) {
    DataModule->Set_AllSites(AllWarehousesCheckBox->Checked());
    if (DataModule->MasterTable_->Active()) WarehouseItemDataSourceDataChange(nullptr);
  }
  SetControls();
}

// Sets the nine level pictures on the pages from the current record. Without a record each gets -1
// and shows nothing. It is called after loading an item and after an override dialog, as both can
// change the level a value comes from.
void TOVItemDetailForm::UpdateParameterImages() {
  TOVTable& master = *DataModule->MasterTable_;
  const std::pair<TOVImageListPanel*, const char*> images[] = {
      {KTVIntegrationImageListPanel, "PVOKTVIntegration"},        {GenerateRcmImageListPanel, "PVOGenerateRcm"},
      {AllocationTypeImageListPanel, "PVORcmAllocType"},          {ForecastTimeFenceImageListPanel, "PVOForecastTimeFence"},
      {FirmingTimeFenceImageListPanel, "PVOFirmingTimeFence"},    {DependentDemandImageListPanel, "PVODependentDemandConsumeForecast"},
      {UserControlledImageListPanel, "PVOUserControlled"},        {SafetyStockUseImageListPanel, "PVOSafetyStockUse"},
      {SourcingSelectionImageListPanel, "PVOSourcingSelectionMethod"}};
  for (const auto& [panel, field] : images) {
    int index = -1;
    if (master.Active() && !master.IsEmpty())
      ItemOverrideDialogGetImageIndex(master.FindField(QString::fromLatin1(field) + QStringLiteral("ClsType")), index);
    panel->SetImageIndex(index);
  }
}

// Turns the class type of the level into a picture: 24 gives the site group, 40 the site, 115 the
// project, and 15, 17 and 43 the item. A missing field, a null or any other type gives -1. Several
// types share the item picture, so a new item type needs its own case here.
void TOVItemDetailForm::ItemOverrideDialogGetImageIndex(TField* levelField, int& imageIndex) {
  imageIndex = -1;
  if (!levelField || levelField->IsNull()) return;
  switch (ReverseClassType(levelField->Value())) {
    case 15:
    case 17:
    case 43: imageIndex = ItemImage; break;
    case 24: imageIndex = SiteGroupImage; break;
    case 40: imageIndex = SiteImage; break;
    case 115: imageIndex = ProjectImage; break;
    default: break;
  }
}

void TOVItemDetailForm::DataSourceDataChange(TDataSource* source) {
  if (m_loading || m_destroying) return;
  if (ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(4, QStringLiteral("+TOVItemDetailForm ") + source->Name() + QStringLiteral(".DataSourceDataChange : Enter"));
  // Another sourcing process or setup value changes the published ids but none of the master's
  // rules, so refreshing the context is enough.
  RefreshContext();
}

// The context holds the policy and bucket series only for their own pages, so it has to be built
// again when the page changes.
void TOVItemDetailForm::ItemPageControlChange() { RefreshContext(); }

// Runs each time a menu opens, so the entries follow the data of that moment and need no update in
// between. The navigation entries are filled in for each menu, the two own entries just for
// theirs.
void TOVItemDetailForm::MenuPopup(TPopupMenu* menu) {
  TTraceScope trace(*this, "MenuPopup");
  if (menu == SourcingProcessPopupMenu) SetAsDefaultMenuItem->SetEnabled(CanModifyDefaultSourcingProcess());
  if (menu == SetupPopupMenu) {
    TOVTable& linked = *DataModule->SetupValueTable_;
    DeleteSetupValueLinkMenuItem->SetEnabled(linked.Active() && !linked.IsEmpty());
  }
  const QStringList items = {ItemsVerbGUID};
  FillAutoNavPopupMenu(menu, &items, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}

// Decides on one character alone: control characters such as backspace, digits, signs and the
// decimal separator of the locale pass, the rest beeps. With a comma as separator a point is
// refused. Whether the whole text forms a number is not examined here, so "1-2" gets through.
bool TOVItemDetailForm::QuantityOnHandEditKeyPress(QChar key) {
  if (!key.isPrint() || key.isDigit() || key == u'+' || key == u'-' || key == QLocale().decimalPoint().front())
    return true;
  MessageBeep();
  return false;
}

bool TOVItemDetailForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QuantityOnHandEdit && event->type() == QEvent::FocusOut) QuantityOnHandEditExit();
  // The event is passed on in any case; the form merely listens for the loss of focus and does not
  // keep the event from the edit.
  return TOVDataAppletForm::eventFilter(watched, event);
}

void TOVItemDetailForm::QuantityOnHandEditExit() {
  TDataSet* dataSet = QuantityOnHandEdit->DataSource() ? QuantityOnHandEdit->DataSource()->DataSet() : nullptr;
  // Posts the record as soon as the edit is left, so that the quantity is stored without a further
  // step. Other pending changes of the record go with it. The state is tested because a dataset
  // that is not being edited has nothing to post.
  if (dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) dataSet->Post();
}

// ---- state

void TOVItemDetailForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  // The base class may report a change before AfterConstruction has made the data module. Such a
  // call is dropped, and AfterConstruction makes up for it with a call of its own.
  if (!DataModule) return;
  const bool readOnly = GetReadOnlyApplet();
  UpdateEditingButtons();
  SetSetupDropHandlers(readOnly);
  GenerateRcmCheckBox->SetReadOnly(readOnly);
  QuantityOnHandEdit->SetReadOnly(readOnly || AllWarehousesCheckBox->Checked());
  SetAsDefaultMenuItem->SetVisible(!readOnly);
  DeleteSetupValueLinkMenuItem->SetVisible(!readOnly);
  // Without a selector there would be an empty pane, and in a read-only applet there is nothing to
  // drag values into, so the tool is hidden in both cases.
  SetupClassPickerAppletTool->SetVisible(!readOnly && SetupSelector);
  SetupOptimizationDBGrid->SetReadOnly(readOnly);
  UseUpEffectivityDateEdit->SetReadOnly(readOnly);
  // Needed again because the read-only state of the constraint fields depends on the applet's
  // state as well as on the schema.
  ApplySchemaRules();
}

void TOVItemDetailForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // The comparison with zero matters: a button that was not made has a cookie below zero, and an
  // equal negative value from outside must not open its dialog. After a dialog closes the pictures
  // are renewed, since an override may have been added or deleted.
  if (cookie == ItemOverridesButton && ItemOverridesButton >= 0) {
    ItemOverrideDialog->SetFont(font());
    ItemOverrideDialog->Execute();
    UpdateParameterImages();
  } else if (cookie == ProjectOverridesButton && ProjectOverridesButton >= 0) {
    ProjectOverrideDialog->SetFont(font());
    ProjectOverrideDialog->Execute();
    UpdateParameterImages();
  } else if (cookie == BucketsButton && BucketsButton >= 0) {
    ShowBuckets();
  }
}

void TOVItemDetailForm::SaveClassContext() { TOVDataAppletForm::SaveClassContext(); }

void TOVItemDetailForm::LoadClassContext() { TOVDataAppletForm::LoadClassContext(); }
