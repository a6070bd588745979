/*
 * Prints the exploded components of one item as a table indented by level. PrepareData checks the
 * picked options, fills the header labels and hands the values to the explosion service.
 * ReadResult then points the explosion table at the record the service returns, and the item table
 * follows it as its detail. When printing starts, ArrangeColumns walks the item rows once to size
 * the columns, and after that the detail band takes each line from RowTexts. The tables and the
 * service share one transaction, so the tables are closed before it is rolled back for a new run.
 */
#include "plugins/reports/OVIndentedBOMReportForm_FRM.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "foundation/QSleeper.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/reports/OVReportCommon_UNT.h"

namespace {

using report_common::SItem;
using report_common::SStartDate;
using report_common::SInvalidDate;
using report_common::ItemKeys;
using report_common::ProjectCode;
using report_common::Text;

// Message numbers of the option captions that PrepareData names when a value is missing.
enum : int32_t { SManufacturingProcess = 12949, SQuantity = 12950 };
// The project code is reached through the component's warehouse item, so the path needs the
// reference name in front.
const QString ItemProjectCode = QStringLiteral("warehouseItemP.") + ProjectCode;
// The order must match TColumn, because the constructor indexes the titles by column number.
const char* const ColumnTitles[] = {"Level", "Code", "Project", "Quantity", "Unit of Measurement"};
// A light grey background that marks a negative quantity.
constexpr TColor NegativeColor = TColor(0x00D8D8D8);

}  // namespace

// Builds the tables, the service and the bands once. Positions and widths of the columns set here
// are provisional, since ArrangeColumns replaces them when a print begins.
TOVIndentedBOMReportForm::TOVIndentedBOMReportForm(TComponent* owner) : TOVReportDefinitionForm(owner) {
  SetReportTitle(QStringLiteral("Indented Bill of Material Report"));
  ServiceTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("ServiceTransaction"));
  ServiceTransaction->SetCanCommit(false);
  ServiceTransaction->SetRestartOnErrors(false);
  GlobalBOMService = MakeComponent<TOVDBService>(*this, QStringLiteral("GlobalBOMService"));
  GlobalBOMService->SetServiceName(QStringLiteral("BOM Explosion Metrics"));
  GlobalBOMService->SetTransaction_(ServiceTransaction);
  BOMExplosionTable = AddReadOnlyTable(*this, "BOMExplosionTable", "BOPAEBOMExplosion", "primaryPV");
  BOMDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("BOMDataSource"));
  BOMDataSource->SetDataSet(BOMExplosionTable);
  BOMItemTable = AddReadOnlyTable(*this, "BOMItemTable", "BOPAEBOMExplosionItem", "PAEBOMExplosionItemPV");
  // The item table shows the rows of the explosion record that BOMExplosionTable stands on, so
  // positioning that table selects what is printed.
  BOMItemTable->SetMasterSource(BOMDataSource);
  BOMItemTable->SetRecordCacheSize(100);
  WarehouseItemTable = AddReadOnlyTable(*this, "WarehouseItemTable", "BOWarehouseItem", "");
  ManufacturingProcessTable = AddReadOnlyTable(*this, "ManufacturingProcessTable", "BOManufacturingProcess", "");
  // Reading in the service's own transaction keeps the tables on the same data as the run that
  // produced the result.
  for (TOVTable* table : {BOMExplosionTable, BOMItemTable, WarehouseItemTable, ManufacturingProcessTable})
    table->SetTransaction_(ServiceTransaction);
  QSleeper = new TQSleeper(this);
  QSleeper->SetInterval(1000);
  // The report steps through this table itself and prints one detail band per row, so there is no
  // row cursor to keep here.
  Report->DataSet = BOMItemTable;

  const QFont font = Report->Font;
  const int width = Report->Page().PrintableRect().width();
  HeaderBand = AddReportBand(this, Report, rbChild, QStringLiteral("HeaderBand"), 64);
  HeaderBand->SetParentBand(Frame.TitleBand);
  const char* const headerCaptions[] = {"Item:", "Warehouse/Site:", "Date:", "Manufacturing Process:", "Quantity:",
                                        "Project:"};
  for (int i = 0; i < HeaderValueCount; ++i) {
    // Even indexes go to the left half and odd ones to the right, two to a line. Index 3, for
    // example, gets left = width / 2 and top = 6 + 1 * 18 = 24.
    const int left = (i % 2) * width / 2, top = 6 + (i / 2) * 18;
    AddReportLabel(this, HeaderBand, QStringLiteral("HeaderLabel%1").arg(i), QString::fromLatin1(headerCaptions[i]), left, top,
          ReportBoldFont(font));
    // The index doubles as THeaderValue, so the captions above must stay in the order of that
    // enum.
    HeaderValues[i] = AddReportLabel(this, HeaderBand, QStringLiteral("HeaderValueLabel%1").arg(i), QString(), left + 180, top, font);
  }
  ColumnHeaderBand = AddReportBand(this, Report, rbColumnHeader, QStringLiteral("ColumnHeaderBand"), 22);
  ColumnHeaderBand->Frame.DrawBottom = true;
  ColumnHeaderBand->Color = TColor(0x00DDDDDD);
  DetailBand = AddReportBand(this, Report, rbDetail, QStringLiteral("DetailBand"), 18);
  int left = 0;
  for (int column = 0; column < ColumnCount; ++column) {
    ColumnLabels[column] = AddReportLabel(this, ColumnHeaderBand, QStringLiteral("ColumnLabel%1").arg(column),
                                 QString::fromLatin1(ColumnTitles[column]), left, 3, ReportBoldFont(font));
    ColumnLabels[column]->AutoSize = false;
    ColumnLabels[column]->Width = 120;
    DetailTexts[column] = AddReportLabel(this, DetailBand, QStringLiteral("DetailText%1").arg(column), QString(), left, 1, font);
    DetailTexts[column]->AutoSize = false;
    DetailTexts[column]->Width = 120;
    DetailTexts[column]->Height = 16;
    left += 121;
  }
  // The quantity needs an opaque background, or the colour set for negative amounts would not
  // show.
  DetailTexts[cQuantity]->Transparent = false;
  // Measuring has to wait until the rows are open and IndentQtyUOM is known, which is the case
  // when printing starts.
  Report->BeforePrint = [this](TQuickRep*, bool&) { ArrangeColumns(); };
  DetailBand->BeforePrint = [this](TQRCustomBand*, bool&) {
    const QStringList texts = RowTexts();
    // value() gives an empty string beyond the end of the list, so a row for which RowTexts
    // returns nothing clears the labels instead of repeating the previous line.
    for (int column = 0; column < ColumnCount; ++column) DetailTexts[column]->SetCaption(texts.value(column));
    // The label is reused for each row, so the colour is set in both cases and a grey background
    // does not carry over to the next line.
    DetailTexts[cQuantity]->Color = NegativeQuantity() ? NegativeColor : clWhite;
  };
}

