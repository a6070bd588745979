/*
 * Prints the master plan of one item, warehouse item or other planning level as demand, supply and
 * inventory per period. PrepareData validates the options, has FillHeader write the header and
 * runs the metrics service; ReadResult copies the returned rows into plain records.
 * BuildMasterPlanBuckets condenses those records into Buckets, which the report then prints
 * without a data set: RecordCursor counts through them and DetailTexts formats one at a time.
 * Level, the dates, BucketSize and the flags are set by PrepareData and read by the later steps,
 * so they must be valid before FillHeader or ReadResult runs.
 */
#include "plugins/reports/OVMasterPlanReportDefinitionForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "foundation/QSleeper.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVMasterPlanReportOptionForm_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

using report_common::SBefore;
using report_common::SItem;
using report_common::SStartDate;
using report_common::SStartBeforeEnd;
using report_common::SInvalidDate;
using report_common::SNotAvailable;
using report_common::LastRequirementsRunParam;
using report_common::ProjectCode;

// SFullyConstrained is the first of three consecutive messages. FillHeader adds the constraint
// mode to it, which reaches 12918 to 12920.
constexpr int32_t SFullyConstrained = 12918, SValuesShownIn = 12921, SUOM = 12922, SNonaggregatedFamily = 12923,
                  SAggregatedFamily = 12924, SEndDate = 12927, SConstraintType = 12928, SCurrencyValues = 12929,
                  SGroupedBy = 12940, SInvalidItem = 12956, SAggregatedDerivedFrom = 12971;
constexpr int32_t LastPlanningRunParam = 4113;

// PrepareData adds these fields to the data table and ReadResult fetches them by name, so a field
// read there must also be listed here.
const char* const RowFields[] = {"startDate", "ATP", "consumedDemand", "distributedDemand", "distributedSupply",
                                 "inventory", "originalForecast", "producedSupply", "purchasedSupply",
                                 "unconsumedForecast", "CustomerOrderLines", "decreasedDemand", "increasedSupply",
                                 "supplyForSubstitution", "demandForSubstitution", "minLevelQty"};

// The columns: group (on the first column of a group), title, width.
const struct {
  // A group title stands above the column that carries it, and the columns after it with no group
  // belong to it as well.
  const char* group;
  const char* title;
  // Widths are in pixels and add up from the left, so SUPPLY starts at 156 + 5 * 76 = 536 and
  // INVENTORY at 536 + 96 + 4 * 76 = 936.
  int width;
} MasterPlanColumns[] = {
    {"DEMAND", "Date", 156},
    {nullptr, "Original Forecast", 76},
    {nullptr, "Remaining Forecast", 76},
    {nullptr, "Customer Orders", 76},
    {nullptr, "All Other Demand", 76},
    {nullptr, "Total Demand", 76},
    {"SUPPLY", "Manufacturing Orders", 96},
    {nullptr, "Purchase Orders", 76},
    {nullptr, "Distribution Orders", 76},
    {nullptr, "Other Supply Orders", 76},
    {nullptr, "Total Supply", 76},
    {"INVENTORY", "Projected Inventory Balance", 76},
    {nullptr, "Target Inventory", 76},
    {nullptr, "Available to Promise", 76},
    {nullptr, "Cumulative ATP", 76},
};

// The header: caption (none for a line of its own), column and row.
const struct {
  const char* caption;
  // Column 0 is the left half of the page and column 1 the right. The left half uses nine rows,
  // and the height of the header band, 9 * 18 + 10, depends on that number.
  int column, row;
} HeaderLines[] = {
    {"Last Requirements Engine Run Start Date:", 0, 0},
    {"Last Planning Engine Run Start Date:", 0, 1},
    {"Last On-hand Inventory Update:", 0, 2},
    {"Level:", 0, 3},
    {"Date Range:", 0, 4},
    {nullptr, 0, 5},
    {nullptr, 0, 6},
    {nullptr, 0, 7},
    {nullptr, 0, 8},
    {"Item:", 1, 0},
    {"Warehouse:", 1, 1},
    {"Description:", 1, 2},
    {"UOM:", 1, 3},
    {"Project:", 1, 4},
    {"Constraint Time Fence:", 1, 5},
    {"On-hand Quantity:", 1, 6},
};

