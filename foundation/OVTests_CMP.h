#pragma once
// Test-automation components: non-visual components that forms carry and that
// test tools find and run through COM. A manager holds applications, an
// application subjects and case lists, a subject tests and further subjects, a
// case list test cases; a test may refer to one test case. Each component is a
// connectable aggregate answering its own IOVTest... interface; links are
// mutual connections for IOVTestComp, so the tree is read by kind.

#include <QtCore/QList>
#include <functional>
#include <memory>

#include "foundation/OVAggregationObject_O.h"
#include "foundation/OVTests_TLB.h"
#include "platform/vcl/Classes.h"

class TOVTest;
class TOVTestComp;
class TOVAsyncWindow;

using TOVTestExecuteEvent = std::function<void(TOVTest* sender, IOVTestCallback* callback, const OleVariant& params,
                                               OleVariant& userData, TOleEnum& result)>;
using TOVTestAsyncResultEvent =
    std::function<void(IOVTest* test, const OleVariant& userData, const QString& cookie, TOleEnum result)>;

// ---- Inner objects

class OVORVANE20_EXPORT TOVTestCompInnerObject
    : public TImplements<TOVConnectableInnerAggregationObject, IOVTestComp> {
  OV_CLASS(TOVTestCompInnerObject, TOVConnectableInnerAggregationObject)
 public:
  TOVTestCompInnerObject(TOVOuterAggregationObject* outer, const TGUID& iid1, const TGUID& iid2,
                         TOVTestComp* component);
  ~TOVTestCompInnerObject() override;

  virtual int32_t GetKind() { return OVTestKindTestManager; }
  // Runs one queued asynchronous execution.
  virtual void AsyncExecute() {}

  // Nil once the component is gone: calls then answer as without component.
  TOVTestComp* TestComp() const { return m_component; }
  void DetachTestComp() { m_component = nullptr; }

  // IOVTestComp
  int32_t Get_Kind() override;
  QString Get_Hint() override;
  bool Get_Enabled() override;
  int32_t Get_TestCompCount(int32_t kind) override;
  ComPtr<IOVTestComp> Get_TestComps(int32_t kind, int32_t index) override;
  QString Get_Name() override;
  void Set_Name(const QString& name) override;

 protected:
  // The hidden window that receives the posted executions; made on first use.
  TOVAsyncWindow* AsyncWindow();

 private:
  TOVTestComp* m_component;  // not owned
  std::unique_ptr<TOVAsyncWindow> m_asyncWindow;
};

// An inner object answering a kind-specific interface, whose seven
// IOVTestComp slots are the base's.
template <class... Intfs>
class TOVTestCompInnerOf : public TImplements<TOVTestCompInnerObject, Intfs...> {
  using Base = TImplements<TOVTestCompInnerObject, Intfs...>;

 public:
  using Base::Base;
  int32_t Get_Kind() override { return TOVTestCompInnerObject::Get_Kind(); }
  QString Get_Hint() override { return TOVTestCompInnerObject::Get_Hint(); }
  bool Get_Enabled() override { return TOVTestCompInnerObject::Get_Enabled(); }
  int32_t Get_TestCompCount(int32_t kind) override { return TOVTestCompInnerObject::Get_TestCompCount(kind); }
  ComPtr<IOVTestComp> Get_TestComps(int32_t kind, int32_t index) override {
    return TOVTestCompInnerObject::Get_TestComps(kind, index);
  }
  QString Get_Name() override { return TOVTestCompInnerObject::Get_Name(); }
  void Set_Name(const QString& name) override { TOVTestCompInnerObject::Set_Name(name); }

 protected:
  // The index-th linked component of a kind, as interface I.
  template <class I>
  ComPtr<I> LinkedOfKind(int32_t kind, int32_t index) {
    return TOVTestCompInnerObject::Get_TestComps(kind, index).template Query<I>();
  }
};