// The list follows the order of TColumn. ArrangeColumns measures these same strings, so any change
// to the text or indentation is reflected in the column widths.
QStringList TOVIndentedBOMReportForm::RowTexts() const {
  TOVTable& row = *BOMItemTable;
  if (!row.Active() || row.IsEmpty() || Text(row, QStringLiteral("id")).isEmpty()) return {};
  const int level = row.FieldByName(QStringLiteral("lowLevelCode"))->AsInteger();
  // Level 2 is the outermost level printed and gets no indentation. With an IndentationUnit of 5,
  // level 4 gets (4 - 2) * 5 = 10 blanks. The lower bound of 0 covers levels below 2.
  const QString indent(std::max(0, (level - 2) * IndentationUnit), QLatin1Char(' '));
  TField* quantity = row.FieldByName(QStringLiteral("quantity"));
  // A missing quantity prints as blank, which keeps it distinct from a real zero.
  const QString amount = quantity->IsNull() ? QString() : FloatToString(quantity->AsFloat(), DisplayPrecision, true);
  const QString unit = Text(row, QStringLiteral("warehouseItemP.UOM"));
  return {indent + QString::number(level), indent + Text(row, QStringLiteral("warehouseItemP.code")),
          indent + Text(row, ItemProjectCode), IndentQtyUOM ? indent + amount : amount,
          IndentQtyUOM ? indent + unit : QStringLiteral(" ") + unit};
}

// A null quantity is not negative, so its cell stays white.
bool TOVIndentedBOMReportForm::NegativeQuantity() const {
  TOVTable& row = *BOMItemTable;
  if (!row.Active() || row.IsEmpty()) return false;
  TField* quantity = row.FieldByName(QStringLiteral("quantity"));
  return !quantity->IsNull() && quantity->AsFloat() < 0;
}

