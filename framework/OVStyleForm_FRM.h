#pragma once
// The common look of every form and the check for texts that do not fit:
// with "StringSizeCheck.ini" beside the program enabling it, each form, as it
// is created, draws the text of each of its controls and looks for it in a
// picture of the control; a control whose text is cut off is written to the
// log file. Without the settings file the check does nothing.

#include <QtCore/QStringList>

#include "framework/OVForm_FRM.h"

class TControl;

enum TIrregularityType { ovitUnknown, ovitTextOverflow, ovitControlOverlap, ovitNoProblem };

struct TLogDataRecord {
  QString ComponentName;
  QString ComponentClassName;
  QString OwnerName;
  QString OwnerClassName;
  TIrregularityType Irregularity = ovitNoProblem;
};

// The controls among a form's components (its component list, not its child
// controls), leaving out the excluded classes and their descendants by name.
class OVFRAMEWORK20_EXPORT TFormControlsIterator : public TObject {
  OV_CLASS(TFormControlsIterator, TObject)
 public:
  TFormControlsIterator(TComponent* form, const QStringList& excludedClasses);
  void Reset() { m_index = -1; }
  // nullptr at the end.
  TControl* Next();

 private:
  int m_index = -1;
  TComponent* m_form;
  QStringList m_excludedClasses;
};

class OVFRAMEWORK20_EXPORT TOVStyleForm : public TOVForm {
  Q_OBJECT
  OV_CLASS(TOVStyleForm, TOVForm)
 public:
  explicit TOVStyleForm(TComponent* owner, QWidget* parent = nullptr);

  bool LoggingEnabled() const { return m_loggingEnabled; }
  // The full path: inside the program folder.
  const QString& LogFile() const { return m_logFile; }
  // Below 0: headers only; 0: overflows and overlaps; above 0: unknown findings too.
  int32_t LogLevel() const { return m_logLevel; }

  // These write only while logging is on; a log that cannot be written raises EInOutError.
  void WriteLogSectionHeader();
  void FindAllTextOverflowsAndOverlaps();
  bool CheckTextOverflow(TControl* control, TLogDataRecord& record);
  // Makes no check.
  bool CheckOverlapWithOtherControls(TControl* control, TLogDataRecord& record);
  void LogIrregularity(const TLogDataRecord& record);

 protected:
  void AfterConstruction() override;

 private:
  void ReadSettings();
  void AppendToLog(const QStringList& lines);

  bool m_loggingEnabled = false;
  QString m_logFile;
  int32_t m_logLevel = 2;
};
