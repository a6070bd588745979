#pragma once
// Components and collections: ownership (an owner frees what it owns, last
// created first, after its own destructor code), free-notification, names
// and tags, the loading state; class references with their virtual
// constructors and a class registry by name; collections whose items know
// and change their index.

#include <QtCore/QFlags>
#include <QtCore/QString>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

class TComponent;
class TFiler;
class TReader;
class TStrings;

using TNotifyEvent = std::function<void(TObject* sender)>;
// Called by GetChildren for each child to stream.
using TGetChildProc = std::function<void(TComponent* child)>;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EComponentError, Exception)
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EClassNotFound, Exception)

// A class reference: the descriptor of a class that descends from Base
// together with its virtual constructor, so that code holding only the
// reference creates an object of the class it names.
template <class Base, class... Args>
class TClassOf {
 public:
  using TConstructor = Base* (*)(Args...);

  TClassOf() = default;
  TClassOf(const TClass* descriptor, TConstructor create) : m_class(descriptor), m_create(create) {}

  template <class T>
  static TClassOf Of() {
    static_assert(std::is_base_of_v<Base, T>, "a class reference names a descendant of its base");
    return TClassOf(&T::StaticClass(), [](Args... args) -> Base* { return new T(args...); });
  }

  // Runs the constructor of the class the reference names.
  Base* Create(Args... args) const {
    if (!m_create) throw EInvalidOperation(QStringLiteral("Cannot create an object through an empty class reference"));
    return m_create(args...);
  }

  const TClass* ClassType() const { return m_class; }
  QString ClassName() const { return m_class ? m_class->ClassName() : QString(); }
  bool InheritsFrom(const TClass* ancestor) const { return m_class && m_class->InheritsFrom(ancestor); }
  bool InheritsFromName(QStringView name) const { return m_class && m_class->InheritsFromName(name); }

  explicit operator bool() const { return m_class != nullptr; }
  friend bool operator==(const TClassOf& a, const TClassOf& b) { return a.m_class == b.m_class; }

 private:
  const TClass* m_class = nullptr;
  TConstructor m_create = nullptr;
};

// Class references by name (case-insensitive, as class names are). A name
// registered twice for different classes is refused.
template <class Ref>
class TClassRegistry {
 public:
  void Register(const Ref& ref) {
    std::lock_guard lock(m_mutex);
    const int index = IndexOf(ref.ClassName());
    if (index < 0) {
      m_classes.push_back(ref);
    } else if (!(m_classes[size_t(index)] == ref)) {
      throw EComponentError(QStringLiteral("A class named %1 already exists").arg(ref.ClassName()));
    }
  }
  void Unregister(const Ref& ref) {
    std::lock_guard lock(m_mutex);
    const int index = IndexOf(ref.ClassName());
    if (index >= 0 && m_classes[size_t(index)] == ref) m_classes.erase(m_classes.begin() + index);
  }
  // An empty reference when the name is not registered.
  Ref Get(QStringView name) const {
    std::lock_guard lock(m_mutex);
    const int index = IndexOf(name);
    return index < 0 ? Ref() : m_classes[size_t(index)];
  }
  Ref Find(QStringView name) const {
    Ref ref = Get(name);
    if (!ref) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return ref;
  }

