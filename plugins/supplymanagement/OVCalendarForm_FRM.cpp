// The Calendars applet.
//
// - Calendars: `OVCalendarForm_FRM` (`TOVCalendarForm`), `OVCalendarDM_DM` (`TOVCalendarDM`),
//   `OVNewCalendarFrm_FRM` (`TOVNewCalendarFrm`): the tree SiteGroup/Site/Calendar (sites without group at the top)
//   over the module's picker tables, the trimmed code filter applied by "Apply Filter" only, the three pages of a
//   calendar node (description with the site-default flag and the month calendar titled "Calendar: March 2000"; the
//   resources, published by class; the warehouses receiving and shipping by it through
//   `BOCalendar.receivingWarehousePV` and `shippingWarehousePV`). A calendar posted or deleted is committed at once
//   into the applet's transaction (a deletion is asked first, 12486); periods go to the period table when the
//   tree's selection moves or the applet saves. As a detail it follows a master's "BOCalendar.Id" through
//   `TOVContextCompare`.

#include "plugins/supplymanagement/OVCalendarForm_FRM.h"

#include "plugins/common/OVAppletParts_UNT.h"
#include "plugins/supplymanagement/OVSupplyForms_UNT.h"
#include <cmath>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVCalendar_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "pickers/OVThreadedLoadNode_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVPickerLevelBuilder.h"
#include "plugins/supplymanagement/OVCalendarDM_DM.h"
#include "plugins/supplymanagement/OVNewCalendarFrm_FRM.h"
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"

namespace calendar_form {

// Message numbers that Text turns into captions and questions.
constexpr int32_t SAddPeriod = 12401, SEditPeriod = 12402, SShowCalendarSelector = 12409, SAddCalendar = 12415,
                  SDeleteCalendar = 12416, SNewCalendar = 12428, SCalendarPeriodLimits = 12454, SCopyAll = 12465,
                  SPasteAll = 12466, SAddPeriodItem = 12467, SDeleteAll = 12468, SEditPeriodItem = 12469,
                  SDeletePeriod = 12470, SConfirmDeleteCalendar = 12486;
// Class numbers compared with the class of a record ID: the first in Notified, the other three in
// RefreshContext.
constexpr int32_t kCalendarClass = 5, kCalendarStorageClass = 76, kCalendarProductionClass = 116,
                  kCalendarTransportClass = 145;
// Both ends are included when YearUntEdtChange tests a year.
constexpr int kFirstYear = 1970, kLastYear = 2038;
const QString kCalendarKey = QStringLiteral("BOCalendar.Id");
// The tokens name the kinds of tree node. The levels built in AfterConstruction use them, and the
// selection, image and context code compares against them, so they must stay the same everywhere.
const QString kCalendarToken = QStringLiteral("Calendar");
const QString kCalendarSiteToken = QStringLiteral("Site");
const QString kCalendarSiteGroupToken = QStringLiteral("SiteGroup");

const TFormResourceRegistration calendarResource(TOVCalendarForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVCalendarForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Calendars"));
});
const TOVDataAppletClassRegistration<TOVCalendarForm> calendarOperations;

// The new item belongs to the owner and is appended to the menu, so the order of the calls is the
// order shown. A caption of "-" makes a separator.
TMenuItem* CalendarMenuItem(TComponent* owner, TPopupMenu* menu, const char* name, const char* caption) {
  auto* item = new TMenuItem(owner);
  item->SetName(QString::fromLatin1(name));
  item->SetCaption(QString::fromLatin1(caption));
  menu->Items()->Add(item);
  return item;
}

TOVDBGrid* CalendarGrid(TComponent* owner, QWidget* parent, const char* name, TDataSource* source,
                        std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
  auto* grid = MakeControl<TOVDBGrid>(owner, parent, QString::fromLatin1(name));
  grid->SetAlign(alClient);
  grid->SetReadOnly(true);
  grid->SetDataSource(source);
  for (const auto& [field, title, width] : columns) {
    TColumn* column = grid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    // An empty title leaves the column's default caption, which in VCL is the display label of the
    // field, such as the "Resource Code" set in the data module.
    if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Marks the columns as custom, so the grid keeps this list and doesn't make columns from the
  // dataset's fields.
  grid->Columns().SetState(csCustomized);
  return grid;
}

// True while the record has changes that can be posted. It saves callers from posting a table that
// is merely browsing, or from calling Edit twice.
bool CalendarTableEditing(TDataSet* dataSet) { return dataSet->State() == dsEdit || dataSet->State() == dsInsert; }

}  // namespace calendar_form

using namespace calendar_form;
using applet_parts::MakeTabSheet;

// Busy from construction to destruction.
class TOVCalendarForm::TBusy {
 public:
  // Tied to a scope, so EndBusy also runs when an exception leaves it or a method returns early.
  explicit TBusy(TOVCalendarForm& form) : m_form(form) { m_form.StartBusy(); }
  ~TBusy() { m_form.EndBusy(); }

 private:
  // Held by reference, so the guard must not outlive the form.
  TOVCalendarForm& m_form;
};

