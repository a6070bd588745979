#pragma once
// Actions on QAction: the QAction carries caption, hint, checked, enabled,
// visible, shortcut and image to every menu and button it is added to, and
// its trigger executes the action. An action list updates and executes its
// actions first through its own handlers.

#include <QtGui/QKeySequence>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

class QAction;
class TActionList;
class TBasicAction;
class TCustomImageList;
class TChangeLink;

using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;

class OVORVANE20_EXPORT TBasicAction : public TComponent {
  OV_CLASS(TBasicAction, TComponent)
 public:
  using TComponent::TComponent;

  // True when a handler ran.
  virtual bool Execute();
  // True when a handler ran.
  virtual bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
};

class OVORVANE20_EXPORT TAction : public TBasicAction {
  OV_CLASS(TAction, TBasicAction)
 public:
  explicit TAction(TComponent* owner);
  ~TAction() override;

  // Add this to widgets and menus; it stays owned by the action.
  QAction* QtAction() const { return m_action.get(); }

  TActionList* ActionList() const { return m_actionList; }
  void SetActionList(TActionList* list);
  int Index() const;

  QString Caption() const;
  void SetCaption(const QString& caption);
  QString Hint() const;
  void SetHint(const QString& hint);
  bool Checked() const { return m_checked; }
  void SetChecked(bool checked);
  // Executing an auto-check action toggles Checked first.
  bool AutoCheck() const { return m_autoCheck; }
  void SetAutoCheck(bool autoCheck) { m_autoCheck = autoCheck; }
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  QKeySequence ShortCut() const;
  void SetShortCut(const QKeySequence& shortCut);
  int ImageIndex() const { return m_imageIndex; }
  // The image of the action list's images; -1 for none.
  void SetImageIndex(int index);
  int HelpContext() const { return m_helpContext; }
  void SetHelpContext(int helpContext) { m_helpContext = helpContext; }
  QString Category() const { return m_category; }
  void SetCategory(const QString& category) { m_category = category; }

  // Updates first; a disabled action does not execute. The action list's
  // OnExecute comes before the action's own.
  bool Execute() override;
  // The action list's OnUpdate comes before the action's own.
  bool Update() override;

 private:
  friend class TActionList;
  void UpdateImage();

  std::unique_ptr<QAction> m_action;
  TActionList* m_actionList = nullptr;
  bool m_checked = false;
  bool m_autoCheck = false;
  int m_imageIndex = -1;
  int m_helpContext = 0;
  QString m_category;
};

class OVORVANE20_EXPORT TActionList : public TComponent {
  OV_CLASS(TActionList, TComponent)
 public:
  explicit TActionList(TComponent* owner);
  ~TActionList() override;

  int ActionCount() const { return int(m_actions.size()); }
  TAction* Actions(int index) const;
  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);
  // Updates every visible action (the platform did so when the program idled).
  void UpdateActions();

  TActionEvent OnExecute;
  TActionEvent OnUpdate;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TAction;
  std::vector<TAction*> m_actions;
  TCustomImageList* m_images = nullptr;
  std::unique_ptr<TChangeLink> m_imageLink;
};
