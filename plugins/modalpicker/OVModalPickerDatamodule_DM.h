#pragma once
// The modal picker's data module: one read-only table that reads the
// picked record's code and unique code from the class of the pick.

#include "osframework/OVDatamodule_DM.h"

class TOVTable;

class TOVModalPickerDataModule : public TOVDataModule {
  OV_CLASS(TOVModalPickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* LookupTable = nullptr;
};
