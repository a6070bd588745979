// The Demand Plan frame.
//
// - `TOVDemandPlanForm` (`OVDemandPlan_FRM`): the filter panel (three sub-pages, nine lookups over read-only
//   tables, the status lists from the enumerated fields `BOSupplyOrder.calculatedStatus` and
//   `BOCustomerOrderLine.status`, the 30 x 7 table of which page uses which filter control) above seven tab pages,
//   each a `TOVAppletHostPanel`. A tab shows when the browser allows its verb in the document and the session knows
//   its class. Its context to the active grid: the outside master's entries or "DDC_MasterConnectionClosing", the
//   drill-down mode key, then "RefreshFilterFields" and the filter keys of the visible groups when the page's
//   criteria changed; every page's criteria count as changed at creation, so a grid takes them on its first
//   connection. Drill-down by class type 10, 17, 45, 48, 49 hides tabs and chooses the page on the outside master's
//   settled notification; when that master goes away the hidden tabs of pages with a grid come back with the filter
//   panel. Unlinking from its own grids on a page change is not taken for a master going away. The class context
//   keeps "COVSelectedGridIndex" and "COVSelectedSubFilterPage".

#include "plugins/demandmanagement/OVDemandPlan_FRM.h"

#include <QtCore/QDate>
#include <QtCore/QEvent>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "osframework/OVOSFramework_TLB.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/demandmanagement/OVDemandManagementPlugIn_CO.h"
#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"
#include "plugins/supplymanagement/OVPlanningShared_O.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

// The cast relies on the registration being made for this class, so the instance handed in is a
// TOVDemandPlanForm. Only the outer size and caption are set here; the controls are made in code
// by the constructor.
const TFormResourceRegistration demandPlanResource(TOVDemandPlanForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVDemandPlanForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 800, 560);
  form.SetCaption(QStringLiteral("Demand Plan"));
});
const TOVDataAppletClassRegistration<TOVDemandPlanForm> demandPlanOperations;

// Looked up once, in AfterConstruction. A form created with this flag starts without its filter
// panel, and LoadClassContext then leaves the first grid connection to Notified, when the outside
// master has settled.
const QString DrillDownCreationFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
// Message numbers for Text(), which returns the wording from the international service.
constexpr int32_t SColumnSelector = 13670, SSelectAll = 13680;
constexpr int32_t SDueDateError = 13666, SRequestedDateError = 13667, SFromBeforeTo = 13668, SNotApplied = 13669,
                  SGreaterBeforeLess = 13678, SLatenessError = 13679;
// Ordinals that DrillDownClassType is compared with. The class type that arrives from outside
// first goes through ReverseMapValue in DrillDownContextSetting, so these are not compared with
// the raw incoming value.
constexpr int32_t ClsDemandTransaction = 10, ClsWarehouseItem = 17, ClsSOStep = 45, ClsSupplyOrder = 48,
                  ClsSupplyTransaction = 49;

// The order is shared by Pages, TabSheets, HostPanels, Grids, FiltersChanged and the columns of
// FilterUse. The same number is saved as "COVSelectedGridIndex" and sent with the toolbar
// commands, so moving a page changes what a saved index selects and which grid answers a command.
enum TPage { pgForecast, pgCOLine, pgProductionDep, pgDistributionDep, pgWarehouseOrder, pgReservation, pgSubstitutionDep };

// One row holds what is needed to build a page and to decide on its tab: Verb creates the grid and
// finds its host panel, and Class must be known to the session for the tab to show.
struct TOVPageSpec {
  const char* Sheet;
  const char* Caption;
  const char* HostPanel;
  // A reference to the GUID constant, not a copy, so the constant must outlive this table.
  const QString& Verb;
  const char* Class;
};

// Rows stand in TPage order. The three dependent-demand pages name the same class, so the class
// check gives one answer for them and only their verbs can tell them apart in AfterConstruction.
const TOVPageSpec Pages[DemandPageCount] = {
    {"ForecastTabSheet", "Forecasts", "ForecastHostPanel", ForecastGridVerbGUID, "BOForecast"},
    {"COLineTabSheet", "Customer Order Lines", "COLineHostPanel", COLineGridVerbGUID, "BOCustomerOrderLine"},
    {"ProductionDepTabSheet", "Production-Dependent", "ProdDepHostPanel", ProductionDepGridVerbGUID,
     "BOSOStepDemandTransaction"},
    {"DistributionDepTabSheet", "Distribution-Dependent", "DistDepHostPanel", DistributionDepGridVerbGUID,
     "BOSOStepDemandTransaction"},
    {"WarehouseOrderTabSheet", "Warehouse Orders", "WarehouseOrderHostPanel", WarehouseOrderGridVerbGUID,
     "BOWarehouseDemandOrder"},
    {"ReservationTabSheet", "Reservations", "ReservationHostPanel", ReservationGridVerbGUID, "BOReservation"},
    {"SubstitutionDepTabSheet", "Substitution-Dependent", "SubsDepHostPanel", SubstitutionDepGridVerbGUID,
     "BOSOStepDemandTransaction"},
};

// TDateTime counts days from 30 December 1899, so 1 January 1900 gives 2. The result is a whole
// number, which means midnight, and two dates set from it on one day compare as equal.
TDateTime Today() { return TDateTime(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

// Separates the lines of the message that ApplyFilterCriteria puts together.
const QChar CR(13);

}  // namespace

// Builds the controls and components only; what depends on the browser, the mapper or the
// session's classes waits for AfterConstruction. CreateLookups has to come before
// CreateStatusTexts, which attaches its two text sources to tables made there.
TOVDemandPlanForm::TOVDemandPlanForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 1001);
  AppletBackPnl = MakeControl<TPanel>(this, this, QStringLiteral("AppletBackPnl"));
  AppletBackPnl->SetAlign(alClient);
  AppletBackPnl->SetBevelOuter(bvNone);
  CreateFilterPanel();
  CreatePages();
  CreateLookups();
  CreateStatusTexts();
}

// The steps depend on each other. The mapper is needed by FillStatusLists, m_ktv by FillFilterUse,
// and both the filter table and the tab visibility by ArrangeFilterControls. Moving one of these
// ahead of its source gives unmapped statuses or filter controls that stay hidden.
void TOVDemandPlanForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  // Stays null without a browser or a mapper service. MapValue and ReverseMapValue then work with
  // the plain ordinals.
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  StartBusy();
  // Ends the busy level in its destructor, so an early return or an exception cannot leave the
  // form busy.
  struct TEndBusy {
    TOVDemandPlanForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  m_createdByDrillDown = HasCreationFlag(DrillDownCreationFlag);
  if (m_createdByDrillDown) FiltersShrnkPnl->SetVisible(false);
  ColumnSelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR")), Text(SColumnSelector), 6);
  SetToolbarButton(ColumnSelectorButton, true, true, false);
  SelectAllButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_SELECT_ALL_RECORDS")), Text(SSelectAll), 1001);
  SetToolbarButton(SelectAllButton, true, true, false);
  ComPtr<IOVSession> session = GetSession();
  m_ktv = IsKTVSchema(session.get());
  LoadSpeedButtonGlyph(ApplySpdBtn, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearSpdBtn, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  FillStatusLists();
  // The dates are set and the status lists ticked before ConnectFilterEvents attaches the
  // handlers. Otherwise these starting values would count as user changes and enable the Apply and
  // Clear buttons.
  for (TOVDateTimeEdit* edit : {DueDtFromDtTmEdt, DueDtToDtTmEdt, ReqDtFromDtTmEdt, ReqDtToDtTmEdt})
    edit->SetDateTime(Today());
  FillFilterUse();
  ConnectFilterEvents();
  // No grid is made here. An empty entry means the page has not been connected yet, and
  // ConnectGridPage fills it on the first visit.
  Grids = {};
  // Every grid takes the criteria on its first connection, as on any later change.
  FiltersChanged.fill(true);
  // Without a browser or a session neither test can succeed, so no tab is shown.
  for (int i = 0; i < DemandPageCount; ++i) {
    const bool available = browser && browser->IsVerbAvailable(Pages[i].Verb, GetDocumentForm().get());
    const bool known = session && session->GetClassID(QString::fromLatin1(Pages[i].Class)) != COVAPIInvalidClassID;
    TabSheets[size_t(i)]->SetTabVisible(available && known);
  }
  // A hidden page is never the active one.
  if (const int active = ActivePageIndex(); active < 0 || !TabSheets[size_t(active)]->TabVisible())
    for (int i = 0; i < DemandPageCount; ++i)
      if (TabSheets[size_t(i)]->TabVisible()) {
        AppletPageControl->SetActivePageIndex(i);
        break;
      }
  // Runs after the tab loop because it shows a filter control only when a page with a visible tab
  // uses it.
  ArrangeFilterControls();
  OpenLookupTables();
}

// The closing flag comes first: it makes MasterConnectionClosing return at once and keeps
// CloseLookupTables from opening message boxes while the form is being destroyed.
TOVDemandPlanForm::~TOVDemandPlanForm() {
  m_closing = true;
  CloseLookupTables();
  // The list items hold plain pointers to objects that m_statusData owns. They are set to null
  // before the vector is cleared, so no item is left pointing at a deleted object.
  for (TOVCheckList* list : {COLineStatusChkLst, SOStatusChkLst})
    for (int i = 0; i < list->Items().Count(); ++i) list->Items().SetObjects(i, nullptr);
  m_statusData.clear();
}

void TOVDemandPlanForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  list.Add(QStringLiteral("BOCustomer"), false, false);
  list.Add(QStringLiteral("BOCustomerOrderLine"), true, false);
  for (const char* name : {"BOItem", "BOSite", "BOWarehouse", "BOWarehouseItem", "BOProject"})
    list.Add(QString::fromLatin1(name), false, false);
  list.Add(QStringLiteral("BOBuyerPlanner"), false, true);
  list.Add(QStringLiteral("BOSupplyOrder"), false, true);
}

