#pragma once
// The operations grid's data module: the process step the grid follows, its
// standard operations (yield shown and typed as a percentage, transfer time
// as a duration in the user's display unit), the operations' duration
// qualifiers, and the table that makes the default potential resource of a
// new operation.

#include "osframework/OVDatamodule_DM.h"

class TDataSource;
class TOVEnumLookupDataSet;
class TOVTable;
struct IOVPreferencesService;

class TOVOperationGridDataModule : public TOVDataModule {
  OV_CLASS(TOVOperationGridDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* ProcessStepTable = nullptr;
  TDataSource* MProcessStepDataSource = nullptr;
  TOVTable* StdOperationTable = nullptr;
  TOVEnumLookupDataSet* OperationDurationQualifier = nullptr;
  TOVTable* LkpPotResourceTable = nullptr;

  // The owner's browser's, fetched when the module is made.
  ComPtr<IOVPreferencesService> PreferencesService;
  int32_t DisplayPrecision = 2;
  QString DisplayUnit;

  // Precision from preference 3 and unit text from preference 4, each
  // repaired ("2", "a") when unusable; then the open tables are refreshed.
  void SetPreferences();
  // Closes both tables, operations first.
  void CloseTables() override;
  // Opens the step table, then the operations.
  void OpenTables() override;

  // The field texts of the grid.
  void YieldGetText(TField* sender, QString& text, bool displayText);
  // Raises with message 18808 outside 0..100 (the caller shows it).
  void YieldSetText(TField* sender, const QString& text);
  void TransferTimeGetText(TField* sender, QString& text, bool displayText);
  void TransferTimeSetText(TField* sender, const QString& text);

 protected:
  void Construct() override;
  // The tables close before their fields go.
  void DestroyModule() override;

 private:
  void StdOperationTableNewRecord(TDataSet* dataSet);
  void StdOperationTableBeforeDelete(TDataSet* dataSet);
  // A failure of set: a warning box with its message; the field keeps its value.
  void Warn(const QString& message);
  QString Message(int32_t id, const char* fallback);
};
