#pragma once
// The indented bill of material: the exploded components of a warehouse item
// for a manufacturing process, a quantity and a date, one line each with its
// level, code, project, quantity and unit, indented by level.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TDataSource;
class TOVDBService;
class TOVTable;
class TOVTransaction;
class TQSleeper;

class TOVIndentedBOMReportForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVIndentedBOMReportForm, TOVReportDefinitionForm)
 public:
  explicit TOVIndentedBOMReportForm(TComponent* owner);

  // The columns of a line.
  enum TColumn { cLevel, cCode, cProject, cQuantity, cUnit, ColumnCount };
  enum THeaderValue { hItem, hWarehouse, hDate, hProcess, hQuantity, hProject, HeaderValueCount };

  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* GlobalBOMService = nullptr;
  TOVTable* BOMExplosionTable = nullptr;
  TDataSource* BOMDataSource = nullptr;
  TOVTable* BOMItemTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVTable* ManufacturingProcessTable = nullptr;
  TQSleeper* QSleeper = nullptr;
  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* ColumnLabels[ColumnCount] = {};
  TQRLabel* DetailTexts[ColumnCount] = {};

  int32_t Level = 0;
  int32_t ItemRecordID = -1;
  bool IndentQtyUOM = false;
  // Blanks per level.
  int IndentationUnit = 1;
  int ColumnWidths[ColumnCount] = {};

  bool PrepareData() override;
  // The texts of the current component row, by column; none for a row without id.
  QStringList RowTexts() const;
  // Whether the current row's quantity is negative.
  bool NegativeQuantity() const;
  // Measures the columns over all rows and places the labels and texts.
  void ArrangeColumns();

 private:
  bool ReadResult(int32_t resultID);
  bool m_fieldsAdded = false;
};