// Widths start from the bold titles and grow to the widest text of the rows. IndentationUnit must
// be set before the rows are walked, because RowTexts uses it to build the strings being measured.
void TOVIndentedBOMReportForm::ArrangeColumns() {
  const QFontMetrics header(ColumnLabels[cLevel]->Font);
  const QFontMetrics detail(DetailTexts[cLevel]->Font);
  for (int column = 0; column < ColumnCount; ++column)
    ColumnWidths[column] = header.horizontalAdvance(ColumnLabels[column]->Caption()) + 8;
  const int blank = std::max(1, detail.horizontalAdvance(QLatin1Char(' ')));
  // The indentation is made of blanks, so about 20 pixels per level are converted to a number of
  // them. A blank 3 pixels wide gives 20 / 3 = 6.67, rounded to 7; a very wide one still gives at
  // least 1.
  IndentationUnit = std::max(1, int(std::lround(20.0 / blank)));
  TOVTable& rows = *BOMItemTable;
  if (rows.Active()) {
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const QStringList texts = RowTexts();
      for (int column = 0; column < texts.size() && column < ColumnCount; ++column)
        ColumnWidths[column] = std::max(ColumnWidths[column], detail.horizontalAdvance(texts[column]));
    }
    // The walk leaves the table at its end, so it is put back on the first row for the printing
    // that follows.
    rows.First();
  }
  // Indentation is leading blanks and is visible only in left-aligned text. Without it the amounts
  // are right-aligned so that they line up.
  DetailTexts[cQuantity]->Alignment = IndentQtyUOM ? taLeftJustify : taRightJustify;
  DetailTexts[cQuantity]->AutoSize = IndentQtyUOM;
  int left = 0;
  for (int column = 0; column < ColumnCount; ++column) {
    TQRLabel* label = ColumnLabels[column];
    // Each column starts one pixel after the previous one ends. With measured widths of 40 and 60,
    // the first lies at 0 with width 48 and the second at 49 with width 68.
    label->Left = left;
    label->Width = ColumnWidths[column] + 8;
    DetailTexts[column]->Left = label->Left;
    DetailTexts[column]->Width = label->Width;
    left = label->Left + label->Width + 1;
  }
}