// Creates controls, menus and data sources, all without data. The data module, the datasets of the
// sources and the tree's levels follow in AfterConstruction, so handlers that fire before then can
// find DataModule unset.
TOVCalendarForm::TOVCalendarForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 6001);
  // Notified compares a master's context by this key, so changes of other keys don't reload the
  // calendar.
  ContextCompare.Keys << kCalendarKey;
  auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  CalendarDtSrc = source("CalendarDtSrc");
  PeriodDtSrc = source("PeriodDtSrc");
  ResourceDtSrc = source("ResourceDtSrc");
  ReceivingDtSrc = source("ReceivingDtSrc");
  ShippingDtSrc = source("ShippingDtSrc");
  CreatePicker();
  CalendarToolPnl = MakeControl<TPanel>(this, this, QStringLiteral("CalendarToolPnl"));
  CalendarToolPnl->SetAlign(alClient);
  CalendarToolPnl->SetBevelOuter(bvNone);
  CalendarToolPnl->SetCaption(QString());
  NoDataLbl = MakeControl<TLabel>(this, CalendarToolPnl, QStringLiteral("NoDataLbl"), 16, 16, 400, 16);
  NoDataLbl->SetCaption(QStringLiteral("No data can be displayed for this selection."));
  CalendarPgCntrl = MakeControl<TPageControl>(this, CalendarToolPnl, QStringLiteral("CalendarPgCntrl"));
  CalendarPgCntrl->SetAlign(alClient);
  DescriptionTabSheet = MakeTabSheet(this, CalendarPgCntrl, "DescriptionTabSheet", "Calendar Description");
  ResourcesTabSheet = MakeTabSheet(this, CalendarPgCntrl, "ResourcesTabSheet", "Resources");
  WhereUsedTabSheet = MakeTabSheet(this, CalendarPgCntrl, "WhereUsedTabSheet", "Where-used");
  CalendarPgCntrl->SetActivePage(DescriptionTabSheet);
  // The pages stay hidden until ShowPages(true) is called for a calendar; NoDataLbl shows in their
  // place.
  CalendarPgCntrl->SetVisible(false);
  CreateDescriptionPage();
  CreateGridPages();
  CreateMenus();
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // An entry names a component, one of its properties and a value. Renaming a component or
  // property means changing its entry too. The width of 200 and DescriptionTabSheet agree with the
  // starting values set in code.
  for (const char* entry : {"FiltersShrnkPnl;Shrinked;False;;;0;0", "CalendarShrnkPnl;Shrinked;False;;;0;0",
                            "PickerApltTl;Width;200;;;0;0", "CalendarPgCntrl;ActivePage;DescriptionTabSheet;;;0;0",
                            "CalCodeFilterLkpDlg;DlgHeight;300;;;0;0", "CalCodeFilterLkpDlg;DlgLeft;200;;;0;0",
                            "CalCodeFilterLkpDlg;DlgTop;150;;;0;0", "CalCodeFilterLkpDlg;DlgWidth;350;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

void TOVCalendarForm::CreatePicker() {
  PickerApltTl = MakeControl<TOVAppletTool>(this, this, QStringLiteral("PickerApltTl"));
  PickerApltTl->SetAlign(alLeft);
  PickerApltTl->SetWidth(200);
  PickerApltTl->SetSizeable(true);
  FiltersShrnkPnl = MakeControl<TOVShrinkPanel>(this, PickerApltTl, QStringLiteral("FiltersShrnkPnl"));
  FiltersShrnkPnl->SetBounds(0, 0, 200, 56);
  FiltersShrnkPnl->SetAlign(alTop);
  FiltersShrnkPnl->SetTitle(QStringLiteral("Filter Criteria"));
  CalendarFilterLbl = MakeControl<TLabel>(this, FiltersShrnkPnl, QStringLiteral("CalendarFilterLbl"), 4, 30, 80, 13);
  CalendarFilterLbl->SetCaption(QStringLiteral("Calendar Code:"));
  CalendarFilterBtnEdt = MakeControl<TOVButtonEdit>(this, FiltersShrnkPnl, QStringLiteral("CalendarFilterBtnEdt"), 84,
                                                    26, 62, 21);
  CalendarFilterBtnEdt->OnButtonClick = [this](TObject*) { FilterBtnEdtButtonClick(); };
  CalendarFilterBtnEdt->OnChange = [this](TObject*) { FilterBtnEdtChange(); };
  // Enter works like the Apply button, but just while that button is enabled. The key is cleared
  // first so that the edit doesn't handle it as well.
  CalendarFilterBtnEdt->EditField()->OnKeyPress = [this](TObject*, QChar& key) {
    if (key != QChar(u'\r') || !ApplySpdBtn->isEnabled()) return;
    key = QChar();
    ApplySpdBtnClick();
  };
  ApplySpdBtn = MakeControl<TSpeedButton>(this, FiltersShrnkPnl, QStringLiteral("ApplySpdBtn"), 150, 25, 23, 22);
  ApplySpdBtn->SetHint(QStringLiteral("Apply Filter"));
  ApplySpdBtn->OnClick = [this](TObject*) { ApplySpdBtnClick(); };
  ClearSpdBtn = MakeControl<TSpeedButton>(this, FiltersShrnkPnl, QStringLiteral("ClearSpdBtn"), 175, 25, 23, 22);
  ClearSpdBtn->SetHint(QStringLiteral("Clear Filter"));
  ClearSpdBtn->OnClick = [this](TObject*) { ClearSpdBtnClick(); };

  TreeviewImgLst = new TImageList(this);
  TreeviewImgLst->SetName(QStringLiteral("TreeviewImgLst"));
  CalendarTrVwPckr = MakeControl<TOVTreeViewPicker>(this, PickerApltTl, QStringLiteral("CalendarTrVwPckr"));
  CalendarTrVwPckr->SetAlign(alClient);
  CalendarTrVwPckr->SetMultiSelect(false);
  // Children are loaded when they are needed, through the CalendarLoader assigned below, instead
  // of filling the whole tree on opening.
  CalendarTrVwPckr->SetLoadOnDemand(true);
  CalendarTrVwPckr->CheckIdMapping = true;
  CalendarTrVwPckr->SetImages(TreeviewImgLst);
  CalendarLoader = MakeComponent<TOVThreadedLoadNode>(*this, QStringLiteral("CalendarLoader"));
  CalendarTrVwPckr->Set_LoadChildrenHandler(CalendarLoader);
  // The numbers are positions in TreeviewImgLst and must match the order in which
  // AfterConstruction adds the site group, site and calendar images. An unknown token gives -1 and
  // leaves the node's image alone.
  const auto image = [this](TObject*, TOVTreeNode* node) {
    const QString token = CalendarTrVwPckr->GetTokenNode(node);
    const int index = token == kCalendarSiteGroupToken ? 0
                      : token == kCalendarSiteToken    ? 1
                      : token == kCalendarToken        ? 2
                                                       : -1;
    if (index < 0) return;
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
  };
  CalendarTrVwPckr->OnGetImageIndex = image;
  CalendarTrVwPckr->OnGetSelectedIndex = image;
}

void TOVCalendarForm::CreateDescriptionPage() {
  QWidget* p = DescriptionTabSheet;
  CalendarShrnkPnl = MakeControl<TOVShrinkPanel>(this, p, QStringLiteral("CalendarShrnkPnl"));
  CalendarShrnkPnl->SetBounds(0, 0, 600, 150);
  CalendarShrnkPnl->SetAlign(alTop);
  CalendarShrnkPnl->SetTitle(QStringLiteral("Calendar"));
  // Running position of the next row, which the lambda below advances by 26: the edits land at 26,
  // 52 and 78, and the check box follows at 104.
  int top = 26;
  auto edit = [&](const char* name, const char* caption, const char* field, bool readOnly) {
    auto* label = MakeControl<TLabel>(this, CalendarShrnkPnl, QString::fromLatin1(name) + QStringLiteral("Lbl"), 8,
                                      top + 3, 100, 13);
    label->SetCaption(QString::fromLatin1(caption));
    auto* made = MakeControl<TOVDBEdit>(this, CalendarShrnkPnl, QString::fromLatin1(name), 110, top, 250, 21);
    made->SetDataSource(CalendarDtSrc);
    made->SetDataField(QString::fromLatin1(field));
    made->SetReadOnly(readOnly);
    top += 26;
    return made;
  };
  // Code and site are read-only here and are given when the calendar is created. The description
  // is the one edit that SetCalendarReadOnly switches.
  CodeDBEdt = edit("CodeDBEdt", "Calendar Code:", "code", true);
  SiteDBEdt = edit("SiteDBEdt", "Site Code:", "siteP.code", true);
  DescriptionDBEdt = edit("DescriptionDBEdt", "Description:", "description", false);
  SiteDefaultCalendarCheckBox =
      MakeControl<TCheckBox>(this, CalendarShrnkPnl, QStringLiteral("SiteDefaultCalendarCheckBox"), 110, top, 200, 17);
  SiteDefaultCalendarCheckBox->SetCaption(QStringLiteral("Site Default Calendar"));
  SiteDefaultCalendarCheckBox->OnClick = [this](TObject* sender) { SiteDefaultCalendarCheckBoxClick(sender); };
  auto* monthGroup = MakeControl<TGroupBox>(this, CalendarShrnkPnl, QStringLiteral("MonthGroupBox"), 380, 26, 200, 80);
  monthGroup->SetCaption(QStringLiteral("Month Displayed"));
  auto* monthLabel = MakeControl<TLabel>(this, monthGroup, QStringLiteral("MonthLbl"), 8, 23, 40, 13);
  monthLabel->SetCaption(QStringLiteral("Month:"));
  MonthCmbBx = MakeControl<TComboBox>(this, monthGroup, QStringLiteral("MonthCmbBx"), 60, 20, 130, 21);
  // A drop-down list accepts just its own items, so an index from 0 to 11 maps to months 1 to 12.
  MonthCmbBx->SetStyle(csDropDownList);
  // The locale is fixed to English, so the month names don't follow the user's system; the
  // calendar title does the same.
  for (int month = 1; month <= 12; ++month) MonthCmbBx->Items().Add(QLocale(QLocale::English).standaloneMonthName(month));
  MonthCmbBx->OnChange = [this](TObject*) { MonthCmbBxChange(); };
  auto* yearLabel = MakeControl<TLabel>(this, monthGroup, QStringLiteral("YearLbl"), 8, 51, 40, 13);
  yearLabel->SetCaption(QStringLiteral("Year:"));
  YearUntEdt = MakeControl<TSpinEdit>(this, monthGroup, QStringLiteral("YearUntEdt"), 60, 48, 80, 21);
  // The edit holds what is typed; only a year of the calendar's range is shown.
  YearUntEdt->SetMinValue(0);
  YearUntEdt->SetMaxValue(9999);
  YearUntEdt->OnChange = [this](TObject*) { YearUntEdtChange(); };
  CalendarTitleLbl = MakeControl<TLabel>(this, p, QStringLiteral("CalendarTitleLbl"), 0, 150, 600, 18);
  CalendarTitleLbl->SetAlign(alTop);
  CalendarTitleLbl->SetCaption(CalendarPanelTitle);
  Calendar = MakeControl<TOVCalendar>(this, p, QStringLiteral("Calendar"));
  Calendar->SetAlign(alClient);
  // The calendar control gets its periods from the period table through PeriodDtSrc. The field
  // names must be among those the data module adds to PeriodTbl.
  Calendar->PeriodList()->SetDataSource(PeriodDtSrc);
  Calendar->PeriodList()->SetBeginDateDataField(QStringLiteral("startDate"));
  Calendar->PeriodList()->SetEndDateDataField(QStringLiteral("endDate"));
  Calendar->PeriodList()->SetPeriodIdDataField(QStringLiteral("id"));
  Calendar->SetUsePeriodList(true);
  Calendar->SetUseExceptionPeriodList(false);
  Calendar->SetUseNbUnitMarkerList(false);
  Calendar->SetPeriodColor(clBlack);
  Calendar->SetExceptionPeriodColor(clLime);
  Calendar->SetWeekEndPattern(false);
  Calendar->SetDurUnit(ovduAuto);
  // Changes go both ways: the month and year controls set the calendar, and this handler copies
  // the calendar's month and year back into them.
  Calendar->OnChange = [this](TObject*) { CalendarChange(); };
  Calendar->OnPeriodDblClick = [this](TObject*, TOVPeriod* period) { CalendarPeriodDblClick(period); };
}

void TOVCalendarForm::CreateGridPages() {
  ResourcesDBGrd = CalendarGrid(this, ResourcesTabSheet, "ResourcesDBGrd", ResourceDtSrc,
                                {{"code", "", 90}, {"description", "", 180}, {"parentSiteP.code", "Parent Site", 90}});
  auto* splitter = MakeControl<TPanel>(this, WhereUsedTabSheet, QStringLiteral("ReceivingPanel"), 0, 0, 600, 200);
  splitter->SetAlign(alTop);
  splitter->SetBevelOuter(bvNone);
  splitter->SetCaption(QString());
  auto* receiving = MakeControl<TLabel>(this, splitter, QStringLiteral("ReceivingLbl"), 0, 0, 200, 16);
  receiving->SetAlign(alTop);
  receiving->SetCaption(QStringLiteral("Receiving Calendar for:"));
  // Shared by both warehouse grids. The list refers to an array that lives as long as this
  // variable, so it must not be kept beyond this method.
  const std::initializer_list<std::tuple<const char*, const char*, int>> columns = {
      {"code", "Warehouse", 90}, {"description", "Description", 180}, {"siteP.code", "Site", 90}};
  ReceivingGrid = CalendarGrid(this, splitter, "ReceivingGrid", ReceivingDtSrc, columns);
  auto* shipping = MakeControl<TLabel>(this, WhereUsedTabSheet, QStringLiteral("ShippingLbl"), 0, 200, 200, 16);
  shipping->SetAlign(alTop);
  shipping->SetCaption(QStringLiteral("Shipping Calendar for:"));
  ShippingGrid = CalendarGrid(this, WhereUsedTabSheet, "ShippingGrid", ShippingDtSrc, columns);
  for (TOVDBGrid* grid : {ResourcesDBGrd, ReceivingGrid, ShippingGrid}) {
    // Whole rows are selected and cell editing is switched off; what the grids show belongs to
    // other applets' records and is just displayed here.
    grid->SetOptions(grid->Options() + TDBGridOptions{dgRowSelect} - TDBGridOptions{dgEditing});
    auto* sorter = new TOVTableSorter(this);
    sorter->SetName(grid->Name() + QStringLiteral("TblSrtr"));
    sorter->SetDBGrid(grid);
    sorter->Set_SortDepth(2);
    // StartBusy and EndBusy form a pair around a sort, so both handlers must stay hooked together.
    sorter->BeforeSort = [this](TObject*) { StartBusy(); };
    sorter->AfterSort = [this](TObject*) { EndBusy(); };
  }
}

void TOVCalendarForm::CreateMenus() {
  CalendarPppMn = new TPopupMenu(this);
  CalendarPppMn->SetName(QStringLiteral("CalendarPppMn"));
  CalendarPppMn->OnPopup = [this](TObject*) { CalendarPppMnPopup(); };
  CopyMnItm = CalendarMenuItem(this, CalendarPppMn, "CopyMnItm", "Copy");
  PasteMnItm = CalendarMenuItem(this, CalendarPppMn, "PasteMnItm", "Paste");
  CalendarMenuItem(this, CalendarPppMn, "SeparatorMnItm", "-");
  AddPeriodMnItm = CalendarMenuItem(this, CalendarPppMn, "AddPeriodMnItm", "Add Period...");
  DeletePeriodMnItm = CalendarMenuItem(this, CalendarPppMn, "DeletePeriodMnItm", "Delete Period");
  EditPeriodMnItm = CalendarMenuItem(this, CalendarPppMn, "EditPeriodMnItm", "Edit Period...");
  // One handler serves the five commands and tells them apart by the captured pointer. The
  // separator has no handler.
  for (TMenuItem* item : {CopyMnItm, PasteMnItm, AddPeriodMnItm, DeletePeriodMnItm, EditPeriodMnItm})
    item->OnClick = [this, item](TObject*) { MnItmClick(item); };
  DrillDownPppMn = new TPopupMenu(this);
  DrillDownPppMn->SetName(QStringLiteral("DrillDownPppMn"));
  // The entries are filled in at each popup, as they depend on what is current at that moment.
  DrillDownPppMn->OnPopup = [this](TObject*) {
    FillAutoNavPopupMenu(DrillDownPppMn, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(DrillDownPppMn, nullptr);
  };
  // The dialog has no dataset yet; AfterConstruction gives it CalendarLookupTbl.
  CalCodeFilterLkpDlg = new TOVDBLookupDialog(this);
  CalCodeFilterLkpDlg->SetName(QStringLiteral("CalCodeFilterLkpDlg"));
  CalCodeFilterLkpDlg->Set_DialogCaption(QStringLiteral("Calendar Selector"));
  CalCodeFilterLkpDlg->Set_PromptCaption(QStringLiteral("Search for Calendar Code:"));
  CalCodeFilterLkpDlg->Set_KeyFieldName(QStringLiteral("code"));
  TDBGridColumns& columns = CalCodeFilterLkpDlg->Get_Columns();
  for (const auto& [field, title, width] : {std::tuple{"code", "Code", 80}, {"description", "", 160}}) {
    TColumn* column = columns.Add();
    column->SetFieldName(QString::fromLatin1(field));
    if (*title) column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
}

TOVCalendarForm::~TOVCalendarForm() {
  // Set first, because the methods that test it can still be reached while the form comes apart.
  // Taking the handlers off the controls below keeps their last change events from calling into a
  // form that is being destroyed.
  m_destroying = true;
  Calendar->OnChange = nullptr;
  Calendar->OnPeriodDblClick = nullptr;
  MonthCmbBx->OnChange = nullptr;
  YearUntEdt->OnChange = nullptr;
  SiteDefaultCalendarCheckBox->OnClick = nullptr;
  CalendarFilterBtnEdt->OnChange = nullptr;
  CalendarTrVwPckr->OnChange = nullptr;
  for (TPopupMenu* menu : {CalendarPppMn, DrillDownPppMn}) menu->OnPopup = nullptr;
}

// Order matters here: toolbar, data module, datasets, tree levels, and then the first selection.
// Each step uses what the ones before it made.
void TOVCalendarForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  TBusy busy(*this);
  StartToolbarButtonGroup(true);
  TreeViewButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), Text(SShowCalendarSelector), 3);
  EndToolbarButtonGroup();
  AddButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_ADD")), Text(SAddCalendar), 2);
  DeleteButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_DELETE")), Text(SDeleteCalendar), 2);
  SetToolbarButton(TreeViewButton, true, true, true);
  SetToolbarButton(AddButton, true, true, false);
  // Delete starts disabled, since no calendar is shown yet; UpdateToolbarButtons enables it later.
  SetToolbarButton(DeleteButton, true, false, false);

  Calendar->SetCalendarDate(Date());
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(browser.get())) {
      QString precision;
      preferences->GetPreference(OleVariant(int32_t(3)), precision);
      // QString::toInt gives 0 for empty or non-numeric text, so a missing preference sets a
      // precision of 0.
      Calendar->SetPrecision(precision.trimmed().toInt());
    }
  // Scroll events raised before this assignment is complete reach RefreshContext with DataModule
  // unset, and it returns at once. The code below relies on the module being there.
  DataModule = TDataModule::Create<TOVCalendarDM>(this);
  SetCalendarReadOnly(GetReadOnlyApplet());
  CalendarDtSrc->SetDataSet(DataModule->CalendarTbl);
  PeriodDtSrc->SetDataSet(DataModule->PeriodTbl);
  ResourceDtSrc->SetDataSet(DataModule->ResourceTbl);
  ReceivingDtSrc->SetDataSet(DataModule->ReceivingWarehouseTbl);
  ShippingDtSrc->SetDataSet(DataModule->ShippingWarehouseTbl);
  CalCodeFilterLkpDlg->Set_DataSet(DataModule->CalendarLookupTbl);
  ResourcesDBGrd->SetPopupMenu(DrillDownPppMn);
  Calendar->SetPopupMenu(CalendarPppMn);
  LoadSpeedButtonGlyph(ApplySpdBtn, QStringLiteral("COVBMP_CMN_APPLY_FILTERS"));
  LoadSpeedButtonGlyph(ClearSpdBtn, QStringLiteral("COVBMP_CMN_CLEAR_FILTERS"));
  // The order fixes the image indexes 0, 1 and 2 used by the handler in CreatePicker.
  for (const char* name : {"COVBMP_CLASS_SITE_GROUP", "COVBMP_CLASS_SITE", "COVBMP_CLASS_CALENDAR"})
    AddImageToList(TreeviewImgLst, QString::fromLatin1(name), nullptr);

  TOVCalendarDM& m = *DataModule;
  // The first text is a level's own number and the second its parent's, with "0" for the root.
  // Groups (1) nest in themselves and hold sites (1.1) with calendars (1.1.1); sites without a
  // group (2) hold calendars (2.1). The link pairs the parent's id with the child's reference,
  // such as siteP for a calendar.
  TOVPickerLevelBuilder build(*this);
  CalendarStructure = build.Structure(QStringLiteral("CalendarStructure"));
  build
      .Level("1", "0", m.PkrSiteGroupTbl, "code", kCalendarSiteGroupToken,
             {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
      ->Recursive = true;
  build.Level("2", "0", m.PkrFirstLevelSiteTbl, "code", kCalendarSiteToken, {});
  build.Level("2.1", "2", m.PkrCalendarTbl, "code", kCalendarToken, {{"id", "siteP", "calendarPV.Count()"}});
  build.Level("1.1", "1", m.PkrSiteTbl, "code", kCalendarSiteToken, {{"id", "siteGroupP", "sitePV.Count()"}});
  build.Level("1.1.1", "1.1", m.PkrCalendarTbl, "code", kCalendarToken, {{"id", "siteP", "calendarPV.Count()"}});
  CalendarTrVwPckr->SetPickerStructure(CalendarStructure);
  // Hooked before the tree opens and SetFocused runs, so the first selection already goes through
  // the handler.
  CalendarTrVwPckr->OnChange = [this](TObject*, TOVTreeNode*) { CalendarTrVwPckrSelectionChange(); };
  CalendarTrVwPckr->Open();
  if (!m.PkrFirstLevelSiteTbl->Active()) m.PkrFirstLevelSiteTbl->Open();
  m.PkrFirstLevelSiteTbl->First();
  // The record ID is asked for just when there is a record. Without ungrouped sites no node is
  // focused from here.
  if (!m.PkrFirstLevelSiteTbl->IsEmpty())
    CalendarTrVwPckr->SetFocused(kCalendarSiteToken, OleVariant(m.PkrFirstLevelSiteTbl->GetRecordID()));

  Calendar->SetStartOfWeek(GOVStartOfWeek());
  Calendar->LoadCalendar();
  // Called directly so that the month, the year and the title agree with the calendar even if
  // loading raised no change event.
  CalendarChange();
  UpdateToolbarButtons();
}

QString TOVCalendarForm::Text(int32_t id) {
  // The browser's language service comes first; without it the text is taken from the general
  // message lookup.
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->GetResMsg(id);
  return GetResMsg(id);
}

void TOVCalendarForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The flag marks the classes whose records this applet writes, calendars and periods. The others
  // are read for the tree, the grids and the lookups.
  const std::pair<const char*, bool> classes[] = {{"BOCalendar", true}, {"BOPeriod", true},     {"BOSite", false},
                                                  {"BOResource", false}, {"BOSiteGroup", false}, {"BOWarehouse", false}};
  for (const auto& [name, edited] : classes) list.Add(OleVariant(QString::fromLatin1(name)), edited, false);
}

void TOVCalendarForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // Names the key through which a master tells this applet which calendar to show.
  list.Add(kCalendarKey, 0);
}

