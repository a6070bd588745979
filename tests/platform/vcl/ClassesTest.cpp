/*
 * Pins down the rules of ownership, notification, naming and loading of components, then class
 * references, the class registry and collections. Most component tests use a recorder that writes
 * its destruction and what it hears into one shared string list, so the order of lines in that
 * list is the order of events. Such a log must be declared before the components that write to it,
 * and it is cleared after set-up so that insertions do not count. The collection tests use the
 * same idea with overrides that log updates and notifications.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/vcl/Classes.h"
#include "tests/platform/vcl/modules/CrossModulePart.h"

// These two factories come from separate modules, each with its own copy of the part's class; C
// linkage gives them plain names to link by.
extern "C" TComponent* CreateSharedPartA(TComponent* owner);
extern "C" TComponent* CreateSharedPartB(TComponent* owner);

namespace {

// A component that writes what happens to it into a shared log.
class TRecorder : public TComponent {
  OV_CLASS(TRecorder, TComponent)
 public:
  TRecorder(TComponent* owner, const QString& name, QStringList& log) : TComponent(owner), m_log(log) {
    SetName(name);
  }
  // Runs before the TComponent destructor that frees owned components, so an owner's line comes
  // ahead of the lines of what it owns. The name is still readable here.
  ~TRecorder() override { m_log << QStringLiteral("free %1").arg(Name()); }

 protected:
  // The base goes first and passes the news on to owned components, so their lines appear ahead of
  // this one's. Its own arrival or removal is not logged.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (component != this)
      m_log << QStringLiteral("%1 hears %2 %3")
                   .arg(Name(), operation == opInsert ? QStringLiteral("insert") : QStringLiteral("remove"),
                        component->Name());
  }
  // An exclamation mark is added if csLoading is still set after the base call, so a log without
  // it proves that the flag was cleared first.
  void Loaded() override {
    TComponent::Loaded();
    m_log << QStringLiteral("loaded %1%2").arg(Name(), ComponentState() & csLoading ? "!" : "");
  }

 private:
  // Just a reference: the list must outlive the recorder, whose destructor still writes to it.
  QStringList& m_log;
};

// Keeps the lines that start with the prefix, in their order, so a test can look at one component
// or one kind of event.
QStringList Only(const QStringList& log, const QString& prefix) {
  QStringList result;
  for (const QString& line : log)
    if (line.startsWith(prefix)) result << line;
  return result;
}

TEST(ComponentTest, OwnerFreesWhatItOwnsAfterItsOwnDestructorLastCreatedFirst) {
  QStringList log;
  auto* owner = new TRecorder(nullptr, "Form", log);
  new TRecorder(owner, "A", log);
  auto* b = new TRecorder(owner, "B", log);
  auto* panel = new TRecorder(owner, "Panel", log);
  new TRecorder(panel, "Inner", log);
  // Inner belongs to the panel and is not counted here, though freeing the form frees it too.
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);

  owner->Free();
  EXPECT_EQ(Only(log, "free"),
            (QStringList{"free Form", "free Panel", "free Inner", "free B", "free A"}));
}

TEST(ComponentTest, FreeNotificationReachesOthersBothWays) {
  QStringList log;
  auto* form = new TRecorder(nullptr, "Form", log);
  auto* other = new TRecorder(nullptr, "OtherForm", log);
  auto* sibling = new TRecorder(form, "Sibling", log);  // freed after Source
  auto* source = new TRecorder(form, "Source", log);
  auto* bystander = new TRecorder(form, "Bystander", log);
  auto* link = new TRecorder(other, "Link", log);
  source->FreeNotification(link);     // another owner: both remember each other
  source->FreeNotification(sibling);  // same owner: heard through the owner
  // Drops the lines written while the components were being created, so that just the freeing is
  // compared.
  log.clear();

  form->Free();
  // Bystander goes first without anyone hearing of it; Source is announced
  // to its free-notified link and, through the owner, to its siblings. The
  // form's own part is gone by then: it hears nothing.
  EXPECT_EQ(Only(log, "Link"), QStringList{"Link hears remove Source"});
  EXPECT_TRUE(Only(log, "Sibling").contains("Sibling hears remove Source"));
  // By the time its components are freed, the form's TRecorder destructor has run, and virtual
  // calls on it reach TComponent's version, which logs nothing.
  EXPECT_EQ(Only(log, "Form hears"), QStringList());
  for (const QString& line : log) EXPECT_FALSE(line.endsWith("Bystander") && line.contains("hears")) << line.toStdString();
  (void)bystander;

  // The link forgot the freed source: freeing it now touches nothing gone.
  log.clear();
  link->Free();
  EXPECT_EQ(log, (QStringList{"free Link", "OtherForm hears remove Link"}));
  other->Free();
}

TEST(ComponentTest, FreeingTheOtherSideFirstLeavesNoStaleLink) {
  QStringList log;
  auto* a = new TRecorder(nullptr, "A", log);
  auto* b = new TRecorder(nullptr, "B", log);
  a->FreeNotification(b);
  b->Free();
  // A linked component hears of the removal before B's destructor runs, whereas an owner hears
  // after it, as with Link and OtherForm above.
  EXPECT_EQ(log, (QStringList{"A hears remove B", "free B"}));
  log.clear();
  // The link was dropped on both sides when B went, so there is nobody left to tell.
  a->Free();
  EXPECT_EQ(log, QStringList{"free A"});
}

TEST(ComponentTest, AComponentFreedAloneLeavesItsOwnerAndIsAnnounced) {
  QStringList log;
  TRecorder owner(nullptr, "Owner", log);
  auto* a = new TRecorder(&owner, "A", log);
  auto* b = new TRecorder(&owner, "B", log);
  log.clear();
  delete a;  // a plain delete (as a Qt parent does) tears down the same way
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // The owner's base passes the removal to B before the owner logs it, which puts B ahead of
  // Owner.
  EXPECT_EQ(log, (QStringList{"free A", "B hears remove A", "Owner hears remove A"}));
}

// An owner whose destructor frees one of its components itself.
class TFreeingOwner : public TRecorder {
 public:
  // The watcher is created first and so freed last, which keeps it alive to hear of B. The class
  // holds its own reference to the log because the one in TRecorder is private.
  explicit TFreeingOwner(QStringList& log) : TRecorder(nullptr, "Owner", log), m_log(log) {
    Watcher = new TRecorder(this, "Watcher", log);
    A = new TRecorder(this, "A", log);
    B = new TRecorder(this, "B", log);
    A->FreeNotification(Watcher);  // same owner: their removal is announced through the owner
    B->FreeNotification(Watcher);
  }
  ~TFreeingOwner() override {
    m_log << "Owner's destructor";
    // A leaves the owner's list here, so the base destructor that runs later does not free it a
    // second time. The pointer dangles from now on.
    A->Free();
    m_log << "Owner's destructor ends";
  }
  TRecorder* Watcher;
  TRecorder* A;
  TRecorder* B;

 private:
  QStringList& m_log;
};

TEST(ComponentTest, RemovalsReachOnlyThePartOfTheOwnerStillAlive) {
  // A, freed by the owner's destructor, is heard by the whole owner; B goes
  // after that destructor: the owner's base passes it on to what it still owns.
  const QStringList expected{"Owner's destructor", "free A", "B hears remove A", "Watcher hears remove A",
                             "Owner hears remove A", "Owner's destructor ends", "free Owner",
                             "Watcher hears remove B", "free B", "free Watcher"};
  // Free and a plain delete must give the same log, line for line. The owner is created anew for
  // each pass because it is destroyed in it.
  for (const bool byFree : {true, false}) {
    QStringList log;
    auto* owner = new TFreeingOwner(log);
    log.clear();
    if (byFree) owner->Free();
    else delete owner;
    EXPECT_EQ(log, expected) << (byFree ? "Free" : "delete");
  }
}

TEST(ComponentTest, InsertComponentMovesOwnershipWithNotifications) {
  QStringList log;
  // Both owners are on the stack and C ends up with the second, which frees it when the test ends.
  TRecorder first(nullptr, "First", log), second(nullptr, "Second", log);
  auto* c = new TRecorder(&first, "C", log);
  log.clear();
  second.InsertComponent(c);
  EXPECT_EQ(c->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  // The old owner hears of the removal before the new one hears of the insertion.
  EXPECT_EQ(log, (QStringList{"First hears remove C", "Second hears insert C"}));
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  QStringList log;
  TRecorder owner(nullptr, "Owner", log);
  auto* a = new TRecorder(&owner, "Grid1", log);
  auto* b = new TComponent(&owner);
  // The search ignores case.
  EXPECT_EQ(owner.FindComponent(u"grid1"), a);
  // The other component has no name yet, but an empty name must not find it.
  EXPECT_EQ(owner.FindComponent(u""), nullptr);

  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {{"Panel_2", true}, {"_x", true}, {"", true},     {"2Panel", false},
               {"My Panel", false}, {"Ä", false}, {"GRID1", false}};
  // The rows run in order on the same component. Names may start with an underscore or be empty,
  // but not start with a digit, hold a space or use a letter outside ASCII. "GRID1" is refused
  // because it differs from the sibling's "Grid1" in case alone.
  for (const Case& c : cases) {
    if (c.accepted) {
      EXPECT_NO_THROW(b->SetName(c.name)) << c.name;
      EXPECT_EQ(b->Name(), QString(c.name));
    } else {
      EXPECT_THROW(b->SetName(c.name), EComponentError) << c.name;
    }
  }
  // Moving a component next to one of the same name is refused too.
  TRecorder other(nullptr, "Other", log);
  auto* twin = new TRecorder(&other, "Grid1", log);
  // The check comes before the move, so the refused twin stays with its old owner.
  EXPECT_THROW(owner.InsertComponent(twin), EComponentError);
  EXPECT_EQ(twin->Owner(), &other);
}

TEST(ComponentTest, LoadingMarksAndLoadedRunsOwnerFirstThenCreationOrder) {
  QStringList log;
  TRecorder form(nullptr, "Form", log);
  auto* a = new TRecorder(&form, "A", log);
  // Marks the form and what it already owns; a component created under it afterwards is marked as
  // well, as B shows.
  form.BeginLoading();
  auto* b = new TRecorder(&form, "B", log);  // created while loading
  EXPECT_TRUE(form.ComponentState() & csLoading);
  EXPECT_TRUE(a->ComponentState() & csLoading);
  EXPECT_TRUE(b->ComponentState() & csLoading);
  log.clear();
  form.EndLoading();
  // No line has an exclamation mark, so each component had left the loading state when its Loaded
  // override wrote to the log.
  EXPECT_EQ(log, (QStringList{"loaded Form", "loaded A", "loaded B"}));
  EXPECT_FALSE(b->ComponentState() & csLoading);
}

TEST(PersistentTest, AssignWithoutACopyRaisesConvertError) {
  TComponent a(nullptr), b(nullptr);
  try {
    a.Assign(&b);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // The message is built from the class names of source and target, both TComponent here.
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TComponent to a TComponent"));
  }
  // A null source raises the same error and is not taken as a request to clear.
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

// ---- Class references

int gBaseConstructed = 0;
// Counts constructor runs across the whole program, so a test that compares it must reset it
// first.
int gDerivedConstructed = 0;

class TPlainPart : public TComponent {
  OV_CLASS(TPlainPart, TComponent)
 public:
  explicit TPlainPart(TComponent* owner) : TComponent(owner) { ++gBaseConstructed; }
};

class TSpecialPart : public TPlainPart {
  OV_CLASS(TSpecialPart, TPlainPart)
 public:
  // The tag can come from this constructor alone, so finding 42 proves that the derived one ran.
  explicit TSpecialPart(TComponent* owner) : TPlainPart(owner) {
    ++gDerivedConstructed;
    SetTag(42);
  }
};

TEST(ClassReferenceTest, CreatesThroughTheConstructorOfTheClassItNames) {
  gBaseConstructed = gDerivedConstructed = 0;
  TComponent owner(nullptr);
  const TComponentClass cls = TComponentClass::Of<TSpecialPart>();
  EXPECT_EQ(cls.ClassName(), QStringLiteral("TSpecialPart"));
  EXPECT_TRUE(cls.InheritsFrom(&TPlainPart::StaticClass()));
  // Inheritance is tested in one direction: the base does not inherit from the derived class.
  EXPECT_FALSE(TComponentClass::Of<TPlainPart>().InheritsFrom(&TSpecialPart::StaticClass()));

  // The variable has the static type TComponentClass, yet this must build a TSpecialPart, running
  // the base and derived constructors once each.
  TComponent* made = cls.Create(&owner);
  EXPECT_EQ(made->ClassType(), &TSpecialPart::StaticClass());
  EXPECT_EQ(made->Tag(), 42);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(gBaseConstructed, 1);
  EXPECT_EQ(gDerivedConstructed, 1);

  // A default-made reference names no class, so Create raises instead of returning null.
  EXPECT_THROW(TComponentClass().Create(&owner), EInvalidOperation);
}

TEST(ClassRegistryTest, FindsRegisteredClassesByNameAndRefusesClashes) {
  // The registry is shared by the whole program, which is why the test takes the class out again
  // at its end.
  RegisterClass(TComponentClass::Of<TSpecialPart>());
  RegisterClass(TComponentClass::Of<TSpecialPart>());  // again: no change
  EXPECT_EQ(FindClass(u"tspecialpart"), TComponentClass::Of<TSpecialPart>());
  // GetClass answers an unknown name with an empty reference, while FindClass raises
  // EClassNotFound.
  EXPECT_FALSE(GetClass(u"TNoSuchPart"));
  try {
    FindClass(u"TNoSuchPart");
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Class TNoSuchPart not found"));
  }
  // Another class of the same name is refused.
  static const TClass impostor("TSpecialPart", &TComponent::StaticClass());
  // Same name, but a different descriptor and creator: that is what makes it a clash, where
  // registering the identical class twice is accepted.
  const TComponentClass sameName(&impostor, [](TComponent* o) { return new TComponent(o); });
  EXPECT_THROW(RegisterClass(sameName), EComponentError);
  // The refused registration leaves the earlier entry in place.
  EXPECT_EQ(FindClass(u"TSpecialPart"), TComponentClass::Of<TSpecialPart>());

  UnRegisterClass(TComponentClass::Of<TSpecialPart>());
  EXPECT_FALSE(GetClass(u"TSpecialPart"));
}

TEST(ClassReferenceTest, ClassTestsAcrossModulesGoByName) {
  TComponent owner(nullptr);
  auto* fromA = CreateSharedPartA(&owner);
  auto* fromB = CreateSharedPartB(&owner);
  TCrossModulePart here(&owner);

  // Three copies of one class: same name, three descriptors.
  EXPECT_EQ(fromA->ClassName(), QStringLiteral("TCrossModulePart"));
  EXPECT_NE(fromA->ClassType(), fromB->ClassType());
  EXPECT_NE(fromA->ClassType(), here.ClassType());
  // InheritsFrom compares descriptors, so it fails for a part built in another module even though
  // the class has the same name. Code that handles parts from several modules must use
  // InheritsFromName, which also ignores case.
  EXPECT_FALSE(fromA->InheritsFrom(&TCrossModulePart::StaticClass()));
  for (TComponent* part : {fromA, fromB, static_cast<TComponent*>(&here)}) {
    EXPECT_TRUE(part->InheritsFromName(u"TCrossModulePart"));
    EXPECT_TRUE(part->InheritsFromName(u"tcomponent"));
    EXPECT_FALSE(part->InheritsFromName(u"TCollection"));
  }

  // Each module registered its own class when loaded; created here by name,
  // it runs that module's constructor.
  for (const char* module : {"A", "B"}) {
    // Looked up by name alone; the "CreatedInA" and "CreatedInB" names checked next show whose
    // constructor ran.
    const TComponentClass cls = FindClass(QStringLiteral("TModulePart%1").arg(module));
    TComponent* made = cls.Create(&owner);
    EXPECT_EQ(made->Name(), QStringLiteral("CreatedIn%1").arg(module));
    EXPECT_TRUE(cls.InheritsFromName(u"TCrossModulePart"));
    EXPECT_TRUE(made->InheritsFromName(u"TCrossModulePart"));
  }
}

// ---- Collections

class TNamedItem : public TCollectionItem {
  OV_CLASS(TNamedItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  // Falls back to the base's name as long as no text has been set.
  QString DisplayName() const override { return m_text.isEmpty() ? TCollectionItem::DisplayName() : m_text; }
  void SetDisplayName(const QString& name) override {
    // The text is stored before the base call, because that call triggers Update, which reads
    // DisplayName for the log. The other way round it would log the old name.
    m_text = name;
    TCollectionItem::SetDisplayName(name);
  }
  // Copies the text from another TNamedItem; any other source, null included, goes to the base.
  void Assign(const TPersistent* source) override {
    if (auto* item = dynamic_cast<const TNamedItem*>(source)) {
      m_text = item->m_text;
      Changed(false);
      return;
    }
    TCollectionItem::Assign(source);
  }

 private:
  QString m_text;
};

class TWatchedCollection : public TCollection {
  OV_CLASS(TWatchedCollection, TCollection)
 public:
  TWatchedCollection() : TCollection(TCollectionItemClass::Of<TNamedItem>()) {}
  // Clearing here, while this class's overrides and log still exist, lets the items go with their
  // notifications recorded. In the base destructor the virtual calls would no longer reach this
  // class.
  ~TWatchedCollection() override { Clear(); }
  QStringList log;

 protected:
  // A null item means that the whole collection changed, otherwise just the given item did.
  void Update(TCollectionItem* item) override {
    log << (item ? QStringLiteral("update %1").arg(item->DisplayName()) : QStringLiteral("update all"));
  }
  void Notify(TCollectionItem* item, TCollectionNotification action) override {
    // Indexed by the action's value, so the order of these words must follow the enum.
    static const char* names[] = {"added", "extracting", "deleting"};
    log << QStringLiteral("%1 %2").arg(names[action]).arg(item->ID());
  }
};

QStringList Names(const TCollection& c) {
  QStringList names;
  for (int i = 0; i < c.Count(); ++i) names << c.Items(i)->DisplayName();
  return names;
}

TEST(CollectionTest, ItemsMoveAndKeepTheirIds) {
  TWatchedCollection c;
  for (const char* name : {"a", "b", "c"}) c.Add()->SetDisplayName(name);
  EXPECT_EQ(c.Items(0)->ClassName(), QStringLiteral("TNamedItem"));
  // IDs are given out in order of creation, 0, 1 and 2, so b has 1. It keeps that ID when its
  // index changes below.
  TCollectionItem* b = c.Items(1);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(b->ID(), 1);

  b->SetIndex(0);
  EXPECT_EQ(Names(c), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(c.FindItemID(1), b);
  c.Insert(1)->SetDisplayName("new");
  EXPECT_EQ(Names(c), (QStringList{"b", "new", "a", "c"}));
  // The new item takes the next number, 3, whatever place it is inserted at.
  EXPECT_EQ(c.Items(1)->ID(), 3);

  c.Delete(0);
  EXPECT_EQ(Names(c), (QStringList{"new", "a", "c"}));
  EXPECT_EQ(c.FindItemID(1), nullptr);
  delete c.Items(0);  // an item freed alone leaves its collection
  EXPECT_EQ(Names(c), (QStringList{"a", "c"}));

  // Two items are left, so -1 and 2 lie just outside the valid indexes 0 and 1.
  for (int bad : {-1, 2}) {
    EXPECT_THROW(c.Items(bad), EListError) << bad;
    EXPECT_THROW(c.Items(0)->SetIndex(bad), EListError) << bad;
    EXPECT_THROW(c.Delete(bad), EListError) << bad;
  }
  EXPECT_THROW(c.Insert(3), EListError);
}

TEST(CollectionTest, NotifiesAndHoldsUpdatesBackWhileUpdating) {
  TWatchedCollection c;
  c.Add()->SetDisplayName("a");
  // Adding changes the whole collection, renaming just one item, and the log tells the two apart.
  EXPECT_EQ(c.log, (QStringList{"added 0", "update all", "update a"}));
  c.log.clear();
  c.BeginUpdate();
  c.Add();
  c.BeginUpdate();
  c.Items(0)->SetDisplayName("z");
  // Ends the inner of two nested updates; the outer one still holds, so no update is sent yet.
  c.EndUpdate();
  // Notifications are not held back, only updates are.
  EXPECT_EQ(c.log, QStringList{"added 1"});
  c.EndUpdate();
  // The addition and the renaming come out as a single update of the whole collection.
  EXPECT_EQ(c.log, (QStringList{"added 1", "update all"}));
  c.log.clear();
  c.Delete(1);
  EXPECT_EQ(c.log, (QStringList{"deleting 1", "extracting 1", "update all"}));
}

// An item whose members exist only once its own constructor has run, and a
// collection whose Update reads every item (as a grid lays out its columns).
class TCompleteItem : public TCollectionItem {
  OV_CLASS(TCompleteItem, TCollectionItem)
 public:
  // The set is filled after the base constructor has returned, so an item that is still being
  // built is not in it.
  explicit TCompleteItem(TCollection* collection) : TCollectionItem(collection) { Complete().insert(this); }
  // Taking the address out matters because a later item may be created at the same one and would
  // then count as complete too early.
  ~TCompleteItem() override { Complete().erase(this); }
  static std::set<const TCollectionItem*>& Complete() {
    static std::set<const TCollectionItem*> items;
    return items;
  }
};

class TReadingCollection : public TCollection {
  OV_CLASS(TReadingCollection, TCollection)
 public:
  TReadingCollection() : TCollection(TCollectionItemClass::Of<TCompleteItem>()) {}
  ~TReadingCollection() override { Clear(); }
  int updates = 0;
  bool sawIncompleteItem = false;

 protected:
  // Checks each item against the set, so an update sent from within the item's base constructor
  // would be caught.
  void Update(TCollectionItem*) override {
    ++updates;
    for (int i = 0; i < Count(); ++i)
      if (!TCompleteItem::Complete().count(Items(i))) sawIncompleteItem = true;
  }
};

TEST(CollectionTest, UpdateAfterAddSeesTheNewItemComplete) {
  TReadingCollection c;
  c.Add();
  c.Add();
  EXPECT_EQ(c.Count(), 2);
  // One update per Add, each sent after the item's constructor has finished.
  EXPECT_EQ(c.updates, 2);
  EXPECT_FALSE(c.sawIncompleteItem);
}

TEST(CollectionTest, AssignCopiesItemsAndItemsMoveBetweenCollections) {
  TWatchedCollection source, target;
  for (const char* name : {"x", "y"}) source.Add()->SetDisplayName(name);
  target.Add()->SetDisplayName("old");
  target.log.clear();
  // The copy replaces what the target held, so "old" is gone afterwards.
  target.Assign(&source);
  EXPECT_EQ(Names(target), (QStringList{"x", "y"}));
  EXPECT_EQ(target.log.count("update all"), 1);  // one update for the whole copy
  EXPECT_THROW(target.Assign(nullptr), EConvertError);

  TCollectionItem* y = source.Items(1);
  // The item itself moves: it leaves the source, lands at the end of the target as index 2 and is
  // from then on freed with the target.
  y->SetCollection(&target);
  EXPECT_EQ(y->Collection(), &target);
  EXPECT_EQ(Names(source), QStringList{"x"});
  EXPECT_EQ(Names(target), (QStringList{"x", "y", "y"}));
  EXPECT_EQ(y->Index(), 2);

  TComponent owner(nullptr);
  TOwnedCollection owned(&owner, TCollectionItemClass::Of<TNamedItem>());
  EXPECT_EQ(owned.Owner(), &owner);
  // A plain collection has no owner, in contrast to the owned one above.
  EXPECT_EQ(TCollection(TCollectionItemClass::Of<TNamedItem>()).Owner(), nullptr);
}

}  // namespace
