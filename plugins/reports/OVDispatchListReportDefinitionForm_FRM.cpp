/*
 * Builds and fills a printed list of operation steps. The constructor lays out the bands and texts
 * over one table; PrepareData then turns the chosen options into filters and header captions and
 * opens that table for the report to walk. Printing pulls values back through FieldText, which
 * serves the group expressions as well as the data texts, so groups split on the same text that is
 * printed. The sort order set in PrepareData has to match the nesting of the group bands. Bad
 * dates and an empty result end as exceptions carrying a message.
 */
#include "plugins/reports/OVDispatchListReportDefinitionForm_FRM.h"

#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVDispatchListReportOptionForm_FRM.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::SNone;
using report_common::SStartBeforeEnd;
using report_common::SInvalidDate;

constexpr int32_t SDateRange = 12931;
constexpr int32_t SNoDataForOptions = 12932;

const QString SiteCode = QStringLiteral("plannedSupplyOrderP.warehouseItemP.siteP.code");
const QString SiteDescription = QStringLiteral("plannedSupplyOrderP.warehouseItemP.siteP.description");
const QString ResourceCode = QStringLiteral("actualResourceAssignmentP.resourceP.code");
const QString ResourceDescription = QStringLiteral("actualResourceAssignmentP.resourceP.description");
const QString ItemCode = QStringLiteral("plannedSupplyOrderP.warehouseItemP.code");
const QString OrderProjectCode =
    QStringLiteral("plannedSupplyOrderP.warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString PlannedStart = QStringLiteral("plannedStartDate");
const QString Quantity = QStringLiteral("qtyToSupply");

// FieldText looks a field up here to decide that it prints as a day without a time. A date column
// added to Columns() needs its path here too, or it prints as the field's plain string.
const QStringList DateFields = {QStringLiteral("plannedStartDate"), QStringLiteral("plannedDate"),
                                QStringLiteral("dueStartDate"), QStringLiteral("dueDate")};

// The columns: title, field, left and width in report pixels.
struct TColumnSpec {
  const char* title;
  QString field;
  int left, width;
};
// Headings and detail texts are both made from this one list, so they stay aligned. A column
// starts at least 4 pixels after the end of the one before: the first covers 0 to 100 and the
// second starts at 104. The last ends at 1144 + 100 = 1244. A field named here must also be added
// in PrepareData, or its cells stay blank.
const std::vector<TColumnSpec>& Columns() {
  static const std::vector<TColumnSpec> columns = {
      {"Planned Start Date", QStringLiteral("plannedStartDate"), 0, 100},
      {"Planned End Date", QStringLiteral("plannedDate"), 104, 100},
      {"Due Start Date", QStringLiteral("dueStartDate"), 208, 90},
      {"Due End Date", QStringLiteral("dueDate"), 302, 90},
      {"Item", ItemCode, 396, 130},
      {"Project", OrderProjectCode, 530, 90},
      {"Item Description", QStringLiteral("plannedSupplyOrderP.warehouseItemP.description"), 624, 250},
      {"Quantity", Quantity, 878, 80},
      {"UOM", QStringLiteral("plannedSupplyOrderP.warehouseItemP.UOM"), 966, 50},
      {"Supply Order", QStringLiteral("plannedSupplyOrderP.code"), 1020, 120},
      {"SO Step", QStringLiteral("code"), 1144, 100},
  };
  return columns;
}

}  // namespace

