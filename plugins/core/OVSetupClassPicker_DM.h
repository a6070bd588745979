#pragma once
// The setup class selector's data module: the setup classes and their
// setup values, read-only.

#include "osframework/OVDatamodule_DM.h"

class TOVTable;

class TOVSetupClassPickerDataModule : public TOVDataModule {
  OV_CLASS(TOVSetupClassPickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* SetupClassTable = nullptr;
  TOVTable* SetupValueTable = nullptr;

 protected:
  void Construct() override;
};