// Each key gets an image of its own, with StartNewImage called between rows and not before the
// first: five rows, four calls. The key names are the ones ChoosePageFromDrillDown looks for in
// the outside master, so both places must change together.
void TOVDemandPlanForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  const struct {
    const char* Key;
    const char* Class;
    const char* Index;
    int32_t Caption;
  } images[] = {
      {"BOWarehouseItem.Id", "BOWarehouseItem", "orderPV", 13683},
      {"BOSupplyTransaction.Id", "BOSupplyTransaction", "demandTransactionPV", 13684},
      {"BOSupplyOrder.Id", "BOSupplyOrder", "", 13685},
      {"BOSOStep.Id", "BOSOStep", "", 13686},
      {"BODemandTransaction.Id", "BODemandTransaction", "", 13687},
  };
  bool first = true;
  for (const auto& image : images) {
    if (!first) list.StartNewImage();
    first = false;
    list.Add(QString::fromLatin1(image.Key), 0);
    list.AddEx(OleVariant(QString::fromLatin1(image.Class)), QString::fromLatin1(image.Index), image.Caption, 5, false,
               true);
  }
}

// Gives an empty string when there is no international service, so callers can use the result
// without a check.
QString TOVDemandPlanForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Turns an ordinal into the value the mapper holds for it in the given domain. Without a mapper
// the ordinal itself is the value, and ReverseMapValue falls back the same way, so the two stay
// each other's inverse.
OleVariant TOVDemandPlanForm::MapValue(const QString& domain, int32_t ordinal) {
  return TypeStatusMapper ? TypeStatusMapper->Map(OleVariant(domain), OleVariant(ordinal)) : OleVariant(ordinal);
}

int32_t TOVDemandPlanForm::ReverseMapValue(const QString& domain, const OleVariant& value) {
  return TypeStatusMapper ? TypeStatusMapper->ReverseMap(OleVariant(domain), value).ToInteger() : value.ToInteger();
}

// ---- the window

void TOVDemandPlanForm::CreateFilterPanel() {
  // The panels, labels, edits, lists and group boxes are created hidden; ArrangeFilterControls
  // later shows those that a visible page uses. Hidden also means "not part of the criteria" to
  // AddFilterKeys and FilterControlChange, so a new control has to start hidden as well.
  FiltersShrnkPnl = MakeControl<TOVShrinkPanel>(this, AppletBackPnl, QStringLiteral("FiltersShrnkPnl"));
  FiltersShrnkPnl->SetBounds(0, 0, 800, 200);
  FiltersShrnkPnl->SetAlign(alTop);
  FiltersShrnkPnl->SetTitle(QStringLiteral("Filter Criteria"));
  FiltersShrnkPnl->SetTitlePanelHeight(20);
  // The two buttons are placed from the right edge and anchored there, so they follow it when the
  // panel is resized. With a client width of 800 they start at 740 and 766.
  const int right = FiltersShrnkPnl->ClientRect().Width();
  ApplySpdBtn = MakeControl<TSpeedButton>(this, FiltersShrnkPnl, QStringLiteral("ApplySpdBtn"), right - 60, 30, 23, 22);
  ApplySpdBtn->SetHint(QStringLiteral("Apply filter criteria"));
  ApplySpdBtn->SetShowHint(true);
  ApplySpdBtn->SetAnchors(TAnchors{TAnchorKind::akTop, TAnchorKind::akRight});
  ClearSpdBtn = MakeControl<TSpeedButton>(this, FiltersShrnkPnl, QStringLiteral("ClearSpdBtn"), right - 34, 30, 23, 22);
  ClearSpdBtn->SetHint(QStringLiteral("Clear filter criteria"));
  ClearSpdBtn->SetShowHint(true);
  ClearSpdBtn->SetAnchors(TAnchors{TAnchorKind::akTop, TAnchorKind::akRight});
  SubFilterPgCntrl = MakeControl<TPageControl>(this, FiltersShrnkPnl, QStringLiteral("SubFilterPgCntrl"), 4, 24, 720, 172);
  auto tab = [&](const char* name, const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetPageControl(SubFilterPgCntrl);
    sheet->SetCaption(QString::fromLatin1(caption));
    return sheet;
  };
  ItemFiltersTbSht = tab("ItemFiltersTbSht", "Item Filters");
  OrderFiltersTbSht = tab("OrderFiltersTbSht", "Order Filters");
  DateFiltersTbSht = tab("DateFiltersTbSht", "Date Filters");

  // Makes a borderless, hidden container. Several of them on one sub-page start at the same
  // position, and ArrangeFilterControls moves the visible ones apart.
  auto panel = [&](QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* p = MakeControl<TPanel>(this, parent, QString::fromLatin1(name), left, top, width, height);
    p->SetBevelOuter(bvNone);
    p->SetVisible(false);
    return p;
  };
  // Makes a label and its edit as a pair, returns the edit and hands the label back through the
  // reference. The edit starts 135 to the right of the label, so a pair at 8 has its edit at 143,
  // and the label sits 4 lower to line up with the text.
  auto labelled = [&](QWidget* parent, const char* labelName, const char* caption, TLabel*& label, int left, int top,
                      const char* editName) {
    label = MakeControl<TLabel>(this, parent, QString::fromLatin1(labelName), left, top + 4, 130, 13);
    label->SetCaption(QString::fromLatin1(caption));
    label->SetVisible(false);
    auto* edit = MakeControl<TOVButtonEdit>(this, parent, QString::fromLatin1(editName), left + 135, top, 170, 21);
    edit->SetVisible(false);
    return edit;
  };
  WarehouseItemFilterPanel = panel(ItemFiltersTbSht, "WarehouseItemFilterPanel", 0, 0, 700, 140);
  SiteBtnEdt = labelled(WarehouseItemFilterPanel, "SiteLbl", "Site:", SiteLbl, 8, 8, "SiteBtnEdt");
  WarehouseBtnEdt = labelled(WarehouseItemFilterPanel, "WarehouseLbl", "Warehouse:", WarehouseLbl, 350, 8,
                             "WarehouseBtnEdt");
  ProjectBtnEdt = labelled(WarehouseItemFilterPanel, "ProjectLbl", "Project:", ProjectLbl, 8, 36, "ProjectBtnEdt");
  ItemBtnEdt = labelled(WarehouseItemFilterPanel, "ItemLbl", "Item:", ItemLbl, 350, 36, "ItemBtnEdt");
  BuyerPlannerBtnEdt = labelled(WarehouseItemFilterPanel, "BuyerPlannerLbl", "Buyer/Planner:", BuyerPlannerLbl, 8, 64,
                                "BuyerPlannerBtnEdt");
  PWIGButtonEdit = labelled(WarehouseItemFilterPanel, "PWIGLabel", "Planning Item Group:", PWIGLabel, 350, 64,
                            "PWIGButtonEdit");

  COLineFilterPanel = panel(OrderFiltersTbSht, "COLineFilterPanel", 0, 0, 320, 70);
  CustomerShipToCodeBtnEdt = labelled(COLineFilterPanel, "CustomerShipToCodeLbl", "Customer Ship-to Code:",
                                      CustomerShipToCodeLbl, 8, 8, "CustomerShipToCodeBtnEdt");
  CustomerOrderBtnEdt = labelled(COLineFilterPanel, "CustomerOrderLbl", "Customer Order:", CustomerOrderLbl, 8, 36,
                                 "CustomerOrderBtnEdt");
  COLineStatusPanel = panel(OrderFiltersTbSht, "COLineStatusPanel", 0, 0, 200, 140);
  COLineStatusLabel = MakeControl<TLabel>(this, COLineStatusPanel, QStringLiteral("COLineStatusLabel"), 8, 8, 180, 13);
  COLineStatusLabel->SetCaption(QStringLiteral("Customer Order Line Status:"));
  COLineStatusLabel->SetVisible(false);
  COLineStatusChkLst = MakeControl<TOVCheckList>(this, COLineStatusPanel, QStringLiteral("COLineStatusChkLst"), 8, 26,
                                                 180, 100);
  COLineStatusChkLst->SetVisible(false);
  SupplyOrderFilterPanel = panel(OrderFiltersTbSht, "SupplyOrderFilterPanel", 0, 0, 320, 140);
  SupplyOrderBtnEdt = labelled(SupplyOrderFilterPanel, "SupplyOrderLbl", "Supply Order:", SupplyOrderLbl, 8, 8,
                               "SupplyOrderBtnEdt");
  SOStatusLbl = MakeControl<TLabel>(this, SupplyOrderFilterPanel, QStringLiteral("SOStatusLbl"), 8, 40, 130, 13);
  SOStatusLbl->SetCaption(QStringLiteral("Supply Order Status:"));
  SOStatusLbl->SetVisible(false);
  SOStatusChkLst = MakeControl<TOVCheckList>(this, SupplyOrderFilterPanel, QStringLiteral("SOStatusChkLst"), 143, 36,
                                             170, 90);
  SOStatusChkLst->SetVisible(false);

  // The group boxes are created on top of each other at 4, 4. Only those in use are shown, and
  // ArrangeFilterControls then sets them side by side.
  auto group = [&](const char* name, const char* caption, int width) {
    auto* box = MakeControl<TGroupBox>(this, DateFiltersTbSht, QString::fromLatin1(name), 4, 4, width, 84);
    box->SetCaption(QString::fromLatin1(caption));
    box->SetVisible(false);
    return box;
  };
  // The check box is not hidden itself; it appears and disappears with its group.
  auto box = [&](TGroupBox* parent, const char* name, const char* caption, int top, int width) {
    auto* check = MakeControl<TCheckBox>(this, parent, QString::fromLatin1(name), 8, top, width, 17);
    check->SetCaption(QString::fromLatin1(caption));
    return check;
  };
  // Starts disabled because its check box starts unticked. CheckBoxClick and EnableFilterControl
  // keep the two in step afterwards.
  auto date = [&](TGroupBox* parent, const char* name, int top) {
    auto* edit = MakeControl<TOVDateTimeEdit>(this, parent, QString::fromLatin1(name), 64, top, 100, 21);
    edit->SetDisplayDateOnly(true);
    edit->SetEnabled(false);
    return edit;
  };
  DueDateGrpBx = group("DueDateGrpBx", "Committed Date", 172);
  DueDtFromChkBx = box(DueDateGrpBx, "DueDtFromChkBx", "From:", 24, 54);
  DueDtFromDtTmEdt = date(DueDateGrpBx, "DueDtFromDtTmEdt", 22);
  DueDtToChkBx = box(DueDateGrpBx, "DueDtToChkBx", "To:", 52, 54);
  DueDtToDtTmEdt = date(DueDateGrpBx, "DueDtToDtTmEdt", 50);
  RequestedDateGrpBx = group("RequestedDateGrpBx", "Requested Date", 172);
  ReqDtFromChkBx = box(RequestedDateGrpBx, "ReqDtFromChkBx", "From:", 24, 54);
  ReqDtFromDtTmEdt = date(RequestedDateGrpBx, "ReqDtFromDtTmEdt", 22);
  ReqDtToChkBx = box(RequestedDateGrpBx, "ReqDtToChkBx", "To:", 52, 54);
  ReqDtToDtTmEdt = date(RequestedDateGrpBx, "ReqDtToDtTmEdt", 50);
  // The bounds are symmetric, as lateness may be negative for early demand. Values are in days
  // here and become seconds in AddFilterKeys: the limit of 10000 days gives 864,000,000, which
  // still fits a 32-bit integer.
  auto unit = [&](TGroupBox* parent, const char* name, int top, double range) {
    auto* edit = MakeControl<TOVUnitEdit>(this, parent, QString::fromLatin1(name), 24, top, 110, 21);
    edit->SetUnitSymbol(QStringLiteral("d"));
    edit->SetUnitPos(uspRight);
    edit->SetUnitSpace(true);
    edit->SetIncrement(1);
    edit->SetMin(-range);
    edit->SetMax(range);
    edit->SetEnabled(false);
    return edit;
  };
  LatenessGrpBx = group("LatenessGrpBx", "Lateness (Committed)", 190);
  LateGreaterChkBx = box(LatenessGrpBx, "LateGreaterChkBx", "Greater than or Equal to:", 16, 170);
  LateGreaterUntEdt = unit(LatenessGrpBx, "LateGreaterUntEdt", 33, 10000);
  LateLowerChkBx = box(LatenessGrpBx, "LateLowerChkBx", "Less than or Equal to:", 56, 170);
  LateLowerUntEdt = unit(LatenessGrpBx, "LateLowerUntEdt", 58 + 15, 10000);
  // The second editor starts at 73 and is 21 high, so it ends at 94, below the 84 that the group
  // helper gives. The box is therefore made 100 high.
  LatenessGrpBx->SetBounds(4, 4, 190, 100);
  LateReqGrpBx = group("LateReqGrpBx", "Lateness (Requested  Date)", 190);
  LateReqGreaterChkBx = box(LateReqGrpBx, "LateReqGreaterChkBx", "Greater than or Equal to:", 16, 170);
  LateReqGreaterUntEdt = unit(LateReqGrpBx, "LateReqGreaterUntEdt", 33, 1000000);
  LateReqLowerChkBx = box(LateReqGrpBx, "LateReqLowerChkBx", "Less than or Equal to:", 56, 170);
  LateReqLowerUntEdt = unit(LateReqGrpBx, "LateReqLowerUntEdt", 73, 1000000);
  LateReqGrpBx->SetBounds(4, 4, 190, 100);
}