class OVORVANE20_EXPORT TOVTestManagerInnerObject : public TOVTestCompInnerOf<IOVTestManager, IOVTestCallback> {
  OV_CLASS(TOVTestManagerInnerObject, TOVTestCompInnerObject)
 public:
  using TOVTestCompInnerOf::TOVTestCompInnerOf;
  int32_t GetKind() override { return OVTestKindTestManager; }
  int32_t Get_TestAppCount() override;
  ComPtr<IOVTestApp> Get_TestApps(int32_t index) override;
  // IOVTestCallback: hands the result to the manager's OnAsyncResult.
  void AsyncResult(IOVTest* test, const OleVariant& userData, const QString& cookie, int32_t result) override;
};

class OVORVANE20_EXPORT TOVTestAppInnerObject : public TOVTestCompInnerOf<IOVTestApp> {
  OV_CLASS(TOVTestAppInnerObject, TOVTestCompInnerObject)
 public:
  using TOVTestCompInnerOf::TOVTestCompInnerOf;
  int32_t GetKind() override { return OVTestKindTestApp; }
  int32_t Get_TestSubjectCount() override;
  ComPtr<IOVTestSubject> Get_TestSubjects(int32_t index) override;
};

class OVORVANE20_EXPORT TOVTestSubjectInnerObject : public TOVTestCompInnerOf<IOVTestSubject> {
  OV_CLASS(TOVTestSubjectInnerObject, TOVTestCompInnerObject)
 public:
  using TOVTestCompInnerOf::TOVTestCompInnerOf;
  int32_t GetKind() override { return OVTestKindTestSubject; }
  int32_t Get_TestCount() override;
  ComPtr<IOVTest> Get_Tests(int32_t index) override;
  int32_t Get_TestSubjectCount() override;
  ComPtr<IOVTestSubject> Get_TestSubjects(int32_t index) override;
};

class OVORVANE20_EXPORT TOVTestCaseListInnerObject : public TOVTestCompInnerOf<IOVTestCaseList> {
  OV_CLASS(TOVTestCaseListInnerObject, TOVTestCompInnerObject)
 public:
  using TOVTestCompInnerOf::TOVTestCompInnerOf;
  int32_t GetKind() override { return OVTestKindTestCaseList; }
  int32_t Get_TestCaseCount() override;
  ComPtr<IOVTestCase> Get_TestCases(int32_t index) override;
};

class OVORVANE20_EXPORT TOVTestCaseInnerObject : public TOVTestCompInnerOf<IOVTestCase> {
  OV_CLASS(TOVTestCaseInnerObject, TOVTestCompInnerObject)
 public:
  using TOVTestCompInnerOf::TOVTestCompInnerOf;
  int32_t GetKind() override { return OVTestKindTestCase; }
};

// One pending asynchronous execution.
struct TOVAsyncInfos {
  QString Cookie;
  ComPtr<IOVTestCallback> Callback;
  OleVariant UserData;
  OleVariant Params;
};

class OVORVANE20_EXPORT TOVTestInnerObject : public TOVTestCompInnerOf<IOVTest> {
  OV_CLASS(TOVTestInnerObject, TOVTestCompInnerObject)
 public:
  using TOVTestCompInnerOf::TOVTestCompInnerOf;
  int32_t GetKind() override { return OVTestKindTest; }
  void AsyncExecute() override;

  void Execute(IOVTestCallback* callback, bool async, const OleVariant& params, OleVariant& userData,
               QString& cookie, int32_t& status) override;
  ComPtr<IOVTestCase> Get_TestCase() override;

  int PendingCount() const { return int(m_queue.size()); }

 private:
  TOleEnum Run(IOVTestCallback* callback, const OleVariant& params, OleVariant& userData);
  QList<TOVAsyncInfos> m_queue;  // first in, first out; dropped unrun with the object
};

// ---- Components

class OVORVANE20_EXPORT TOVTestComp : public TComponent {
  OV_CLASS(TOVTestComp, TComponent)
 public:
  // The class-level operation that builds a component's COM identity.
  using TCreateInterface = ComPtr<IUnknown> (*)(TOVTestComp* component);

  ~TOVTestComp() override;
  void BeforeDestruction() override;

  const QString& InstanceName() const { return m_instanceName; }
  void SetInstanceName(const QString& name) { m_instanceName = name; }
  const QString& Hint() const { return m_hint; }
  void SetHint(const QString& hint) { m_hint = hint; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  // The IUnknown of the component's COM identity.
  IUnknown* Interface() const { return m_interface.get(); }
  TOVTestComp* ParentTestComp() const { return m_parent; }

  // Whether destroying this component destroys its children.
  virtual bool DeleteChildren() const { return false; }
  // A connectable outer object; each class adds its inner object on it.
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);

