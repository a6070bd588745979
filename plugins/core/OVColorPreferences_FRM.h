#pragma once
// The colour preference pages: a list of the colour preferences of one
// category (or all), each with its swatch, edited with the colour dialog and
// put back to its default; a separator line between categories. Fixed
// colours take only their default. The lateness page adds the lateness
// threshold and granularity, the constraint page the constraint horizon and
// whether constraints are shown. A stored colour that is no number shows the
// default colour.

#include <memory>
#include <vector>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVPreferencesForm_FRM.h"
#include "platform/vcl/ListCtrls.h"

class TButton;
class TCheckBox;
class TColorDialog;
class TGroupBox;
class TLabel;
class TOVDurationEdit;

inline const QString LatenessThresholdPreference =
    QStringLiteral("{BDD636B4-5E41-11D2-9BCE-00805F4955AC} Lateness Threshold");
inline const QString LatenessGranularityPreference =
    QStringLiteral("{BDD636B5-5E41-11D2-9BCE-00805F4955AC} Lateness Granularity");
inline const QString ConstraintHorizonPreference =
    QStringLiteral("{79DC4E22-690D-11D2-9BCF-00805F4955AC} Constraint Horizon");
inline const QString ConstraintEnabledPreference =
    QStringLiteral("{79DC4E23-690D-11D2-9BCF-00805F4955AC} Constraint Enabled");

// One swatch line of a colour list: the fill of the line, the swatch, the
// caption, a focus frame around the swatch when selected and, when asked, a
// separator in separatorColor along the top edge.
void DrawColorListEntry(QWidget& list, QPainter& canvas, const TRect& rect, TOwnerDrawState state, TColor color,
                        const QString& caption, bool separator, TColor separatorColor);

struct TOVColorPrefsInfos {
  OleVariant Key;
  TColor Color = 0;
};

class TOVColorPreferencesForm : public TOVPreferencesForm {
  OV_CLASS(TOVColorPreferencesForm, TOVPreferencesForm)
 public:
  explicit TOVColorPreferencesForm(const TOVContainedFormArgs& args);
  ~TOVColorPreferencesForm() override;

  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;
  void GetControlsArea(int32_t& width, int32_t& height) override;
  // The display preferences, but the page's durations stay in whole days.
  void EnforcePreferences() override;

  // The category listed; 0 for all.
  virtual int32_t GetCategory() { return 0; }
  virtual OleVariant GetPrefKey(int32_t index);
  virtual QString GetPrefCaption(int32_t index);
  virtual TColor GetPrefDefaultColor(int32_t index);

  void ColorPrefsChooseColorButtonClick(TObject* sender);
  void DefaultColorButtonClick(TObject* sender);
  void ColorListBoxClick(TObject* sender);
  void ColorListBoxDblClick(TObject* sender);
  void ColorListBoxDrawItem(TWinControl* control, QPainter& canvas, int index, const TRect& rect,
                            TOwnerDrawState state);

  // The entry of list row i.
  TOVColorPrefsInfos& Entry(int i) { return *m_entries[size_t(i)]; }

  TListBox* ColorListBox;
  TButton* ColorPrefsChooseColorButton;
  TButton* DefaultColorButton;
  TColorDialog* ColorDialog;

 protected:
  void AfterConstruction() override;
  ComPtr<IOVPreferencesService> Preferences();
  // The stored text of a preference.
  QString Preference(const QString& name);
  void SetPreference(const QString& name, const QString& value);

 private:
  void UpdateButtons();
  // Every selected entry is fixed (also when none is selected).
  bool SelectionFixed();

  std::vector<std::unique_ptr<TOVColorPrefsInfos>> m_entries;
  bool m_readOnly = false;
};

class TOVLatenessPreferencesForm : public TOVColorPreferencesForm {
  OV_CLASS(TOVLatenessPreferencesForm, TOVColorPreferencesForm)
 public:
  explicit TOVLatenessPreferencesForm(const TOVContainedFormArgs& args);

  int32_t GetCategory() override { return 5; }
  // An empty or unreadable value gives one day.
  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;

  void ThresholdDurationEditChange(TObject* sender);
  void GranularityDurationEditChange(TObject* sender);

  TGroupBox* ToleranceGroupBox;
  TLabel* ThresholdLabel;
  TOVDurationEdit* ThresholdDurationEdit;
  TLabel* GranularityLabel;
  TOVDurationEdit* GranularityDurationEdit;
};

class TOVConstraintPreferencesForm : public TOVColorPreferencesForm {
  OV_CLASS(TOVConstraintPreferencesForm, TOVColorPreferencesForm)
 public:
  explicit TOVConstraintPreferencesForm(const TOVContainedFormArgs& args);

  int32_t GetCategory() override { return 4; }
  // An unreadable horizon gives seven days; shown only for "1".
  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;

  void HorizonDurationEditChange(TObject* sender);
  void ShowCheckBoxClick(TObject* sender);

  TGroupBox* EnablingGroupBox;
  TLabel* HorizonLabel;
  TOVDurationEdit* HorizonDurationEdit;
  TCheckBox* ShowCheckBox;
};

class TOVOrderPreferencesForm : public TOVColorPreferencesForm {
  OV_CLASS(TOVOrderPreferencesForm, TOVColorPreferencesForm)
 public:
  using TOVColorPreferencesForm::TOVColorPreferencesForm;

  int32_t GetCategory() override { return 2; }
};