// Builds the tabs and an empty host panel for each, with the tabs hidden until AfterConstruction
// has checked verbs and classes. A grid is placed in its host when the page is first connected.
void TOVDemandPlanForm::CreatePages() {
  AppletPageControl = MakeControl<TOVPageControl>(this, AppletBackPnl, QStringLiteral("AppletPageControl"));
  AppletPageControl->SetAlign(alClient);
  for (int i = 0; i < DemandPageCount; ++i) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(Pages[i].Sheet));
    sheet->SetPageControl(AppletPageControl);
    sheet->SetCaption(QString::fromLatin1(Pages[i].Caption));
    sheet->SetTabVisible(false);
    TabSheets[size_t(i)] = sheet;
    auto* host = new TOVAppletHostPanel(this, sheet);
    host->SetName(QString::fromLatin1(Pages[i].HostPanel));
    host->SetAlign(alClient);
    HostPanels[size_t(i)] = host;
  }
  // Attached after the loop, so adding sheets cannot start a page change while the form is only
  // half built.
  AppletPageControl->OnChange = [this](TObject*) { AppletPageControlChange(); };
}

void TOVDemandPlanForm::CreateLookups() {
  // One row describes a lookup: the table, its dialog and the form fields that keep them. An empty
  // Index, a Cache of 0 or an empty Distinct leaves that setting of the table untouched.
  const struct {
    // A pointer to member, so the loop below can store the new table in the right field of the
    // form. Dialog works the same way.
    TOVTable* TOVDemandPlanForm::*Table;
    const char* TableName;
    const char* Class;
    const char* Index;
    int Cache;
    // This field is made both distinct and the sort field. The customer order lookup reads order
    // lines, so an order with five lines would otherwise appear five times in the dialog.
    const char* Distinct;
    TOVDBLookupDialog* TOVDemandPlanForm::*Dialog;
    const char* DialogName;
    const char* Caption;
    const char* Prompt;
    const char* Key;
    std::vector<std::pair<const char*, const char*>> Columns;
    // Set for the dialogs whose table is opened on demand if it is closed. The warehouse and
    // customer order lookups rely on it, because FilterBtnEdtButtonClick closes their tables
    // before the dialog runs.
    bool BeforeExecute;
  } specs[] = {
      {&TOVDemandPlanForm::LkpSiteTbl_, "LkpSiteTbl_", "BOSite", "primaryPV", 20, "", &TOVDemandPlanForm::SiteDBLkpDlg,
       "SiteDBLkpDlg", "Site Selector", "&Search for Site Code:", "code", {{"code", "Code"}, {"description", "Description"}},
       true},
      {&TOVDemandPlanForm::LkpWarehouseTbl_, "LkpWarehouseTbl_", "BOWarehouse", "", 20, "code",
       &TOVDemandPlanForm::WarehouseFilterDBLkpDlg, "WarehouseFilterDBLkpDlg", "Warehouse Selector",
       "&Search for Warehouse Code:", "code", {{"code", "Code"}}, true},
      {&TOVDemandPlanForm::LkpProjectTbl_, "LkpProjectTbl_", "BOProject", "", 0, "",
       &TOVDemandPlanForm::ProjectFilterLkpDlg, "ProjectFilterLkpDlg", "Project Selector", "&Search for Project Code:",
       "code", {{"code", ""}, {"description", ""}}, false},
      {&TOVDemandPlanForm::LkpItemTbl_, "LkpItemTbl_", "BOItem", "primaryPV", 20, "",
       &TOVDemandPlanForm::ItemFilterDBLkpDlg, "ItemFilterDBLkpDlg", "Item Selector", "&Search for Item Code:", "code",
       {{"code", "Code"}}, true},
      {&TOVDemandPlanForm::LkpBuyerPlannerTbl_, "LkpBuyerPlannerTbl_", "BOBuyerPlanner", "primaryPV", 10, "",
       &TOVDemandPlanForm::BuyerPlannerFilterLkpDlg, "BuyerPlannerFilterLkpDlg", "Buyer/Planner Selector",
       "&Search for Buyer/Planner Code:", "code", {{"code", "Code"}, {"description", "Description"}}, true},
      {&TOVDemandPlanForm::LkpPWIGTable, "LkpPWIGTable", "BOPlanningWarehouseItemGroup", "primaryPV", 10, "",
       &TOVDemandPlanForm::PWigDBLookupDialog, "PWigDBLookupDialog", "Planning Item Group Selector", "&Search for",
       "code", {{"code", ""}, {"description", ""}}, false},
      {&TOVDemandPlanForm::LkpCustomerTbl_, "LkpCustomerTbl_", "BOCustomer", "primaryPV", 20, "",
       &TOVDemandPlanForm::CustomerDBLkpDlg, "CustomerDBLkpDlg", "Customer Selector", "&Search for Customer Code:",
       "code", {{"code", "Code"}, {"description", "Description"}}, true},
      {&TOVDemandPlanForm::LkpCustomerOrderTbl_, "LkpCustomerOrderTbl_", "BOCustomerOrderLine", "", 20,
       "customerOrderP.code", &TOVDemandPlanForm::OrderFilterDBLkpDlg, "OrderFilterDBLkpDlg",
       "Customer Order Selector", "&Search for Order Code:", "customerOrderP.code", {{"customerOrderP.code", "Code"}},
       true},
      {&TOVDemandPlanForm::LkpSupplyOrderTbl_, "LkpSupplyOrderTbl_", "BOSupplyOrder", "", 20, "",
       &TOVDemandPlanForm::SupplyOrderFilterDBLkpDlg, "SupplyOrderFilterDBLkpDlg", "Supply Order Selector",
       "&Search for Order Code:", "code", {{"code", "Code"}}, true},
  };
  // Created before the loop, which adds four entries per dialog for its position and size. Entries
  // name the component and the property, so renaming a dialog or the filter panel breaks the link
  // to the values a user has saved.
  DemandPlanIniOut = new TIniOut(this);
  DemandPlanIniOut->SetName(QStringLiteral("DemandPlanIniOut"));
  DemandPlanIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  DemandPlanIniOut->Items().Add(QStringLiteral("FiltersShrnkPnl;Shrinked;False;;;0;0"));
  for (const auto& spec : specs) {
    auto* table = new TOVTable(this);
    table->SetName(QString::fromLatin1(spec.TableName));
    table->SetTableName(QString::fromLatin1(spec.Class));
    // Naming an index is skipped for an empty string, so such a table opens without a chosen
    // index.
    if (*spec.Index) table->SetIndexName(QString::fromLatin1(spec.Index));
    if (spec.Cache) table->SetRecordCacheSize(spec.Cache);
    if (*spec.Distinct) {
      table->DistinctFields().Add()->SetFieldName(QString::fromLatin1(spec.Distinct));
      table->SortFields().Add()->SetFieldName(QString::fromLatin1(spec.Distinct));
    }
    table->SetReadOnly(true);
    table->BeforeOpen = table->BeforeScroll = [this](TDataSet*) { StartBusy(); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet*) { EndBusy(); };
    this->*spec.Table = table;
    auto* dialog = new TOVDBLookupDialog(this);
    dialog->SetName(QString::fromLatin1(spec.DialogName));
    dialog->Set_DialogCaption(QString::fromLatin1(spec.Caption));
    dialog->Set_PromptCaption(QString::fromLatin1(spec.Prompt));
    dialog->Set_OkCaption(QStringLiteral("&OK"));
    dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
    for (const auto& [field, title] : spec.Columns) {
      TColumn* column = dialog->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      // An empty title leaves the column with its own caption.
      if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    }
    dialog->Get_Columns().SetState(csCustomized);
    dialog->Set_KeyFieldName(QString::fromLatin1(spec.Key));
    dialog->Set_ReadOnly(true);
    dialog->Set_DataSet(table);
    // The dialog is passed on by the callback, so a single handler serves the lookups that ask for
    // it.
    if (spec.BeforeExecute) dialog->BeforeExecute = [this](TOVDBLookupDialog* d) { DBLkpDlgBeforeExecute(d); };
    // The component's owner is this form; the field written here is only a reference to it.
    this->*spec.Dialog = dialog;
    for (const char* bound : {"DlgLeft;50", "DlgTop;50", "DlgWidth;500", "DlgHeight;500"})
      DemandPlanIniOut->Items().Add(
          QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(spec.DialogName), QString::fromLatin1(bound)));
  }
}

