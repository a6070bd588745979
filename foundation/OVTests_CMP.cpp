/*
 * Links test components into a tree, each fronted by a COM aggregate, and runs test handlers at
 * once or queued. A component's constructor makes an outer object that keeps the connections and,
 * on it, an inner object of its kind. Relink joins two aggregates, and the inner objects answer
 * counts and lookups by walking those connections. Execute either calls the handler directly or
 * queues an entry and posts a message, which TOVAsyncWindow turns into AsyncExecute. TearDown has
 * to free the links and detach the inner object while m_interface is still held.
 */
#include "foundation/OVTests_CMP.h"

#include <QtWidgets/QMessageBox>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"

// The hidden window of an inner object: posted executions arrive here on the
// GUI thread, after the call that queued them has returned.
class TOVAsyncWindow : public TCustomControl {
 public:
  static constexpr uint32_t WM_ASYNCEXECUTE = 1025;

  explicit TOVAsyncWindow(TOVTestCompInnerObject* inner) : TCustomControl(nullptr), m_inner(inner) {}

  void WndProc(TMessage& message) override {
    if (message.Msg == WM_ASYNCEXECUTE)
      m_inner->AsyncExecute();
    else
      TCustomControl::WndProc(message);
  }

 private:
  // The inner object owns this window through m_asyncWindow, so a plain back pointer is enough.
  TOVTestCompInnerObject* m_inner;
};

// ---- TOVTestCompInnerObject

TOVTestCompInnerObject::TOVTestCompInnerObject(TOVOuterAggregationObject* outer, const TGUID& iid1,
                                               const TGUID& iid2, TOVTestComp* component)
    : TImplements(outer, iid1, iid2), m_component(component) {}

TOVTestCompInnerObject::~TOVTestCompInnerObject() = default;

TOVAsyncWindow* TOVTestCompInnerObject::AsyncWindow() {
  if (!m_asyncWindow) m_asyncWindow = std::make_unique<TOVAsyncWindow>(this);
  return m_asyncWindow.get();
}

int32_t TOVTestCompInnerObject::Get_Kind() {
  return SafeCall([&] { return GetKind(); });
}

QString TOVTestCompInnerObject::Get_Hint() {
  return SafeCall([&] { return m_component ? m_component->Hint() : QString(); });
}

bool TOVTestCompInnerObject::Get_Enabled() {
  // m_component is null once TearDown has detached this object; a holder of the interface then
  // reads enabled, an empty hint and an empty name.
  return SafeCall([&] { return m_component ? m_component->Enabled() : true; });
}

// Counts linked components of one kind by asking each partner for Get_Kind; a partner without
// IOVTestComp is passed over. Nothing is cached, so the result follows the links of the moment.
int32_t TOVTestCompInnerObject::Get_TestCompCount(int32_t kind) {
  return SafeCall([&] {
    ComPtr<IOVConnectable> connectable = QueryTo<IOVConnectable>(static_cast<IOVTestComp*>(this));
    const int32_t connections = connectable->Get_ConnectionCount(uuidof<IOVTestComp>());
    int32_t count = 0;
    for (int32_t i = 0; i < connections; ++i) {
      ComPtr<IOVTestComp> linked = connectable->Get_Connections(uuidof<IOVTestComp>(), i).Query<IOVTestComp>();
      if (linked && linked->Get_Kind() == kind) ++count;
    }
    return count;
  });
}

ComPtr<IOVTestComp> TOVTestCompInnerObject::Get_TestComps(int32_t kind, int32_t index) {
  return SafeCall([&]() -> ComPtr<IOVTestComp> {
    ComPtr<IOVConnectable> connectable = QueryTo<IOVConnectable>(static_cast<IOVTestComp*>(this));
    const int32_t connections = connectable->Get_ConnectionCount(uuidof<IOVTestComp>());
    // Falls by one at each match of the kind and nowhere else. For index 1 over the kinds app,
    // case, app, the first app lowers it to 0, the case leaves it, and the second app is returned.
    // A negative index never enters the loop, and one past the last match gives an empty pointer.
    int32_t skip = index;
    for (int32_t i = 0; i < connections && skip >= 0; ++i) {
      ComPtr<IOVTestComp> linked = connectable->Get_Connections(uuidof<IOVTestComp>(), i).Query<IOVTestComp>();
      if (linked && linked->Get_Kind() == kind && skip-- == 0) return linked;
    }
    return {};
  });
}

QString TOVTestCompInnerObject::Get_Name() {
  return SafeCall([&] {
    if (!m_component) return QString();
    return m_component->InstanceName().isEmpty() ? m_component->Name() : m_component->InstanceName();
  });
}

void TOVTestCompInnerObject::Set_Name(const QString& name) {
  SafeCall([&] {
    if (m_component) m_component->SetInstanceName(name);
  });
}

