#pragma once
// The top-tier data browser: the records that an outside web tier hands over
// (key values of one table) in a grid; the selected record's keys are the
// applet's master context, so that details opened from it show that record.

#include <vector>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "plugins/application/OVTopTierDataBrowser_TLB.h"

class TStringGrid;
class TPopupMenu;

class TOVTopTierDataBrowserForm : public TOVMasterDetailAppletForm {
  OV_CLASS(TOVTopTierDataBrowserForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVTopTierDataBrowserForm(const TOVContainedFormArgs& args);
  ~TOVTopTierDataBrowserForm() override;

  QString TableName() const { return m_tableName; }
  void SetTableName(const QString& value);
  OleVariant KeyFields() const { return m_keyFields; }
  void SetKeyFields(const OleVariant& value) { m_keyFields = value; }
  QString ComponentID() const { return m_componentID; }
  void SetComponentID(const QString& value) { m_componentID = value; }

  void BeginUpdate();
  void AddRecord(const OleVariant& keys) { m_records.push_back(keys); }
  void EndUpdate();

  // Publishes the selected row's keys (none while the grid is disabled).
  void SelectRecord();

  TStringGrid* StringGrid = nullptr;
  TPopupMenu* NavPopupMenu = nullptr;

 protected:
  void AfterConstruction() override;
  void CreateExtraInnerObjects() override;

 private:
  void ShowHeader();
  void ShowRecords();
  // The key field names as texts; none while they are unset or Null.
  QStringList KeyFieldNames() const;

  QString m_tableName;
  OleVariant m_keyFields;
  std::vector<OleVariant> m_records;
  QString m_componentID;
};

// IOVTopTierDataBrowser of the form.
class TOVTopTierDataBrowserInnerObject : public TImplements<TOVFormInnerObject, IOVTopTierDataBrowser> {
  OV_CLASS(TOVTopTierDataBrowserInnerObject, TOVFormInnerObject)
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
  // Runs body on the form as a safecall method; a gone form raises.
  template <class F>
  auto WithForm(F&& body);
};