// The status wording comes from the enumerated fields of two lookup tables. Only the tables are
// attached here; the field names follow in FillStatusLists, after the session has confirmed that
// the class and field exist.
void TOVDemandPlanForm::CreateStatusTexts() {
  SOStatusLookupDataSet = new TOVEnumLookupDataSet(this);
  SOStatusLookupDataSet->SetName(QStringLiteral("SOStatusLookupDataSet"));
  SOStatusLookupDataSet->SetDataSet(LkpSupplyOrderTbl_);
  COStatusLookupDataSet = new TOVEnumLookupDataSet(this);
  COStatusLookupDataSet->SetName(QStringLiteral("COStatusLookupDataSet"));
  COStatusLookupDataSet->SetDataSet(LkpCustomerOrderTbl_);
}

// Called after the starting values are in place, because each handler connected here ends in
// FilterControlChange, which marks the criteria as changed.
void TOVDemandPlanForm::ConnectFilterEvents() {
  ApplySpdBtn->OnClick = [this](TObject*) { ApplySpdBtnClick(); };
  ClearSpdBtn->OnClick = [this](TObject*) { ClearSpdBtnClick(); };
  for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, ProjectBtnEdt, ItemBtnEdt, BuyerPlannerBtnEdt,
                              PWIGButtonEdit, CustomerShipToCodeBtnEdt, CustomerOrderBtnEdt, SupplyOrderBtnEdt}) {
    // The lambda captures its own edit, so the shared handlers know which control changed or which
    // dialog to open.
    edit->OnChange = [this, edit](TObject*) { FilterControlChange(edit); };
    edit->OnButtonClick = [this, edit](TObject*) { FilterBtnEdtButtonClick(edit); };
  }
  COLineStatusChkLst->OnChanged = [this](TObject* sender) { FilterControlChange(sender); };
  SOStatusChkLst->OnChanged = [this](TObject* sender) { FilterControlChange(sender); };
  for (TOVDateTimeEdit* edit : {DueDtFromDtTmEdt, DueDtToDtTmEdt, ReqDtFromDtTmEdt, ReqDtToDtTmEdt}) {
    edit->OnChange = edit->OnDateChange = [this, edit](TObject*) { FilterControlChange(edit); };
    // Focus arrives at the inner edit widget, not at the date control around it. The filter is
    // installed there, and eventFilter finds the surrounding control again.
    edit->MaskEdit()->installEventFilter(this);
  }
  // LateLowerUntEdt has no change handler and is taken over when the focus leaves it. With one,
  // typing 10 while the greater bound is 5 could pull that bound down to 1 at the first digit,
  // since FilterControlChange makes the greater bound follow the lower one.
  for (TOVUnitEdit* edit : {LateGreaterUntEdt, LateReqGreaterUntEdt, LateReqLowerUntEdt})
    edit->OnChange = [this, edit](TObject*) { FilterControlChange(edit); };
  for (TOVUnitEdit* edit : {LateGreaterUntEdt, LateLowerUntEdt, LateReqGreaterUntEdt, LateReqLowerUntEdt})
    edit->EditField()->installEventFilter(this);
  for (TCheckBox* box : {DueDtFromChkBx, DueDtToChkBx, ReqDtFromChkBx, ReqDtToChkBx, LateGreaterChkBx, LateLowerChkBx,
                         LateReqGreaterChkBx, LateReqLowerChkBx})
    box->OnClick = [this, box](TObject*) { CheckBoxClick(box); };
}

// Only observes: the event still goes to the base class, whose answer is returned, so the editors
// keep their normal focus behaviour. The cast of the watched object needs a widget, which holds
// for the inner edits this filter is installed on.
bool TOVDemandPlanForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (TControl* control : std::initializer_list<TControl*>{DueDtFromDtTmEdt, DueDtToDtTmEdt, ReqDtFromDtTmEdt,
                                                             ReqDtToDtTmEdt, LateGreaterUntEdt, LateLowerUntEdt,
                                                             LateReqGreaterUntEdt, LateReqLowerUntEdt})
      if (control->Widget()->isAncestorOf(static_cast<QWidget*>(watched))) {
        if (event->type() == QEvent::FocusIn) FilterControlEnter(control);
        else FilterControlExit(control);
        break;
      }
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

void TOVDemandPlanForm::FillStatusLists() {
  ComPtr<IOVSession> session = GetSession();
  // Fills one list from ordinals 1 to last. It leaves the list empty when there is no session or
  // when the class or the field is unknown to it.
  auto fill = [&](TOVCheckList* list, TOVEnumLookupDataSet& texts, const char* className, const char* field,
                  const char* domain, int last, bool coLine) {
    list->Items().Clear();
    if (!session || session->GetClassID(QString::fromLatin1(className)) == COVAPIInvalidClassID) return;
    const int32_t classID = session->GetClassID(QString::fromLatin1(className));
    if (!session->GetFieldDescription(classID, QString::fromLatin1(field), false)) return;
    texts.SetDataField(QString::fromLatin1(field));
    for (int ordinal = 0; ordinal <= last; ++ordinal) {
      // Ordinal 0 is skipped, so item 0 of the list stands for ordinal 1. With last at 4 the
      // supply order list has four items, and the status array built in AddFilterKeys has the same
      // shift.
      if (ordinal == 0) continue;  // never offered
      // The texts are looked up by the mapped value, not by the ordinal, so the mapper has to be
      // set before this runs.
      const OleVariant value = MapValue(QString::fromLatin1(domain), ordinal);
      std::unique_ptr<TObject> data;
      if (coLine) data = std::make_unique<TOVCOLineStatusData>(uint8_t(ordinal));
      else data = std::make_unique<TOVSOStatusData>(uint8_t(ordinal));
      // The list keeps only the raw pointer. Ownership moves to m_statusData on the next line, and
      // moving a unique_ptr does not move the object it points to, so the pointer stays valid
      // until the destructor clears both.
      list->Items().AddObject(texts.LookupKey(value.ToInteger()), data.get());
      m_statusData.push_back(std::move(data));
    }
    // Everything ticked is the neutral state, the same one that ClearSpdBtnClick restores.
    for (int i = 0; i < list->Items().Count(); ++i) list->SetItemChecked(i, true);
  };
  fill(SOStatusChkLst, *SOStatusLookupDataSet, "BOSupplyOrder", "calculatedStatus", "U_TBOSOStatus", 4, false);
  fill(COLineStatusChkLst, *COStatusLookupDataSet, "BOCustomerOrderLine", "status", "U_TBOCustomerOrderLineStatus", 5,
       true);
}

// Builds the table of which page uses which control. The position in FilterControls is the row
// number of FilterUse, so the two are read with the same index in ConnectGridPage and
// ArrangeFilterControls.
void TOVDemandPlanForm::FillFilterUse() {
  FilterControls = {SiteLbl, SiteBtnEdt, ItemLbl, ItemBtnEdt, CustomerShipToCodeLbl, CustomerShipToCodeBtnEdt,
                    CustomerOrderLbl, CustomerOrderBtnEdt, DueDateGrpBx, RequestedDateGrpBx, LatenessGrpBx,
                    SupplyOrderLbl, SupplyOrderBtnEdt, SOStatusLbl, SOStatusChkLst, WarehouseLbl, WarehouseBtnEdt,
                    BuyerPlannerLbl, BuyerPlannerBtnEdt, LateReqGrpBx, WarehouseItemFilterPanel, COLineFilterPanel,
                    SupplyOrderFilterPanel, COLineStatusPanel, ProjectLbl, ProjectBtnEdt, COLineStatusLabel,
                    COLineStatusChkLst, PWIGLabel, PWIGButtonEdit};
  using Row = std::array<bool, DemandPageCount>;
  // Columns follow TPage. In due, for example, the only 0 is in the sixth column, so the committed
  // date is offered on the other pages but not on Reservations.
  const Row all{1, 1, 1, 1, 1, 1, 1}, none{}, coLineOnly{0, 1, 0, 0, 0, 0, 0}, due{1, 1, 1, 1, 1, 0, 1},
      late{1, 1, 0, 0, 1, 0, 0}, supply{0, 0, 1, 1, 0, 0, 1};
  ComPtr<IOVSession> session = GetSession();
  const int32_t coLine = session ? session->GetClassID(QStringLiteral("BOCustomerOrderLine")) : COVAPIInvalidClassID;
  // The first test also covers a missing session: coLine is then the invalid ID, and the session
  // pointer is not touched.
  const bool status = coLine != COVAPIInvalidClassID && session->GetFieldDescription(coLine, QStringLiteral("status"), false);
  // With the KTV schema the buyer/planner and planning item group controls get an empty row. The
  // same happens to the order line status controls when the class or its status field is not
  // there.
  const Row notKTV = m_ktv ? none : all, coStatus = status ? coLineOnly : none;
  for (int c = 0; c < DemandFilterControlCount; ++c) {
    TControl* control = FilterControls[size_t(c)];
    // Controls not named in the chain below keep this row. These are the site, warehouse, item and
    // project filters and the panel around them.
    Row row = all;
    if (control == CustomerShipToCodeLbl || control == CustomerShipToCodeBtnEdt || control == CustomerOrderLbl ||
        control == CustomerOrderBtnEdt || control == COLineFilterPanel || control == RequestedDateGrpBx)
      row = coLineOnly;
    else if (control == DueDateGrpBx) row = due;
    else if (control == LatenessGrpBx) row = late;
    else if (control == SupplyOrderLbl || control == SupplyOrderBtnEdt || control == SOStatusLbl ||
             control == SOStatusChkLst || control == SupplyOrderFilterPanel)
      row = supply;
    else if (control == BuyerPlannerLbl || control == BuyerPlannerBtnEdt || control == PWIGLabel ||
             control == PWIGButtonEdit)
      row = notKTV;
    else if (control == LateReqGrpBx) row = none;
    else if (control == COLineStatusPanel || control == COLineStatusLabel || control == COLineStatusChkLst)
      row = coStatus;
    // A row without any page keeps its control hidden, because ArrangeFilterControls only shows
    // and does not hide. LateReqGrpBx has such a row, so its keys are not sent either.
    FilterUse[size_t(c)] = row;
  }
}

