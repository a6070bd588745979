#pragma once
// The explorer bar's Applets tool: every applet the user may open, as a tree
// of modules (plug-ins) and their applets, with the user's own custom
// modules on top and a pane describing the selection below.

#include <QtCore/QList>

#include "framework/OVCommonToolForm_FRM.h"
#include "platform/vcl/ControlInput.h"
#include "framework/OVViewForm_FRM.h"

class TImage;
class TImageList;
class TLabel;
class TMenuItem;
class TOVRichEdit;
class TOVShrinkPanel;
class TOVTreeNode;
class TOVTreeView;
class TPanel;
class TPopupMenu;
class TScrollBox;

// What a node of the tool's tree stands for.
enum TOVAppletNodeKind { ankModule = 0, ankCustomModule = 1, ankApplet = 2, ankCustomApplet = 3 };

// The data of one node: modules use id, name and hint; applets the verb fields.
struct TOVAppletNodeInfos {
  TOVAppletNodeKind Kind = ankModule;
  int32_t VerbNumber = 0;
  QString Id, Name, Hint;
  QString VerbGUID, VerbName, VerbHint;
};

// ---- The stored custom modules: "Virtual Plug-Ins" holds the entries
// "id,name,description" joined by "^"; "Virtual Plug-In: <id>" the verb
// GUIDs of a module joined by ",".
inline const QString CustomModulesProperty = QStringLiteral("Virtual Plug-Ins");
inline const QString CustomModulePropertyPrefix = QStringLiteral("Virtual Plug-In: ");

struct TOVCustomModuleEntry {
  QString Id, Name, Description;
};

// The entries in stored order; the description runs to the next "^".
QList<TOVCustomModuleEntry> ParseCustomModules(const QString& list);
// The list without the entry of id and one "^" beside it (the one after it,
// or the one before it when the entry is the last); unchanged without it.
QString WithoutCustomModuleEntry(const QString& list, const QString& id);
// A name loses "," and "^", a description "^": each becomes a blank.
QString CleanCustomModuleName(QString name);
QString CleanCustomModuleDescription(QString description);

class TOVAppletToolForm : public TOVCommonToolForm {
  Q_OBJECT
  OV_CLASS(TOVAppletToolForm, TOVCommonToolForm)
 public:
  // Builds the tree from the main window's plug-ins and the stored custom
  // modules; errors of the main window or a plug-in propagate.
  explicit TOVAppletToolForm(const TOVContainedFormArgs& args);

  void CreateInnerObjects() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  // Empty for no selection or a module of either kind.
  QString SelectedVerbGUID() const;
  static TOVAppletNodeInfos* InfosOf(const TOVTreeNode* node);

  void AppletToolTreeViewChange(TObject* sender, TOVTreeNode* node);
  void AppletToolTreeViewStartDrag(TObject* sender, TDragObject*& dragObject);
  void AppletToolTreeViewDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void AppletToolTreeViewDragDrop(TObject* sender, TObject* source, int x, int y);
  void AppletToolTreeViewDblClick(TObject* sender);
  void AppletToolTreeViewMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void AppletToolTreeViewEditing(TObject* sender, TOVTreeNode* node, bool& allowEdit);
  void AppletToolTreeViewEdited(TObject* sender, TOVTreeNode* node, QString& text);
  void AppletInfosScrollBoxResize(TObject* sender);
  void PopupMenuPopup(TObject* sender);
  void PMAddVirtualPlugInClick(TObject* sender);
  void PMDeleteVirtualPlugInClick(TObject* sender);
  void PMRenameVirtualPlugInClick(TObject* sender);
  void PMDeleteVirtualVerbClick(TObject* sender);
  void PMMoveNodeUpClick(TObject* sender);
  void PMMoveNodeDownClick(TObject* sender);
  void MenuPanelResize(TObject*) {}
  void MenuSpeedButtonClick(TObject*) {}

  // Writes the module's entry (appended when missing) and its applet list.
  void StoreCustomModule(TOVTreeNode* module);
  void RemoveCustomModuleEntry(const QString& id);

  TPanel* MenuPanel;
  TOVTreeView* AppletToolTreeView;
  TImageList* ImageList;
  TPopupMenu* PopupMenu;
  TMenuItem* PMAddVirtualPlugIn;
  TMenuItem* PMDeleteVirtualPlugIn;
  TMenuItem* PMRenameVirtualPlugIn;
  TMenuItem* PMDeleteVirtualVerb;
  TMenuItem* PMMoveNodeUp;
  TMenuItem* PMMoveNodeDown;
  TOVShrinkPanel* AppletInfosShrinkPanel;
  TScrollBox* AppletInfosScrollBox;
  TImage* PlugInImage;
  TImage* VerbImage;
  TLabel* PlugInNameLabel;
  TLabel* VerbNameLabel;
  TOVRichEdit* PlugInHintLabel;
  TOVRichEdit* VerbHintLabel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void BuildTree();
  void AddPlugIn(IOVPlugIn* plugIn);
  void AddCustomModules();
  TOVTreeNode* AddNode(TOVTreeNode* parent, const QString& text, const TOVAppletNodeInfos& infos, int image);
  TOVTreeNode* InsertCustomModule(const TOVCustomModuleEntry& entry);
  TOVTreeNode* AddCustomApplet(TOVTreeNode* module, const TOVTreeNode* applet);
  TOVTreeNode* FindNode(TOVAppletNodeKind kind, const QString& text, const QString& verbGUID) const;
  // The node whose icon or label is at a point of the tree's viewport.
  TOVTreeNode* NodeOnItemAt(QPoint point) const;
  TOVTreeNode* SelectedNode() const;
  TOVAppletNodeKind SelectedKind(bool& any) const;
  void DeleteNode(TOVTreeNode* node);
  void ShowDescription(TImage* image, TLabel* name, TOVRichEdit* hint, const TOVTreeNode* node, const QString& title,
                       const QString& text);
  int AddBitmap(int32_t bitmapId);

  QPoint m_doubleClickAt;  // in the tree's viewport
};

class TOVAppletToolFormInnerObject : public TImplements<TOVCommonToolFormInnerObject, IOVAppletToolForm> {
  OV_CLASS(TOVAppletToolFormInnerObject, TOVCommonToolFormInnerObject)
 public:
  using TImplements::TImplements;
  QString Get_SelectedVerbGUID() override;
};
