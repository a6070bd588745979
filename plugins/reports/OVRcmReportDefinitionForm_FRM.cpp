/*
 * Prints the recommendations as a grouped report. The constructor lays out bands and labels once,
 * PrepareData loads the data for a run, and the band callbacks fill the labels during printing. A
 * run flows from the published option keys through ReadOptions into member fields, which
 * FillHeader turns into texts and BuildFilter into table conditions. ReadOptions has to come
 * first, because the other two work from those members and from the buyer/planner table it
 * positions. A run that finds no rows ends in an exception instead of an empty report.
 */
#include "plugins/reports/OVRcmReportDefinitionForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <algorithm>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "controls/OVDurationEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVRcmReportOptionsForm_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

using report_common::SNone;
using report_common::SNoData;
using report_common::SNotAvailable;
using report_common::LastRequirementsRunParam;
using report_common::Day;

// Message ids. The two bases are added to a number to get its text: action 2 reads message 332 and
// order type 103 reads message 803, so the numbers have to stay aligned with the message table.
enum : int32_t { SAll = 12943, SActionBase = 330, SClassTypeBase = 700 };

// These paths are used twice: PrepareData registers them with AddFieldByName, and the row
// functions look them up again by the same string. A lookup that finds no field gives an empty
// column rather than an error, so a new path has to be added in both places.
const QString RcmClass = QStringLiteral("cls");
const QString Action = QStringLiteral("action");
const QString RcmDate = QStringLiteral("rcmDate");
const QString RcmQty = QStringLiteral("rcmQty");
const QString SupplyOrderCls = QStringLiteral("[BOSOChangeRcm].supplyOrderP.cls");
const QString ModifyDuration = QStringLiteral("[BOSOChangeRcm].modifyDuration");
const QString ModifyQty = QStringLiteral("[BOSOChangeRcm].modifyQty");
const QString InitialDate = QStringLiteral("[BOSOChangeRcm].[BODateChangeRcm].initialDate");
const QString InitialQty = QStringLiteral("[BOSOChangeRcm].[BOQuantityChangeRcm].initialQty");
const QString ItemCodeField = QStringLiteral("warehouseItemP.code");
const QString SiteCodeField = QStringLiteral("warehouseItemP.siteP.code");
const QString WarehouseCodeField = QStringLiteral("warehouseItemP.warehouseP.code");
const QString ProjectCodeField =
    QStringLiteral("warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString DateChangeCls = QStringLiteral("[BOSOChangeRcm].[BODateChangeRcm].supplyOrderP.cls");
const QString DateChangeCode = QStringLiteral("[BOSOChangeRcm].[BODateChangeRcm].supplyOrderP.code");
const QString NewOrderCls = QStringLiteral("[BOBaseSONewRcm].plannedSupplyOrderP.cls");
const QString NewOrderCode = QStringLiteral("[BOBaseSONewRcm].plannedSupplyOrderP.code");

// The class number decides which paths hold the order: these three classes read the
// plannedSupplyOrderP paths, those in the next function the date change paths. Other classes fall
// through to a transaction code or an empty text.
bool IsNewOrderClass(int32_t cls) { return cls == 102 || cls == 119 || cls == 179; }
bool IsDateChangeClass(int32_t cls) { return cls == 103 || (cls >= 133 && cls <= 136); }

double ShortDay(double date) { return std::floor(date); }

// Appends "fieldName op value" to the filter's tree (or pending sub-tree), joined with join.
void AddCondition(TOVTable& table, TOVLogicalFilterOperator join, const QString& field, TOVAPIConditionOperator op,
                  const OleVariant& value) {
  TOVFieldFilterNode* node = table.Filter().Add(join);
  node->SetFieldName(field);
  node->Operator = op;
  node->SetFieldValue(value);
}

}  // namespace

