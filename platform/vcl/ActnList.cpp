// Actions and action lists.
//
// - `ActnList.h` `TAction`/`TActionList` (a QAction per action, the list's handlers first), `ImgList.h`
//   `TImageList` (QImages with alpha from a mask bitmap or a mask colour, strips split by width, change links).

#include "platform/vcl/ActnList.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <algorithm>

#include "platform/vcl/ImgList.h"

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

// Links are detached by clearing their pointer directly, since SetAction(nullptr) would erase from
// m_links while this loop walks it. Afterwards a link's Execute returns false and its own
// destructor finds nothing to undo.
void TBasicAction::BeforeDestruction() {
  for (TActionLink* link : m_links) link->m_action = nullptr;
  m_links.clear();
  TComponent::BeforeDestruction();
}

void TBasicAction::Change() {
  ForEachLink([this](TActionLink& link) {
    if (link.OnChange) link.OnChange(this);
  });
}

// Walks a copy because notify may change m_links, and looks each link up again before the call, so
// one that was unlinked or destroyed by an earlier callback is never dereferenced. A link added
// meanwhile is first told of the next change.
void TBasicAction::ForEachLink(const std::function<void(TActionLink& link)>& notify) {
  // A client may let go of its link meanwhile.
  for (TActionLink* link : std::vector<TActionLink*>(m_links))
    if (std::find(m_links.begin(), m_links.end(), link) != m_links.end()) notify(*link);
}

TActionLink::~TActionLink() { SetAction(nullptr); }

// Keeps both sides in step: m_action names an action exactly while that action's m_links holds
// this link, and the early return keeps it from being entered twice.
void TActionLink::SetAction(TBasicAction* action) {
  if (action == m_action) return;
  if (m_action) std::erase(m_action->m_links, this);
  m_action = action;
  if (action) action->m_links.push_back(this);
}

bool TActionLink::Execute() { return m_action && m_action->Execute(); }

TAction::TAction(TComponent* owner) : TBasicAction(owner), m_action(std::make_unique<QAction>()) {
  // With Checked false, a click has already set the QAction to true; it is put back to false, then
  // Execute makes both true if AutoCheck is on, or leaves both false.
  QObject::connect(m_action.get(), &QAction::triggered, [this] {
    // Qt toggles a checkable action itself; Checked changes only by AutoCheck.
    m_action->setChecked(m_checked);
    Execute();
  });
}

TAction::~TAction() { SetActionList(nullptr); }

void TAction::SetActionList(TActionList* list) {
  if (list == m_actionList) return;
  if (m_actionList) {
    auto& actions = m_actionList->m_actions;
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
  }
  // Must precede UpdateImage, which reads the images through m_actionList; an action leaving its
  // list thus loses its icon.
  m_actionList = list;
  if (list) list->m_actions.push_back(this);
  UpdateImage();
}

int TAction::Index() const {
  if (!m_actionList) return -1;
  const auto& actions = m_actionList->m_actions;
  return int(std::find(actions.begin(), actions.end(), this) - actions.begin());
}

QString TAction::Caption() const { return m_action->text(); }

// Like the other setters that notify: an equal value returns at once, which also ends the loop
// when a client writes the value back. Otherwise the action takes the value first, then the links'
// setters run, then OnChange, so handlers read the new state.
void TAction::SetCaption(const QString& caption) {
  if (caption == Caption()) return;
  m_action->setText(caption);
  ForEachLink([&](TActionLink& link) { link.SetCaption(caption); });
  Change();
}

// Qt derives the tool tip from the text while none is set, so an action without a hint answers
// with its caption.
QString TAction::Hint() const { return m_action->toolTip(); }

void TAction::SetHint(const QString& hint) {
  if (hint == Hint()) return;
  m_action->setToolTip(hint);
  m_action->setStatusTip(hint);
  ForEachLink([&](TActionLink& link) { link.SetHint(hint); });
  Change();
}

void TAction::SetChecked(bool checked) {
  if (checked == m_checked) return;
  m_checked = checked;
  // QAction ignores setChecked(true) unless it is checkable. It stays checkable once unchecked.
  if (checked) m_action->setCheckable(true);
  m_action->setChecked(checked);
  ForEachLink([&](TActionLink& link) { link.SetChecked(checked); });
  Change();
}