QString TOVCalendarForm::FocusedToken() {
  // A closed tree gives an empty token, which matches no node kind. That is the normal state while
  // a master drives the applet.
  return CalendarTrVwPckr->Active() ? CalendarTrVwPckr->GetFocusedToken() : QString();
}

// ---- the tree

void TOVCalendarForm::CalendarTrVwPckrSelectionChange() {
  // The tree can report a selection before the data module exists or while the form is being
  // destroyed; neither has data to work on.
  if (!DataModule || m_destroying) return;
  // The calendar being left is saved before the tables move to the new node. During a rollback
  // this is skipped, as it would write the changes that are being undone.
  if (!RollingBack) SaveCalendarAndPeriods();
  int32_t id = COVAPIInvalidRecordID;
  // Without a focused node there is no data source, the cast gives null and the ID stays invalid,
  // so the pages are hidden below.
  if (auto* table = dynamic_cast<TOVTable*>(CalendarTrVwPckr->GetFocusedNodeDatasource()
                                                 ? CalendarTrVwPckr->GetFocusedNodeDatasource()->DataSet()
                                                 : nullptr)) {
    id = int32_t(CalendarTrVwPckr->GetFocusedKeyFieldValue().ToInt64());
    if (!table->Active()) table->Open();
    table->FindRecordID(id);
  }
  // Sites and groups have valid IDs too, hence the test of the token as well.
  const bool calendar = FocusedToken() == kCalendarToken && id != COVAPIInvalidRecordID;
  if (calendar) {
    // Moving the calendar table also moves the period, resource and warehouse tables, which have
    // it as their master.
    DataModule->CalendarTbl->FindRecordID(id);
    UpdateSiteDefaultCheckBox();
  }
  ShowPages(calendar);
  RefreshContext();
  UpdateToolbarButtons();
}