// ---- pages

TWinControl* TOVDemandPlanForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // Finds the panel that a page's grid is to be placed in from the GUID of its verb. Case is
  // ignored because GUID text can come in either case; other GUIDs go to the base class.
  for (int i = 0; i < DemandPageCount; ++i)
    if (guid.compare(Pages[i].Verb, Qt::CaseInsensitive) == 0) return HostPanels[size_t(i)];
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

int TOVDemandPlanForm::ActivePageIndex() const { return AppletPageControl->ActivePageIndex(); }

// Returns the form inside the page's host panel, searching only the direct children. The result is
// null before the page was first connected or when the host holds no contained form.
TOVContainedForm* TOVDemandPlanForm::GridForm(int index) const {
  if (!Grids[size_t(index)]) return nullptr;
  for (QObject* child : HostPanels[size_t(index)]->children())
    if (auto* form = dynamic_cast<TOVContainedForm*>(child)) return form;
  return nullptr;
}

// Page and grid are linked both ways: the grid is a detail of this form to receive the context,
// and this form is a detail of the grid to hear its selection. Both links are removed, for each
// grid made so far and not just the active one.
void TOVDemandPlanForm::UnlinkGrids() {
  ComPtr<IOVDetailData> self = GetDetailInterface();
  ComPtr<IOVMasterData> master = GetMasterInterface();
  for (const auto& grid : Grids) {
    if (!grid) continue;
    if (ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(grid.get())) detail->UnsetMaster(OleVariant(master));
    if (ComPtr<IOVMasterData> gridMaster = QueryTo<IOVMasterData>(grid.get()))
      self->UnsetMaster(OleVariant(gridMaster));
  }
}

// Makes the grid on the first visit and reuses it later, so a page that is not opened costs
// nothing. An index outside the pages, such as -1 for no active page, is ignored. The caller still
// has to build the context and notify.
void TOVDemandPlanForm::ConnectGridPage(int index) {
  if (index < 0 || index >= DemandPageCount) return;
  if (!Grids[size_t(index)]) {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    if (browser) {
      // The verb gets the container of this form, and the new form lands in the host panel that
      // GetContainedFormWinControlByGUID returns. Without a result the entry stays empty, and the
      // next visit tries again.
      const OleVariant made = browser->ExecuteVerb(Pages[index].Verb, container.get());
      ComPtr<IUnknown> unknown = made.ToUnknown();
      Grids[size_t(index)] = unknown ? unknown.Query<IOVMasterDetailAppletForm>() : nullptr;
    }
  }
  // Links both directions, the counterpart of UnlinkGrids. A grid that could not be made skips
  // this, while the buttons and filter controls below are still set for the page.
  if (const ComPtr<IOVMasterDetailAppletForm>& grid = Grids[size_t(index)]) {
    if (ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(grid.get()))
      detail->SetMaster(OleVariant(GetMasterInterface()), false);
    grid->Set_DeferAutoNavTo(InstanceGUID);
    if (ComPtr<IOVMasterData> gridMaster = QueryTo<IOVMasterData>(grid.get()))
      GetDetailInterface()->SetMaster(OleVariant(gridMaster), false);
  }
  UpdateSelectAllButton();
  // A page change only enables or disables controls; which ones are visible was settled in
  // AfterConstruction. The layout therefore does not jump between pages.
  for (int c = 0; c < DemandFilterControlCount; ++c)
    EnableFilterControl(FilterControls[size_t(c)], FilterUse[size_t(c)][size_t(index)]);
}

// The old links go first, so the notification at the end reaches only the new page's grid. When
// the criteria are invalid, the context is built without them and the page keeps its changed mark,
// so they are sent once they are valid.
void TOVDemandPlanForm::AppletPageControlChange() {
  UnlinkGrids();
  ConnectGridPage(ActivePageIndex());
  const bool valid = ApplyFilterCriteria();
  BuildGridContext(false, valid);
  NotifyGrids();
}

// Rebuilds the context this form offers as a master. With fromActiveGrid it is a plain copy of the
// active grid's entries, meant for details outside; otherwise it is the context for the grids.
// Callers notify afterwards, as nothing is sent from here.
void TOVDemandPlanForm::BuildGridContext(bool fromActiveGrid, bool withFilters) {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  // Starting empty also drops one-time entries, such as the toolbar commands, which would
  // otherwise be carried out again on the next notification.
  master->Clear();
  const int active = ActivePageIndex();
  // Copies key, operator and value by position, so repeated keys and their order are kept.
  auto copy = [&](IOVMasterData* from) {
    int32_t count = 0;
    from->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      int32_t op = 0;
      OleVariant value;
      from->Get_Key(i, key);
      from->Get_Operator(i, op);
      from->Get_Value(i, value);
      master->Add(key, op, value);
    }
  };
  if (fromActiveGrid) {
    if (active >= 0 && Grids[size_t(active)])
      if (ComPtr<IOVMasterData> gridMaster = QueryTo<IOVMasterData>(Grids[size_t(active)].get()))
        copy(gridMaster.get());
    return;
  }
  if (DrillDownMaster) copy(DrillDownMaster.get());
  else master->Add(QStringLiteral("DDC_MasterConnectionClosing"), 0, OleVariant(true));
  // Stays null for class types without a mode and for a supply transaction reached through another
  // index. The grids then get no mode key.
  const char* mode = nullptr;
  switch (DrillDownClassType) {
    case ClsDemandTransaction: mode = "Show_DemandByDemandTransactionId"; break;
    case ClsWarehouseItem: mode = "Show_BucketedDemandForWarehouseItem"; break;
    case ClsSOStep: mode = "Show_DependentDemandForSOStep"; break;
    case ClsSupplyOrder: mode = "Show_DependentDemandForSupplyOrder"; break;
    case ClsSupplyTransaction:
      // Only this index leads to the demand allocated to the supply; ChoosePageFromDrillDown makes
      // the same distinction.
      if (DrillDownIndexName == u"demandTransactionPV") mode = "Show_DemandAllocatedForSupplyTransaction";
      break;
    default: break;
  }
  if (mode) master->Add(QString::fromLatin1(mode), 0, OleVariant(true));
  // The mark is kept per page and cleared when that page's keys are sent. If a site is changed and
  // applied on page 0, page 1 still has its mark and receives the new site when it is opened.
  // Later notifications of an unchanged page carry no filter keys.
  if (withFilters && active >= 0 && FiltersChanged[size_t(active)]) {
    FiltersChanged[size_t(active)] = false;
    master->Add(QStringLiteral("RefreshFilterFields"), 0, OleVariant(true));
    AddFilterKeys(master.get());
  }
}

// Sends the current value of each group in use, including empty codes, so that a cleared field
// also clears the grid's old value.
void TOVDemandPlanForm::AddFilterKeys(IOVMasterData* master) {
  auto add = [&](const char* key, const OleVariant& value) { master->Add(QString::fromLatin1(key), 0, value); };
  // One flag per list item, in list order. With four supply statuses and only the second unticked,
  // the array is true, false, true, true.
  auto statusArray = [](TOVCheckList* list) {
    std::vector<OleVariant> flags;
    for (int i = 0; i < list->Items().Count(); ++i) flags.push_back(OleVariant(list->ItemChecked(i)));
    return VarArrayOf(flags);
  };
  // isHidden() reports only whether the panel itself was hidden. isVisible() would also be false
  // for a panel on a sub-page that is not in front, and its criteria would be lost.
  if (!WarehouseItemFilterPanel->isHidden()) {
    add("BOSite.Code", OleVariant(SiteBtnEdt->Text()));
    add("BOWarehouse.Code", OleVariant(WarehouseBtnEdt->Text()));
    add("BOItem.Code", OleVariant(ItemBtnEdt->Text()));
    add("BOBuyerPlanner.Code", OleVariant(BuyerPlannerBtnEdt->Text()));
    add("BOProject.Code", OleVariant(ProjectBtnEdt->Text()));
    add("BOPlanningWarehouseItemGroup.Code", OleVariant(PWIGButtonEdit->Text()));
  }
  if (!COLineFilterPanel->isHidden()) {
    add("BOCustomer.Code", OleVariant(CustomerShipToCodeBtnEdt->Text()));
    add("BOCustomerOrder.Code", OleVariant(CustomerOrderBtnEdt->Text()));
    // Sent together with this panel, whether or not the status panel shows. Without a status field
    // the list has no items and the array is empty.
    add("COLineStatusFilter", statusArray(COLineStatusChkLst));
  }
  if (!SupplyOrderFilterPanel->isHidden()) {
    add("BOSupplyOrder.Code", OleVariant(SupplyOrderBtnEdt->Text()));
    add("SupplyOrderStatusFilter", statusArray(SOStatusChkLst));
  }
  // Sends both dates even when a box is unticked; the Checked keys tell the reader which of them
  // count. The prefix forms the names, so "DueDate" gives "DueDateFromChecked" and "DueDateTo".
  auto dates = [&](TGroupBox* group, const char* prefix, TCheckBox* fromBox, TCheckBox* toBox, TOVDateTimeEdit* from,
                   TOVDateTimeEdit* to) {
    if (group->isHidden()) return;
    const QString p = QString::fromLatin1(prefix);
    master->Add(p + QStringLiteral("FromChecked"), 0, OleVariant(fromBox->Checked()));
    master->Add(p + QStringLiteral("ToChecked"), 0, OleVariant(toBox->Checked()));
    master->Add(p + QStringLiteral("From"), 0, OleVariant::FromDate(from->DateTime()));
    master->Add(p + QStringLiteral("To"), 0, OleVariant::FromDate(to->DateTime()));
  };
  dates(DueDateGrpBx, "DueDate", DueDtFromChkBx, DueDtToChkBx, DueDtFromDtTmEdt, DueDtToDtTmEdt);
  dates(RequestedDateGrpBx, "RequestedDate", ReqDtFromChkBx, ReqDtToChkBx, ReqDtFromDtTmEdt, ReqDtToDtTmEdt);
  auto lateness = [&](TGroupBox* group, const char* prefix, TCheckBox* greaterBox, TCheckBox* lessBox,
                      TOVUnitEdit* greater, TOVUnitEdit* less) {
    if (group->isHidden()) return;
    const QString p = QString::fromLatin1(prefix);
    master->Add(p + QStringLiteral("GreaterChecked"), 0, OleVariant(greaterBox->Checked()));
    master->Add(p + QStringLiteral("LessChecked"), 0, OleVariant(lessBox->Checked()));
    // Days become seconds: 2 days are sent as 172800, and -0.5 as -43200.
    master->Add(p + QStringLiteral("Greater"), 0, OleVariant(greater->Value() * 86400.0));
    master->Add(p + QStringLiteral("Less"), 0, OleVariant(less->Value() * 86400.0));
  };
  lateness(LatenessGrpBx, "LateDueDate", LateGreaterChkBx, LateLowerChkBx, LateGreaterUntEdt, LateLowerUntEdt);
  lateness(LateReqGrpBx, "LateReqDate", LateReqGreaterChkBx, LateReqLowerChkBx, LateReqGreaterUntEdt,
           LateReqLowerUntEdt);
}