// An ATP of -1 is a marker for not available, not a quantity. It is stored and passed on
// unchanged, so an exact comparison is enough.
bool IsMinusOne(double value) { return value == -1; }

// A date option: absent, present but no valid date, or the date.
enum class TDateOption { Missing, Invalid, Valid };

}  // namespace

// Condenses rows into one bucket per period in a single pass. The rows must come in ascending date
// order, because only the newest bucket is added to and an earlier one is never reopened.
void BuildMasterPlanBuckets(const std::vector<TOVConstrainedMasterPlanRecord>& rows, TOVGroupMode mode,
                            TOVConstrainedMasterPlanData& buckets) {
  buckets.Clear();
  TDateTime bucketStart = 0;
  TOVConstrainedMasterPlanRecord* bucket = nullptr;
  double cumulativeATP = 0;
  for (const TOVConstrainedMasterPlanRecord& row : rows) {
    // Rounds to the nearest whole day, so that a start slightly off midnight is not assigned to
    // the wrong day: 45000.4 becomes 45000 and 45000.6 becomes 45001.
    const double day = std::trunc(row.StartDate + 0.5);
    // The test for a missing bucket comes first, so the first row opens one whatever its date is.
    if (!bucket || day >= double(GetNextGroupDate(mode, bucketStart))) {
      bucket = buckets.AddRecord();
      // A bucket that follows a dated one starts at the period boundary and not at the day of its
      // first row. The first bucket, and one that follows start 0, take the day of their own row.
      const TDateTime start = bucketStart > 0 ? GetNextGroupDate(mode, bucketStart) : TDateTime(day);
      bucket->StartDate = double(start);
      bucketStart = start;
    }
    // Demand and supply are amounts per row, so a bucket holds their sum.
    bucket->OriginalForecast += row.OriginalForecast;
    bucket->UnconsumedForecast += row.UnconsumedForecast;
    bucket->CustomerOrderLines += row.CustomerOrderLines;
    bucket->DistributedDemand += row.DistributedDemand;
    bucket->ConsumedDemand += row.ConsumedDemand;
    bucket->IncreasedSupply += row.IncreasedSupply;
    bucket->DemandForSubstitution += row.DemandForSubstitution;
    bucket->ProducedSupply += row.ProducedSupply;
    bucket->PurchasedSupply += row.PurchasedSupply;
    bucket->DistributedSupply += row.DistributedSupply;
    bucket->DecreasedDemand += row.DecreasedDemand;
    bucket->SupplyForSubstitution += row.SupplyForSubstitution;
    // Inventory and target level are balances, not movements, so the last row of the period wins.
    // Rows with 10, 7 and 12 leave 12.
    bucket->Inventory = row.Inventory;
    bucket->MinLevelQty = row.MinLevelQty;
    // Rows with ATP 5 and 3 give a bucket ATP of 8 and a cumulative ATP of 8; a row of 4 in the
    // next bucket gives 4 and 12. A single -1 turns both values of its bucket into -1.
    if (!IsMinusOne(bucket->ATP) && !IsMinusOne(cumulativeATP) && !IsMinusOne(row.ATP)) {
      bucket->ATP += row.ATP;
      bucket->CumulativeATP = cumulativeATP + row.ATP;
    } else {
      bucket->ATP = -1;
      bucket->CumulativeATP = -1;
    }
    // The running total crosses bucket borders. Once it is -1 the condition above fails for each
    // later row, so the ATP stays unavailable to the end of the plan.
    cumulativeATP = bucket->CumulativeATP;
  }
}

