#pragma once
// The Scenarios tool's data: the scenarios for the tree, the selected one,
// any one by record id, and the selected scenario's commits with their
// operations for its log. Every table only reads.

#include "osframework/OVDatamodule_DM.h"

class TOVTable;
class TDataSource;

// 1 private, 2 restricted (only the owner edits), 3 public.
int32_t VisibilityOf(bool isPrivate, bool isProtected);

class TOVScenarioDataModule : public TOVDataModule {
  OV_CLASS(TOVScenarioDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* ScenarioPickerTable = nullptr;
  TOVTable* ScenarioTable = nullptr;
  TOVTable* ScenarioLookupTable = nullptr;
  TOVTable* SubTransactionTable = nullptr;
  TOVTable* OperationsTable = nullptr;
  TDataSource* ScenarioSource = nullptr;
  TDataSource* SubTransactionSource = nullptr;

  void OpenScenarioTables();
  void CloseScenarioTables();
  // Reopens the three and puts ScenarioTable back on its record.
  void RefreshScenarioTables();
  void OpenLogTables();
  void CloseLogTables();
  // The users other than the session's on the scenario, sorted, each once,
  // joined by separator; empty when nobody else is on it.
  static QString GetScenarioUsers(IOVSession* session, const QString& scenarioName, const QString& separator);
  // Visibility of the table's record (ScenarioTable or ScenarioLookupTable).
  static int32_t Visibility(TOVTable& table);

 protected:
  void Construct() override;

 private:
  bool m_refreshing = false;
};
