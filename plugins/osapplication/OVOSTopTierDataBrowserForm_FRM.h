#pragma once
// The object-server top-tier data browser: the records an outside web tier
// names by their keys, shown read-only as the class's real records through
// the custom data browser, with an option to show every record of the class
// when no record was named.

#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVCustomDataBrowser_FRM.h"
#include "plugins/application/OVTopTierDataBrowser_TLB.h"

class TCheckBox;
class TOVEnumWithIDLookupDataSet;

class TOVOSTopTierDataBrowserOptions : public TOVOptionsFormCallback {
  OV_CLASS(TOVOSTopTierDataBrowserOptions, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;
  bool ShowAllRecords = true;
};

class TOVOSTopTierDataBrowserOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVOSTopTierDataBrowserOptionsForm, TOVOptionsForm)
 public:
  explicit TOVOSTopTierDataBrowserOptionsForm(const TOVContainedFormArgs& args);
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void Modify() { SetDirty(true); }

  TCheckBox* ShowAllRecordsCheckBox = nullptr;
};

class TOVOSTopTierDataBrowserForm : public TOVCustomDataBrowserForm {
  OV_CLASS(TOVOSTopTierDataBrowserForm, TOVCustomDataBrowserForm)
 public:
  explicit TOVOSTopTierDataBrowserForm(const TOVContainedFormArgs& args);
  ~TOVOSTopTierDataBrowserForm() override;

  QString TableName;
  OleVariant KeyFields;  // a variant array of key field names
  QString ComponentID;
  std::unique_ptr<TOVOSTopTierDataBrowserOptions> Options;
  TOVEnumWithIDLookupDataSet* ClassNameLookupDataSet = nullptr;
  int32_t OptionsButton = -1;

  // The table's class, its records not yet chosen; nothing for a name that is no class.
  void BeginUpdate();
  // One record by its key values, in key-field order: any record added shows.
  void AddRecord(const OleVariant& keys);
  void EndUpdate();

  void UpdateCaption() override;
  void ClearClass() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  // The component id and table name with the document; a restored browser shows its class again.
  void SaveContext(TRegistry& registry) override;
  void LoadContext(TRegistry& registry) override;

 protected:
  void AfterConstruction() override;
  void CreateExtraInnerObjects() override;

 private:
  void ShowOptions();
};

// IOVTopTierDataBrowser of the form.
class TOVOSTopTierDataBrowserInnerObject : public TImplements<TOVFormInnerObject, IOVTopTierDataBrowser> {
  OV_CLASS(TOVOSTopTierDataBrowserInnerObject, TOVFormInnerObject)
 public:
  using TImplements::TImplements;

  QString Get_TableName() override;
  void Set_TableName(const QString& value) override;
  OleVariant Get_KeyFields() override;
  void Set_KeyFields(const OleVariant& value) override;
  void BeginUpdate() override;
  void AddRecord(const OleVariant& keys) override;
  void EndUpdate() override;
  QString Get_ComponentID() override;
  void Set_ComponentID(const QString& value) override;

 private:
  template <class F>
  auto WithForm(F&& body);
};
