#pragma once
// The custom data browser's tables: the browsed class, the master of a
// master-detail view, and the records the reference picker offers.

#include "osframework/OVDatamodule_DM.h"

class TDataSource;

class OVOSFRAMEWORK20_EXPORT TOVCustomDataBrowserDataModule : public TOVDataModule {
  OV_CLASS(TOVCustomDataBrowserDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* DetailTable = nullptr;
  TOVTable* MasterTable = nullptr;
  TDataSource* MasterDataSource = nullptr;
  TOVTable* LookupTable = nullptr;
};