// Sends the context built before to the details linked at this moment, so callers set up or remove
// links first. The busy level lasts until the notification returns.
void TOVDemandPlanForm::NotifyGrids() {
  StartBusy();
  struct TEndBusy {
    TOVDemandPlanForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  NotifyAllDetails();
}

// Select all is offered on the forecast and customer order line pages only, and not in a read-only
// applet. It has to be called again when the page or the read-only state changes.
void TOVDemandPlanForm::UpdateSelectAllButton() {
  const int active = ActivePageIndex();
  SetToolbarButton(SelectAllButton, true, !GetReadOnlyApplet() && (active == pgForecast || active == pgCOLine), false);
}

void TOVDemandPlanForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateSelectAllButton();
}

// Grids of the pages in the background close their tables before the refresh, so it does not have
// to reload data nobody sees. The active grid is left open.
void TOVDemandPlanForm::TransactionBeforeRefreshed() {
  StartBusy();
  struct TEndBusy {
    TOVDemandPlanForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  const int active = ActivePageIndex();
  for (int i = 0; i < DemandPageCount; ++i) {
    if (i == active || !Grids[size_t(i)]) continue;
    OleVariant params;
    Grids[size_t(i)]->NotificationFromContainer(DemandPlanCloseGridTablesNotification, params);
  }
}

void TOVDemandPlanForm::ToolbarButtonClick(int32_t cookie, bool down) {
  // A toolbar click need not move the focus, so an edit in progress is taken over first.
  CommitFocusedFilterControl();
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // Built without filter keys, so a toolbar command does not apply criteria the user has not
  // applied yet; their changed marks stay set.
  BuildGridContext(false, false);
  ComPtr<IOVMasterData> master = GetMasterInterface();
  // The value is the page index, by which a grid can tell that the command is meant for it. The
  // entry lasts until the next BuildGridContext clears the context.
  if (cookie == ColumnSelectorButton)
    master->Add(QStringLiteral("ShowColumnChooserDialog"), 0, OleVariant(int32_t(ActivePageIndex())));
  else if (cookie == SelectAllButton)
    master->Add(QStringLiteral("SelectAllRecords"), 0, OleVariant(int32_t(ActivePageIndex())));
  NotifyGrids();
}

TIniOut* TOVDemandPlanForm::HasPersistentProperties() { return DemandPlanIniOut; }

void TOVDemandPlanForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  // Nothing has been changed yet, so there is nothing to apply or clear.
  ApplySpdBtn->setEnabled(false);
  ClearSpdBtn->setEnabled(false);
  // The saved page may be missing today because its verb or class is not available. In that case
  // the page chosen in AfterConstruction stays active.
  const int selected = ReadPersistentPropertyWithDefault(QStringLiteral("COVSelectedGridIndex"), OleVariant(0)).ToInteger();
  if (selected >= 0 && selected < DemandPageCount && TabSheets[size_t(selected)]->TabVisible())
    AppletPageControl->SetActivePageIndex(selected);
  // Connects and fills the chosen page. For a drill-down this would load unfiltered data first, so
  // the grid waits for the outside master in Notified.
  if (!m_createdByDrillDown) AppletPageControlChange();
  const int filterPage =
      ReadPersistentPropertyWithDefault(QStringLiteral("COVSelectedSubFilterPage"), OleVariant(0)).ToInteger();
  // The range check covers a saved number that no longer matches a sub-page.
  if (filterPage >= 0 && filterPage < SubFilterPgCntrl->PageCount()) SubFilterPgCntrl->SetActivePageIndex(filterPage);
}

void TOVDemandPlanForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  ClearPersistentProperties();
  WritePersistentProperty(QStringLiteral("COVSelectedGridIndex"), OleVariant(int32_t(ActivePageIndex())));
  WritePersistentProperty(QStringLiteral("COVSelectedSubFilterPage"),
                          OleVariant(int32_t(SubFilterPgCntrl->ActivePageIndex())));
}

// ---- as a detail

bool TOVDemandPlanForm::IsOwnGrid(IOVMasterData* master) const {
  // Compares COM identity. Two interface pointers to one object can differ, but asking either of
  // them for IUnknown gives the same pointer, so only that comparison is reliable.
  if (!master) return false;
  const ComPtr<IUnknown> identity = QueryTo<IUnknown>(master);
  for (const auto& grid : Grids)
    if (grid)
      if (ComPtr<IOVMasterData> gridMaster = QueryTo<IOVMasterData>(grid.get()))
        if (QueryTo<IUnknown>(gridMaster.get()) == identity) return true;
  return false;
}

// Passes the active grid's selection on to the details outside this form. The grids are unlinked
// from this master first; otherwise the notification would hand the active grid its own entries
// back as a new context. Afterwards only the active grid is linked again.
void TOVDemandPlanForm::ForwardGridContext() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  for (const auto& grid : Grids)
    if (grid)
      if (ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(grid.get())) detail->UnsetMaster(OleVariant(master));
  BuildGridContext(true, false);
  NotifyGrids();
  const int active = ActivePageIndex();
  if (active >= 0 && Grids[size_t(active)])
    if (ComPtr<IOVDetailData> detail = QueryTo<IOVDetailData>(Grids[size_t(active)].get()))
      detail->SetMaster(OleVariant(master), false);
}

void TOVDemandPlanForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Work is done only for the settled notification, so a master that is still moving does not make
  // the grids load for each step.
  if (!stability) return;
  if (IsOwnGrid(master)) {
    ForwardGridContext();
    return;
  }
  // An outside master is ignored until DrillDownContextSetting has said what kind of drill-down it
  // is.
  if (!InDrillDown) return;
  StartBusy();
  struct TEndBusy {
    TOVDemandPlanForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  // The page is chosen before it is connected, because connecting uses the active index. The
  // filter marks are then set again so the grid receives its criteria along with the new master's
  // entries.
  ChoosePageFromDrillDown();
  ConnectGridPage(ActivePageIndex());
  ComPtr<IOVDetailData> self = GetDetailInterface();
  // This form stops listening to its grids while they load. Otherwise a grid settling during
  // NotifyGrids would come back through ForwardGridContext and replace the context being sent.
  // Only the active grid is listened to again at the end.
  for (const auto& grid : Grids)
    if (grid)
      if (ComPtr<IOVMasterData> gridMaster = QueryTo<IOVMasterData>(grid.get())) self->UnsetMaster(OleVariant(gridMaster));
  FiltersChanged.fill(true);
  BuildGridContext(false, true);
  NotifyGrids();
  const int active = ActivePageIndex();
  if (active >= 0 && Grids[size_t(active)])
    if (ComPtr<IOVMasterData> gridMaster = QueryTo<IOVMasterData>(Grids[size_t(active)].get()))
      self->SetMaster(OleVariant(gridMaster), false);
}

// Hides the whole tab area when the outside master has no usable record, so rows of an earlier
// record do not stay in view.
void TOVDemandPlanForm::ShowPageControl(bool show) { AppletPageControl->SetVisible(show); }

void TOVDemandPlanForm::SetTabVisible(int index, bool visible) { TabSheets[size_t(index)]->SetTabVisible(visible); }

int TOVDemandPlanForm::PageOfTransactionType(int32_t ordinal, int fallback) const {
  // Only the low seven bits count, so 133 is treated like 5 and gives the customer order line
  // page. Two types share the substitution page, and the caller decides through fallback what an
  // unlisted type means.
  switch (ordinal & 0x7F) {
    case 2: return pgProductionDep;
    case 5: return pgCOLine;
    case 6: return pgDistributionDep;
    case 7: return pgForecast;
    case 10: return pgWarehouseOrder;
    case 14:
    case 15: return pgSubstitutionDep;
    default: return fallback;
  }
}

// Chooses the page from what the outside master holds now, so it runs again on each settled
// notification. A missing ID hides the tab area; a later notification with an ID shows it again.
void TOVDemandPlanForm::ChoosePageFromDrillDown() {
  try {
    OleVariant value;
    IOVMasterData* master = DrillDownMaster.get();
    auto activate = [&](int page) {
      AppletPageControl->SetActivePageIndex(page);
      ShowPageControl(true);
    };
    switch (DrillDownClassType) {
      case ClsDemandTransaction:
        // Three outcomes: without an ID there is nothing to show, with an ID but no type the
        // current page stays, and with a type that has no page (-1) the area is hidden.
        if (!ContextHas(master, QStringLiteral("BODemandTransaction.Id"))) ShowPageControl(false);
        else if (!ContextValue(master, QStringLiteral("BODemandTransaction.Type"), value)) ShowPageControl(true);
        else if (const int page = PageOfTransactionType(ReverseMapValue(QStringLiteral("U_TBOTransactionType"), value), -1);
                 page >= 0)
          activate(page);
        else ShowPageControl(false);
        break;
      case ClsWarehouseItem:
        // The warehouse item has demand of several kinds, so the page the user is on is kept.
        ShowPageControl(ContextHas(master, QStringLiteral("BOWarehouseItem.Id")));
        break;
      case ClsSOStep:
      case ClsSupplyOrder:
        if (ContextHas(master, QString::fromLatin1(DrillDownClassType == ClsSOStep ? "BOSOStep.Id" : "BOSupplyOrder.Id")))
          activate(pgProductionDep);
        else ShowPageControl(false);
        break;
      case ClsSupplyTransaction:
        if (DrillDownIndexName != u"demandTransactionPV") break;
        if (!ContextHas(master, QStringLiteral("BOSupplyTransaction.Id"))) {
          ShowPageControl(false);
          break;
        }
        // An unlisted type leads to the forecast page here, unlike the demand transaction case
        // above, which hides the tab area.
        if (ContextValue(master, QStringLiteral("BOTransaction.Type"), value))
          activate(PageOfTransactionType(ReverseMapValue(QStringLiteral("U_TBOTransactionType"), value), pgForecast));
        else ShowPageControl(true);
        break;
      default: break;
    }
  } catch (const std::exception&) {
    // Reading or mapping a value may throw. Hiding the pages keeps the previous record's rows from
    // passing as the new one's.
    ShowPageControl(false);
  }
}