 private:
  int IndexOf(QStringView name) const {
    for (size_t i = 0; i < m_classes.size(); ++i)
      if (name.compare(m_classes[i].ClassName(), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  mutable std::mutex m_mutex;
  std::vector<Ref> m_classes;
};

class OVORVANE20_EXPORT TPersistent : public TObject {
  OV_CLASS(TPersistent, TObject)
 public:
  // Copies source into this object; a pair of classes that knows no copy
  // raises EConvertError.
  virtual void Assign(const TPersistent* source);
  // Properties streamed besides the published ones (platform/vcl/Filer.h).
  virtual void DefineProperties(TFiler& filer) {}

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

enum TComponentStateFlag : uint32_t {
  csLoading = 0x1,
  csReading = 0x2,
  csWriting = 0x4,
  csDestroying = 0x8,
  csDesigning = 0x10,
  csUpdating = 0x20,
  csFreeNotification = 0x40,
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

enum TOperation { opInsert, opRemove };

// How a text sits in its box (fields, labels, columns).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class OVORVANE20_EXPORT TComponent : public TPersistent {
  OV_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Free, while the object is still complete: marks it (and what it owns)
  // csDestroying and tells the free-notified components. The owned components
  // go after the destructors, from ~TComponent (a control's from ~TControlOf).
  void BeforeDestruction() override;

  TComponent* Owner() const { return m_owner; }
  // Owned components in creation order.
  int ComponentCount() const { return int(m_components.size()); }
  TComponent* Components(int index) const;
  // This component's position in its owner's list; -1 without an owner.
  int ComponentIndex() const;
  // The owned component with that name (case-insensitive), or nullptr.
  TComponent* FindComponent(QStringView name) const;
  // Moves component into this one's list (taking it from its former owner).
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees the owned components, last created first.
  void DestroyComponents();

  const QString& Name() const { return m_name; }
  // A name is empty or an identifier, unique among the owner's components.
  virtual void SetName(const QString& name);
  int32_t Tag() const { return m_tag; }
  void SetTag(int32_t tag) { m_tag = tag; }

  TComponentState ComponentState() const { return m_state; }
  // Marks this component and what it owns as being designed (or not); a
  // component inserted into a designed one is designed too.
  void SetDesigning(bool designing);

  // Both components hear (Notification with opRemove) when the other is
  // freed. Components of one owner hear it through the owner anyway.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // The loading state: BeginLoading marks this component and what it owns
  // (and what it gets while loading) csLoading; EndLoading calls Loaded on
  // each of them, this one first, then the owned ones in creation order.
  void BeginLoading();
  void EndLoading();

  // ---- The child protocol of the component stream (platform/vcl/Filer.h):
  // a component streams its children nested in itself; each child is made
  // with the stream's root as owner and, when HasParent, is given the
  // component it was nested in through SetParentComponent before ReadState
  // reads its properties and its own children.

  // Calls proc for each child to write inside this one, root being the
  // component the stream is written for; the base has none.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root) {}
  // Moves child to position order among this component's children.
  virtual void SetChildOrder(TComponent* child, int order) {}
  virtual bool HasParent() const { return false; }
  // The component this one is nested in; nullptr by default.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent) {}
  // Reads the properties and the children (TReader::ReadData).
  virtual void ReadState(TReader& reader);

 protected:
  // Called on the owner (which passes it to everything it owns) when a
  // component is inserted or removed, and on free-notified components.
  virtual void Notification(TComponent* component, TOperation operation);
  // After loading; the base clears csLoading.
  virtual void Loaded();
  // Sets csDestroying on this component and what it owns.
  void Destroying();

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void RemoveFreeNotifications();
  static bool IsValidName(const QString& name);

  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
  std::vector<TComponent*> m_freeNotifies;
  QString m_name;
  int32_t m_tag = 0;
  TComponentState m_state;
};

// A component of owner's, named.
template <class T>
T* MakeComponent(TComponent& owner, const QString& name) {
  auto* component = new T(&owner);
  component->SetName(name);
  return component;
}

using TComponentClass = TClassOf<TComponent, TComponent*>;

// The process's component classes by name (RegisterClass, FindClass, GetClass).
OVORVANE20_EXPORT TClassRegistry<TComponentClass>& ComponentClasses();
OVORVANE20_EXPORT void RegisterClass(const TComponentClass& componentClass);
OVORVANE20_EXPORT void UnRegisterClass(const TComponentClass& componentClass);
// Raises EClassNotFound for an unknown name.
OVORVANE20_EXPORT TComponentClass FindClass(QStringView name);
// An empty reference for an unknown name.
OVORVANE20_EXPORT TComponentClass GetClass(QStringView name);

class TCollection;
class TCollectionItem;

using TCollectionItemClass = TClassOf<TCollectionItem, TCollection*>;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class OVORVANE20_EXPORT TCollectionItem : public TPersistent {
  OV_CLASS(TCollectionItem, TPersistent)
 public:
  // Adds itself at the end of collection (when given).
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return m_collection; }
  // Moves the item to the end of another collection (nullptr: to none).
  void SetCollection(TCollection* collection);
  // The position in the collection; -1 without one.
  int Index() const;
  // Moves the item; an index outside the collection raises EListError.
  virtual void SetIndex(int index);
  // A number unique within the collection, kept while the item moves.
  int ID() const { return m_id; }
  virtual QString DisplayName() const;
  virtual void SetDisplayName(const QString& name);

 protected:
  // Tells the collection that this item (or, with allItems, every item) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* m_collection = nullptr;
  int m_id = 0;
};

class OVORVANE20_EXPORT TCollection : public TPersistent {
  OV_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(const TCollectionItemClass& itemClass);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  const TCollectionItemClass& ItemClass() const { return m_itemClass; }
  // A new item of the item class at the end.
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return int(m_items.size()); }
  TCollectionItem* Items(int index) const;
  TCollectionItem* FindItemID(int id) const;

  // Between BeginUpdate and the last EndUpdate, Update is held back; the
  // last EndUpdate calls it once for all items.
  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate();
  int UpdateCount() const { return m_updateCount; }

  // Copies another collection item by item.
  void Assign(const TPersistent* source) override;
  virtual TPersistent* Owner() const { return nullptr; }

 protected:
  // A change of item, or of every item when item is nullptr.
  virtual void Update(TCollectionItem* item) {}
  virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(TCollectionItem* item, int index);
  void ItemChanged(TCollectionItem* item);
  void CheckIndex(int index) const;

  TCollectionItemClass m_itemClass;
  std::vector<TCollectionItem*> m_items;
  int m_nextId = 0;
  int m_updateCount = 0;
};

// A collection that answers its owner (the component or item it belongs to).
class OVORVANE20_EXPORT TOwnedCollection : public TCollection {
  OV_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* owner, const TCollectionItemClass& itemClass)
      : TCollection(itemClass), m_owner(owner) {}
  TPersistent* Owner() const override { return m_owner; }

 private:
  TPersistent* m_owner;
};