// Creates the data objects and lays out the bands. The labels are filled later: the header ones by
// FillHeader and ReadResult, the detail ones while printing.
TOVMasterPlanReportDefinitionForm::TOVMasterPlanReportDefinitionForm(TComponent* owner)
    : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Master Plan Report"));
  ServiceTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ServiceTransaction"));
  ServiceTransaction->SetCanCommit(false);
  ServiceTransaction->SetRestartOnErrors(false);
  CMPService = MakeComponent<TOVDBService>(*this, QStringLiteral("CMPService"));
  CMPService->SetServiceName(QStringLiteral("Constrained Master Plan Metrics"));
  CMPService->SetTransaction_(ServiceTransaction);
  QSleeper = new TQSleeper(this);
  QSleeper->SetInterval(1000);
  CMPTable = AddReadOnlyTable(*this, "CMPTable", "BOPAEConstrainedMasterPlan", "primaryPV");
  CMPDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("CMPDataSource"));
  CMPDataSource->SetDataSet(CMPTable);
  CMPDataTable = AddReadOnlyTable(*this, "CMPDataTable", "BOPAEDetailedInventoryData", "PAEDetailedInventoryDataPV");
  // The data rows follow the plan record that CMPTable stands on, which ReadResult sets to the
  // service's result.
  CMPDataTable->SetMasterSource(CMPDataSource);
  for (TOVTable* table : {CMPTable, CMPDataTable}) table->SetTransaction_(ServiceTransaction);
  ItemTable = AddReadOnlyTable(*this, "ItemTable", "BOItem", "primaryPV");
  WarehouseItemTable = AddReadOnlyTable(*this, "WarehouseItemTable", "BOWarehouseItem", "");
  // The item tables read in the service's transaction too, so FillHeader has to finish with them
  // before PrepareData rolls it back.
  for (TOVTable* table : {ItemTable, WarehouseItemTable}) table->SetTransaction_(ServiceTransaction);
  GroupModeLookupDataSet = MakeComponent<TOVEnumWithIDLookupDataSet>(*this, QStringLiteral("GroupModeLookupDataSet"));
  GroupModeLookupDataSet->SetEnumeratedBaseID(460);

  const QFont font = Report->Font;
  const int width = Report->Page().PrintableRect().width();
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 9 * 18 + 10);
  HeaderBand->SetParentBand(Frame.TitleBand);
  // The values of a column start after its widest caption.
  const QFontMetrics captions(ReportBoldFont(font));
  int captionWidths[2] = {};
  for (const auto& line : HeaderLines)
    if (line.caption)
      captionWidths[line.column] =
          std::max(captionWidths[line.column], captions.horizontalAdvance(QString::fromLatin1(line.caption)));
  int index = 0;
  // The captions are collected per half of the page, because PlaceAfter below needs all of them to
  // line up the values behind the widest.
  std::vector<const TQRLabel*> columnCaptions[2];
  for (const auto& line : HeaderLines) {
    const int left = line.column == 0 ? 0 : width / 2;
    const int top = 6 + line.row * 18;
    // A line without a caption starts its value at the left edge of its half.
    int valueLeft = left;
    if (line.caption) {
      columnCaptions[line.column].push_back(AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(index),
                                                           QString::fromLatin1(line.caption), left, top,
                                                           ReportBoldFont(font)));
      valueLeft = left + captionWidths[line.column] + 16;
    }
    // The running index is also the THeaderValue under which FillHeader finds the label, so
    // HeaderLines and that enum must keep the same order.
    HeaderValues[index] =
        AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValueLabel%1").arg(index), QString(), valueLeft, top, font);
    ++index;
  }
  // Placed again as printed, with the fonts of the page.
  index = 0;
  for (const auto& line : HeaderLines) {
    if (line.caption) HeaderValues[index]->PlaceAfter(columnCaptions[line.column], 16);
    ++index;
  }

  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 64);
  // Titles of up to three lines in a smaller face, so that the fifteen columns fit the page.
  QFont titleFont = ReportBoldFont(font);
  titleFont.setPixelSize(11);
  ColumnHeaderBand->Frame.DrawBottom = true;
  ColumnHeaderBand->Color = TColor(0x00DDDDDD);
  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 18);
  int left = 0;
  for (int column = 0; column < ColumnCount; ++column) {
    const auto& spec = MasterPlanColumns[column];
    if (spec.group)
      AddReportLabel(this, ColumnHeaderBand, QStringLiteral("GroupLabel%1").arg(column), QString::fromLatin1(spec.group), left, 2,
            ReportBoldFont(font));
    TQRLabel* title = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(column),
                                     QString::fromLatin1(spec.title), left, 18, titleFont);
    // A fixed width is needed for the title to wrap and for right alignment to have an edge. The 4
    // pixels taken off keep neighbouring columns apart.
    title->AutoSize = false;
    title->WordWrap = true;
    title->Width = spec.width - 4;
    title->Height = 44;
    TQRLabel* text = AddReportLabel(this, DetailBand, QStringLiteral("DetailLabel%1").arg(column), QString(), left, 2, font);
    text->AutoSize = false;
    text->Width = spec.width - 4;
    text->Height = 16;
    // Amounts are right-aligned under right-aligned titles; only the date column stays on the
    // left.
    if (column != cDate) title->Alignment = text->Alignment = taRightJustify;
    DetailLabels[column] = text;
    left += spec.width;
  }

  // Starts each print at the first bucket again, so the same prepared data can be printed more
  // than once.
  Report->BeforePrint = [this](TQuickRep*, bool&) { RecordCursor = 0; };
  // The report asks here for each line until moreData comes back false. The cursor moves on only
  // after the labels are filled, and with no buckets the first request already ends the details.
  Report->OnNeedData = [this](TObject*, bool& moreData) {
    moreData = RecordCursor < Buckets.GetCount();
    if (!moreData) return;
    const QStringList texts = DetailTexts(RecordCursor);
    for (int column = 0; column < ColumnCount; ++column) DetailLabels[column]->SetCaption(texts.value(column));
    ++RecordCursor;
  };
}

