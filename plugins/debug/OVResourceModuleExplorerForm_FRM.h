#pragma once
// The Resource Module Explorer: the modules the resource manager searches,
// and for the selected one its file, version and build and the bitmaps,
// strings and data of its resource module. It follows a module handle that
// its master publishes.

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "platform/vcl/Resources.h"
#include "plugins/debug/OVDebugExplorers_UNT.h"

class QButtonGroup;
class TButton;
class TEdit;
class TListView;
class TOVAppletTool;
class TPanel;
class TPopupMenu;
class TStringGrid;

// Kinds of module, as their picker images.
enum TOVModuleKind : int { mkProgram = 0, mkPlugIn = 1, mkService = 2, mkPackage = 3 };

class TOVResourceModuleExplorerForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVResourceModuleExplorerForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVResourceModuleExplorerForm(const TOVContainedFormArgs& args);

  static void RequiredKeys(TOVRequiredKeysList& list);
  void BeforeFormIsVisible() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;

  // The kind of a module given the resource modules of the loaded plug-ins.
  static TOVModuleKind ModuleKind(HMODULE module, const std::vector<int32_t>& plugInModules);
  // The cell size of a bitmap: a w x h strip with w div h = n > 1 holds n images.
  static QSize CellSize(const QSize& bitmap);
  void ResourceModulePickerClick();
  void ResourceModuleExtraDetailsPageControlChange();
  void BitmapsToolButtonClick(int index);
  void ResourceModuleExplorerPopupMenuPopup();
  // Nothing when it is the module shown already.
  void ShowModule(HMODULE module);

  TOVAppletTool* ResourceModulePickerAppletTool;
  TOVImageListBox* ResourceModulePicker;
  TCustomImageList* ResourceModuleImageList;
  TPanel* ResourceModuleDetailsPanel;
  TEdit* FileNameEdit;
  TEdit* VersionEdit;
  TEdit* BuildNumberEdit;
  TEdit* BuildHostEdit;
  TEdit* BuildUserEdit;
  TPageControl* ResourceModuleExtraDetailsPageControl;
  TTabSheet* BitmapsTabSheet;
  TPanel* BitmapsPanel;
  TButton* BitmapsToolButtons[4];
  QButtonGroup* BitmapsToolBar;
  TListView* BitmapsListView;
  TCustomImageList* BitmapsImageList;
  TCustomImageList* BitmapsSmallImageList;
  TTabSheet* StringsTabSheet;
  TStringGrid* StringsGrid;
  TTabSheet* DataTabSheet;
  TStringGrid* DataGrid;
  TPopupMenu* ResourceModuleExplorerPopupMenu;
  int PageFills = 0;

 protected:
  void SaveClassContext() override;
  void LoadClassContext() override;

 private:
  void FillPage(TTabSheet* page);
  HMODULE m_shown = 0;
  bool m_hasShown = false;
  TOVLazyPages m_pages;
  TOVExplorerItems m_items;
};