void TOVCalendarForm::ShowPages(bool visible) {
  // The pages and the label are opposites, so exactly one of them is switched on.
  // UpdateToolbarButtons reads the pages' visibility and should be called after this.
  CalendarPgCntrl->SetVisible(visible);
  NoDataLbl->SetVisible(!visible);
}

void TOVCalendarForm::SaveCalendarAndPeriods() {
  TBusy busy(*this);
  // Posting commits through the data module's AfterPost handler. The calendar goes first, then the
  // periods that refer to it.
  if (CalendarTableEditing(DataModule->CalendarTbl)) DataModule->CalendarTbl->Post();
  if (PeriodsModified) {
    // The result is kept in SaveFailed, which TransactionIsCommiting reads to refuse a commit.
    SaveFailed = !Calendar->SaveCalendar();
    // Periods that could not be written stay modified for another try.
    PeriodsModified = SaveFailed;
  }
}

void TOVCalendarForm::SaveDataChanges() {
  TOVDataAppletForm::SaveDataChanges();
  // With no pending periods there is nothing to write, and the result of the last attempt stays.
  if (!PeriodsModified || !DataModule) return;
  TBusy busy(*this);
  SaveFailed = !Calendar->SaveCalendar();
  // Periods that could not be written remain pending, so the next save tries them again.
  PeriodsModified = SaveFailed;
}

