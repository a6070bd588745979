#pragma once
// A demo data modal form over the small demo database: a warehouse item's
// properties (code, description, the site's code through "siteP.code" and
// the lead time, a duration) in a table of its own, with OK and Cancel; and
// the same dialog with the demo data module.

#include "data/OVDataSet_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "tests/osframework/DemoDataModule.h"

class TDemoItemDialog : public TOVDataModalForm {
  OV_CLASS(TDemoItemDialog, TOVDataModalForm)
 public:
  using TOVDataModalForm::TOVDataModalForm;

  TOVTable* Items = nullptr;
  TDataSource* ItemsSource = nullptr;
  TStringField* Code = nullptr;
  TStringField* Description = nullptr;
  TStringField* SiteCode = nullptr;
  TIntegerField* LeadTime = nullptr;
  TDBEdit* DescriptionEdit = nullptr;
};

class TDemoItemModuleDialog : public TDemoItemDialog {
  OV_CLASS(TDemoItemModuleDialog, TDemoItemDialog)
 public:
  using TDemoItemDialog::TDemoItemDialog;
  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVDemoDataModule>(); }
  TOVDemoDataModule* Module() const { return static_cast<TOVDemoDataModule*>(DataModule); }
};
