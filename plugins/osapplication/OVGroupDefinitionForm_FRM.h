#pragma once
// The Group Definitions page of the System Administration dialog: the
// object server's groups of security domain entries (operation, user, class
// and member groups) as a tree under their group types, and for the selected
// group the entries it holds beside the entries it may take. A group's
// membership is kept on the page until it is saved back as one link per
// member; the Add Group dialog names a new group and chooses its type.

#include <QtCore/QTimer>
#include <memory>
#include <vector>

#include "osframework/OVAdministrationInnerForm_FRM.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "plugins/osapplication/OVSecurity_O.h"

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomImageList;
class TDataSet;
class TDataSource;
class TEdit;
class TField;
class TLabel;
class TOVDBEdit;
class TOVFilterNode;
class TOVImageListBox;
class TOVModalButtonBar;
class TOVTable;
class TPageControl;
class TSpeedButton;
class TTabSheet;

inline const QString COVGroupsChangedChannel = QStringLiteral("{0153F626-4401-11D2-BC68-0008C710586E}");

// An entry of one of the page's two lists.
class TOVGroupMember {
 public:
  QString Name;
  int32_t DomainID = -1;      // the SYSDomain entry
  int32_t GroupClassID = -1;  // its clsGroup
  bool IsGroup = false;
};

class TOVGroupMemberCollection {
 public:
  TOVGroupMember* Add();
  // Takes an item another collection let go of.
  void Adopt(std::unique_ptr<TOVGroupMember> item) { m_items.push_back(std::move(item)); }
  std::unique_ptr<TOVGroupMember> Release(TOVGroupMember* item);
  int Count() const { return int(m_items.size()); }
  TOVGroupMember* Items(int index) const { return m_items.at(size_t(index)).get(); }
  bool Contains(int32_t domainID) const;
  void Clear() { m_items.clear(); }

 private:
  std::vector<std::unique_ptr<TOVGroupMember>> m_items;
};

// What the Add Group dialog gets and gives back.
struct TOVAddGroupContext {
  int32_t ClassID = -1;  // the SYSClass record of the group's type
  QString Name;
};

// The image of a list entry (3 x type, + 1 for a group) and of a tree node
// (a type: 3 x type + 2; a group: 3 x its type + 1).
inline int GroupListImageIndex(int groupType, bool isGroup) { return 3 * groupType + (isGroup ? 1 : 0); }
inline int GroupTreeImageIndex(int groupType, bool isGroupNode) { return 3 * groupType + (isGroupNode ? 1 : 2); }
// The fifteen images in group-type order: entry, group, group folder.
QStringList GroupDefinitionImageNames();
// The number of groups the tree shows under a type: the operation groups
// "Read" and "Write" are not shown.
int VisibleGroupCount(const QString& className, int groupCount);
// The text of a domain entry: a member field that is not a group shows its
// class, ".", and its name. An entry outside the five types raises the
// group-type error.
QString DomainEntryText(IOVSession* session, const QString& name, int32_t groupClassID, bool isGroup,
                        const QString& memberClassName);
// Adds offset to every condition on cls or clsGroup below node.
void RaiseDomainClassConditions(TOVFilterNode* node, int32_t offset);

