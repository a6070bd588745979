#pragma once
// The "Applets/Actions and Classes Relations" dialog: which schema classes an
// applet or action touches (its form class's required classes and those of
// the verbs it calls, with every ancestor class), and which applets and
// actions touch a class (or one of its subclasses). A class that no path
// requires with write access is dimmed.

#include <vector>

#include "controls/OVImageListBox_CMP.h"
#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVModalForm_FRM.h"

class TCustomImageList;
class TIniOut;
class TLabel;
class TOVModalButtonBar;
class TOVPageControl;
class TTabSheet;

// An entry of the dialog's lists, owned by the list that shows it.
class TOVItemInfo : public TObject {
 public:
  bool Dimmed = false;  // drawn in the denied colours
  int32_t ImageIndex = -1;
};

class TOVVerbInfo : public TOVItemInfo {
 public:
  QString VerbGUID;
  TOVContainedFormClass FormClass;  // may be none
};

class TOVClassInfo : public TOVItemInfo {
 public:
  int32_t ClassID = -1;
};

// A class and whether a required entry asked write access for it.
struct TOVMergedClass {
  int32_t ClassID = -1;
  bool Flag = false;
};

// Adds the class unless it is there; a flag set wins over one not set.
void MergeRequiredClass(std::vector<TOVMergedClass>& merged, int32_t classID, bool flag);
// The classes merged, then every ancestor of each (with its entry's flag), by the session's parents.
std::vector<TOVMergedClass> MergeWithAncestors(IOVSession* session, const std::vector<TOVMergedClass>& classes);

class TOVVerbClassRelationsForm : public TOVModalForm {
  OV_CLASS(TOVVerbClassRelationsForm, TOVModalForm)
 public:
  explicit TOVVerbClassRelationsForm(const TOVContainedFormArgs& args);
  ~TOVVerbClassRelationsForm() override;

  void AfterFormIsVisible() override;
  TIniOut* HasPersistentProperties() override;

  void VerbsListBoxClick();
  void ClassesListBoxClick();
  void ListBoxGetListItemInfo(TOVImageListBox* listBox, int index, TOVListItemState& state, int& imageIndex);
  void OVModalButtonBarModalButtonClick();

  // Fills the verb and class lists from the loaded plug-ins and the session.
  void FillLists();
  // The required classes of the verb's form class and, once each, of the verbs it calls.
  void CollectRequiredClasses(const QString& verbGUID, QStringList& visited, TOVRequiredClassesList& result);
  // The class's name from the class list; empty when it is not there.
  QString FindClassName(int32_t classID) const;
  // A required entry's class, named or numbered.
  int32_t GetRequiredClassID(const OleVariant& classRef) const;
  // The merged classes (with ancestors) a verb requires.
  std::vector<TOVMergedClass> VerbClasses(const QString& verbGUID);
  TOVVerbInfo* VerbInfo(const QString& verbGUID) const;
  // The list's entries, in list order.
  template <class T>
  static T* Info(TOVImageListBox* list, int index);

  ComPtr<IOVSession> Session;
  TOVPageControl* PageControl = nullptr;
  TTabSheet* VerbsTabSheet = nullptr;
  TTabSheet* ClassesTabSheet = nullptr;
  TLabel* VerbsLabel = nullptr;
  TOVImageListBox* VerbsListBox = nullptr;
  TLabel* VerbClassesLabel = nullptr;
  TOVImageListBox* VerbClassesListBox = nullptr;
  TLabel* ClassesLabel = nullptr;
  TOVImageListBox* ClassesListBox = nullptr;
  TLabel* ClassVerbsLabel = nullptr;
  TOVImageListBox* ClassVerbsListBox = nullptr;
  TCustomImageList* VerbImageList = nullptr;
  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  void ClearList(TOVImageListBox* list);
};