// Options are checked in a fixed order and the first one missing or invalid ends the run with an
// exception, before the service is called.
bool TOVIndentedBOMReportForm::PrepareData() {
  TOVReportDefinitionForm::PrepareData();
  BOMItemTable->Close();
  BOMExplosionTable->Close();
  // The search for the item key below runs only while Level is 0, so the level of an earlier run
  // must be cleared.
  Level = 0;
  // Fields and filter may be added only once. The flag is set inside the condition, so a call made
  // without a parent transaction leaves the work to a later call.
  if (!m_fieldsAdded && ServiceTransaction->GetParentTransaction()) {
    m_fieldsAdded = true;
    for (const QString& field : {QStringLiteral("id"), QStringLiteral("quantity"), QStringLiteral("lowLevelCode"),
                                 QStringLiteral("warehouseItemP"), QStringLiteral("warehouseItemP.code"),
                                 QStringLiteral("warehouseItemP.UOM"), ItemProjectCode})
      BOMItemTable->AddFieldByName(field);
    // Only rows with a low level code above 1 are read, which is why RowTexts counts its
    // indentation from level 2.
    AddOVFilter(*BOMItemTable, QStringLiteral("lowLevelCode"), ovapicoGreater, OleVariant(int32_t(1)));
    for (const QString& field : {QStringLiteral("siteP"), QStringLiteral("warehouseP.uniqueCode"), QStringLiteral("code"),
                                 ProjectCode})
      WarehouseItemTable->AddFieldByName(field);
    ManufacturingProcessTable->AddFieldByName(QStringLiteral("code"));
  }
  // Builds the exception but leaves throwing to the caller, so each check reads as a single
  // statement.
  auto missing = [this](int32_t caption) {
    return Exception(FmtMsg(SRptProvideValue, VarArrayOf({OleVariant(Msg(caption))})));
  };
  // The first key holding exactly one value decides the level. A key with several values counts as
  // not given.
  for (int level = 1; level <= 6 && Level == 0; ++level)
    if (KeyCount(QString::fromLatin1(ItemKeys[level - 1])) == 1) {
      Level = level;
      ItemRecordID = ValueForKey(QString::fromLatin1(ItemKeys[level - 1]), 0).ToInteger();
    }
  if (Level == 0) throw missing(SItem);
  if (KeyCount(QStringLiteral("StartDate")) != 1) throw missing(SStartDate);
  const OleVariant dateValue = ValueForKey(QStringLiteral("StartDate"), 0);
  // Null, empty and unconvertible values all become 0, so a bad date reaches the check below and
  // no conversion error escapes.
  double date = 0;
  try {
    if (!dateValue.IsNull() && !dateValue.IsEmpty()) date = dateValue.ToDouble();
  } catch (const Exception&) {
    date = 0;
  }
  if (!std::isfinite(date) || date == COVAPIInvalidDateTime) throw Exception(Msg(SInvalidDate));
  if (KeyCount(QStringLiteral("SourcingProcess")) != 1) throw missing(SManufacturingProcess);
  const int32_t process = ValueForKey(QStringLiteral("SourcingProcess"), 0).ToInteger();
  if (KeyCount(QStringLiteral("Quantity")) != 1) throw missing(SQuantity);
  const double quantity = ValueForKey(QStringLiteral("Quantity"), 0).ToDouble();
  // This option is not required. Without a single value the flag keeps its current setting, which
  // is false in a new form.
  if (KeyCount(QStringLiteral("IndentQtyUOM")) == 1) IndentQtyUOM = ValueForKey(QStringLiteral("IndentQtyUOM"), 0).ToBool();

  // The lookups below may be skipped, so the captions are emptied first and no value of an earlier
  // run stays in the header.
  for (TQRLabel* value : HeaderValues) value->SetCaption(QString());
  HeaderValues[hDate]->SetCaption(SysDateToDateStr(date));
  HeaderValues[hQuantity]->SetCaption(FloatToString(quantity, DisplayPrecision, true));
  WarehouseItemTable->Open();
  // The table is moved only to a record of the expected class. For other items the three captions
  // stay empty, yet the id still goes to the service.
  if (ServiceTransaction->IsA(17, ItemRecordID)) {
    WarehouseItemTable->SetRecordID(ItemRecordID);
    HeaderValues[hItem]->SetCaption(Text(*WarehouseItemTable, QStringLiteral("code")));
    HeaderValues[hWarehouse]->SetCaption(Text(*WarehouseItemTable, QStringLiteral("warehouseP.uniqueCode")));
    HeaderValues[hProject]->SetCaption(Text(*WarehouseItemTable, ProjectCode));
  }
  WarehouseItemTable->Close();
  ManufacturingProcessTable->Open();
  if (ServiceTransaction->IsA(77, process)) {
    ManufacturingProcessTable->SetRecordID(process);
    HeaderValues[hProcess]->SetCaption(Text(*ManufacturingProcessTable, QStringLiteral("code")));
  }
  ManufacturingProcessTable->Close();

  BOMItemTable->Close();
  BOMExplosionTable->Close();
  GlobalBOMService->ClearArguments();
  // The rollback comes after the header lookups and with the tables closed, so the service and the
  // reading of its result start afresh.
  if (ServiceTransaction->GetParentTransaction()) ServiceTransaction->Rollback(true);
  // The arguments are positional: item, process, quantity, date and a fixed true.
  GlobalBOMService->GetArgument(0)->Set_Value(OleVariant(ItemRecordID));
  GlobalBOMService->GetArgument(1)->Set_Value(OleVariant(process));
  GlobalBOMService->GetArgument(2)->Set_Value(OleVariant(quantity));
  GlobalBOMService->GetArgument(3)->Set_Value(OleVariant::FromDate(date));
  GlobalBOMService->GetArgument(4)->Set_Value(OleVariant(true));
  // ReadResult is handed over as the callback that receives the id of the explosion record.
  return RunReportService(GlobalBOMService, QSleeper, [this](int32_t resultID) { return ReadResult(resultID); });
}

bool TOVIndentedBOMReportForm::ReadResult(int32_t resultID) {
  // The master table is positioned before the item table is opened, so the items read belong to
  // this result.
  BOMExplosionTable->Open();
  BOMExplosionTable->SetRecordID(resultID);
  BOMItemTable->Open();
  return true;  // an explosion without components still prints its header
}
