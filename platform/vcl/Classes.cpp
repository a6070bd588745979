// TPersistent, TComponent and the class references.
//
// - `Classes.h`: `TPersistent` (Assign), `TComponent` (owner frees what it owns, last created first; `Notification`
//   with opInsert/opRemove reaches the owner and, through it, everything it owns; `FreeNotification` links
//   components of different owners both ways; Name, Tag, `ComponentState`, `BeginLoading`/`EndLoading` and
//   `Loaded`; `SetDesigning` marks what the component owns, and what it gets later, as designed;
//   `MakeComponent<T>`(owner, name) makes a named component, as data modules built in code do), `TCollection` and
//   `TCollectionItem` (Index, ID, update counting; `Add` holds the Update until the new item is complete).
//
// - Class references: `TClassOf<Base, Args...>` is a class descriptor with its virtual constructor
//   (`TComponentClass::Of<TMyForm>().Create(owner)`); `TClassRegistry` keeps references by name
//   (`RegisterClass`/`FindClass`/`GetClass` for components). Class tests across modules go by name
//   (`InheritsFromName`): each module holds its own descriptors.

#include "platform/vcl/Classes.h"

#include <algorithm>

// ---- TPersistent

void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  const QString sourceName = source ? source->ClassName() : QStringLiteral("nil");
  throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

// ---- TComponent

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The descendants' destructors have run with the owned components still
  // there; they go now, and their removal reaches only this base part.
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (m_owner) m_owner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  Destroying();
  RemoveFreeNotifications();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_components[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!m_owner) return -1;
  const auto& list = m_owner->m_components;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(QStringView name) const {
  if (name.isEmpty()) return nullptr;
  for (TComponent* c : m_components)
    if (name.compare(c->m_name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->m_owner == this) return;
  if (!component->m_name.isEmpty() && FindComponent(component->m_name))
    throw EComponentError(QStringLiteral("A component named %1 already exists").arg(component->m_name));
  if (component->m_owner) component->m_owner->RemoveComponent(component);
  Insert(component);
  if (m_state & csLoading) component->m_state |= csLoading;
  if (m_state & csDesigning) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->m_owner != this) return;
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::DestroyComponents() {
  while (!m_components.empty()) {
    TComponent* instance = m_components.back();
    // Components of one owner hear of each other's end through the owner only
    // when one asked for it; a whole form going down spares the rest.
    if (instance->m_state & csFreeNotification)
      RemoveComponent(instance);
    else
      Remove(instance);
    instance->Free();
  }
}

void TComponent::Destroying() {
  if (m_state & csDestroying) return;
  m_state |= csDestroying;
  for (TComponent* c : m_components) c->Destroying();
}

void TComponent::SetName(const QString& name) {
  if (name == m_name) return;
  if (!name.isEmpty() && !IsValidName(name))
    throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
  if (m_owner && !name.isEmpty()) {
    TComponent* other = m_owner->FindComponent(name);
    if (other && other != this)
      throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
  }
  m_name = name;
}

bool TComponent::IsValidName(const QString& name) {
  auto isStart = [](QChar c) { return c == u'_' || (c.unicode() < 128 && c.isLetter()); };
  if (name.isEmpty() || !isStart(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [&](QChar c) { return isStart(c) || (c >= u'0' && c <= u'9'); });
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (!m_owner || component->m_owner != m_owner) {
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component) == m_freeNotifies.end()) {
      m_freeNotifies.push_back(component);
      component->FreeNotification(this);
    }
  }
  m_state |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  auto it = std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component);
  if (it == m_freeNotifies.end()) return;
  m_freeNotifies.erase(it);
  component->RemoveFreeNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  while (!m_freeNotifies.empty()) {
    TComponent* other = m_freeNotifies.back();
    // The lists are cleared here, not left to Notification, so that an
    // override that forgets the inherited call keeps no stale pointer.
    RemoveFreeNotification(other);
    other->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Index from the end and re-checked: a notified component may free others.
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    if (i >= ComponentCount()) i = ComponentCount() - 1;
    if (i < 0) break;
    m_components[size_t(i)]->Notification(component, operation);
  }
}

