#pragma once
// The Data Browser: the custom data browser with a class selector, an index
// selector, a statistics bar, options, drill-down targets for every browsable
// class and relation, and an export of the shown grid to a spreadsheet file.

#include <memory>

#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVCustomDataBrowser_FRM.h"
#include "plugins/presalesutilities/OVClassSelector.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;

class TOVDataBrowserOptions : public TOVOptionsFormCallback {
  OV_CLASS(TOVDataBrowserOptions, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;
  bool ShowUniqueCode = false;
  bool ValidateOnPost = true;
};

class TOVDataBrowserOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVDataBrowserOptionsForm, TOVOptionsForm)
 public:
  explicit TOVDataBrowserOptionsForm(const TOVContainedFormArgs& args);
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void Modify() { SetDirty(true); }

  TCheckBox* ShowUniqueCodeCheckBox = nullptr;
  TCheckBox* ValidateOnPostCheckBox = nullptr;
};

class TOVDataBrowserForm : public TOVCustomDataBrowserForm {
  OV_CLASS(TOVDataBrowserForm, TOVCustomDataBrowserForm)
 public:
  explicit TOVDataBrowserForm(const TOVContainedFormArgs& args);
  ~TOVDataBrowserForm() override;

  // 0 free browsing, 1 one class given by context, 2 master-detail given by context.
  virtual void SetBrowseMode(int mode);
  virtual void FillClassList();
  virtual void FillClassTree();
  virtual QString GetVerbGUID();

  void BuildDetailFields() override;
  void SelectClass(TOVClassDetails* details) override;
  void UpdateCaption() override;
  bool GetShowIDColumn() override { return true; }
  bool GetShowUniqueCode() override { return Options->ShowUniqueCode; }
  void ClearClass() override;
  void ChooseColumns() override;
  void DetailStateChanged(TDataSource* source) override;
  void DetailDataChanged(TDataSource* source) override;

  void SaveClassContext() override;
  void LoadClassContext() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void ResyncContext(IOVMasterData* master, const QString& context) override;
  QString GetBookmarkState() override;
  void TransactionRefreshed() override;
  // An image per browsable class and one per own relation index of it.
  static void RequiredKeys(TOVRequiredKeysList& list);

  // The grid's columns and records into a new spreadsheet file, opened with
  // the desktop's program; the path of the file.
  QString ExportToExcel();
  void ShowOptions();
  void ClearStatistics();
  void UpdateStatistics();

  int BrowseMode() const { return m_mode; }
  bool PickerRememberedVisible() const { return m_pickerVisible; }

  std::unique_ptr<TOVClassSelector> Picker;
  TComboBox* IndexComboBox = nullptr;
  TOVAppletTool* StatisticsAppletTool = nullptr;
  TLabel* RecordCountLabel = nullptr;
  TEdit* RecordCountEdit = nullptr;
  TLabel* FieldCountLabel = nullptr;
  TEdit* FieldCountEdit = nullptr;
  std::unique_ptr<TOVDataBrowserOptions> Options;

  int32_t ClassSelectorButton = -1;
  int32_t StatisticsButton = -1;
  int32_t ExportButton = -1;
  int32_t ImportButton = -1;
  int32_t OptionsButton = -1;

 protected:
  void AfterConstruction() override;

 private:
  void ShowPicker(bool visible);
  void IndexComboBoxChange();

  int m_mode = 0;
  bool m_pickerVisible = true;
  bool m_excelAvailable = false;
  QString m_appletName;
};