// Builds the components, bands and labels and attaches the callbacks, but opens no table. The
// lambdas capture this and run later, during printing, when PrepareData has opened the
// recommendations.
TOVRcmReportDefinitionForm::TOVRcmReportDefinitionForm(TComponent* owner) : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Recommendations Report"));
  RecommendationTable = AddReadOnlyTable(*this, "RecommendationTable", "BORecommendation");
  RecommendationTable->SetRecordCacheSize(50);
  FilterByBuyerPlannerTable = AddReadOnlyTable(*this, "FilterByBuyerPlannerTable", "BOBuyerPlanner");
  FilterByBuyerPlannerDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("FilterByBuyerPlannerDataSource"));
  FilterByBuyerPlannerDataSource->SetDataSet(FilterByBuyerPlannerTable);
  ClassLookupDataSet = MakeComponent<TOVEnumLookupDataSet>(*this, QStringLiteral("ClassLookupDataSet"));
  ClassLookupDataSet->SetDataSet(RecommendationTable);
  ClassLookupDataSet->SetDataField(RcmClass);
  Report->DataSet = RecommendationTable;
  Report->Page().SetPaperSize(TQRPaperSize::Legal);

  const QFont font = Report->Font;
  const QFont bold = ReportBoldFont(font);
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 4 + 6 * 18 + 4);
  HeaderBand->SetParentBand(Frame.TitleBand);
  // The order follows THeaderValue, because captions and HeaderValues are paired by index and
  // FillHeader addresses the values by enum name.
  const char* const captions[] = {"Item:",
                                  "Site:",
                                  "Warehouse:",
                                  "Project:",
                                  "Buyer/Planner:",
                                  "Horizon Duration (From Last On-hand Inventory Update):",
                                  "Modify Date by:",
                                  "Minimum Excess Quantity:",
                                  "Last On-hand Inventory Update:",
                                  "Last Requirements Engine Start Date Used:",
                                  "Order Type:",
                                  "Recommended Action:"};
  // Two columns of six lines; as printed, the second starts after the first's texts.
  std::vector<const TQRLabel*> firstColumn;
  for (int i = 0; i < HeaderValueCount; ++i) {
    const int left = i < 6 ? 0 : 560, top = 4 + (i % 6) * 18;
    const QString caption = QString::fromLatin1(captions[i]);
    TQRLabel* label = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(i), caption, left, top, bold);
    if (i >= 6) label->PlaceAfter(firstColumn, 24, left);
    HeaderValues[i] = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValue%1").arg(i), QString(),
                                     left + QFontMetrics(bold).horizontalAdvance(caption) + 8, top, font);
    HeaderValues[i]->PlaceAfter({label}, 8);
    if (i < 6) firstColumn.insert(firstColumn.end(), {label, HeaderValues[i]});
  }

  // The columns: caption, left and width.
  const struct {
    // Each left is the previous left plus its width plus a gap of 4, as in 74 + 80 + 4 = 158 for
    // Item. Widening a column means moving those after it, and the order has to match TColumn and
    // the list RowTexts returns.
    const char* caption;
    int left, width;
    bool right;
  } columns[ColumnCount] = {
      {"Site", 0, 70, false},          {"Warehouse", 74, 80, false},       {"Item", 158, 120, false},
      {"Project", 282, 70, false},     {"Order Type", 356, 140, false},    {"Recom. Quantity", 500, 80, true},
      {"Initial Quantity", 584, 80, true}, {"Quantity Change", 668, 80, true}, {"UOM", 752, 40, false},
      {"Recom. Date", 796, 76, false}, {"Initial Date", 876, 76, false},   {"Modify Date by", 956, 90, false},
      {"Supply Order or Transaction", 1050, 170, false}};
  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 36);
  ColumnHeaderBand->Color = TColor(0x00DDDDDD);
  // Boxed captions.
  for (int i = 0; i < ColumnCount; ++i) {
    TQRLabel* title = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(i),
                                     QString::fromLatin1(columns[i].caption), columns[i].left, 1, bold);
    title->AutoSize = false;
    title->WordWrap = true;
    title->Width = columns[i].width;
    title->Height = 34;
    title->Frame.SetAll(true);
  }
  ActionGroupBand = AddReportBand(this, Report, rbGroupHeader, QStringLiteral("ActionGroupBand"), 24);
  // A new group starts when this text changes from one record to the next. That yields one group
  // per action because BuildFilter sorts by action first; with another leading sort field the same
  // action could head several groups.
  ActionGroupBand->Expression = [this] { return FieldText(Action); };
  TQRLabel* actionLabel = AddReportLabel(this, ActionGroupBand, QStringLiteral("ActionGroupLabel"),
                                         QStringLiteral("Recommended Action:"), 0, 4, bold);
  ActionValue = AddReportLabel(this, ActionGroupBand, QStringLiteral("ActionGroupValue"), QString(),
                               QFontMetrics(bold).horizontalAdvance(QStringLiteral("Recommended Action:")) + 8, 4, bold);
  ActionValue->PlaceAfter({actionLabel}, 8);
  ActionGroupFooterBand = AddReportBand(this, Report, rbGroupFooter, QStringLiteral("ActionGroupFooterBand"), 6);
  ActionGroupBand->FooterBand = ActionGroupFooterBand;
  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 18);
  for (int i = 0; i < ColumnCount; ++i) {
    DetailValues[i] = AddReportLabel(this, DetailBand, QStringLiteral("DetailValue%1").arg(i), QString(),
                                     columns[i].left + 2, 2, font);
    DetailValues[i]->AutoSize = false;
    DetailValues[i]->Width = columns[i].width - 2;
    DetailValues[i]->Height = 16;
    if (columns[i].right) DetailValues[i]->Alignment = taRightJustify;
  }
  ActionGroupBand->BeforePrint = [this](TQRCustomBand*, bool&) { ActionValue->SetCaption(FieldText(Action)); };
  DetailBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = RowTexts();
    // RowTexts returns an empty list when there is no record; value(i) then gives an empty string,
    // where indexing would be out of range.
    for (int i = 0; i < ColumnCount; ++i) DetailValues[i]->SetCaption(texts.value(i));
  };
}