 protected:
  TOVTestComp(TComponent* owner, TCreateInterface createInterface);

  void SetParentTestComp(TOVTestComp* parent);
  // The link steps of a parent setter: drops the link to current, links
  // value; false when nothing is to change (the same one, or this one).
  bool Relink(TOVTestComp* current, TOVTestComp* value);
  void Notification(TComponent* component, TOperation operation) override;
  static bool IsBeingDestroyed(const TComponent* component);
  // Streaming of a public parent: its component name, and back by looking
  // the name up among the owner's components (a missing name gives none).
  QString StreamedName(const TOVTestComp* parent) const;
  template <class T>
  T* FindStreamed(const QString& name) const;

 private:
  void TearDown();

  QString m_hint;
  bool m_enabled = true;
  TOVTestComp* m_parent = nullptr;  // not owned
  ComPtr<IUnknown> m_interface;
  QString m_instanceName;
  bool m_tornDown = false;
};

class OVORVANE20_EXPORT TOVTestManager : public TOVTestComp {
  OV_CLASS(TOVTestManager, TOVTestComp)
 public:
  explicit TOVTestManager(TComponent* owner);
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);

  TOVTestAsyncResultEvent OnAsyncResult;
};

class OVORVANE20_EXPORT TOVTestApp : public TOVTestComp {
  OV_CLASS(TOVTestApp, TOVTestComp)
 public:
  explicit TOVTestApp(TComponent* owner);
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);

  TOVTestManager* TestManager() const;
  void SetTestManager(TOVTestManager* manager) { SetParentTestComp(manager); }
};

class OVORVANE20_EXPORT TOVTestSubject : public TOVTestComp {
  OV_CLASS(TOVTestSubject, TOVTestComp)
 public:
  explicit TOVTestSubject(TComponent* owner);
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);
  bool DeleteChildren() const override { return true; }

  TOVTestComp* TestAppOrTestSubject() const { return ParentTestComp(); }
  // Only a test application or another subject; anything else is refused
  // with a message and the parent stays.
  void SetTestAppOrTestSubject(TOVTestComp* parent);
};

class OVORVANE20_EXPORT TOVTestCaseList : public TOVTestComp {
  OV_CLASS(TOVTestCaseList, TOVTestComp)
 public:
  explicit TOVTestCaseList(TComponent* owner);
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);
  bool DeleteChildren() const override { return true; }

  TOVTestApp* TestApp() const;
  void SetTestApp(TOVTestApp* app) { SetParentTestComp(app); }
};

class OVORVANE20_EXPORT TOVTestCase : public TOVTestComp {
  OV_CLASS(TOVTestCase, TOVTestComp)
 public:
  explicit TOVTestCase(TComponent* owner);
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);

  TOVTestCaseList* TestCaseList() const;
  void SetTestCaseList(TOVTestCaseList* list) { SetParentTestComp(list); }
  // The stream property "TestCaseList".
  QString WriteTestCaseList() const { return StreamedName(ParentTestComp()); }
  void ReadTestCaseList(const QString& name);
};

class OVORVANE20_EXPORT TOVTest : public TOVTestComp {
  OV_CLASS(TOVTest, TOVTestComp)
 public:
  explicit TOVTest(TComponent* owner);
  static ComPtr<IUnknown> CreateInterface(TOVTestComp* component);

  TOVTestSubject* TestSubject() const;
  void SetTestSubject(TOVTestSubject* subject) { SetParentTestComp(subject); }
  // The stream property "TestSubject".
  QString WriteTestSubject() const { return StreamedName(ParentTestComp()); }
  void ReadTestSubject(const QString& name);

  // Linked besides the subject, in a field of its own.
  TOVTestCase* TestCase() const { return m_testCase; }
  void SetTestCase(TOVTestCase* testCase);

  TOVTestExecuteEvent OnExecute;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVTestCase* m_testCase = nullptr;  // not owned
};