// ---- Kind-specific inner objects

int32_t TOVTestManagerInnerObject::Get_TestAppCount() { return Get_TestCompCount(OVTestKindTestApp); }
ComPtr<IOVTestApp> TOVTestManagerInnerObject::Get_TestApps(int32_t index) {
  return LinkedOfKind<IOVTestApp>(OVTestKindTestApp, index);
}

void TOVTestManagerInnerObject::AsyncResult(IOVTest* test, const OleVariant& userData, const QString& cookie,
                                            int32_t result) {
  SafeCall([&] {
    // The unchecked cast holds because TOVTestManager::CreateInterface pairs this inner class with
    // its component. TestComp() can be null once the component has gone.
    auto* manager = static_cast<TOVTestManager*>(TestComp());
    if (manager && manager->OnAsyncResult) manager->OnAsyncResult(test, userData, cookie, result);
  });
}

int32_t TOVTestAppInnerObject::Get_TestSubjectCount() { return Get_TestCompCount(OVTestKindTestSubject); }
ComPtr<IOVTestSubject> TOVTestAppInnerObject::Get_TestSubjects(int32_t index) {
  return LinkedOfKind<IOVTestSubject>(OVTestKindTestSubject, index);
}

int32_t TOVTestSubjectInnerObject::Get_TestCount() { return Get_TestCompCount(OVTestKindTest); }
ComPtr<IOVTest> TOVTestSubjectInnerObject::Get_Tests(int32_t index) {
  return LinkedOfKind<IOVTest>(OVTestKindTest, index);
}
int32_t TOVTestSubjectInnerObject::Get_TestSubjectCount() { return Get_TestCompCount(OVTestKindTestSubject); }
ComPtr<IOVTestSubject> TOVTestSubjectInnerObject::Get_TestSubjects(int32_t index) {
  return LinkedOfKind<IOVTestSubject>(OVTestKindTestSubject, index);
}

int32_t TOVTestCaseListInnerObject::Get_TestCaseCount() { return Get_TestCompCount(OVTestKindTestCase); }
ComPtr<IOVTestCase> TOVTestCaseListInnerObject::Get_TestCases(int32_t index) {
  return LinkedOfKind<IOVTestCase>(OVTestKindTestCase, index);
}

// ---- TOVTestInnerObject

TOleEnum TOVTestInnerObject::Run(IOVTestCallback* callback, const OleVariant& params, OleVariant& userData) {
  // Shared by the direct and the queued path. With no component or no handler the status is
  // OVTestStatusNotRun; otherwise it starts as OVTestStatusExecuted, which the handler may change
  // through the reference.
  auto* test = static_cast<TOVTest*>(TestComp());
  if (!test || !test->OnExecute) return OVTestStatusNotRun;
  TOleEnum status = OVTestStatusExecuted;
  try {
    test->OnExecute(test, callback, params, userData, status);
  } catch (...) {
    // Replaces whatever the handler had set before it threw, and keeps the exception from the
    // caller and the event loop.
    status = OVTestStatusFailed;
  }
  return status;
}

// A direct call fills status and userData before it returns and leaves cookie alone. A queued one
// returns OVTestStatusQueued with a fresh cookie, and the real status comes later through the
// callback's AsyncResult under that cookie.
void TOVTestInnerObject::Execute(IOVTestCallback* callback, bool async, const OleVariant& params,
                                 OleVariant& userData, QString& cookie, int32_t& status) {
  SafeCall([&] {
    if (!async) {
      status = Run(callback, params, userData);
      return;
    }
    cookie = GUIDToString(CreateGUID());
    status = OVTestStatusQueued;
    // Entry first, message second, so the message finds its entry. One message is posted for each
    // entry, and AsyncExecute takes the oldest first.
    m_queue.append({cookie, ComPtr<IOVTestCallback>(callback), userData, params});
    PostMessage(AsyncWindow()->Handle(), TOVAsyncWindow::WM_ASYNCEXECUTE);
  });
}

void TOVTestInnerObject::AsyncExecute() {
  if (m_queue.isEmpty()) return;
  // Off the queue before the handler runs, so that a nested message loop
  // takes the next entry, not this one again.
  TOVAsyncInfos entry = m_queue.takeFirst();
  // The handler or the callback may let go of the component and the last
  // reference with it; the aggregate stays until this entry is done.
  const ComPtr<IOVTest> self(static_cast<IOVTest*>(this));
  const TOleEnum status = Run(entry.Callback.get(), entry.Params, entry.UserData);
  // A callback is optional: the handler has run by now, and without one its status is dropped.
  if (!entry.Callback) return;
  try {
    entry.Callback->AsyncResult(self.get(), entry.UserData, entry.Cookie, status);
  } catch (...) {
    // A failing callback is the caller's; it must not reach the event loop.
  }
}

