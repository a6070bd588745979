#pragma once
// The tables of the setup value detail applet: the value, its class with
// the class's values and transitions for the setup matrix, the transitions
// from or to the value as a list, the value codes to choose from, and the
// warehouse items (item families too) that carry the value.

#include "plugins/processmodeling/OVSetupClassDetail_DM.h"

class TSetupValueDetailDataModule : public TOVSetupDetailDataModule {
  OV_CLASS(TSetupValueDetailDataModule, TOVSetupDetailDataModule)
 public:
  using TOVSetupDetailDataModule::TOVSetupDetailDataModule;

  TOVTable* SetupValueDetailTable = nullptr;
  TOVTable* SetupClassTable = nullptr;
  TOVTable* SetupValueTable = nullptr;
  TOVTable* ValueTransitionMatrixTable = nullptr;
  TOVTable* ValueTransitionTextTable = nullptr;
  TOVTable* SetupValueLookupTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TDataSource* SetupValueDetailSource = nullptr;
  TDataSource* SetupClassSource = nullptr;
  TDataSource* SetupValueSource = nullptr;

  void OpenTables() override;
  void CloseTables() override;
  // A level of 0 to 2147483647; anything else warns 12626 and cancels the value's pending change.
  void SetupValueDetailTablegradationLevelSetText(TField* sender, const QString& text);
  void Build();

 protected:
  void Configure() override;
};