void TComponent::BeginLoading() {
  m_state |= csLoading;
  for (TComponent* c : m_components) c->m_state |= csLoading;
}

void TComponent::EndLoading() {
  std::vector<TComponent*> loaded{this};
  loaded.insert(loaded.end(), m_components.begin(), m_components.end());
  for (TComponent* c : loaded) {
    if (!(c->m_state & csLoading)) continue;
    c->m_state &= ~TComponentState(csLoading);
    c->Loaded();
  }
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    m_state |= csDesigning;
  else
    m_state &= ~TComponentState(csDesigning);
  for (TComponent* c : m_components) c->SetDesigning(designing);
}

void TComponent::Loaded() { m_state &= ~TComponentState(csLoading); }

void TComponent::Insert(TComponent* component) {
  m_components.push_back(component);
  component->m_owner = this;
}

void TComponent::Remove(TComponent* component) {
  auto it = std::find(m_components.begin(), m_components.end(), component);
  if (it != m_components.end()) m_components.erase(it);
  component->m_owner = nullptr;
}

// ---- Class registry

TClassRegistry<TComponentClass>& ComponentClasses() {
  static TClassRegistry<TComponentClass> registry;
  return registry;
}

void RegisterClass(const TComponentClass& componentClass) { ComponentClasses().Register(componentClass); }
void UnRegisterClass(const TComponentClass& componentClass) { ComponentClasses().Unregister(componentClass); }
TComponentClass FindClass(QStringView name) { return ComponentClasses().Find(name); }
TComponentClass GetClass(QStringView name) { return ComponentClasses().Get(name); }

// ---- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection == m_collection) return;
  if (m_collection) m_collection->RemoveItem(this);
  if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!m_collection) return -1;
  const auto& items = m_collection->m_items;
  return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  if (m_collection) m_collection->MoveItem(this, index);
}

QString TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const QString&) { Changed(false); }

void TCollectionItem::Changed(bool allItems) {
  if (m_collection) m_collection->ItemChanged(allItems ? nullptr : this);
}

// ---- TCollection

TCollection::TCollection(const TCollectionItemClass& itemClass) : m_itemClass(itemClass) {}

TCollection::~TCollection() {
  m_updateCount = 1;  // no Update calls while going down
  Clear();
}

// The item joins the collection from its base constructor, before its own
// members exist: the collection's Update waits until the item is complete.
TCollectionItem* TCollection::Add() {
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = m_itemClass.Create(this);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  CheckIndex(index);
  TCollectionItem* item = m_items[size_t(index)];
  Notify(item, cnDeleting);
  item->Free();
}

void TCollection::Clear() {
  if (m_items.empty()) return;
  BeginUpdate();
  while (!m_items.empty()) m_items.back()->Free();
  EndUpdate();
}

TCollectionItem* TCollection::Items(int index) const {
  CheckIndex(index);
  return m_items[size_t(index)];
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : m_items)
    if (item->m_id == id) return item;
  return nullptr;
}

void TCollection::EndUpdate() {
  if (m_updateCount > 0 && --m_updateCount == 0) Changed();
}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : other->m_items) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Changed() {
  if (m_updateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
  m_items.push_back(item);
  item->m_collection = this;
  item->m_id = m_nextId++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  Notify(item, cnExtracting);
  // From the back: Clear frees the last item first.
  auto it = std::find(m_items.rbegin(), m_items.rend(), item);
  if (it != m_items.rend()) m_items.erase(std::next(it).base());
  item->m_collection = nullptr;
  Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int index) {
  CheckIndex(index);
  const int current = item->Index();
  if (current == index) return;
  m_items.erase(m_items.begin() + current);
  m_items.insert(m_items.begin() + index, item);
  ItemChanged(nullptr);
}

void TCollection::ItemChanged(TCollectionItem* item) {
  if (m_updateCount == 0) Update(item);
}

void TCollection::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