// A closed table, an unknown field and a null value give an empty text alike, so callers need no
// checks of their own.
QString TOVRcmReportDefinitionForm::FieldText(const QString& name) const {
  TField* field = RecommendationTable->Active() ? RecommendationTable->FindField(name) : nullptr;
  return !field || field->IsNull() ? QString() : field->DisplayText();
}

// The class text comes from the enum lookup, keyed by the order's class number on the path that
// suits the recommendation's class. Class 134, for example, lies within 133 to 136 and reads
// DateChangeCls. Class 124 fits neither group and gives an empty text, while CalcSupplyOrderCode
// still prints its transaction.
QString TOVRcmReportDefinitionForm::CalcSupplyOrderCls() const {
  TField* cls = RecommendationTable->FindField(RcmClass);
  if (!cls || cls->IsNull()) return QString();
  auto classText = [this](const QString& path) {
    TField* field = RecommendationTable->FindField(path);
    return !field || field->IsNull() ? QString() : ClassLookupDataSet->LookupKey(field->AsInteger());
  };
  if (IsNewOrderClass(cls->AsInteger())) return classText(NewOrderCls);
  if (IsDateChangeClass(cls->AsInteger())) return classText(DateChangeCls);
  return QString();
}

QString TOVRcmReportDefinitionForm::CalcSupplyOrderCode() const {
  TField* cls = RecommendationTable->FindField(RcmClass);
  if (!cls || cls->IsNull()) return QString();
  const int32_t number = cls->AsInteger();
  if (IsNewOrderClass(number)) return FieldText(NewOrderCode);
  if (IsDateChangeClass(number)) return FieldText(DateChangeCode);
  // Three classes carry a transaction code instead of an order. Class 126 with code T1 prints
  // "TRN: T1", and the prefix tells it from an order code in the shared column.
  const char* transaction = number == 124   ? "[BOUseTargetInventoryRcm].transactionCode"
                            : number == 126 ? "[BOSkipDemandRcm].transactionCode"
                            : number == 180 ? "[BOSkipSupplyRcm].transactionCode"
                                            : nullptr;
  return transaction ? QStringLiteral("TRN: ") + FieldText(QString::fromLatin1(transaction)) : QString();
}