// Falls back to the built-in text when the message lookup yields an empty one, so the cell is not
// left blank.
QString TOVMasterPlanReportDefinitionForm::MsgOr(int32_t id, const char* fallback) const {
  const QString text = Msg(id);
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// ShowCurrency decides the format for the amounts of a line, matching the flag that was passed to
// the service.
QString TOVMasterPlanReportDefinitionForm::ValueText(double value) const {
  if (ShowCurrency) return FloatToStrF(value, ffCurrency, 15, FormatSettings().CurrencyDecimals);
  return FloatToString(value, DisplayPrecision, true);
}

// The texts are appended in the order of MasterPlanColumns, since the labels are filled by
// position. A new column needs its entry at the same place in both.
QStringList TOVMasterPlanReportDefinitionForm::DetailTexts(int32_t index) const {
  const TOVConstrainedMasterPlanRecord& b = *Buckets.GetItem(index);
  QStringList texts;
  // Start 0 comes from a row without a start date. It has no day to show, so the text for the time
  // before is printed.
  if (b.StartDate == 0) {
    texts << Msg(SBefore);
  } else {
    QString date = SysDateToDateStr(b.StartDate);
    if (BucketSize != ovgrOneDay) {
      // The last day of a period is the day before the next one starts, cut off at the chosen end.
      // With a start of 45000 and the next period at 45007 that is 45006, or 45004 if EndDate is
      // 45004.
      const double last = std::min(double(GetNextGroupDate(BucketSize, b.StartDate)) - 1, double(EndDate));
      date += QStringLiteral(" - ") + SysDateToDateStr(last);
    }
    texts << date;
  }
  const QString notAvailable = MsgOr(SNotAvailable, "N/A");
  // Two of these columns combine several figures: all other demand adds four kinds of demand, and
  // other supply adds increased supply to supply for substitution.
  texts << ValueText(b.OriginalForecast) << ValueText(b.UnconsumedForecast) << ValueText(b.CustomerOrderLines)
        << ValueText(b.DecreasedDemand + b.DistributedDemand + b.ConsumedDemand + b.DemandForSubstitution)
        << ValueText(b.GetTotalDemand()) << ValueText(b.ProducedSupply) << ValueText(b.PurchasedSupply)
        << ValueText(b.DistributedSupply) << ValueText(b.IncreasedSupply + b.SupplyForSubstitution)
        << ValueText(b.GetTotalSupply()) << ValueText(b.Inventory);
  // A target inventory is shown for level 2, and for level 4 only when the family is aggregated.
  // Otherwise the column reads as not available.
  const bool target = Level == 2 || (Level == 4 && AggregatedFamily);
  texts << (target ? ValueText(b.MinLevelQty) : notAvailable);
  // Both ATP columns are not available under constraint mode 1, whatever the rows hold, and also
  // where the bucket carries the -1 marker.
  for (double atp : {b.ATP, b.CumulativeATP})
    texts << (IsMinusOne(atp) || ConstraintMode == 1 ? notAvailable : ValueText(atp));
  return texts;
}

// Reads the options into the members first and calls the service last. A missing or invalid option
// throws, so the service does not run on incomplete input.
bool TOVMasterPlanReportDefinitionForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  CMPDataTable->Close();
  CMPTable->Close();
  // The level search below stops as soon as Level is set, so it has to start from 0 on each run.
  Level = 0;
  // Adding the fields is done once, and only with a parent transaction present. Otherwise the flag
  // stays false and the next call tries again.
  if (!m_fieldsAdded && ServiceTransaction->GetParentTransaction()) {
    m_fieldsAdded = true;
    CMPTable->AddFieldByName(QStringLiteral("onHandQty"));
    for (const char* field : RowFields) CMPDataTable->AddFieldByName(QString::fromLatin1(field));
    for (const char* field : {"code", "onHandQty"}) ItemTable->AddFieldByName(QString::fromLatin1(field));
    for (const QString& field : {QStringLiteral("code"), QStringLiteral("description"), QStringLiteral("onHandQty"),
                                 QStringLiteral("UOM"), QStringLiteral("siteP.code"), QStringLiteral("warehouseP.uniqueCode"),
                                 QStringLiteral("constraintType"), ProjectCode, QStringLiteral("constraintTimeFence")})
      WarehouseItemTable->AddFieldByName(field);
  }
  auto missing = [this](int32_t caption) {
    return Exception(FmtMsg(SRptProvideValue, VarArrayOf({OleVariant(Msg(caption))})));
  };
  // The first level whose key holds exactly one value is taken. Level counts from 1 while
  // MasterPlanLevels counts from 0, hence the - 1 here and wherever the table is read.
  for (int level = 1; level <= 6 && Level == 0; ++level)
    if (KeyCount(QString::fromLatin1(MasterPlanLevels[level - 1].key)) == 1) Level = level;
  if (Level == 0) throw missing(SItem);
  const TOVMasterPlanLevel& level = MasterPlanLevels[Level - 1];
  const OleVariant id = ValueForKey(QString::fromLatin1(level.key), 0);
  // A null or empty value becomes the invalid id, so it is reported below as an invalid item and
  // not as a failed conversion.
  ItemRecordID = id.IsNull() || id.IsEmpty() ? COVAPIInvalidRecordID : id.ToInteger();
  // The id must also belong to the class of its level. An invalid id is caught first and is not
  // passed to IsA.
  if (ItemRecordID == COVAPIInvalidRecordID || !ServiceTransaction->IsA(level.classNumber, ItemRecordID))
    throw Exception(Msg(SInvalidItem));

  // Tells a missing option from an unusable one, as the two lead to different messages. The target
  // is written only for a valid date, so a failed check leaves the earlier value in place.
  auto date = [this](const char* key, TDateTime& value) {
    const QString name = QString::fromLatin1(key);
    if (KeyCount(name) != 1) return TDateOption::Missing;
    const OleVariant v = ValueForKey(name, 0);
    double day = 0;
    try {
      // A value that cannot be converted is treated like an empty one and goes into the check
      // below as 0.
      if (!v.IsNull() && !v.IsEmpty()) day = v.ToDouble();
    } catch (const Exception&) {
      day = 0;
    }
    if (!std::isfinite(day) || day == COVAPIInvalidDateTime) return TDateOption::Invalid;
    value = day;
    return TDateOption::Valid;
  };
  // The pointers let one loop fill both members. The start date is checked first, so it is the one
  // reported when both are missing.
  for (const auto& [key, value, caption] : {std::tuple{"StartDate", &StartDate, SStartDate},
                                            std::tuple{"EndDate", &EndDate, SEndDate}}) {
    const TDateOption option = date(key, *value);
    if (option == TDateOption::Missing) throw missing(caption);
    if (option == TDateOption::Invalid) throw Exception(Msg(SInvalidDate));
  }
  // Equal dates are refused as well: the end has to lie after the start.
  if (EndDate <= StartDate) throw Exception(Msg(SStartBeforeEnd));

  // Returns the raw value so that the caller picks the conversion. Like the dates, each of these
  // options must hold exactly one value.
  auto flag = [&](const char* key, int32_t caption) {
    const QString name = QString::fromLatin1(key);
    if (KeyCount(name) != 1) throw missing(caption);
    return ValueForKey(name, 0);
  };
  ConstraintMode = flag("ConstraintMode", SConstraintType).ToInteger();
  AggregatedFamily = flag("AggregatedFamily", SAggregatedFamily).ToBool();
  const bool derivedFrom = flag("AggregatedDerivedFrom", SAggregatedDerivedFrom).ToBool();
  ShowCurrency = flag("ShowCurrencyValues", SCurrencyValues).ToBool();
  if (KeyCount(QStringLiteral("BucketSize")) != 1) throw Exception(QStringLiteral("No group mode provided!"));
  // Values outside the known modes are pulled to the nearest one, so 7 becomes 3 and -2 becomes 0,
  // and the cast gets a number from 0 to 3.
  BucketSize = TOVGroupMode(std::clamp(ValueForKey(QStringLiteral("BucketSize"), 0).ToInteger(), 0, 3));

  // The header is written before the rollback, because it still reads the item tables, and after
  // the options, because it shows them.
  FillHeader();

  CMPDataTable->Close();
  CMPTable->Close();
  CMPService->ClearArguments();
  // The tables were closed just before, so the service and the reading of its result begin without
  // anything left over from the header lookups.
  if (ServiceTransaction->GetParentTransaction()) ServiceTransaction->Rollback(true);
  ComPtr<IOVIntlService> intl = IntlService();
  // Only the service gets the end rounded up to whole days. EndDate itself stays as chosen, and
  // the header and the last period still show it. Without the service for regional settings the
  // chosen end is passed as it is.
  const double end = intl ? intl->RoundUpToWholeDays(StartDate, EndDate) : double(EndDate);
  // The arguments are positional, so their order must not change: item, start, end, constraint
  // mode, currency, aggregated family and derived from.
  CMPService->GetArgument(0)->Set_Value(OleVariant(ItemRecordID));
  CMPService->GetArgument(1)->Set_Value(OleVariant::FromDate(StartDate));
  CMPService->GetArgument(2)->Set_Value(OleVariant::FromDate(end));
  CMPService->GetArgument(3)->Set_Value(OleVariant(ConstraintMode));
  CMPService->GetArgument(4)->Set_Value(OleVariant(ShowCurrency));
  CMPService->GetArgument(5)->Set_Value(OleVariant(AggregatedFamily));
  CMPService->GetArgument(6)->Set_Value(OleVariant(derivedFrom));
  // The callback gets the id of the plan record the service produced.
  return RunReportService(CMPService, QSleeper, [this](int32_t resultID) { return ReadResult(resultID); });
}