void TOVCalendarForm::TransactionIsCommiting(bool& allow) {
  TOVDataAppletForm::TransactionIsCommiting(allow);
  // Refuses the commit while the last attempt to save periods failed; otherwise the transaction
  // would be committed without them. The answer of the base class is left as it is when saving
  // succeeded.
  if (SaveFailed) allow = false;
}

void TOVCalendarForm::UpdateToolbarButtons() {
  const bool readOnly = GetReadOnlyApplet();
  // isVisibleTo asks whether the pages would show if the form did, so the answer is right even
  // before the form itself is on screen. Delete is thus enabled just while a calendar is
  // displayed.
  SetToolbarButtonEnabledState(DeleteButton, !readOnly && CalendarPgCntrl->isVisibleTo(this));
  SetToolbarButtonEnabledState(AddButton, !readOnly);
}

void TOVCalendarForm::SetCalendarReadOnly(bool readOnly) {
  DescriptionDBEdt->SetReadOnly(readOnly);
  SiteDefaultCalendarCheckBox->setEnabled(!readOnly);
  UpdateToolbarButtons();
  // Sets the basic state of the items; CalendarPppMnPopup refines it each time the menu opens.
  for (TMenuItem* item : {CopyMnItm, PasteMnItm, AddPeriodMnItm, DeletePeriodMnItm, EditPeriodMnItm})
    item->SetEnabled(!readOnly);
}

// ---- the toolbar

void TOVCalendarForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // The cookies are those returned by AddToolbarButton in AfterConstruction. For the tree button,
  // down tells whether the selector is to be shown.
  if (cookie == AddButton) {
    AddCalendar();
  } else if (cookie == DeleteButton) {
    DeleteCalendar();
  } else if (cookie == TreeViewButton) {
    PickerApltTl->SetVisible(down);
    // The space beside the tree has changed, so the contained forms are laid out anew.
    ResizeAllContainedForms();
  }
}