QStringList TOVRcmReportDefinitionForm::RowTexts() const {
  if (!RecommendationTable->Active() || RecommendationTable->IsEmpty()) return {};
  auto quantity = [this](const QString& name) {
    TField* field = RecommendationTable->FindField(name);
    return !field || field->IsNull() ? QString() : FloatToString(field->AsFloat(), DisplayPrecision, true);
  };
  auto date = [this](const QString& name) {
    TField* field = RecommendationTable->FindField(name);
    return !field || field->IsNull() ? QString() : SysDateToDateStr(ShortDay(field->AsFloat()));
  };
  TField* change = RecommendationTable->FindField(ModifyDuration);
  // The sign is dropped before formatting, so a change of -172800 seconds prints the same duration
  // as one of 172800. The quantity change below keeps its sign.
  const QString dateChange = !change || change->IsNull()
                                 ? QString()
                                 : DurationToStr(std::abs(change->AsInteger()), DurationPrecision, DurationUnit);
  return {FieldText(SiteCodeField), FieldText(WarehouseCodeField), FieldText(ItemCodeField), FieldText(ProjectCodeField),
          CalcSupplyOrderCls(),     quantity(RcmQty),                quantity(InitialQty),     quantity(ModifyQty),
          FieldText(QStringLiteral("warehouseItemP.UOM")), date(RcmDate), date(InitialDate), dateChange,
          CalcSupplyOrderCode()};
}

// Collects options, header and filter while the recommendation table is closed, and opens it at
// the end, when fields, index, filter and sorting are in place. Finding nothing raises an
// exception with the no data message, so a return of true means that at least one row exists.
bool TOVRcmReportDefinitionForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  RecommendationTable->Close();
  // The flag keeps a repeated call from adding the fields twice. Without a transaction it stays
  // false, and the next call tries again.
  if (!m_fieldsAdded && RecommendationTable->Transaction()) {
    m_fieldsAdded = true;
    for (const QString& field :
         {RcmDate, RcmQty, SupplyOrderCls, QStringLiteral("[BOSOChangeRcm].supplyOrderP.code"), ModifyDuration, ModifyQty,
          InitialDate, InitialQty, ItemCodeField, Action, ProjectCodeField, SiteCodeField, WarehouseCodeField,
          QStringLiteral("warehouseItemP.UOM"), RcmClass, QStringLiteral("status"),
          QStringLiteral("[BOSOChangeRcm].[BOCancelRcm].supplyOrderP.cls"),
          QStringLiteral("[BOSOChangeRcm].[BOCancelRcm].supplyOrderP.code"), DateChangeCls, DateChangeCode, NewOrderCls,
          NewOrderCode, QStringLiteral("[BOSkipDemandRcm].transactionCode"),
          QStringLiteral("[BOSkipSupplyRcm].transactionCode"), QStringLiteral("[BOUseTargetInventoryRcm].transactionCode")})
      RecommendationTable->AddFieldByName(field);
    for (const char* field : {"code", "id"}) FilterByBuyerPlannerTable->AddFieldByName(QString::fromLatin1(field));
  }
  ReadOptions();
  FillHeader();
  BuildFilter();
  // Checked before the table is opened: an unknown buyer/planner leaves it without a master link,
  // and opening it would list the recommendations of others.
  if (m_noBuyerPlanner) throw Exception(Msg(SNoData));
  RecommendationTable->Open();
  if (RecommendationTable->IsEmpty()) throw Exception(Msg(SNoData));
  return true;
}

