#pragma once
// A generic data applet that browses and edits the records of any
// object-server class: a grid and an entry form over one class, a column
// chooser, reference picking, user-defined fields, and the current record
// published as context for detail applets. The deriving browsers choose the
// class it shows.

#include <memory>
#include <optional>
#include <vector>

#include "osframework/OVDataAppletForm_FRM.h"

class TDataSource;
class TField;
class TOVAppletTool;
class TOVColumnChooserDialog;
class TOVCustomDataBrowserDataModule;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVEnumLookupDataSet;
class TOVTableSorter;
class TOVUDFAdder;
class TPopupMenu;
class TScrollBox;
class TWinControl;

// What the browser knows of a schema class.
struct TOVClassDetails {
  int32_t ClassID = -1;
  QString ClassName;
  int32_t ParentClassID = -1;  // -1 for a root class
  QString ParentClassName;
  bool IsVirtual = false;
  bool HasSubclasses = false;
  bool Browsable = false;
  QString IndexName;  // the first global index; empty when none
  std::optional<QStringList> OtherIndexNames;  // only with two indexes or more
  int32_t State = 2;  // 0 browsable with an index, 1 without one, 2 not browsable
  bool HasUDFs = false;
  std::optional<QStringList> KeyFields;  // the display key, worked out on first need
};

// Every class of a session's schema, by class id.
class OVOSFRAMEWORK20_EXPORT TOVClassDetailsList {
 public:
  // The classes of transaction's session; the user-defined fields read
  // through transaction.
  explicit TOVClassDetailsList(IOVBaseTransaction& transaction);

  // nullptr for an id not in the list.
  TOVClassDetails* Find(int32_t classID);
  // Through the session's id of the name.
  TOVClassDetails* FindByName(const QString& className);
  const std::vector<TOVClassDetails>& Records() const { return m_records; }
  // The display key of a class (memoised; a cycle of references ends at the
  // empty list).
  const QStringList& KeyFieldsOf(TOVClassDetails& details);
  // The text of a reference to a record of referenced (nullptr when not
  // known): its display key parts, read from the dataset's "<reference>.<key>"
  // fields, two or more in brackets; the id when there is no key.
  QString ReferenceText(TOVClassDetails* referenced, TField& reference);

 private:
  bool IsBrowsable(TOVClassDetails& details, std::vector<int32_t>& visiting);
  void MarkUserDefinedFields(IOVBaseTransaction& transaction);

  ComPtr<IOVSession> m_session;
  std::vector<TOVClassDetails> m_records;
};

class OVOSFRAMEWORK20_EXPORT TOVCustomDataBrowserForm : public TOVDataAppletForm {
  OV_CLASS(TOVCustomDataBrowserForm, TOVDataAppletForm)
 public:
  explicit TOVCustomDataBrowserForm(const TOVContainedFormArgs& args);
  ~TOVCustomDataBrowserForm() override;

  static std::unique_ptr<TOVClassDetailsList> BuildClassDetailsList(IOVBaseTransaction& transaction);
  // "<class>.id" and back.
  static QString GetIDContextKey(const QString& className) { return className + QStringLiteral(".id"); }
  static QString GetClassNameFromIDContextKey(const QString& key) { return key.left(key.size() - 3); }

  virtual void BuildDetailFields();
  // Switches the detail table to a class; a class that is not browsable clears the browser.
  virtual void SelectClass(TOVClassDetails* details);
  virtual void UpdateCaption();
  virtual bool GetShowIDColumn() { return false; }
  virtual bool GetShowUniqueCode() { return false; }
  virtual void ClearClass();
  virtual void ChooseColumns();
  virtual void DetailStateChanged(TDataSource* source);
  virtual void DetailDataChanged(TDataSource* source);

  TOVClassDetails* FindClassDetails(int32_t classID);
  TOVClassDetails* FindClassDetailsByName(const QString& className);
  int32_t GetClassIDByName(const QString& className);
  const OAFieldDescription* GetClassFieldDescription(int32_t classID, const QString& fieldName);
  // The shown class's details; nullptr while none is shown.
  TOVClassDetails* CurrentClassDetails();
  // Every class of the document's schema; nullptr without a transaction.
  const TOVClassDetailsList* ClassDetailsList() const { return m_classDetails.get(); }

  void PublishContext();
  void BuildDataEntryControls();
  void ClearDataEntryControls();
  void SetDataEntryControlReadOnly(TField* field, bool readOnly);
  // The date dialog of a date-time field, the record picker of a reference.
  void PickFieldValue(TField* field);
  void FreeLookupDataSets();
  // The text of a reference: its referenced record's key parts.
  void GetForeignKeyFieldText(TField* sender, QString& text, bool displayText);

  void LoadClassContext() override;
  void SaveClassContext() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void ResyncContext(IOVMasterData* master, const QString& context) override;

  TOVCustomDataBrowserDataModule* DataModule = nullptr;
  TDataSource* DetailDataSource = nullptr;
  TOVDBGrid* DetailDBGrid = nullptr;
  TOVTableSorter* DetailTableSorter = nullptr;
  TOVUDFAdder* DetailUDFAdder = nullptr;
  TOVDBNavigator* MasterNavigator = nullptr;
  TOVDBLookupDialog* FKLookupDialog = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TPopupMenu* DetailPopupMenu = nullptr;
  TOVAppletTool* DataGridAppletTool = nullptr;
  TOVAppletTool* DataEntryAppletTool = nullptr;
  TScrollBox* DataEntryScrollBox = nullptr;

  int32_t GridButton = -1;
  int32_t DataEntryButton = -1;
  int32_t ColumnChooserButton = -1;
  int SavedDataEntryWidth = -1;

 protected:
  void AfterConstruction() override;

 private:
  // The access that applies to a description in the document's plan.
  int32_t AccessOf(const OAFieldDescription& description, bool actualPlan) const;
  bool DocumentIsOnActualPlan();
  int32_t DisplayPrecision();
  void DetailTableBeforeInsert();
  void DetailPopupMenuPopup();
  void DetailDBGridEditButtonClick();
  // The grid and the entry form by the toolbar's rule.
  void ShowParts(bool grid, bool dataEntry);
  // The API type of a grid column's base field; 0 when unknown.
  int32_t BaseFieldType(TField* field);

  std::unique_ptr<TOVClassDetailsList> m_classDetails;
  std::vector<TOVEnumLookupDataSet*> m_lookupDataSets;
  std::vector<TDataSource*> m_lookupDataSources;
  bool m_destroying = false;
};
