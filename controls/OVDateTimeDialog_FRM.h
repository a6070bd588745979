#pragma once
// The modal dialog that picks a date and a time of day: a month calendar with
// a month list, a year edit and buttons for the previous and next month, a
// time picker, OK and Cancel. Dates are kept between 1970-01-02 and
// 2038-01-17. With a registry path set, the dialog opens where the user last
// left it ("ModalDateTimeDialogTop", "ModalDateTimeDialogLeft").

#include "foundation/OVDateFunc_UNT.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Forms.h"

class TBitBtn;
class TButton;
class TCalendar;
class TComboBox;
class TDateTimePicker;
class TGroupBox;
class TPanel;
class TSpinEdit;

// The message of a date out of range, "Invalid Date".
constexpr int32_t SOVInvalidDateMessage = 14671;
// The dates users may pick: 1970-01-02 and 2038-01-17.
constexpr TDateTime OVFirstDate = 25570;
constexpr TDateTime OVLastDate = 50422;

// A date outside the dates users may pick shows "Invalid Date" and gives the
// nearer one; others come back as they are.
OVORVANE20_EXPORT TDateTime CheckedDateTime(TDateTime value);

class OVORVANE20_EXPORT TOVDateTimeDialog : public TForm {
  OV_CLASS(TOVDateTimeDialog, TForm)
 public:
  explicit TOVDateTimeDialog(TComponent* owner);
  // Writes the position once more; a failure is dropped here.
  ~TOVDateTimeDialog() override;

  void SetRegistryRootKey(HKEY key) { m_rootKey = key; }
  // Empty keeps no position.
  void SetRegistryPath(const QString& path) { m_path = path; }
  // 0 is now; a date out of range is corrected with the message.
  void SetDateTime(TDateTime value);
  TDateTime GetDateTime() const;
  bool DisplayTimePanel() const;
  void SetDisplayTimePanel(bool display);

  TCalendar* Calendar() const { return m_calendar; }
  TComboBox* MonthComboBox() const { return m_monthComboBox; }
  TSpinEdit* YearEdit() const { return m_yearEdit; }
  TBitBtn* PreviousBitBtn() const { return m_previousBitBtn; }
  TBitBtn* NextBitBtn() const { return m_nextBitBtn; }
  TDateTimePicker* TimePicker() const { return m_timePicker; }
  TPanel* TimePanel() const { return m_timePanel; }
  TButton* OkButton() const { return m_okButton; }

 protected:
  void DoShow() override;
  void DoClose(TCloseAction& action) override;
  bool CloseQuery() override;

 private:
  void CalendarChange();
  void MonthComboBoxChange();
  void YearEditChange();
  void YearEditKeyDown(QKeyEvent* event);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Runs step unless a synchronisation is already under way.
  template <class F>
  void Synchronise(F&& step);
  // Writes top and left; raises "Cannot open registry:" and the path.
  void SavePosition();

  HKEY m_rootKey;
  QString m_path;
  bool m_synchronising = false;
  TPanel* m_datePanel;
  TGroupBox* m_dateGroupBox;
  TCalendar* m_calendar;
  TBitBtn* m_previousBitBtn;
  TBitBtn* m_nextBitBtn;
  TComboBox* m_monthComboBox;
  TSpinEdit* m_yearEdit;
  TPanel* m_timePanel;
  TGroupBox* m_timeGroupBox;
  TDateTimePicker* m_timePicker;
  TPanel* m_buttonPanel;
  TButton* m_okButton;
  TButton* m_cancelButton;
};
