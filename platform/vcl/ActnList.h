#pragma once
// Actions on QAction: the QAction carries caption, hint, checked, enabled,
// visible, shortcut and image to every menu and button it is added to, and
// its trigger executes the action. An action list updates and executes its
// actions first through its own handlers. Clients that are no QWidget follow
// an action through an action link, which hears of every change.

#include <QtGui/QKeySequence>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

class QAction;
class TActionLink;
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

 protected:
  void BeforeDestruction() override;
  // Runs every link's OnChange with this action as sender.
  void Change();
  // Calls notify on every link, in the order they were linked.
  void ForEachLink(const std::function<void(TActionLink& link)>& notify);

 private:
  friend class TActionLink;
  std::vector<TActionLink*> m_links;
};

// What ties a client to an action: each setter of the action calls the
// link's setter of that property (which passes it on when the client links
// it), then every link's OnChange. The base links nothing; a descendant says
// which properties its client takes.
class OVORVANE20_EXPORT TActionLink : public TObject {
  OV_CLASS(TActionLink, TObject)
 public:
  TActionLink() = default;
  ~TActionLink() override;
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;

  TBasicAction* Action() const { return m_action; }
  void SetAction(TBasicAction* action);
  // Executes the linked action; false without one.
  bool Execute();

  virtual bool IsCaptionLinked() { return false; }
  virtual bool IsCheckedLinked() { return false; }
  virtual bool IsEnabledLinked() { return false; }
  virtual bool IsHelpContextLinked() { return false; }
  virtual bool IsHintLinked() { return false; }
  virtual bool IsImageIndexLinked() { return false; }
  virtual bool IsShortCutLinked() { return false; }
  virtual bool IsVisibleLinked() { return false; }
  virtual void SetCaption(const QString&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHelpContext(int) {}
  virtual void SetHint(const QString&) {}
  virtual void SetImageIndex(int) {}
  virtual void SetShortCut(const QKeySequence&) {}
  virtual void SetVisible(bool) {}

  // Runs after the setters of every change, with the action as sender.
  TNotifyEvent OnChange;

 private:
  friend class TBasicAction;
  TBasicAction* m_action = nullptr;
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
  void SetHelpContext(int helpContext);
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