ComPtr<IOVTestCase> TOVTestInnerObject::Get_TestCase() { return LinkedOfKind<IOVTestCase>(OVTestKindTestCase, 0); }

// ---- TOVTestComp

TOVTestComp::TOVTestComp(TComponent* owner, TCreateInterface createInterface) : TComponent(owner) {
  // A virtual call here would not reach the derived class, so each class passes its own factory
  // function. The component is still under construction when the inner object receives its
  // pointer.
  m_interface = createInterface(this);
}

TOVTestComp::~TOVTestComp() {
  // Reached without Free: the links and the COM identity go all the same.
  TearDown();
}

// Free comes this way first, while the derived object is still whole; the destructor's own
// TearDown call then returns at once.
void TOVTestComp::BeforeDestruction() {
  TearDown();
  TComponent::BeforeDestruction();
}

void TOVTestComp::TearDown() {
  if (m_tornDown) return;
  m_tornDown = true;
  if (ComPtr<IOVConnectable> connectable = QueryTo<IOVConnectable>(m_interface.get())) connectable->FreeConnections();
  if (DeleteChildren() && Owner()) {
    // Children are known only by their m_parent, so the owner's list is searched for them. Going
    // down from the end keeps the lower indexes valid as each freed child leaves the list.
    for (int i = Owner()->ComponentCount() - 1; i >= 0; --i) {
      if (i >= Owner()->ComponentCount()) continue;  // a child took others with it
      auto* child = dynamic_cast<TOVTestComp*>(Owner()->Components(i));
      if (child && child != this && child->m_parent == this) child->Free();
    }
  }
  // Outside holders can keep the aggregate alive past this point, so the inner object must drop
  // its pointer to the component before the component goes.
  if (ComPtr<IOVTestComp> comp = QueryTo<IOVTestComp>(m_interface.get()))
    if (auto* inner = dynamic_cast<TOVTestCompInnerObject*>(comp.get())) inner->DetachTestComp();
  m_interface.Reset();
}

ComPtr<IUnknown> TOVTestComp::CreateInterface(TOVTestComp*) {
  auto* outer = new TOVConnectableOuterAggregationObject;
  return ComPtr<IUnknown>(outer->GetUnknown());
}

// Moves one link from current to value and tells the caller whether to store value; the stored
// pointer itself is left to the caller. False means nothing was changed: the same partner, or a
// component offered to itself. A null value only unlinks.
bool TOVTestComp::Relink(TOVTestComp* current, TOVTestComp* value) {
  if (value == current || value == this) return false;
  ComPtr<IOVConnectable> connectable = QueryTo<IOVConnectable>(m_interface.get());
  // A partner already torn down has dropped every link itself.
  if (current && current->Interface() && connectable)
    connectable->FreeConnection(current->Interface(), uuidof<IOVTestComp>());
  if (value) {
    if (connectable && value->Interface()) connectable->NewConnection(value->Interface(), uuidof<IOVTestComp>());
    // Makes value report its removal to this component, which is what lets Notification clear the
    // stored pointer.
    value->FreeNotification(this);
  }
  return true;
}

void TOVTestComp::SetParentTestComp(TOVTestComp* parent) {
  if (Relink(m_parent, parent)) m_parent = parent;
}

bool TOVTestComp::IsBeingDestroyed(const TComponent* component) { return component->ComponentState() & csDestroying; }

void TOVTestComp::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove || component != m_parent) return;
  // A parent being destroyed has dropped its links already and may be only
  // half there: forget it. One merely leaving the owner is unlinked.
  if (IsBeingDestroyed(component))
    m_parent = nullptr;
  else
    SetParentTestComp(nullptr);
}

QString TOVTestComp::StreamedName(const TOVTestComp* parent) const { return parent ? parent->Name() : QString(); }

// Resolves a reference by name among the owner's components. No owner or no such name gives
// nullptr, which the Read methods pass on as no link; a component of another class raises
// EInvalidCast.
template <class T>
T* TOVTestComp::FindStreamed(const QString& name) const {
  TComponent* found = Owner() ? Owner()->FindComponent(name) : nullptr;
  if (!found) return nullptr;
  auto* typed = dynamic_cast<T*>(found);
  if (!typed) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  return typed;
}

// ---- The component classes

namespace {

// The base's outer object with one inner object of class Inner on it.
template <class Inner>
ComPtr<IUnknown> CreateWithInner(TOVTestComp* component) {
  ComPtr<IUnknown> identity = TOVTestComp::CreateInterface(component);
  auto* outer = dynamic_cast<TOVOuterAggregationObject*>(identity.get());
  // The new object is tied to outer through its constructor and not stored here; TearDown finds it
  // again by querying the identity for IOVTestComp.
  new Inner(outer, uuidof<IOVTestComp>(), uuidof<IOVTestComp>(), component);
  return identity;
}

}  // namespace