// Copies the result into records before building the buckets, so printing afterwards works from
// memory and does not touch the tables.
bool TOVMasterPlanReportDefinitionForm::ReadResult(int32_t resultID) {
  CMPTable->Open();
  // The plan record has to be selected before the data table opens, as that table lists the rows
  // of the current plan.
  CMPTable->SetRecordID(resultID);
  // Replaces whatever on-hand quantity FillHeader put there with the one the service calculated.
  HeaderValues[hOnHand]->SetCaption(FloatToString(CMPTable->FieldByName(QStringLiteral("onHandQty"))->AsFloat(),
                                                  DisplayPrecision, true));
  CMPDataTable->Open();
  std::vector<TOVConstrainedMasterPlanRecord> rows;
  TOVTable& data = *CMPDataTable;
  // A null counts as 0 in the sums. This holds for the ATP too: a null there is a zero quantity,
  // and only a stored -1 means not available.
  auto read = [&data](const char* field) {
    TField* f = data.FieldByName(QString::fromLatin1(field));
    return f->IsNull() ? 0.0 : f->AsFloat();
  };
  for (data.First(); !data.Eof(); data.Next()) {
    TOVConstrainedMasterPlanRecord& r = rows.emplace_back();
    TField* start = data.FieldByName(QStringLiteral("startDate"));
    // A row without a start date gets 0, which makes a bucket with start 0 and later prints as the
    // time before.
    r.StartDate = start->IsNull() ? 0.0 : double(start->AsDateTime());
    r.ATP = read("ATP");
    r.ConsumedDemand = read("consumedDemand");
    r.DistributedDemand = read("distributedDemand");
    r.DistributedSupply = read("distributedSupply");
    r.Inventory = read("inventory");
    r.OriginalForecast = read("originalForecast");
    r.ProducedSupply = read("producedSupply");
    r.PurchasedSupply = read("purchasedSupply");
    r.UnconsumedForecast = read("unconsumedForecast");
    r.CustomerOrderLines = read("CustomerOrderLines");
    r.DecreasedDemand = read("decreasedDemand");
    r.IncreasedSupply = read("increasedSupply");
    r.SupplyForSubstitution = read("supplyForSubstitution");
    r.DemandForSubstitution = read("demandForSubstitution");
    r.MinLevelQty = read("minLevelQty");
  }
  // The rows go over in the order the table delivers them, and the grouping depends on that being
  // the order of dates.
  BuildMasterPlanBuckets(rows, BucketSize, Buckets);
  RecordCursor = 0;
  return true;
}

