#pragma once
// The desktop tools of the explorer bar: a live tree of the open windows,
// grown from the framework's broadcasts about contained forms. The Windows
// tool mirrors documents, views and the applets in views; the Navigation
// History tool puts each applet opened by drill-down under its caller.

#include <vector>

#include "framework/OVCommonToolForm_FRM.h"
#include "platform/vcl/ControlInput.h"

class TImageList;
class TOVTreeNode;
class TOVTreeView;

// The data of one node: the form it stands for.
struct TOVNodeInfos {
  ComPtr<IOVContainedForm> Form;
};

class TOVDesktopToolForm : public TOVCommonToolForm {
  Q_OBJECT
  OV_CLASS(TOVDesktopToolForm, TOVCommonToolForm)
 public:
  // The stored images of the three form types.
  static constexpr int AppletImage = 0;
  static constexpr int DocumentImage = 1;
  static constexpr int ViewImage = 2;

  explicit TOVDesktopToolForm(const TOVContainedFormArgs& args);
  ~TOVDesktopToolForm() override;

  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;

  // Called before the node of a closed form goes.
  virtual void BeforeNodeDelete(TOVTreeNode* node);
  // The node whose data holds form (any of its interfaces), or none.
  TOVTreeNode* FindNode(IUnknown* form) const;
  // Document 1, view 2, applet 0 or its verb's bitmap in a free slot.
  void SetNodeImage(IOVContainedForm* form, TOVTreeNode* node);
  static TOVNodeInfos* InfosOf(const TOVTreeNode* node);
  // Brings the selected node's window forward.
  void TreeViewClick(TObject* sender);
  // Which image-list slots applet bitmaps hold (the first three: the stored images).
  const std::vector<bool>& ImageSlots() const { return m_usedSlots; }

  TOVTreeView* TreeView;
  TImageList* ImageList;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A new node for form as last child of parent (top level without one), made visible, with its image.
  TOVTreeNode* AddFormNode(TOVTreeNode* parent, IOVContainedForm* form, const QString& text);
  // Moves node to be the last child of parent, or the last top-level node.
  static void MoveNodeUnder(TOVTreeNode* node, TOVTreeNode* parent);

 private:
  void ConnectChannels(bool connecting);
  void FormClosed(IUnknown* form);
  void FreeImageSlot(int index);

  std::vector<bool> m_usedSlots;
};

class TOVNavigationToolForm : public TOVDesktopToolForm {
  Q_OBJECT
  OV_CLASS(TOVNavigationToolForm, TOVDesktopToolForm)
 public:
  using TOVDesktopToolForm::TOVDesktopToolForm;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;

 private:
  void FormRegistration(IOVContainerForm* container, IOVContainedForm* form, bool registered);
};

class TOVHistoryToolForm : public TOVDesktopToolForm {
  Q_OBJECT
  OV_CLASS(TOVHistoryToolForm, TOVDesktopToolForm)
 public:
  using TOVDesktopToolForm::TOVDesktopToolForm;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  // The children move under the nearest document node above, or to the top level.
  void BeforeNodeDelete(TOVTreeNode* node) override;
  // The applet's node, made under its document's node when it has none.
  TOVTreeNode* EnsureApplet(IOVContainedForm* applet);

 private:
  void DrillDown(IOVContainedForm* caller, IOVContainedForm* applet);
};