// Puts the options back to their absent values before reading the keys, because the form keeps its
// members between runs and a key that was dropped would leave the old value behind. The absent
// values are an empty code, the invalid record id, OVEmptyDuration and -1 for the quantity;
// FillHeader and BuildFilter test for exactly these.
void TOVRcmReportDefinitionForm::ReadOptions() {
  ItemCode.clear();
  SiteCode.clear();
  WarehouseCode.clear();
  ProjectCode.clear();
  BuyerPlannerID = COVAPIInvalidRecordID;
  m_noBuyerPlanner = false;
  OrderTypes.reset();
  Actions.reset();
  MinDateChange = OVEmptyDuration;
  MinQuantityChange = -1;
  Horizon = OVEmptyDuration;

  DurationPrecision = 2;
  DurationUnit = ovduAuto;
  if (ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(Browser())) {
    QString text;
    bool ok = false;
    if (preferences->GetPreference(OleVariant(int32_t(3)), text) >= 0) {
      const int value = text.trimmed().toInt(&ok);
      if (ok) DurationPrecision = value;
    }
    if (preferences->GetPreference(OleVariant(int32_t(4)), text) >= 0) {
      try {
        DurationUnit = GetStrToDurUnit(text);
      } catch (const Exception&) {
        DurationUnit = ovduAuto;
      }
    }
  }
  // A step may yield null: without a previewer, or with a document that lacks the interface, the
  // date stays COVAPIInvalidDateTime and the header prints it as not available.
  ComPtr<IOVOSDocumentForm> document = Previewer() ? Previewer()->GetOSDocumentForm() : nullptr;
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  LastOnHandUpdate = quorvin ? quorvin->Get_LastOnHandUpdate() : COVAPIInvalidDateTime;
  ComPtr<IOVBaseOSDocumentForm> params = document ? QueryTo<IOVBaseOSDocumentForm>(document.get()) : nullptr;
  const OleVariant run = params ? params->GetParam(LastRequirementsRunParam) : OleVariant::Null();
  LastRequirementsRun = run.IsNull() || run.IsEmpty() ? COVAPIInvalidDateTime : run.ToDouble();

  auto present = [this](const QString& key) { return KeyCount(key) > 0; };
  auto text = [this](const QString& key) { return ValueForKey(key, 0).ToString().trimmed(); };
  if (present(RcmItemCodeKey)) ItemCode = text(RcmItemCodeKey);
  if (present(RcmSiteCodeKey)) SiteCode = text(RcmSiteCodeKey);
  if (present(RcmWarehouseCodeKey)) WarehouseCode = text(RcmWarehouseCodeKey);
  if (present(RcmProjectCodeKey)) ProjectCode = text(RcmProjectCodeKey);
  // A code that matched no buyer/planner: no recommendation is theirs.
  int32_t planners = 0;
  // The count that includes null is needed here, since a null id carries a meaning. No key or the
  // invalid record id means no restriction, a null id means a code that matched nobody, and
  // another id picks that buyer/planner.
  if (IOVMasterData* context = OptionsContext()) OleCheck(context->Get_KeyCountIncludingNull(RcmBuyerPlannerKey, planners));
  if (planners > 0) {
    OleVariant id;
    OleCheck(OptionsContext()->Get_ValueForKeyIncludingNull(RcmBuyerPlannerKey, 0, id));
    if (id.IsNull() || id.IsEmpty()) m_noBuyerPlanner = true;
    else BuyerPlannerID = id.ToInteger();
  }
  FilterByBuyerPlannerTable->Close();
  // The link of an earlier run is removed first; if it stayed, a run without a buyer/planner would
  // still be limited to the previous one.
  RecommendationTable->SetMasterSource(nullptr);
  RecommendationTable->SetIndexName(QString());
  if (BuyerPlannerID != COVAPIInvalidRecordID) {
    FilterByBuyerPlannerTable->Open();
    try {
      FilterByBuyerPlannerTable->SetRecordID(BuyerPlannerID);
    } catch (const Exception&) {
      m_noBuyerPlanner = true;  // not a buyer/planner
    }
    if (!m_noBuyerPlanner) {
      // The recommendations become detail records of the buyer/planner the filter table stands on,
      // reached through the index path. That limits the list without a condition in BuildFilter,
      // and it needs the filter table to stay open and positioned.
      RecommendationTable->SetMasterSource(FilterByBuyerPlannerDataSource);
      RecommendationTable->SetIndexName(QStringLiteral("warehouseItemPV.recommendationPV"));
    }
  }
  // The horizon counts from the last on-hand update, so without that date it stays empty: no date
  // window is filtered and the header shows none.
  if (present(RcmHorizonKey) && LastOnHandUpdate != COVAPIInvalidDateTime) Horizon = ValueForKey(RcmHorizonKey, 0).ToInteger();
  if (present(RcmMinDurationKey)) MinDateChange = ValueForKey(RcmMinDurationKey, 0).ToInteger();
  if (present(RcmMinQuantityKey)) MinQuantityChange = ValueForKey(RcmMinQuantityKey, 0).ToDouble();
  // Numbers outside the bitset are skipped, because set() throws for them: 191 is the highest
  // order type taken, 15 the highest action.
  for (int32_t i = 0; i < KeyCount(RcmOrderTypeKey); ++i)
    if (const int32_t type = ValueForKey(RcmOrderTypeKey, i).ToInteger(); type >= 0 && type < int32_t(OrderTypes.size()))
      OrderTypes.set(size_t(type));
  for (int32_t i = 0; i < KeyCount(RcmActionKey); ++i)
    if (const int32_t action = ValueForKey(RcmActionKey, i).ToInteger(); action >= 0 && action < int32_t(Actions.size()))
      Actions.set(size_t(action));
  SortBy = present(RcmSortByKey) ? ValueForKey(RcmSortByKey, 0).ToInteger() : 0;
}