// Only records the kind of drill-down and hides the tabs that do not apply. The page is chosen and
// the data loaded in Notified, which works only after InDrillDown is set here.
void TOVDemandPlanForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& indexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, indexName);
  InDrillDown = true;
  DrillDownMaster = ComPtr<IOVMasterData>(master);
  // Stored as the ordinal, to match the Cls constants and the switches that use them.
  DrillDownClassType = uint8_t(ReverseMapValue(QStringLiteral("U_TBOClassType"), OleVariant(classType)));
  DrillDownIndexName = indexName;
  std::vector<int> hidden;
  switch (DrillDownClassType) {
    case ClsDemandTransaction: hidden = {pgReservation}; break;
    case ClsSOStep:
    case ClsSupplyOrder: hidden = {pgForecast, pgCOLine, pgWarehouseOrder, pgReservation}; break;
    case ClsSupplyTransaction:
      // Hides the reservation tab for this index only. With "demandTransactionPV" the tabs stay,
      // and the mode key and page choice apply instead.
      if (indexName == u"transactionPV") hidden = {pgReservation};
      break;
    default: break;
  }
  for (int page : hidden) SetTabVisible(page, false);
}

void TOVDemandPlanForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // ConnectGridPage makes this form a detail of its own grid, which also arrives here. Without
  // this return each page change would hide the filter panel and end the drill-down.
  if (IsOwnGrid(master)) return;
  // Cleared until DrillDownContextSetting describes the new master, so Notified does not use the
  // description of the previous one.
  InDrillDown = false;
  FiltersShrnkPnl->SetVisible(false);
}

void TOVDemandPlanForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Unlinking from a grid on a page change is no master going away.
  if (m_closing || ComponentState().testFlag(csDestroying) || IsOwnGrid(master)) return;
  for (int i = 0; i < DemandPageCount; ++i)
    if (Grids[size_t(i)] && !TabSheets[size_t(i)]->TabVisible()) SetTabVisible(i, true);
  ShowPageControl(true);
  // The drill-down fields are reset before the context is built. BuildGridContext then finds no
  // outside master and no class type, so it sends the closing key and no mode key.
  DrillDownMaster.Reset();
  DrillDownClassType = 0;
  DrillDownIndexName.clear();
  FiltersShrnkPnl->SetVisible(true);
  InDrillDown = false;
  const bool valid = ApplyFilterCriteria();
  BuildGridContext(false, valid);
  NotifyGrids();
}

// ---- filters

void TOVDemandPlanForm::ArrangeFilterControls() {
  // Shows a control when at least one page with a visible tab uses it. The others stay hidden as
  // they were created, and no control is hidden here.
  for (int c = 0; c < DemandFilterControlCount; ++c) {
    TControl* control = FilterControls[size_t(c)];
    bool used = false;
    for (int page = 0; page < DemandPageCount; ++page)
      used = used || (FilterUse[size_t(c)][size_t(page)] && TabSheets[size_t(page)]->TabVisible());
    if (used) control->SetVisible(true);
  }
  // Places the visible boxes from left to right with a gap of 4. The committed date box at 4 with
  // a width of 172 puts the next one at 180, and a hidden box takes no room.
  int x = 4;
  for (TGroupBox* box : {DueDateGrpBx, RequestedDateGrpBx, LatenessGrpBx, LateReqGrpBx})
    if (!box->isHidden()) {
      box->SetBounds(x, box->Top(), box->Width(), box->Height());
      x = box->Left() + box->Width() + 4;
    }
  // The same for the order panels, starting at 0: the customer order panel is 320 wide, so the
  // status panel goes to 324. Without the first, the status panel moves to 0.
  x = 0;
  for (TPanel* panel : {COLineFilterPanel, COLineStatusPanel, SupplyOrderFilterPanel})
    if (!panel->isHidden()) {
      panel->SetBounds(x, panel->Top(), panel->Width(), panel->Height());
      x = panel->Left() + panel->Width() + 4;
    }
}

