#pragma once
// The UDFs page: the object-server classes that can carry user-defined
// fields and, for the one chosen, the fields defined on it. A new field is
// committed at once and named only before its first post.

#include <vector>

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

class IOVSession;
class TDataSet;
class TDataSource;
class TListBox;
class TOVDBGrid;
class TOVDBNavigator;
class TOVTable;
class TOVTransaction;
class TPanel;
class TRzSplitter;

// A class that can carry user-defined fields.
struct TOVUDFClass {
  QString Name;
  int32_t ClassID = -1;
  bool operator==(const TOVUDFClass&) const = default;
};

// The classes with an index field over "BOUDFValue" of their own, each
// followed by all its descendants, in that order ("BOUDF" itself left out).
// A descendant that declares such a field too comes twice.
std::vector<TOVUDFClass> UDFClasses(IOVSession& session);

class TOVUDFDataModule : public TOVDataModule {
  OV_CLASS(TOVUDFDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  void UDFTableNewRecord(TDataSet* dataSet);

  TOVTransaction* UDFAutoCommitTransaction = nullptr;
  TOVTable* UDFTable = nullptr;
  std::function<void(TDataSet*)> OnUDFNewRecord;

 protected:
  void Construct() override;
};

class TOVUDFForm : public TOVAdministrationInnerForm {
  Q_OBJECT
  OV_CLASS(TOVUDFForm, TOVAdministrationInnerForm)
 public:
  explicit TOVUDFForm(const TOVContainedFormArgs& args);

  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVUDFDataModule>(); }
  static void RequiredClasses(TOVRequiredClassesList& list);
  TIniOut* HasPersistentProperties() override;
  void BeforePageChange() override;
  void UpdateReadOnlyState() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TOVUDFDataModule* Module() const;

  void ShowFieldsOfSelectedClass();
  void UDFTablesListBoxClick();
  void UDFDataSourceStateChange();

  TRzSplitter* UDFSplitter = nullptr;
  TPanel* TablesTitlePanel = nullptr;
  TListBox* UDFTablesListBox = nullptr;
  TPanel* FieldsTitlePanel = nullptr;
  TOVDBGrid* UDFGrid = nullptr;
  TOVDBNavigator* UDFNavigator = nullptr;
  TDataSource* UDFDataSource = nullptr;
  int SelectedIndex = -1;

 protected:
  void AfterConstruction() override;

 private:
  int32_t m_errorCount = 0;
};