TOVDispatchListReportDefinitionForm::TOVDispatchListReportDefinitionForm(TComponent* owner)
    : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Dispatch List by Resource/Site"));
  OperationStepTable = MakeComponent<TOVTable>(*this, QStringLiteral("OperationStepTable"));
  OperationStepTable->SetTableName(QStringLiteral("BOOperationStep"));
  OperationStepTable->SetUserDefinedFields(false);
  OperationStepTable->SetReadOnly(true);
  // The table has to exist before the bands are filled, because DataText hands it to the texts it
  // makes.
  Report->DataSet = OperationStepTable;

  const QFont font = Report->Font;
  const int width = Report->Page().PrintableRect().width();
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 44);
  HeaderBand->SetParentBand(Frame.TitleBand);
  // Makes a bold caption and, 110 pixels to its right, an empty value label, and returns the
  // latter. "Site" gives SiteLabel and SiteValueLabel. PrepareData fills the values on each run.
  auto header = [&](const char* name, const char* caption, int left, int top) {
    AddReportLabel(this, HeaderBand, QString::fromLatin1(name) + QStringLiteral("Label"), QString::fromLatin1(caption), left,
          top, ReportBoldFont(font));
    TQRLabel* value =
        AddReportLabel(this, HeaderBand, QString::fromLatin1(name) + QStringLiteral("ValueLabel"), QString(), left + 110, top, font);
    return value;
  };
  SiteValueLabel = header("Site", "Site:", 0, 4);
  ResourceValueLabel = header("Resource", "Resource:", width / 2, 4);
  ItemValueLabel = header("Item", "Item:", 0, 24);
  PlannedDateValueLabel = header("PlannedDate", "Planned Date:", width / 2, 24);

  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 36);
  ColumnHeaderBand->Frame.DrawBottom = true;
  ColumnHeaderBand->Color = TColor(0x00DDDDDD);
  int column = 0;
  for (const TColumnSpec& spec : Columns()) {
    // The counter is raised before use, so the names run from ColumnLabel1; the detail loop
    // numbers its texts the same way.
    TQRLabel* title = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(++column),
                            QString::fromLatin1(spec.title), spec.left, 2, ReportBoldFont(font));
    // Two lines where the title is wider than its column.
    title->AutoSize = false;
    title->WordWrap = true;
    title->Width = spec.width;
    title->Height = 32;
    // Matches the alignment of the numbers in the detail band, which is set by the same test
    // below.
    if (spec.field == Quantity) title->Alignment = taRightJustify;
  }

  SiteGroupBand = AddReportBand(this, Report, rbGroupHeader, QStringLiteral("SiteGroupBand"), 24);
  SiteGroupBand->Expression = [this] { return FieldText(SiteCode); };
  AddReportLabel(this, SiteGroupBand, QStringLiteral("SiteGroupLabel"), QStringLiteral("Site: "), 0, 4, ReportBoldFont(font));
  DataText(SiteGroupBand, QStringLiteral("SiteCodeText"), SiteCode, 60, 200)->SetFont(ReportBoldFont(font));
  AddReportLabel(this, SiteGroupBand, QStringLiteral("SiteDescriptionLabel"), QStringLiteral("Description: "), 300, 4, ReportBoldFont(font));
  DataText(SiteGroupBand, QStringLiteral("SiteDescriptionText"), SiteDescription, 400, 400)->SetFont(ReportBoldFont(font));
  SiteGroupFooterBand = AddReportBand(this, Report, rbGroupFooter, QStringLiteral("SiteGroupFooterBand"), 8);
  SiteGroupBand->FooterBand = SiteGroupFooterBand;

  ResourceGroupBand = AddReportBand(this, Report, rbGroupHeader, QStringLiteral("ResourceGroupBand"), 22);
  // The site is part of the key so that a resource found at two sites starts a new group at the
  // second. The zero character keeps the two codes apart: without it, site "A1" with resource "2"
  // and site "A" with resource "12" would both give "A12" and run together.
  ResourceGroupBand->Expression = [this] { return FieldText(SiteCode) + QChar(0) + FieldText(ResourceCode); };
  AddReportLabel(this, ResourceGroupBand, QStringLiteral("ResourceGroupLabel"), QStringLiteral("Resource:"), 20, 4, ReportBoldFont(font));
  DataText(ResourceGroupBand, QStringLiteral("ResourceCodeText"), ResourceCode, 100, 180);
  AddReportLabel(this, ResourceGroupBand, QStringLiteral("ResourceDescriptionLabel"), QStringLiteral("Description:"), 300, 4,
        ReportBoldFont(font));
  DataText(ResourceGroupBand, QStringLiteral("ResourceDescriptionText"), ResourceDescription, 400, 400);
  ResourceGroupFooterBand = AddReportBand(this, Report, rbGroupFooter, QStringLiteral("ResourceGroupFooterBand"), 6);
  ResourceGroupBand->FooterBand = ResourceGroupFooterBand;

  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 18);
  column = 0;
  for (const TColumnSpec& spec : Columns()) {
    TQRDBText* text = DataText(DetailBand, QStringLiteral("DetailText%1").arg(++column), spec.field, spec.left, spec.width);
    if (spec.field == Quantity) text->Alignment = taRightJustify;
  }
}

// Makes one text bound to the step table. Its OnPrint handler replaces the shown string with the
// result of FieldText, so dates, quantities and nulls follow the rules there. The form owns the
// text.
TQRDBText* TOVDispatchListReportDefinitionForm::DataText(TQRCustomBand* band, const QString& name,
                                                         const QString& field, int left, int width) {
  auto* text = new TQRDBText(this);
  text->SetName(name);
  text->SetParentBand(band);
  text->DataSet = OperationStepTable;
  text->DataField = field;
  text->SetFont(Report->Font);
  text->AutoSize = false;
  text->Left = left;
  // In the 18 pixel detail band a top of 2 plus the height of 16 fills the band exactly; the group
  // bands are taller and match their captions at 4.
  text->Top = band->BandType() == rbDetail ? 2 : 4;
  text->Width = width;
  text->Height = 16;
  text->Transparent = true;
  // The field path is captured by copy, since the handler runs long after the caller's string may
  // be gone.
  text->OnPrint = [this, field](TQRDBText*, QString& shown) { shown = FieldText(field); };
  return text;
}