// Writes each header line on each run, with a text or with a blank, so that nothing of an earlier
// report remains. It relies on Level, ItemRecordID, the dates and the flags being set.
void TOVMasterPlanReportDefinitionForm::FillHeader() {
  const QString notAvailable = MsgOr(SNotAvailable, "N/A");
  // The form may be used without a previewer or with a document that lacks the wanted interfaces.
  // Each pointer is therefore tested, and the lines that depend on it show not available.
  ComPtr<IOVOSDocumentForm> document = Previewer() ? Previewer()->GetOSDocumentForm() : nullptr;
  ComPtr<IOVBaseOSDocumentForm> params = document ? QueryTo<IOVBaseOSDocumentForm>(document.get()) : nullptr;
  for (const auto& [value, param] : {std::pair{hLastRequirementsRun, LastRequirementsRunParam},
                                     std::pair{hLastPlanningRun, LastPlanningRunParam}}) {
    const OleVariant v = params ? params->GetParam(param) : OleVariant::Null();
    HeaderValues[value]->SetCaption(v.IsNull() || v.IsEmpty() ? notAvailable : SysDateToDisplayStr(TDateTime(v.ToDouble())));
  }
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  // An unknown update time is represented by the invalid date, so one comparison covers both a
  // missing document and a document without an update.
  const double onHandUpdate = quorvin ? quorvin->Get_LastOnHandUpdate() : COVAPIInvalidDateTime;
  const bool updated = onHandUpdate != COVAPIInvalidDateTime;
  HeaderValues[hLastOnHandUpdate]->SetCaption(updated ? SysDateToDisplayStr(onHandUpdate) : notAvailable);
  HeaderValues[hLevel]->SetCaption(Msg(MasterPlanLevels[Level - 1].text));
  HeaderValues[hDateRange]->SetCaption(SysDateToDateStr(StartDate) + QStringLiteral(" - ") + SysDateToDateStr(EndDate));
  QString groupName;
  // The name of the grouping is only decoration in the header. If the lookup fails it is left
  // empty and the report goes on.
  try {
    if (!GroupModeLookupDataSet->Active()) GroupModeLookupDataSet->Open();
    // The lookup keys start at 1 while the modes start at 0, so mode 3 is looked up as 4.
    groupName = GroupModeLookupDataSet->LookupKey(int32_t(BucketSize) + 1);
  } catch (const std::exception&) {
    groupName.clear();
  }
  HeaderValues[hGroupedBy]->SetCaption(FmtMsg(SGroupedBy, VarArrayOf({OleVariant(groupName)})));
  // The message holds a %s placeholder, which receives the currency symbol or the word for unit of
  // measurement.
  HeaderValues[hValuesShown]->SetCaption(Msg(SValuesShownIn).replace(
      QStringLiteral("%s"), ShowCurrency ? FormatSettings().CurrencyString : Msg(SUOM)));
  // The mode is limited to 0 to 2 so that the sum stays within the three constraint messages: mode
  // 1 gives 12919, and a mode of 5 would give 12920.
  HeaderValues[hConstraint]->SetCaption(Msg(SFullyConstrained + std::clamp(ConstraintMode, 0, 2)));
  // Only levels 3 and 4 show whether the family is aggregated; for the others the line stays
  // empty.
  HeaderValues[hFamily]->SetCaption(Level == 3 || Level == 4
                                        ? Msg(AggregatedFamily ? SAggregatedFamily : SNonaggregatedFamily)
                                        : QString());
  // Emptied first because the branch for warehouse items does not set it. ReadResult fills it once
  // the service has answered.
  HeaderValues[hOnHand]->SetCaption(QString());
  // Levels 2 and 4 are looked up in the warehouse item table, which has the warehouse, unit and
  // project. The other levels have none of these.
  if (Level == 2 || Level == 4) {
    TOVTable& items = *WarehouseItemTable;
    items.Open();
    items.SetRecordID(ItemRecordID);
    auto text = [&items](const QString& field) {
      TField* f = items.FieldByName(field);
      return f->IsNull() ? QString() : f->AsString();
    };
    HeaderValues[hItem]->SetCaption(text(QStringLiteral("code")));
    HeaderValues[hWarehouse]->SetCaption(text(QStringLiteral("warehouseP.uniqueCode")));
    HeaderValues[hDescription]->SetCaption(text(QStringLiteral("description")));
    HeaderValues[hUOM]->SetCaption(text(QStringLiteral("UOM")));
    HeaderValues[hProject]->SetCaption(text(ProjectCode));
    // A fence date needs both constraint type 3 and a known on-hand update to count from, so not
    // available is the starting value.
    QString fence = notAvailable;
    if (items.FieldByName(QStringLiteral("constraintType"))->AsInteger() == 3 && updated)
      fence = SysDateToDateStr(onHandUpdate + items.FieldByName(QStringLiteral("constraintTimeFence"))->AsFloat() / 86400);
    HeaderValues[hTimeFence]->SetCaption(fence);
    items.Close();
  } else {
    // A buyer/planner is no item: its code and on-hand quantity stay empty.
    TOVTable& items = *ItemTable;
    items.Open();
    // The class is tested before the table is moved, since the levels in this branch are not all
    // items.
    if (ServiceTransaction->IsA(14, ItemRecordID)) {
      items.SetRecordID(ItemRecordID);
      HeaderValues[hItem]->SetCaption(items.FieldByName(QStringLiteral("code"))->AsString());
      HeaderValues[hOnHand]->SetCaption(
          FloatToString(items.FieldByName(QStringLiteral("onHandQty"))->AsFloat(), DisplayPrecision, true));
    } else {
      HeaderValues[hItem]->SetCaption(QString());
    }
    for (THeaderValue value : {hWarehouse, hDescription, hUOM, hProject, hTimeFence})
      HeaderValues[value]->SetCaption(notAvailable);
    items.Close();
  }
}
