#pragma once
// The bucket series editor: the series in a list, the current series'
// definition by kind, its periods on a month calendar and in a list; adds
// and deletes series, adds and removes periods of manual series, and has the
// server generate the periods of calendar and fixed-duration series. As the
// detail of a master publishing "BOBucketType.Id" it shows that series.

#include <functional>
#include <memory>

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/buckets/OVBucketDialogs_FRM.h"
#include "plugins/buckets/OVBucketsDatamodule_DM.h"

class TComboBox;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVCalendar;
class TOVContextCompare;
class TOVDBDateTimeEdit;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupComboBox;
class TOVDBMemo;
class TOVDBNavigator;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSpinEdit;
class TTabSheet;

inline const QString BucketsPlugInGUID = QStringLiteral("{E6422F87-E771-11D2-BC94-00805F53AEEF}");
inline const QString BucketsVerbGUID = QStringLiteral("{E6422F86-E771-11D2-BC94-00805F53AEEF}");

class TOVBucketsForm : public TOVDataAppletForm {
  OV_CLASS(TOVBucketsForm, TOVDataAppletForm)
 public:
  explicit TOVBucketsForm(const TOVContainedFormArgs& args);
  ~TOVBucketsForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

  TIniOut* HasPersistentProperties() override { return IniOut; }
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool process) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void TransactionReadOnlyChanged() override;
  void BeforeClose() override;

  void UpdateToolbar();
  void SeriesChanged();
  void ReloadCalendar();
  void ShowMonth(int year, int month);
  void AddSeries();
  void DeleteSeries();
  void Generate();
  void NewPeriod();
  void DeletePeriod();
  void CalendarPopupMenuPopup();
  // The day field shows a number (period types 1 and 4) or a weekday.
  void ShowDayAs(TField* periodType);
  // The calendar moves to the month of the current period of the list.
  void ShowCurrentPeriodsMonth();
  bool IsManualSeries();

  // The dialogs and the question, replaceable (the tests answer them).
  std::function<bool(TOVBucketTypeInfo& info)> RunAddSeriesDialog;
  std::function<bool(TDateTime& from, TDateTime& to, bool& all)> RunGenerateDialog;
  std::function<bool(TDateTime& start)> RunNewPeriodDialog;
  std::function<bool(const QString& question)> Ask;

  // ---- state
  TOVBucketsDatamodule* DataModule = nullptr;
  TDateTime GenerateFrom = 0, GenerateTo = 0;
  bool GenerateAll = false;
  ComPtr<IOVMasterData> Master;
  int32_t LastShownSeries = -1;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  int32_t AddButton = -1, DeleteButton = -1, ToggleButton = -1, GenerateButton = -1;
  bool DayAsWeekday = false;
  int32_t HelpContext = 11400;

  // ---- the form's components
  TPanel* SeriesPanel = nullptr;
  TOVDBGrid* SeriesGrid = nullptr;
  TPanel* CenterPanel = nullptr;
  TPageControl* KindPageControl = nullptr;
  TTabSheet *ManualTabSheet = nullptr, *CalendarTabSheet = nullptr, *FixedDurationTabSheet = nullptr;
  TOVDBLookupComboBox *TimeZoneComboBox = nullptr, *PeriodTypeComboBox = nullptr, *WeekDayComboBox = nullptr;
  TOVDBEdit* DayEdit = nullptr;
  TOVDBDurationEdit *TimeEdit = nullptr, *DurationEdit = nullptr;
  TOVDBDateTimeEdit* ReferenceDateEdit = nullptr;
  TPanel* DescriptionPanel = nullptr;
  TOVDBMemo* DescriptionMemo = nullptr;
  TComboBox* MonthComboBox = nullptr;
  TSpinEdit* YearEdit = nullptr;
  TOVCalendar* Calendar = nullptr;
  TPopupMenu* CalendarPopupMenu = nullptr;
  TMenuItem *NewPeriodMenuItem = nullptr, *DeletePeriodMenuItem = nullptr;
  TPanel* PeriodPanel = nullptr;
  TOVDBNavigator* PeriodNavigator = nullptr;
  TOVDBGrid* PeriodGrid = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString Message(int32_t id);
  bool m_closing = false;
  bool m_loading = true;
};