bool TAction::Enabled() const { return m_action->isEnabled(); }

void TAction::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  m_action->setEnabled(enabled);
  ForEachLink([&](TActionLink& link) { link.SetEnabled(enabled); });
  Change();
}

bool TAction::Visible() const { return m_action->isVisible(); }

void TAction::SetVisible(bool visible) {
  if (visible == Visible()) return;
  m_action->setVisible(visible);
  ForEachLink([&](TActionLink& link) { link.SetVisible(visible); });
  Change();
}

QKeySequence TAction::ShortCut() const { return m_action->shortcut(); }

void TAction::SetShortCut(const QKeySequence& shortCut) {
  if (shortCut == ShortCut()) return;
  m_action->setShortcut(shortCut);
  ForEachLink([&](TActionLink& link) { link.SetShortCut(shortCut); });
  Change();
}

void TAction::SetImageIndex(int index) {
  if (index == m_imageIndex) return;
  m_imageIndex = index;
  UpdateImage();
  ForEachLink([&](TActionLink& link) { link.SetImageIndex(index); });
  Change();
}

void TAction::SetHelpContext(int helpContext) {
  if (helpContext == m_helpContext) return;
  m_helpContext = helpContext;
  ForEachLink([&](TActionLink& link) { link.SetHelpContext(helpContext); });
  Change();
}

// An index outside the image list is kept in m_imageIndex but shows an empty icon; it takes effect
// once the list has grown far enough and reports the change.
void TAction::UpdateImage() {
  TCustomImageList* images = m_actionList ? m_actionList->Images() : nullptr;
  if (images && m_imageIndex >= 0 && m_imageIndex < images->Count())
    m_action->setIcon(images->Icon(m_imageIndex));
  else
    m_action->setIcon(QIcon());
}

bool TAction::Execute() {
  // Update runs before the Enabled test so that an OnUpdate handler can still disable the action
  // and stop this execution.
  Update();
  if (!Enabled()) return false;
  // Toggled ahead of the handlers, which therefore see the new Checked; it stays toggled even if
  // no handler runs and the result is false.
  if (m_autoCheck) SetChecked(!m_checked);
  if (m_actionList && m_actionList->OnExecute) {
    bool handled = false;
    m_actionList->OnExecute(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Execute();
}

bool TAction::Update() {
  if (m_actionList && m_actionList->OnUpdate) {
    bool handled = false;
    m_actionList->OnUpdate(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Update();
}

TActionList::TActionList(TComponent* owner) : TComponent(owner), m_imageLink(std::make_unique<TChangeLink>()) {
  m_imageLink->OnChange = [this](TObject*) {
    for (TAction* action : m_actions) action->UpdateImage();
  };
}

// Iterates over a copy, as SetActionList(nullptr) erases each action from m_actions.
TActionList::~TActionList() {
  // Actions outlive their list (they belong to the form).
  for (TAction* action : std::vector<TAction*>(m_actions)) action->SetActionList(nullptr);
}

TAction* TActionList::Actions(int index) const {
  if (index < 0 || index >= ActionCount())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_actions[size_t(index)];
}

void TActionList::SetImages(TCustomImageList* images) {
  if (images == m_images) return;
  if (m_images) m_images->UnRegisterChanges(m_imageLink.get());
  m_images = images;
  if (images) {
    images->RegisterChanges(m_imageLink.get());
    // Asks for the opRemove notice that lets Notification drop the pointer when the image list is
    // destroyed first.
    images->FreeNotification(this);
  }
  for (TAction* action : m_actions) action->UpdateImage();
}

void TActionList::UpdateActions() {
  // Hidden actions are passed over here, but Execute still updates them.
  for (TAction* action : std::vector<TAction*>(m_actions))
    if (action->Visible()) action->Update();
}

void TActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove || component != m_images) return;
  // The list may be half gone already; its destructor lets go of the link.
  m_images = nullptr;
  for (TAction* action : m_actions) action->UpdateImage();
}