void TOVRcmReportDefinitionForm::FillHeader() {
  const QString none = Msg(SNone);
  const QString notAvailable = Msg(SNotAvailable).isEmpty() ? QStringLiteral("N/A") : Msg(SNotAvailable);
  auto orNone = [&](const QString& text) { return text.isEmpty() ? none : text; };
  HeaderValues[hItem]->SetCaption(orNone(ItemCode));
  HeaderValues[hSite]->SetCaption(orNone(SiteCode));
  HeaderValues[hWarehouse]->SetCaption(orNone(WarehouseCode));
  HeaderValues[hProject]->SetCaption(orNone(ProjectCode));
  const bool positioned = BuyerPlannerID != COVAPIInvalidRecordID && !m_noBuyerPlanner && FilterByBuyerPlannerTable->Active();
  HeaderValues[hBuyerPlanner]->SetCaption(
      positioned ? FilterByBuyerPlannerTable->FieldByName(QStringLiteral("code"))->AsString() : none);
  auto duration = [&](int32_t seconds) {
    return seconds == OVEmptyDuration ? none : DurationToStr(seconds, DurationPrecision, DurationUnit);
  };
  HeaderValues[hHorizon]->SetCaption(duration(Horizon));
  HeaderValues[hMinDateChange]->SetCaption(duration(MinDateChange));
  HeaderValues[hMinQuantityChange]->SetCaption(
      MinQuantityChange == -1 ? none : FloatToString(MinQuantityChange, DurationPrecision, true));
  auto date = [&](double day) { return day == COVAPIInvalidDateTime ? notAvailable : SysDateToDateStr(ShortDay(day)); };
  HeaderValues[hLastOnHandUpdate]->SetCaption(date(LastOnHandUpdate));
  HeaderValues[hLastRequirementsRun]->SetCaption(date(LastRequirementsRun));
  auto sortedTexts = [this](const auto& set, int32_t base) {
    QStringList texts;
    for (size_t i = 0; i < set.size(); ++i)
      if (set.test(i)) texts << Msg(base + int32_t(i));
    texts.sort();
    return texts.join(QStringLiteral(", "));
  };
  // Rebuilt from RcmOrderTypes to recognise the full choice, which prints as the single SAll text
  // instead of a long list. A type of 192 or more in that list would make set() throw, so the
  // bitset has to be widened along with it.
  std::bitset<192> allTypes;
  for (int32_t type : RcmOrderTypes) allTypes.set(size_t(type));
  std::bitset<16> allActions;
  for (int32_t action : RcmActions) allActions.set(size_t(action));
  HeaderValues[hOrderType]->SetCaption(OrderTypes == allTypes ? Msg(SAll)
                                       : OrderTypes.none()    ? none
                                                              : sortedTexts(OrderTypes, SClassTypeBase));
  HeaderValues[hAction]->SetCaption(Actions == allActions ? Msg(SAll) : sortedTexts(Actions, SActionBase));
}

