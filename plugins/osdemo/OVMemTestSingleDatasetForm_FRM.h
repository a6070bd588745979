#pragma once
// A data applet with one table of warehouse items, closed at first, that
// the user opens and closes by hand ("Open Table", "Close Table") to see
// that the table leaves no memory behind.

#include "osframework/OVDataAppletForm_FRM.h"

class TButton;
class TDataSource;
class TOVDBGrid;
class TOVTable;
class TPanel;

class TOVMemTestSingleDatasetForm : public TOVDataAppletForm {
  OV_CLASS(TOVMemTestSingleDatasetForm, TOVDataAppletForm)
 public:
  explicit TOVMemTestSingleDatasetForm(const TOVContainedFormArgs& args);

  TPanel* TopPanel = nullptr;
  TButton* OpenTableButton = nullptr;
  TButton* CloseTableButton = nullptr;
  TOVDBGrid* OVDBGrid1 = nullptr;
  TDataSource* DataSource1 = nullptr;
  TOVTable* OVTable1 = nullptr;
};