// Gives the printable text of a field in the current row. A closed table, an unknown field, a null
// or a value that fails to convert gives an empty string, so one bad value blanks a cell and does
// not stop the report.
QString TOVDispatchListReportDefinitionForm::FieldText(const QString& name) const {
  TField* field = OperationStepTable->Active() ? OperationStepTable->FindField(name) : nullptr;
  if (!field || field->IsNull()) return QString();
  try {
    if (DateFields.contains(name)) {
      // Rounding down drops the time: 45000.75 becomes day 45000. Day 0 stands for no date and
      // prints as blank.
      const double day = std::floor(field->AsDateTime());
      return day == 0 ? QString() : SysDateToDateStr(day);
    }
    if (name == Quantity) return FloatToString(field->AsFloat(), DisplayPrecision, true);
    return field->AsString();
  } catch (const Exception&) {
    return QString();
  }
}

// Returns false, with the table closed, when there is no options context, and true once the table
// is open with at least one row. The table is closed first because fields, sorting and filter are
// set before it is opened.
bool TOVDispatchListReportDefinitionForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  OperationStepTable->Close();
  // The fields are known once the table has its transaction.
  if (!m_fieldsAdded && OperationStepTable->Transaction()) {
    // The fields and the sort order stay on the table between runs, so they are added once.
    // Without a transaction the flag stays false and the next run tries again.
    m_fieldsAdded = true;
    for (const QString& field :
         {QStringLiteral("plannedSupplyOrderP.code"), QStringLiteral("plannedSupplyOrderP.warehouseItemP.UOM"),
          QStringLiteral("code"), QStringLiteral("id"), QStringLiteral("dueDate"), QStringLiteral("plannedDate"), Quantity,
          QStringLiteral("dueStartDate"), PlannedStart, ItemCode,
          QStringLiteral("plannedSupplyOrderP.warehouseItemP.description"), SiteDescription, SiteCode, OrderProjectCode,
          ResourceCode, ResourceDescription})
      OperationStepTable->AddFieldByName(field);
    // By site, then resource, then planned start: each resource of a site is one group.
    TOVSortFields sort(OperationStepTable);
    // The first two sort fields must follow the nesting of the group bands. Otherwise the same
    // site or resource would come up in several separate groups.
    for (const QString& field : {SiteCode, ResourceCode, PlannedStart}) sort.Add()->SetFieldName(field);
    OperationStepTable->SetSortFields(sort);
  }
  // Conditions from an earlier run would otherwise add up with the new ones.
  OperationStepTable->Filter().Clear();
  if (!OptionsContext()) return false;
  const QString none = Msg(SNone);
  const struct {
    const QString& key;
    const QString& path;
    TQRLabel* shown;
  } equals[] = {{DispatchSiteKey, SiteCode, SiteValueLabel},
                {DispatchResourceKey, ResourceCode, ResourceValueLabel},
                {DispatchItemKey, ItemCode, ItemValueLabel}};
  for (const auto& option : equals) {
    // No entry under a key means no limit: no filter is added and the header shows the "none"
    // message.
    if (KeyCount(option.key) == 1) {
      const OleVariant value = ValueForKey(option.key, 0);
      TOVFieldFilterNode* node = AddOVFilter(*OperationStepTable, option.path, ovapicoEqual, value);
      node->ExactMatch = true;
      option.shown->SetCaption(value.ToString());
    } else {
      option.shown->SetCaption(none);
    }
  }
  // A range arrives as two entries under one key, a lower and an upper bound, as the option form
  // publishes it.
  if (KeyCount(DispatchPlannedStartKey) == 2) {
    double start = 0, end = 0;
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t op = OperatorForKey(DispatchPlannedStartKey, i);
      const OleVariant value = ValueForKey(DispatchPlannedStartKey, i);
      bool ok = !value.IsNull() && !value.IsEmpty();
      double day = 0;
      if (ok) {
        try {
          day = value.ToDouble();
        } catch (const Exception&) {
          ok = false;
        }
      }
      // A missing, unconvertible, non-finite or non-positive day ends in the same message. The
      // finite test is needed on its own because a NaN would pass the comparison with 0.
      if (!ok || !std::isfinite(day) || day <= 0) throw Exception(Msg(SInvalidDate));
      // The position in this array is the operator code: 3 gives greater-or-equal and 2 gives
      // less. The clamp keeps an unexpected code inside the array.
      static const TOVAPIConditionOperator operators[] = {ovapicoEqual, ovapicoGreater, ovapicoLess,
                                                          ovapicoGreaterOrEqual, ovapicoLessOrEqual};
      AddOVFilter(*OperationStepTable, PlannedStart, operators[std::clamp(op, 0, 4)], OleVariant::FromDate(day));
      if (op == 3) start = day;
      else end = day;
    }
    // The upper bound is the day after the last one chosen, so a single day passes as 45000 and
    // 45001. An end one day before the start gives 45000 twice and is refused.
    if (start >= end) throw Exception(Msg(SStartBeforeEnd));
    PlannedDateValueLabel->SetCaption(
        FmtMsg(SDateRange, VarArrayOf({OleVariant(SysDateToDateStr(start)), OleVariant(SysDateToDateStr(end))})));
  } else {
    PlannedDateValueLabel->SetCaption(none);
  }
  OperationStepTable->Open();
  if (OperationStepTable->IsEmpty()) throw Exception(Msg(SNoDataForOptions));
  return true;
}
