#pragma once
// The Site Group Detail applet: one site group of the master's context, its
// code, description and parent group (chosen with the add site dialog). It
// also inserts the site group the Sites/Warehouses applet's "Add Site Group"
// produced and deletes the shown group after confirmation, first moving its
// sites and child groups up to its parent. Every change is told to the site
// selector so that its tree follows without a reload.

#include "osframework/OVDataAppletForm_FRM.h"

class TDataSource;
class TLabel;
class TOVDBButtonEdit;
class TOVDBEdit;
class TOVTable;
class TPageControl;
class TTabSheet;
struct IOVPickerAppletForm;

class TOVSiteGroupDetails : public TOVDataAppletForm {
  OV_CLASS(TOVSiteGroupDetails, TOVDataAppletForm)
 public:
  static inline const QString SelectorNotice = QStringLiteral("{19A2C1A1-BC44-11D2-BC85-00805F53AEEF}");

  explicit TOVSiteGroupDetails(const TOVContainedFormArgs& args);
  ~TOVSiteGroupDetails() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionReadOnlyChanged() override;
  void SetControlsReadOnly();
  // Clears the published context and, with a group loaded, publishes it.
  void RefreshContext(bool clear);
  void SiteGroupDBButtonEditButtonClick();
  // Request: [code, parent key, parent id].
  void AddSiteGroup(const OleVariant& request);
  void DeleteSiteGroup();

  ComPtr<IOVPickerAppletForm> Selector;
  TOVTable *SiteGroupTable = nullptr, *SiteGroupLookupTable = nullptr, *SiteLookupTable = nullptr;
  TDataSource* SiteGroupDataSource = nullptr;
  TPageControl* SiteGroupPageControl = nullptr;
  TTabSheet* DescriptionTabSheet = nullptr;
  TOVDBEdit *CodeDBEdit = nullptr, *DescriptionDBEdit = nullptr;
  TOVDBButtonEdit* SiteGroupDBButtonEdit = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString SchemaName();
  QString Text(int32_t id);
  void OpenTables();
  void CloseTables();
  // Moves the rows of table whose parentField is group to parent (none: cleared).
  void MoveChildren(TOVTable* table, const QString& parentField, const QString& token, int32_t group, int32_t parent);
};