class TOVGroupDefinitionDataModule : public TOVDataModule {
  OV_CLASS(TOVGroupDefinitionDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // DomainTable's filter for the entries a group of type may take.
  void BuildDomainFilter(int groupType, int32_t groupID);
  void OpenGroupTables();
  void ReopenAllTables();
  bool GetPageReadOnly() const { return ReadOnly; }
  // The keys of the group-type lookup (raised by 650).
  const std::vector<std::pair<int32_t, QString>>& GroupTypeLookup() const { return m_groupTypes; }

  TOVTable* DomainGroupTable = nullptr;
  TOVTable* DomainBelongsToTable = nullptr;
  TOVTable* DomainTable = nullptr;
  TOVTable* ClassLookupTable = nullptr;
  TOVTable* SYSClassTable = nullptr;
  TOVTable* TreeViewClassTable = nullptr;
  TOVTable* TreeViewGroupTable = nullptr;
  TDataSource* GroupDataSource = nullptr;
  bool ReadOnly = false;

  // Installed by the page; nothing without.
  std::function<void()> OnGroupScroll;
  std::function<void()> OnGroupEdit;
  std::function<void(TField*)> OnGroupNameChange;

 protected:
  void Construct() override;
  void AfterConstruction() override;

 private:
  std::vector<std::pair<int32_t, QString>> m_groupTypes;
};

class TOVGroupDefinitionForm : public TOVAdministrationInnerForm {
  Q_OBJECT
  OV_CLASS(TOVGroupDefinitionForm, TOVAdministrationInnerForm)
 public:
  explicit TOVGroupDefinitionForm(const TOVContainedFormArgs& args);
  ~TOVGroupDefinitionForm() override;

  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void BeforeUnregistrationFromContainer() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  TDataModuleClass GetDataModuleClass() override { return DataModuleClassOf<TOVGroupDefinitionDataModule>(); }
  TOVGroupDefinitionDataModule* Module() const;

  void RefreshForm();
  void RefreshDetail();
  void GroupChange();
  void BuildMemberList();
  void BuildAvailableList();
  void FillListBoxes();
  void AddGroup();
  void SaveGroup();
  void ClearGroupMembers();
  void MarkModified(bool modified);
  void DeleteGroup();
  // The four move buttons: all or the selected entries from one list to the other.
  void MoveEntries(bool toGroup, bool all);
  // The tree again from the server.
  void FillTree();
  // A changed selection: the detail follows once the timer ends.
  void SelectionChanged();
  // The group of the focused node; -1 for a type node or none.
  int32_t FocusedGroupID() const;

  TSpeedButton* AddButton = nullptr;
  TSpeedButton* DeleteButton = nullptr;
  QTreeWidget* GroupTree = nullptr;
  TPageControl* MainPageControl = nullptr;
  TTabSheet* GroupSheet = nullptr;
  TTabSheet* EmptySheet = nullptr;
  TOVDBEdit* NameDBEdit = nullptr;
  TOVDBEdit* GroupTypeDBEdit = nullptr;
  TOVImageListBox* AvailableListBox = nullptr;
  TOVImageListBox* MembersListBox = nullptr;
  TSpeedButton* AddAllSpeedButton = nullptr;
  TSpeedButton* AddSpeedButton = nullptr;
  TSpeedButton* RemoveSpeedButton = nullptr;
  TSpeedButton* RemoveAllSpeedButton = nullptr;
  TDataSource* GroupDataSource = nullptr;
  TCustomImageList* Images = nullptr;
  QTimer SelectionTimer;

  TOVGroupMemberCollection Available, InGroup;
  int32_t ShownClassID = -1;  // the SYSClass record of the type shown
  int CurrentType = -1, PreviousType = -1;
  bool Modified = false, RefreshPending = false;
  bool Constructing = false, Refreshing = false, Saving = false, AddingNode = false, RenamingNode = false;
  // How often the detail was loaded (GroupChange ran).
  int DetailLoads = 0;

 protected:
  void AfterConstruction() override;

 private:
  void EnableButtons();
  template <class F>
  void Traced(const char* operation, F&& body);
  QTreeWidgetItem* GroupNode(int32_t groupID) const;
  TOVGroupMember* Entry(TOVImageListBox* list, int index) const;
};

class TOVAddGroupModalForm : public TOVDataModalForm {
  Q_OBJECT
  OV_CLASS(TOVAddGroupModalForm, TOVDataModalForm)
 public:
  explicit TOVAddGroupModalForm(const TOVContainedFormArgs& args);

  void SetContext(TOVAddGroupContext* context) { Context = context; }
  static void RequiredClasses(TOVRequiredClassesList& list);
  void BeforeFormIsVisible() override;
  void ModalButtonBarModalButtonClick(int button);

  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TEdit* NameEdit = nullptr;
  QListWidget* ClassListBox = nullptr;
  TOVTable* ClassTable = nullptr;
  TOVAddGroupContext* Context = nullptr;
};