// Enables or greys a control together with the controls inside it. An editor with a check box is
// enabled only when the page uses it and its box is ticked, so a page change cannot unlock an
// unticked bound.
void TOVDemandPlanForm::EnableFilterControl(TControl* control, bool enabled) {
  const std::pair<TControl*, TCheckBox*> paired[] = {
      {DueDtFromDtTmEdt, DueDtFromChkBx}, {DueDtToDtTmEdt, DueDtToChkBx},
      {ReqDtFromDtTmEdt, ReqDtFromChkBx}, {ReqDtToDtTmEdt, ReqDtToChkBx},
      {LateGreaterUntEdt, LateGreaterChkBx}, {LateLowerUntEdt, LateLowerChkBx},
      {LateReqGreaterUntEdt, LateReqGreaterChkBx}, {LateReqLowerUntEdt, LateReqLowerChkBx}};
  // Kept apart from enabled because the tick decides only about the editor itself; the palette and
  // the children below go by the page's setting.
  bool on = enabled;
  for (const auto& [editor, box] : paired)
    if (control == editor) on = enabled && box->Checked();
  if (auto* edit = dynamic_cast<TOVButtonEdit*>(control)) edit->SetOVEnabled(on);
  else if (auto* unit = dynamic_cast<TOVUnitEdit*>(control)) unit->SetEnabled(on);
  else if (auto* date = dynamic_cast<TOVDateTimeEdit*>(control)) date->SetEnabled(on);
  else control->Widget()->setEnabled(on);
  // Group boxes and check lists get their text colour set directly, the normal colour or the
  // disabled one of the application's palette.
  if (dynamic_cast<TGroupBox*>(control) || dynamic_cast<TOVCheckList*>(control)) {
    QPalette palette = control->Widget()->palette();
    palette.setColor(QPalette::WindowText, enabled ? QApplication::palette().color(QPalette::WindowText)
                                                   : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    control->Widget()->setPalette(palette);
  }
  // FilterUse names the group boxes but not the check boxes and editors in them, so these are
  // reached only by this recursion.
  for (QObject* child : control->Widget()->children())
    if (auto* widget = qobject_cast<QWidget*>(child))
      if (TControl* childControl = TControl::FromWidget(widget)) EnableFilterControl(childControl, enabled);
}

// The warehouse table is not opened here; its dialog opens it on demand, after the site
// restriction has been set.
void TOVDemandPlanForm::OpenLookupTables() {
  ComPtr<IOVSession> session = GetSession();
  for (TOVTable* table : {LkpSiteTbl_, LkpItemTbl_, LkpCustomerTbl_, LkpCustomerOrderTbl_, LkpSupplyOrderTbl_,
                          LkpBuyerPlannerTbl_, LkpProjectTbl_, LkpPWIGTable}) {
    // The handler is inside the loop, so a table that fails shows its message and the remaining
    // ones are still opened.
    try {
      if (!session || session->GetClassID(table->TableName()) == COVAPIInvalidClassID) continue;
      // Falls back to no index when this one is not valid for the class, so the site lookup can
      // still open.
      if (table == LkpSiteTbl_ && !table->IsIndexValid(QStringLiteral("primaryPV"))) table->SetIndexName(QString());
      // The path columns of its dialog (the customer order's code) are fields of the table.
      for (TOVDBLookupDialog* dialog : {SiteDBLkpDlg, WarehouseFilterDBLkpDlg, ProjectFilterLkpDlg, ItemFilterDBLkpDlg,
                                        BuyerPlannerFilterLkpDlg, PWigDBLookupDialog, CustomerDBLkpDlg,
                                        OrderFilterDBLkpDlg, SupplyOrderFilterDBLkpDlg})
        if (dialog->Get_DataSet() == table)
          for (int i = 0; i < dialog->Get_Columns().Count(); ++i)
            if (const QString path = dialog->Get_Columns().Items(i)->FieldName();
                path.contains(u'.') && !table->FindField(path))
              table->AddFieldByName(path);
      table->Open();
    } catch (const Exception& error) {
      LocMessageDlg(error.Message(), mtInformation, TMsgDlgButtons{mbOK}, 0);
    }
  }
}

void TOVDemandPlanForm::CloseLookupTables() {
  for (TOVTable* table : {LkpSiteTbl_, LkpItemTbl_, LkpCustomerTbl_, LkpCustomerOrderTbl_, LkpSupplyOrderTbl_,
                          LkpBuyerPlannerTbl_, LkpPWIGTable}) {
    try {
      if (table) table->Close();
    } catch (const Exception& error) {
      // While the form is being destroyed the error is caught without a message. It must not leave
      // the destructor, as that would end the program.
      if (!m_closing) LocMessageDlg(error.Message(), mtInformation, TMsgDlgButtons{mbOK}, 0);
    }
  }
}

// Only checks the criteria and reports conflicts; it sends nothing. Callers give the result to
// BuildGridContext, which leaves out the filter keys when it is false.
bool TOVDemandPlanForm::ApplyFilterCriteria() {
  StartBusy();
  struct TEndBusy {
    TOVDemandPlanForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  ComPtr<IOVTraceService> trace = GetTraceService();
  if (trace) trace->Trace(4, QStringLiteral("+ENTER--> TOVDemandPlanForm.ApplyFilterCriteria"));
  QString text;
  // Adds a title and a reason on two lines, with an empty line between blocks. Conflicts are
  // collected, so two wrong ranges appear in one message and not in two.
  auto block = [&](int32_t title, int32_t reason) {
    if (!text.isEmpty()) text += QString(2, CR);
    text += Text(title) + CR + Text(reason);
  };
  // Compared only when both bounds are ticked, since an unticked one does not count. Equal dates
  // are accepted and mean a single day.
  if (DueDtFromChkBx->Checked() && DueDtToChkBx->Checked() && DueDtToDtTmEdt->DateTime() < DueDtFromDtTmEdt->DateTime())
    block(SDueDateError, SFromBeforeTo);
  if (ReqDtFromChkBx->Checked() && ReqDtToChkBx->Checked() && ReqDtToDtTmEdt->DateTime() < ReqDtFromDtTmEdt->DateTime())
    block(SRequestedDateError, SFromBeforeTo);
  if (LateGreaterChkBx->Checked() && LateLowerChkBx->Checked() && LateLowerUntEdt->Value() < LateGreaterUntEdt->Value())
    block(SLatenessError, SGreaterBeforeLess);
  if (text.isEmpty()) {
    if (trace) trace->Trace(4, QStringLiteral("-EXIT<--- TOVDemandPlanForm.ApplyFilterCriteria"));
    return true;
  }
  // The closing line appears once, after the last conflict.
  text += QString(2, CR) + Text(SNotApplied);
  LocMessageDlg(text, mtWarning, TMsgDlgButtons{mbOK}, 0);
  if (trace) trace->Trace(4, ClassName() + QStringLiteral(".ApplyFilterCriteria : Exit"));
  return false;
}

void TOVDemandPlanForm::CommitFocusedFilterControl() {
  // Treats the control being edited as if the focus had left it. This is for buttons that can be
  // clicked without taking the focus, where no focus event would bring in the typed value.
  if (TControl* control = FocusedFilterControl) FilterControlExit(control);
}

void TOVDemandPlanForm::FilterControlExit(TObject* sender) {
  // Forgets the control before handling the change, so a second commit does not process the same
  // control again.
  FocusedFilterControl = nullptr;
  FilterControlChange(sender);
}

void TOVDemandPlanForm::CheckBoxClick(TCheckBox* box) {
  const std::pair<TCheckBox*, TControl*> editors[] = {
      {DueDtFromChkBx, DueDtFromDtTmEdt}, {DueDtToChkBx, DueDtToDtTmEdt},
      {ReqDtFromChkBx, ReqDtFromDtTmEdt}, {ReqDtToChkBx, ReqDtToDtTmEdt},
      {LateGreaterChkBx, LateGreaterUntEdt}, {LateLowerChkBx, LateLowerUntEdt},
      {LateReqGreaterChkBx, LateReqGreaterUntEdt}, {LateReqLowerChkBx, LateReqLowerUntEdt}};
  // Ticking a box unlocks its editor and unticking locks it; the value in the editor is kept.
  // Either way the criteria count as changed.
  for (const auto& [check, editor] : editors)
    if (check == box) {
      if (auto* unit = dynamic_cast<TOVUnitEdit*>(editor)) unit->SetEnabled(box->Checked());
      else if (auto* date = dynamic_cast<TOVDateTimeEdit*>(editor)) date->SetEnabled(box->Checked());
    }
  FilterControlChange(box);
}

// Keeps the lower bound of each pair at or below the upper by moving the bound the user did not
// touch. With From at 10 March and To at 5 March, an edit of From moves To to the 10th, and an
// edit of To moves From to the 5th. If moving it raises a change of its own, that call finds the
// dates equal and stops. Ticks play no part here.
void TOVDemandPlanForm::FilterControlChange(TObject* sender) {
  if (sender == DueDtFromDtTmEdt && DueDtToDtTmEdt->DateTime() < DueDtFromDtTmEdt->DateTime())
    DueDtToDtTmEdt->SetDateTime(DueDtFromDtTmEdt->DateTime());
  else if (sender == DueDtToDtTmEdt && DueDtToDtTmEdt->DateTime() < DueDtFromDtTmEdt->DateTime())
    DueDtFromDtTmEdt->SetDateTime(DueDtToDtTmEdt->DateTime());
  else if (sender == ReqDtFromDtTmEdt && ReqDtToDtTmEdt->DateTime() < ReqDtFromDtTmEdt->DateTime())
    ReqDtToDtTmEdt->SetDateTime(ReqDtFromDtTmEdt->DateTime());
  else if (sender == ReqDtToDtTmEdt && ReqDtToDtTmEdt->DateTime() < ReqDtFromDtTmEdt->DateTime())
    ReqDtFromDtTmEdt->SetDateTime(ReqDtToDtTmEdt->DateTime());
  else if (LateLowerUntEdt->Value() < LateGreaterUntEdt->Value()) {
    // Reached by any sender whose date pair is in order, not just by the lateness editors. The
    // less-than bound gives way only when the greater-than bound was edited; in other cases the
    // greater-than bound follows.
    if (sender == LateGreaterUntEdt) LateLowerUntEdt->SetValue(LateGreaterUntEdt->Value());
    else LateGreaterUntEdt->SetValue(LateLowerUntEdt->Value());
  }
  // Brings a typed number into the editor's range, so 12000 becomes 10000.
  for (TOVUnitEdit* edit : {LateGreaterUntEdt, LateLowerUntEdt})
    if (sender == edit) edit->SetValue(std::clamp(edit->Value(), edit->Min(), edit->Max()));
  // A list in use with nothing ticked could match no row, so Apply is blocked until a status is
  // ticked. A hidden list is passed over, or it would block Apply on plans without that filter.
  auto noneTicked = [](TOVCheckList* list) {
    if (list->isHidden()) return false;
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->ItemChecked(i)) return false;
    return true;
  };
  ApplySpdBtn->setEnabled(!noneTicked(COLineStatusChkLst) && !noneTicked(SOStatusChkLst));
  ClearSpdBtn->setEnabled(true);
  // The criteria are shared by the pages, so each page is marked and gets them on its next
  // context. This happens on each call, even when the value is the same as before.
  FiltersChanged.fill(true);
}

// Null for an edit without a dialog; FilterBtnEdtButtonClick then does nothing.
TOVDBLookupDialog* TOVDemandPlanForm::LookupDialogOf(TOVButtonEdit* edit) const {
  const std::pair<TOVButtonEdit*, TOVDBLookupDialog*> dialogs[] = {
      {SiteBtnEdt, SiteDBLkpDlg}, {WarehouseBtnEdt, WarehouseFilterDBLkpDlg}, {ProjectBtnEdt, ProjectFilterLkpDlg},
      {ItemBtnEdt, ItemFilterDBLkpDlg}, {BuyerPlannerBtnEdt, BuyerPlannerFilterLkpDlg},
      {PWIGButtonEdit, PWigDBLookupDialog}, {CustomerShipToCodeBtnEdt, CustomerDBLkpDlg},
      {CustomerOrderBtnEdt, OrderFilterDBLkpDlg}, {SupplyOrderBtnEdt, SupplyOrderFilterDBLkpDlg}};
  for (const auto& [e, dialog] : dialogs)
    if (e == edit) return dialog;
  return nullptr;
}

void TOVDemandPlanForm::FilterBtnEdtButtonClick(TOVButtonEdit* edit) {
  TOVDBLookupDialog* dialog = LookupDialogOf(edit);
  if (!dialog) return;
  // Limits a table to the code in another edit: with site A1 entered, only warehouses whose site
  // code equals A1 are listed. The old filter is cleared on each click, so conditions do not pile
  // up, and an empty edit gives the whole list. The table stays closed here.
  auto restrict = [this](TOVTable* table, const char* path, TOVButtonEdit* by) {
    table->Close();
    table->Filter().Clear();
    if (by->Text().isEmpty()) return;
    TOVDemandPlanGridForm::AddAndCondition(table, QString::fromLatin1(path), OleVariant(by->Text()), ovapicoEqual);
  };
  if (edit == WarehouseBtnEdt) restrict(LkpWarehouseTbl_, "siteP.code", SiteBtnEdt);
  else if (edit == CustomerOrderBtnEdt) restrict(LkpCustomerOrderTbl_, "shipToCustomerP.code", CustomerShipToCodeBtnEdt);
  // Cancel leaves the edit as it was. A null value is written as empty text, which means no
  // restriction.
  if (dialog->Execute()) {
    const OleVariant value = dialog->Get_FocusedValue();
    edit->SetText(value.IsNull() ? QString() : value.ToString());
  }
}

void TOVDemandPlanForm::DBLkpDlgBeforeExecute(TOVDBLookupDialog* dialog) {
  // Opens a table that FilterBtnEdtButtonClick has just closed, or one that is not open yet. An
  // open table is left alone and keeps its data.
  if (TDataSet* dataSet = dialog->Get_DataSet(); dataSet && !dataSet->Active()) dataSet->Open();
}

// Resets the controls only. The grids keep showing the old criteria until Apply is clicked, which
// is why that button is enabled at the end.
void TOVDemandPlanForm::ClearSpdBtnClick() {
  for (TOVButtonEdit* edit : {SiteBtnEdt, WarehouseBtnEdt, ProjectBtnEdt, ItemBtnEdt, BuyerPlannerBtnEdt,
                              PWIGButtonEdit, CustomerShipToCodeBtnEdt, CustomerOrderBtnEdt, SupplyOrderBtnEdt})
    edit->SetText(QString());
  for (TCheckBox* box : {DueDtFromChkBx, DueDtToChkBx, ReqDtFromChkBx, ReqDtToChkBx, LateGreaterChkBx, LateLowerChkBx})
    box->SetChecked(false);
  for (TOVDateTimeEdit* edit : {DueDtFromDtTmEdt, DueDtToDtTmEdt, ReqDtFromDtTmEdt, ReqDtToDtTmEdt})
    edit->SetDateTime(Today());
  for (TOVCheckList* list : {COLineStatusChkLst, SOStatusChkLst})
    for (int i = 0; i < list->Items().Count(); ++i) list->SetItemChecked(i, true);
  LateGreaterUntEdt->SetValue(0);
  LateLowerUntEdt->SetValue(0);
  // Set last because handlers that run during the reset go through FilterControlChange, which
  // enables the Clear button again.
  ApplySpdBtn->setEnabled(true);
  ClearSpdBtn->setEnabled(false);
}

// The value being edited is taken over before the check, so the check sees it. With a conflict the
// grids are still notified, but without filter keys, and the marks stay for the next attempt.
void TOVDemandPlanForm::ApplySpdBtnClick() {
  CommitFocusedFilterControl();
  const bool valid = ApplyFilterCriteria();
  BuildGridContext(false, valid);
  NotifyGrids();
  // Disabled after the commit, since the commit may enable it. The next change of a filter control
  // makes it available again.
  ApplySpdBtn->setEnabled(false);
}