// The parts of the filter are joined with and; alternatives are gathered in sub-trees. The filter
// is cleared first so that conditions of an earlier run don't pile up.
void TOVRcmReportDefinitionForm::BuildFilter() {
  TOVTable& table = *RecommendationTable;
  TOVFilter& filter = table.Filter();
  filter.Clear();
  for (const auto& [code, field] : {std::pair{&ItemCode, &ItemCodeField}, std::pair{&SiteCode, &SiteCodeField},
                                    std::pair{&WarehouseCode, &WarehouseCodeField},
                                    std::pair{&ProjectCode, &ProjectCodeField}})
    if (!code->isEmpty()) AddOVFilter(table, *field, ovapicoEqual, OleVariant(*code))->ExactMatch = true;
  // A change counts by its size, whichever its direction.
  if (MinDateChange != OVEmptyDuration) {
    // The two bounds need a sub-tree of their own, or the second join would reach the code
    // conditions before it as well. A minimum of 86400 reads: change >= 86400 or change <= -86400.
    filter.SproutSubTree();
    AddCondition(table, ovlfoAnd, ModifyDuration, ovapicoGreaterOrEqual, OleVariant(MinDateChange));
    AddCondition(table, ovlfoOr, ModifyDuration, ovapicoLessOrEqual, OleVariant(-MinDateChange));
    filter.JoinSubTree(ovlfoAnd);
  }
  if (MinQuantityChange != -1) {
    filter.SproutSubTree();
    AddCondition(table, ovlfoAnd, ModifyQty, ovapicoGreaterOrEqual, OleVariant(MinQuantityChange));
    AddCondition(table, ovlfoOr, ModifyQty, ovapicoLessOrEqual, OleVariant(-MinQuantityChange));
    filter.JoinSubTree(ovlfoAnd);
  }
  if (Horizon != OVEmptyDuration) {
    AddOVFilter(table, RcmDate, ovapicoGreaterOrEqual, OleVariant::FromDate(LastOnHandUpdate));
    // Horizon is in seconds, and the division turns it into days to add to the date; the cast to
    // double keeps parts of a day. Both ends of the window are included.
    AddOVFilter(table, RcmDate, ovapicoLessOrEqual, OleVariant::FromDate(LastOnHandUpdate + double(Horizon) / Day));
  }
  std::bitset<192> allTypes;
  for (int32_t type : RcmOrderTypes) allTypes.set(size_t(type));
  // The full choice adds no condition, which also keeps recommendations without an order class. As
  // soon as one type is left out, a row has to match a chosen type on one of the two paths.
  if (OrderTypes != allTypes) {
    if (OrderTypes.none()) {
      AddOVFilter(table, SupplyOrderCls, ovapicoEqual, OleVariant::Null());
      AddOVFilter(table, NewOrderCls, ovapicoEqual, OleVariant::Null());
    } else {
      filter.SproutSubTree();
      bool first = true;
      for (size_t type = 0; type < OrderTypes.size(); ++type) {
        if (!OrderTypes.test(type)) continue;
        // Types 5 and 7 give ((change = 5 or new = 5) or (change = 7 or new = 7)). The first group
        // joins with and, as nothing stands before it in the sub-tree.
        filter.SproutSubTree();
        AddCondition(table, ovlfoAnd, SupplyOrderCls, ovapicoEqual, OleVariant(int32_t(type)));
        AddCondition(table, ovlfoOr, NewOrderCls, ovapicoEqual, OleVariant(int32_t(type)));
        filter.JoinSubTree(first ? ovlfoAnd : ovlfoOr);
        first = false;
      }
      filter.JoinSubTree(ovlfoAnd);
    }
  }
  std::bitset<16> allActions;
  for (int32_t action : RcmActions) allActions.set(size_t(action));
  // The same scheme with one field, so no inner groups are needed. With no action chosen a null
  // action is asked for, rather than dropping the condition and listing everything.
  if (Actions != allActions) {
    if (Actions.none()) {
      AddOVFilter(table, Action, ovapicoEqual, OleVariant::Null());
    } else {
      filter.SproutSubTree();
      bool first = true;
      for (size_t action = 0; action < Actions.size(); ++action) {
        if (!Actions.test(action)) continue;
        AddCondition(table, first ? ovlfoAnd : ovlfoOr, Action, ovapicoEqual, OleVariant(int32_t(action)));
        first = false;
      }
      filter.JoinSubTree(ovlfoAnd);
    }
  }
  // Indexed by the position in the options form's combo box: 0 site, 1 initial date, 2 recommended
  // date; another value falls back to site. The action leads the sort so that the records of a
  // group stay together.
  static const QString sortFields[] = {SiteCodeField, InitialDate, RcmDate};
  SortTable(table, {Action, sortFields[SortBy >= 0 && SortBy <= 2 ? SortBy : 0]});
}