void TOVCalendarForm::AddCalendar() {
  QString token = FocusedToken();
  int32_t id = COVAPIInvalidRecordID;
  // A new calendar can't be placed below another one, so a focused calendar stands for its site:
  // on a calendar of site 7, the dialog starts with the site token and ID 7.
  if (token == kCalendarToken) {
    token = kCalendarSiteToken;
    TField* site = DataModule->CalendarTbl->FieldByName(QStringLiteral("siteP"));
    id = site->IsNull() ? COVAPIInvalidRecordID : site->AsInteger();
  } else {
    // The focused node may have no usable key, for instance when nothing is selected. The dialog
    // then starts with an invalid ID instead of the command failing.
    try {
      id = int32_t(CalendarTrVwPckr->GetFocusedKeyFieldValue().ToInt64());
    } catch (const Exception&) {
      id = COVAPIInvalidRecordID;
    }
  }
  auto* dialog = TOVForm::Create<TOVNewCalendarFrm>(
      TOVContainedFormArgs{Text(SNewCalendar), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  int32_t site = COVAPIInvalidRecordID;
  QString code;
  // The dialog works on these two variables and fills them in while it is open, so they must be
  // declared outside it and outlive it.
  dialog->Prepare(token, id, site, code);
  // The dialog is freed by this call, so nothing may use its pointer afterwards; the results are
  // in site and code.
  const int result = ShowModalAndFree(dialog);
  if (result != mrOk) return;
  // Insert leaves the current calendar, so its pending edits and periods are written first.
  SaveCalendarAndPeriods();
  TOVTable& calendars = *DataModule->CalendarTbl;
  calendars.Insert();
  calendars.FieldByName(QStringLiteral("code"))->SetAsString(code);
  calendars.FieldByName(QStringLiteral("siteP"))->SetAsInteger(site);
  calendars.Post();
  // Read after Post, which also commits the calendar and reopens the tree's calendar table.
  const int32_t made = calendars.GetRecordID();
  // The calendar is already stored by now. A database error while the tree is brought up to date
  // is therefore traced and does not undo the creation.
  try {
    TOVTable& picker = *DataModule->PkrCalendarTbl;
    // A site whose calendars were loaded before takes the new one when the tree reloads.
    if (picker.FindRecordID(made) && CalendarTrVwPckr->AddNode(picker, kCalendarToken, true) != 0) {
      CalendarTrVwPckr->Refresh();
      CalendarTrVwPckr->ExpandTo(kCalendarToken, OleVariant(made));
      CalendarTrVwPckr->SetFocused(kCalendarToken, OleVariant(made));
    }
  } catch (const EOVDatabaseError& error) {
    if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(3, error.Message());
  }
  // Focusing tree nodes can run the selection handler and move the table, so the new calendar is
  // looked up once more.
  calendars.FindRecordID(made);
  ShowPages(true);
  CalendarPgCntrl->SetActivePage(DescriptionTabSheet);
  RefreshContext();
  UpdateToolbarButtons();
  // The description is the field still to be filled in, as code and site are read-only. The check
  // avoids focusing a hidden edit, for example one on a collapsed panel.
  if (DescriptionDBEdt->isVisible()) DescriptionDBEdt->setFocus();
}

void TOVCalendarForm::DeleteCalendar() {
  TOVTable& calendars = *DataModule->CalendarTbl;
  if (!calendars.Active() || calendars.IsEmpty()) return;
  // The deletion is committed at once: it is asked for first.
  const QString code = calendars.FieldByName(QStringLiteral("code"))->AsString();
  const QString question = Text(SConfirmDeleteCalendar).replace(QStringLiteral("%s"), code);
  if (LocMessageDlg(question, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  // The ID is taken before the deletion, because afterwards the table stands on another record.
  const int32_t id = calendars.GetRecordID();
  // Drops pending period changes first. DeleteNode and the selection change below would otherwise
  // try to save the periods of a calendar that is gone.
  PeriodsModified = false;
  // The data module's AfterDelete handler commits this and reopens the tree's calendar table.
  calendars.Delete();
  CalendarTrVwPckr->DeleteNode(kCalendarToken, OleVariant(id));
  // Called directly so that pages, context and buttons follow the node now focused, whether or not
  // DeleteNode raised a change event.
  CalendarTrVwPckrSelectionChange();
}

// ---- master and details

void TOVCalendarForm::NewMasterConnecting(IOVMasterData* master) {
  TOVDataAppletForm::NewMasterConnecting(master);
  // The reference is kept to recognise this master when it disconnects and to tell
  // TransactionRefreshed that the tree is not in use.
  Master = ComPtr<IOVMasterData>(master);
  PickerApltTl->SetVisible(false);
  // With the tree closed, FocusedToken is empty and RefreshContext no longer asks for a focused
  // calendar; the master now chooses what is shown.
  CalendarTrVwPckr->Close();
  for (int32_t button : {TreeViewButton, AddButton, DeleteButton}) SetToolbarButtonVisibleState(button, false);
}

void TOVCalendarForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  // A connection that is not the current master's is ignored, and so is one that ends because the
  // form is closing; bringing back the tree then would be wasted.
  if (m_destroying || IsClosing || !Master || master != Master.get()) return;
  Master.Reset();
  CalendarTrVwPckr->Open();
  PickerApltTl->SetVisible(true);
  SetToolbarButtonVisibleState(TreeViewButton, true);
  // Add and Delete come back just when the applet can be edited, while the tree button returns in
  // both cases.
  for (int32_t button : {AddButton, DeleteButton}) SetToolbarButtonVisibleState(button, !GetReadOnlyApplet());
  AddToCompoundAppletCaption(QString());
  // The tree opens on the calendar that the master showed last, so the user doesn't lose the
  // place. Without a value for the key the tree keeps its own selection.
  int32_t count = 0;
  master->Get_KeyCount(kCalendarKey, count);
  if (count == 0) return;
  OleVariant value;
  master->Get_ValueForKey(kCalendarKey, 0, value);
  CalendarTrVwPckr->ExpandTo(kCalendarToken, value);
  CalendarTrVwPckr->SetFocused(kCalendarToken, value);
}

void TOVCalendarForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataAppletForm::Notified(master, stability);
  // Contexts that are still changing are skipped; the applet waits for the one reported as stable.
  if (!stability || !master || !DataModule) return;
  // The same calendar sent again needs no work, which avoids saving and searching on each
  // notification.
  if (ContextCompare.IsSameContext(master)) return;
  TBusy busy(*this);
  // Stores the context on leaving the method by whichever path, exceptions included, so the next
  // call compares with what was handled last. Being declared after the busy guard, it is destroyed
  // before it.
  struct TStore {
    TOVContextCompare& compare;
    IOVMasterData* master;
    ~TStore() { compare.StoreContext(master); }
  } store{ContextCompare, master};
  int32_t count = 0;
  master->Get_KeyCount(kCalendarKey, count);
  OleVariant value;
  if (count > 0) master->Get_ValueForKey(kCalendarKey, 0, value);
  // A missing key and a null or empty value all become the invalid ID, which hides the pages
  // below.
  const int32_t id = count > 0 && !value.IsNull() && !value.IsEmpty() ? value.ToInteger() : COVAPIInvalidRecordID;
  TOVTable& calendars = *DataModule->CalendarTbl;
  // The class is checked as well, since an ID of some other class can't be looked up as a
  // calendar.
  if (id == COVAPIInvalidRecordID || !IDIsClass(id, kCalendarClass)) {
    ShowPages(false);
  } else {
    // The calendar the table holds already is shown as well.
    try {
      // Pending changes belong to the calendar shown so far and must be written before the table
      // moves.
      SaveCalendarAndPeriods();
      if (calendars.IsEmpty() || calendars.GetRecordID() != id) calendars.FindRecordID(id);
      UpdateSiteDefaultCheckBox();
      AddToCompoundAppletCaption(calendars.FieldByName(QStringLiteral("code"))->AsString());
      ShowPages(true);
    } catch (const Exception&) {
      // If saving or finding the calendar fails, the pages are hidden so that they don't show
      // another calendar's data under this master.
      ShowPages(false);
    }
  }
  RefreshContext();
  UpdateToolbarButtons();
}

void TOVCalendarForm::RefreshContext() {
  // Called from the table handlers too, possibly before the module is assigned or its resources
  // are open; there is nothing to publish then.
  if (!DataModule || m_destroying || !DataModule->ResourceTbl->Active()) return;
  ComPtr<IOVMasterData> own = GetMasterInterface();
  // Starts from an empty context, so each early way out below publishes no resource left over from
  // before.
  own->Clear();
  TOVTable& resources = *DataModule->ResourceTbl;
  if (!resources.IsEmpty()) {
    // With a site or group focused, the resource table can still hold the resources of the
    // calendar chosen earlier. Details get the empty context instead. The test is skipped when the
    // tree is closed.
    if (CalendarTrVwPckr->Active() && FocusedToken() != kCalendarToken) {
      NotifyAllDetails();
      return;
    }
    const int32_t id = resources.GetRecordID();
    const QString keys[] = {QStringLiteral("BOProductionResource.Id"), QStringLiteral("BOStorageResource.Id"),
                            QStringLiteral("BOTransportResource.Id")};
    if (id == COVAPIInvalidRecordID) {
      // Without a valid record the three keys are sent with null, which tells the details that
      // there is no resource.
      for (const QString& key : keys) own->Add(key, 0, OleVariant::Null());
    } else {
      // The class of the record decides which key carries the ID. Without a session the class is
      // invalid and no key is added.
      const int32_t cls = GetSession() ? GetSession()->Get_RootTransaction()->GetClassID(id) : COVAPIInvalidClassID;
      // A resource of class 116 gives index 0 and is published as BOProductionResource.Id; a class
      // outside the three gives -1 and publishes nothing.
      const int index = cls == kCalendarProductionClass  ? 0
                        : cls == kCalendarStorageClass   ? 1
                        : cls == kCalendarTransportClass ? 2
                                                         : -1;
      if (index >= 0) own->Add(keys[index], 0, OleVariant(id));
    }
  }
  NotifyAllDetails();
}

// ---- the filter

void TOVCalendarForm::FilterBtnEdtChange() {
  // Editing the text doesn't touch the tree; it just enables the two buttons.
  ApplySpdBtn->setEnabled(true);
  ClearSpdBtn->setEnabled(true);
}

void TOVCalendarForm::FilterBtnEdtButtonClick() {
  TOVTable& lookup = *DataModule->CalendarLookupTbl;
  if (!lookup.Active()) lookup.Open();
  if (!CalCodeFilterLkpDlg->Execute()) return;
  // Takes the code of the record the lookup dialog left current. An empty lookup table has no such
  // record, so the filter text becomes empty.
  CalendarFilterBtnEdt->SetText(lookup.IsEmpty() ? QString() : lookup.FieldByName(QStringLiteral("code"))->AsString());
}

void TOVCalendarForm::ApplySpdBtnClick() {
  ApplyFilterCriteria();
  // Disabled until the text changes again, as the tree now matches it.
  ApplySpdBtn->setEnabled(false);
}

void TOVCalendarForm::ClearSpdBtnClick() {
  CalendarFilterBtnEdt->SetText(QString());
  // Clearing empties the text alone; Apply is enabled so that the user can then reload the
  // unfiltered tree. The buttons are set after SetText because the change handler enables both.
  ApplySpdBtn->setEnabled(true);
  ClearSpdBtn->setEnabled(false);
}

void TOVCalendarForm::ApplyFilterCriteria() {
  TBusy busy(*this);
  TOVCalendarDM& m = *DataModule;
  // The picker tables are closed before the filter changes and are opened again from groups down
  // to calendars.
  for (TOVTable* table : {m.PkrCalendarTbl, m.PkrFirstLevelSiteTbl, m.PkrSiteTbl, m.PkrSiteGroupTbl}) table->Close();
  // Removes the previous code, as AddOVFilter would otherwise add a second condition to it.
  m.PkrCalendarTbl->Filter().Clear();
  // Surrounding blanks don't count: " DAY " filters on DAY, and a text of blanks alone means no
  // filter. The filter compares for equality and applies to calendars, so sites and groups stay in
  // the tree.
  const QString text = CalendarFilterBtnEdt->Text().trimmed();
  if (!text.isEmpty()) AddOVFilter(*m.PkrCalendarTbl, QStringLiteral("code"), ovapicoEqual, OleVariant(text));
  for (TOVTable* table : {m.PkrSiteGroupTbl, m.PkrFirstLevelSiteTbl, m.PkrSiteTbl, m.PkrCalendarTbl}) table->Open();
  CalendarTrVwPckr->Refresh();
}

// ---- month and year

void TOVCalendarForm::MonthCmbBxChange() { Calendar->SetMonth(MonthCmbBx->ItemIndex() + 1); }

void TOVCalendarForm::YearUntEdtChange() {
  // While 2005 is being typed the edit passes through 2, 20 and 200. These lie below 1970 and are
  // ignored, so the calendar moves once, at 2005.
  const int year = YearUntEdt->Value();
  if (year >= kFirstYear && year <= kLastYear) Calendar->SetYear(year);
}

void TOVCalendarForm::SetMonthYearControls() {
  // The handlers are taken off while the controls are set, as they would send the half-updated
  // month and year back to the calendar. A moved-from function has no guaranteed content, hence
  // the explicit null before the values are set.
  TNotifyEvent month = std::move(MonthCmbBx->OnChange), year = std::move(YearUntEdt->OnChange);
  MonthCmbBx->OnChange = nullptr;
  YearUntEdt->OnChange = nullptr;
  // The list counts from 0 and the calendar from 1, so March, month 3, is item 2.
  MonthCmbBx->SetItemIndex(Calendar->GetMonth() - 1);
  YearUntEdt->SetValue(Calendar->GetYear());
  MonthCmbBx->OnChange = std::move(month);
  YearUntEdt->OnChange = std::move(year);
}

void TOVCalendarForm::CalendarChange() {
  if (m_destroying) return;
  SetMonthYearControls();
  // Filled with month 3 of 2000, the text ends in "March 2000"; a plain %3 writes the year without
  // a group separator.
  CalendarTitleLbl->SetCaption(QStringLiteral("%1: %2 %3")
                                   .arg(CalendarPanelTitle, QLocale(QLocale::English).standaloneMonthName(Calendar->GetMonth()))
                                   .arg(Calendar->GetYear()));
}

// ---- periods

void TOVCalendarForm::PeriodsChanged() {
  // Marks the periods as pending for SaveCalendarAndPeriods and SaveDataChanges, then has the
  // applet shown as changed.
  PeriodsModified = true;
  SignalPeriodChange();
}

void TOVCalendarForm::SignalPeriodChange() {
  // Tells the controls bound to the period table to read it again. The calendar control holds the
  // changes until they are saved, so this writes nothing.
  DataModule->PeriodTbl->DataEvent(deDataSetChange);
  SetDirty(true);
}

// The leading :: reaches the shared function; without it the name would find this method instead.
void TOVCalendarForm::ShowPeriodLimits() { ::ShowPeriodLimits(*this, SCalendarPeriodLimits); }

int TOVCalendarForm::PeriodEdition(TOVPeriod* period, bool adding) {
  auto* dialog = TOVForm::Create<TOVPeriodEditionDialog>(
      TOVContainedFormArgs{Text(SAddPeriod), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  // A period being added gets OK and Cancel alone, since it is not in the calendar before OK. An
  // existing one keeps the dialog's own buttons and gets the edit caption.
  if (adding)
    dialog->ButtonBar->SetButtons({ovmbOk, ovmbCancel});
  else
    dialog->SetCaption(Text(SEditPeriod));
  dialog->Calendar = Calendar;
  // The dialog works on the period object itself, not on a copy, which is why its dates can be
  // compared after the dialog has closed.
  dialog->SetPeriod(period);
  // The dates are noted beforehand. If Apply moves a period from 08:00 to 09:00 and the user then
  // cancels, the difference still shows and the change is recorded.
  const TDateTime begin = period->BeginDate(), end = period->EndDate();
  const int result = ShowModalAndFree(dialog);
  // A period changed with Apply counts as changed even when the dialog was cancelled.
  const bool applied = period->BeginDate() != begin || period->EndDate() != end;
  // From here the calendar holds the pointer, so a caller that gets mrOk must give up its
  // ownership. If AddPeriod throws, the caller still owns the period.
  if (adding && result == mrOk) Calendar->AddPeriod(period);
  if (!adding && (result == mrOk || applied)) {
    Calendar->ChangePeriod();
    PeriodsChanged();
  }
  return result;
}

void TOVCalendarForm::CalendarPeriodDblClick(TOVPeriod* period) {
  // Exception periods can't be edited here, nor can anything in a read-only applet; the menu
  // command makes the same test of the period type.
  if (!period || GetReadOnlyApplet() || period->PeriodType() == ovptException) return;
  PeriodEdition(period, false);
}

void TOVCalendarForm::CalendarPppMnPopup() {
  const bool editable = !GetReadOnlyApplet();
  TOVPeriodShape* focused = Calendar->FocusedPeriod();
  // The selection decides what Copy and Delete act on; without periods in it both are disabled.
  const bool hasPeriods = Calendar->SelectionContains().Contains(ovcoPeriods);
  CopyMnItm->SetCaption(Text(SCopyAll));
  PasteMnItm->SetCaption(Text(SPasteAll));
  AddPeriodMnItm->SetCaption(Text(SAddPeriodItem));
  // One item serves two cases: with a focused period it is worded for that period, otherwise for
  // all.
  DeletePeriodMnItm->SetCaption(Text(focused ? SDeletePeriod : SDeleteAll));
  EditPeriodMnItm->SetCaption(Text(SEditPeriodItem));
  CopyMnItm->SetEnabled(hasPeriods && editable);
  PasteMnItm->SetEnabled(!Calendar->ClipBoardEmpty() && editable);
  AddPeriodMnItm->SetEnabled(editable);
  DeletePeriodMnItm->SetEnabled(hasPeriods && editable);
  EditPeriodMnItm->SetEnabled(focused && hasPeriods && editable);
}

void TOVCalendarForm::MnItmClick(TMenuItem* item) {
  if (item == CopyMnItm) {
    Calendar->Copy({ovcoPeriods});
  } else if (item == PasteMnItm) {
    if (Calendar->ClipBoardEmpty()) return;
    Calendar->Paste({ovcoPeriods});
    // The pasted periods are announced on the calendar table, and the applet is marked as changed.
    DataModule->CalendarTbl->DataEvent(deDataSetChange);
    SetDirty(true);
  } else if (item == AddPeriodMnItm) {
    // A TDateTime counts days, with the time as the fraction. Rounding down gives midnight of the
    // selected day: 36526.75 becomes 36526.
    const TDateTime day = std::floor(Calendar->GetStartDateSelection());
    // The pointer owns the new period until the calendar accepts it, so it is freed when the
    // dialog is cancelled or an exception comes.
    auto period = std::make_unique<TOVPeriod>(day, day, ovptNormal);
    period->SetDuration(28800);
    period->SetStartTime(EncodeTime(8, 0, 0, 0));
    // An exception while the period is edited or added is answered with the message about the
    // limits for periods, and the calendar stays as it was for the user to try again.
    try {
      if (PeriodEdition(period.get(), true) == mrOk) {
        period.release();  // the calendar holds it now
        SignalPeriodChange();
      }
    } catch (const Exception&) {
      ShowPeriodLimits();
    }
  } else if (item == DeletePeriodMnItm) {
    Calendar->DeletePeriod();
    SignalPeriodChange();
  } else if (item == EditPeriodMnItm) {
    TOVPeriodShape* focused = Calendar->FocusedPeriod();
    // The shape may have no bookmark behind it, in which case there is no period to edit and the
    // command does nothing.
    TOVPeriod* period = focused && focused->PeriodBookmark() ? focused->PeriodBookmark()->Period() : nullptr;
    if (period && period->PeriodType() != ovptException) PeriodEdition(period, false);
  }
  PeriodsModified = true;
}

// ---- site default calendar

void TOVCalendarForm::SiteDefaultCalendarCheckBoxClick(TObject* sender) {
  // SiteDefaultUpdate is set while the program itself changes the box. Without this test, merely
  // showing a calendar would put its record into edit mode.
  if (SiteDefaultUpdate || GetReadOnlyApplet() || sender != SiteDefaultCalendarCheckBox || !DataModule) return;
  TOVTable& calendars = *DataModule->CalendarTbl;
  if (!calendars.Active() || calendars.IsEmpty()) return;
  // The record is left in edit mode; SaveCalendarAndPeriods posts it when the selection moves.
  if (!CalendarTableEditing(&calendars)) calendars.Edit();
  TField* siteDefault = calendars.FieldByName(QStringLiteral("siteDefaultP"));
  // A default calendar refers to its own site: for siteP 7, ticking the box sets siteDefaultP to
  // 7, and clearing it empties the reference.
  if (SiteDefaultCalendarCheckBox->Checked())
    siteDefault->SetAsInteger(calendars.FieldByName(QStringLiteral("siteP"))->AsInteger());
  else
    siteDefault->Clear();
}

void TOVCalendarForm::UpdateSiteDefaultCheckBox() {
  // Keeps SiteDefaultCalendarCheckBoxClick from treating the next line as a click by the user.
  SiteDefaultUpdate = true;
  TOVTable& calendars = *DataModule->CalendarTbl;
  // With the table closed or empty the box is unticked, and the tests stop before the field is
  // read.
  SiteDefaultCalendarCheckBox->SetChecked(
      calendars.Active() && !calendars.IsEmpty() &&
      calendars.FieldByName(QStringLiteral("calculated_isSiteDefaultCalendar"))->AsBoolean());
  SiteDefaultUpdate = false;
}

// ---- transactions and preferences

void TOVCalendarForm::TransactionIsRollingBack(bool& allow) {
  // Set before the base class is called, so that selection changes during the rollback don't save;
  // TransactionRollbackCompleted resets it.
  RollingBack = true;
  TOVDataAppletForm::TransactionIsRollingBack(allow);
}

void TOVCalendarForm::TransactionRollbackCompleted() {
  TOVDataAppletForm::TransactionRollbackCompleted();
  // The pending periods were undone with the transaction, so there is nothing left to save and no
  // failure that should hold up a later commit.
  PeriodsModified = false;
  SaveFailed = false;
  try {
    Calendar->LoadCalendar();
  } catch (...) {
    // The flag is reset even when reloading fails; left set, it would stop later selection changes
    // from saving.
    RollingBack = false;
    throw;
  }
  RollingBack = false;
}

void TOVCalendarForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // While a master is connected the tree is closed, so just the calendar is loaded again.
  if (!Master) CalendarTrVwPckr->Refresh();
  Calendar->LoadCalendar();
}

void TOVCalendarForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  // The controls and menu items took their state from the earlier mode and have to be set again.
  SetCalendarReadOnly(GetReadOnlyApplet());
}

void TOVCalendarForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  // Controls with a font of their own take the form's, keeping their size and style.
  for (QWidget* control : findChildren<QWidget*>()) {
    // Qt sets this attribute on widgets that were given a font explicitly. The others inherit the
    // form's font and need no change.
    if (!control->testAttribute(Qt::WA_SetFont)) continue;
    QFont font = control->font();
    font.setFamily(this->font().family());
    control->setFont(font);
  }
}

void TOVCalendarForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  RestoreGridColumnsInfo(this, ResourcesDBGrd);
  // Nothing has been typed yet, so there is no filter to apply or clear; FilterBtnEdtChange
  // enables the buttons.
  ApplySpdBtn->setEnabled(false);
  ClearSpdBtn->setEnabled(false);
}

void TOVCalendarForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  // Counterpart of RestoreGridColumnsInfo in LoadClassContext; both must name the same grid.
  PersistGridColumnsInfo(this, ResourcesDBGrd);
}