TOVTestManager::TOVTestManager(TComponent* owner) : TOVTestComp(owner, &TOVTestManager::CreateInterface) {}
ComPtr<IUnknown> TOVTestManager::CreateInterface(TOVTestComp* component) {
  return CreateWithInner<TOVTestManagerInnerObject>(component);
}

TOVTestApp::TOVTestApp(TComponent* owner) : TOVTestComp(owner, &TOVTestApp::CreateInterface) {}
ComPtr<IUnknown> TOVTestApp::CreateInterface(TOVTestComp* component) {
  return CreateWithInner<TOVTestAppInnerObject>(component);
}
TOVTestManager* TOVTestApp::TestManager() const { return static_cast<TOVTestManager*>(ParentTestComp()); }

TOVTestSubject::TOVTestSubject(TComponent* owner) : TOVTestComp(owner, &TOVTestSubject::CreateInterface) {}
ComPtr<IUnknown> TOVTestSubject::CreateInterface(TOVTestComp* component) {
  return CreateWithInner<TOVTestSubjectInnerObject>(component);
}

void TOVTestSubject::SetTestAppOrTestSubject(TOVTestComp* parent) {
  if (parent) {
    ComPtr<IOVTestComp> comp = QueryTo<IOVTestComp>(parent->Interface());
    // Two different classes can be the parent, so the test goes by kind. A parent that gives no
    // IOVTestComp counts as -1 and is refused.
    const int32_t kind = comp ? comp->Get_Kind() : -1;
    if (kind != OVTestKindTestApp && kind != OVTestKindTestSubject) {
      QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                      QStringLiteral("Subject parent must be a test application component or another test "
                                     "subject component."),
                      QMessageBox::Ok);
      RunModalDialog({box.windowTitle(), box.text(), &box}, [&] { return box.exec(); });
      // A refusal leaves the earlier parent linked, while a null parent skips the test and
      // unlinks.
      return;
    }
  }
  SetParentTestComp(parent);
}

TOVTestCaseList::TOVTestCaseList(TComponent* owner) : TOVTestComp(owner, &TOVTestCaseList::CreateInterface) {}
ComPtr<IUnknown> TOVTestCaseList::CreateInterface(TOVTestComp* component) {
  return CreateWithInner<TOVTestCaseListInnerObject>(component);
}
TOVTestApp* TOVTestCaseList::TestApp() const { return static_cast<TOVTestApp*>(ParentTestComp()); }

TOVTestCase::TOVTestCase(TComponent* owner) : TOVTestComp(owner, &TOVTestCase::CreateInterface) {}
ComPtr<IUnknown> TOVTestCase::CreateInterface(TOVTestComp* component) {
  return CreateWithInner<TOVTestCaseInnerObject>(component);
}
TOVTestCaseList* TOVTestCase::TestCaseList() const { return static_cast<TOVTestCaseList*>(ParentTestComp()); }
void TOVTestCase::ReadTestCaseList(const QString& name) { SetTestCaseList(FindStreamed<TOVTestCaseList>(name)); }

TOVTest::TOVTest(TComponent* owner) : TOVTestComp(owner, &TOVTest::CreateInterface) {}
ComPtr<IUnknown> TOVTest::CreateInterface(TOVTestComp* component) {
  return CreateWithInner<TOVTestInnerObject>(component);
}
TOVTestSubject* TOVTest::TestSubject() const { return static_cast<TOVTestSubject*>(ParentTestComp()); }
void TOVTest::ReadTestSubject(const QString& name) { SetTestSubject(FindStreamed<TOVTestSubject>(name)); }

// This link is kept beside the parent link; both go through Relink, and each has its own handling
// in Notification.
void TOVTest::SetTestCase(TOVTestCase* testCase) {
  if (Relink(m_testCase, testCase)) m_testCase = testCase;
}

void TOVTest::Notification(TComponent* component, TOperation operation) {
  TOVTestComp::Notification(component, operation);
  if (operation != opRemove || component != m_testCase) return;
  if (IsBeingDestroyed(component))
    m_testCase = nullptr;
  else
    SetTestCase(nullptr);
}

namespace {

// Form files name these two classes though they are not on the palette.
template <class T>
void RegisterStreamedClass() {
  // A class name already known to GetClass is left as it is, so it is not registered twice.
  if (!GetClass(T::StaticClass().ClassName())) RegisterClass(TComponentClass::Of<T>());
}

// The comma expression runs both registrations during static initialization and yields true; the
// variable is there only to trigger them.
const bool streamedClassesRegistered = (RegisterStreamedClass<TOVTestCase>(), RegisterStreamedClass<TOVTest>(), true);

}  // namespace
