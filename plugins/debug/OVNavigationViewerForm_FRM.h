#pragma once
// The Navigation Viewer: the navigations its master's context offers, with
// their details; a double-click runs one as if from the master. The viewer
// passes its master's context on to its own details and closes with its
// master.

#include <functional>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "plugins/debug/OVDebugExplorers_UNT.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TOVUnitEdit;
class TPanel;

class TOVNavigationViewerForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVNavigationViewerForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVNavigationViewerForm(const TOVContainedFormArgs& args);

  // Offered by every master: a key without a name asks nothing of the context.
  static void RequiredKeys(TOVRequiredKeysList& list);
  void BeforeFormIsVisible() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;

  void NavigationListBoxClick();
  void NavigationListBoxDblClick();
  // The navigation entry of a list item; -1 for none.
  int EntryIndexOf(int item);

  TOVImageListBox* NavigationListBox;
  TCustomImageList* NavigationImageList;
  TPanel* DetailsPanel;
  TEdit* ClassEdit;
  TEdit* ClassIndexEdit;
  TComboBox* CreationPositionComboBox;
  TOVUnitEdit* KeysUnitEdit;
  TCheckBox* DrillDownIntoCheckBox;
  TCheckBox* AvailableCheckBox;
  TCheckBox* FoundInMaskCheckBox;
  TCheckBox* ShareTransactionCheckBox;

 protected:
  // Fills the list and the viewer's own context from the master's; the
  // busy state is held around it.
  virtual void ShowNavigations(IOVMasterData* master);
  // The own context := the master's entries, in order.
  void CopyContext(IOVMasterData* master);
  // Navigations started here run as if from the master applet.
  void DeferToMaster(IOVMasterData* master);
  // Rebuilds the navigation entries from the own context and lists those
  // listed() accepts; image i belongs to entry i.
  void FillNavigations(const std::function<bool(const TOVDetailNavigationInfos& entry, IOVPlugInVerb* verb)>& listed);
  // The verb in force for a GUID; nil for none.
  ComPtr<IOVPlugInVerb> FindVerb(const QString& guid);

 private:
  TOVExplorerItems m_items;
};
