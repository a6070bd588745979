#pragma once
// View > Options: the user preferences dialog, one tab per preference page
// registered with the sys-infos service, and the application plug-in's four
// pages: display, views, monitoring and navigations. Each page reads its
// numbered preferences when it loads and writes them when the dialog saves;
// the stored letters and numbers are what every other part reads.

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVOptionsForm_FRM.h"
#include "framework/OVPreferencesForm_FRM.h"

class TCheckBox;
class TComboBox;
class TFontDialog;
class TGroupBox;
class TLabel;
class TOVButtonEdit;
class TOVRadioGroup;
class TOVUnitEdit;
class TPanel;
class TRadioButton;
class TTrackBar;

// The sys-infos store value that lists the registered pages.
inline const QString PreferencesPagesStoreKey = QStringLiteral("{8C1DCCF1-5876-11D2-9BCE-00805F4955AC}");

class TOVUserPreferencesForm : public TOVOptionsForm {
  Q_OBJECT
  OV_CLASS(TOVUserPreferencesForm, TOVOptionsForm)
 public:
  explicit TOVUserPreferencesForm(const TOVContainedFormArgs& args);
  // The registered page ids in order; a piece that is no GUID is reported and skipped.
  void HasInnerOptionsForms(QStringList& list) override;
};

// What the four pages share: the preferences by number.
class TOVApplicationPreferencesPage : public TOVPreferencesForm {
  Q_OBJECT
  OV_CLASS(TOVApplicationPreferencesPage, TOVPreferencesForm)
 public:
  using TOVPreferencesForm::TOVPreferencesForm;
  // Any change of a control marks the page dirty.
  void ValueChange(TObject* sender) { SetDirty(true); }

 protected:
  QString Preference(int32_t id);
  QString PreferenceDef(int32_t id, const QString& fallback);
  void SetPreference(int32_t id, const QString& value);
  // Where empty counts as fallback.
  QString PreferenceOr(int32_t id, const QString& fallback);

 private:
  ComPtr<IOVPreferencesService> Preferences();
};

class TOVDisplayPreferencesForm : public TOVApplicationPreferencesPage {
  Q_OBJECT
  OV_CLASS(TOVDisplayPreferencesForm, TOVApplicationPreferencesPage)
 public:
  explicit TOVDisplayPreferencesForm(const TOVContainedFormArgs& args);
  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;

  void FontButtonEditButtonClick(TObject* sender);
  void DisplayUnitRadioGroupClick(TObject* sender);
  void SetupViewRadioGroupClick(TObject* sender);
  void SetupViewThresholdTrackBarChange(TObject* sender);

  TGroupBox* FontGroupBox;
  TOVButtonEdit* FontButtonEdit;
  TOVRadioGroup* DisplayUnitRadioGroup;
  TComboBox* DisplayUnitComboBox;
  TGroupBox* DisplayPrecisionGroupBox;
  TOVUnitEdit* DisplayPrecisionEdit;
  TOVRadioGroup* SetupViewRadioGroup;
  TTrackBar* SetupViewThresholdTrackBar;
  TPanel* ThresholdPanel;
  TLabel* ThresholdLabel;
  TLabel* ThresholdValueLabel;
  TOVRadioGroup* AutoSizingRadioGroup;
  TFontDialog* FontDialog;

  // The texts of preferences 1, 2, 10 and 22 as kept.
  QString FontName, FontSize, FontStyle, FontCharset;

 private:
  void ShowFont();
};

class TOVViewPreferencesForm : public TOVApplicationPreferencesPage {
  Q_OBJECT
  OV_CLASS(TOVViewPreferencesForm, TOVApplicationPreferencesPage)
 public:
  explicit TOVViewPreferencesForm(const TOVContainedFormArgs& args);
  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;
  void DrillDownRealEstateTrackBarChange(TObject* sender);

  TOVRadioGroup* DrillDownPositionRadioGroup;
  TCheckBox* AutoDockCheckBox;
  TCheckBox* AppletInActiveDocumentCheckBox;
  TGroupBox* AreaGroupBox;
  TTrackBar* DrillDownRealEstateTrackBar;
  TLabel* AreaLabel;
};

class TOVMonitoringPreferencesForm : public TOVApplicationPreferencesPage {
  Q_OBJECT
  OV_CLASS(TOVMonitoringPreferencesForm, TOVApplicationPreferencesPage)
 public:
  explicit TOVMonitoringPreferencesForm(const TOVContainedFormArgs& args);
  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;

  TGroupBox* TraceLevelGroupBox;
  TComboBox* TraceLevelComboBox;
  TCheckBox* TraceLevelCheckBox;
};

class TOVAutoNavPreferencesForm : public TOVApplicationPreferencesPage {
  Q_OBJECT
  OV_CLASS(TOVAutoNavPreferencesForm, TOVApplicationPreferencesPage)
 public:
  explicit TOVAutoNavPreferencesForm(const TOVContainedFormArgs& args);
  void LoadPreferences() override;
  void SavePreferences() override;
  void SetControlsAsReadOnly() override;

  TGroupBox* MRUGroupBox;
  TOVUnitEdit* MRUUnitEdit;
  TGroupBox* DataSourceGroupBox;
  TRadioButton* TransactionSuggestedRadioButton;
  TRadioButton* TransactionIntoRadioButton;
  TRadioButton* TransactionOutsideRadioButton;
};
