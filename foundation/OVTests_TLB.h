#pragma once
// The interfaces of the test-automation components: a tool walks the tree of
// test components by kind and runs tests, synchronously or with a callback.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// The type library of these interfaces, version 1.0.
constexpr TGUID LIBID_OVTests = TGUID::Literal("{4D84C00B-1FF9-4162-9BB7-116F26EE8DCF}");

// Kinds of test components.
constexpr int32_t OVTestKindTest = 0;
constexpr int32_t OVTestKindTestCase = 1;
constexpr int32_t OVTestKindTestCaseList = 2;
constexpr int32_t OVTestKindTestSubject = 3;
constexpr int32_t OVTestKindTestApp = 4;
constexpr int32_t OVTestKindTestManager = 5;

// Execution statuses.
using TOleEnum = int32_t;
constexpr TOleEnum OVTestStatusNotRun = 0;    // no component or no handler
constexpr TOleEnum OVTestStatusQueued = 3;    // waits for asynchronous execution
constexpr TOleEnum OVTestStatusExecuted = 5;  // the handler ran
constexpr TOleEnum OVTestStatusFailed = 7;    // the handler raised

struct IOVTest;
struct IOVTestApp;
struct IOVTestCase;
struct IOVTestSubject;

struct IOVTestComp : IDispatch {
  OV_INTERFACE_ID("{054178B2-384F-11D3-9A82-0004AC9682E7}")
  virtual int32_t Get_Kind() = 0;
  virtual QString Get_Hint() = 0;
  virtual bool Get_Enabled() = 0;
  virtual int32_t Get_TestCompCount(int32_t kind) = 0;
  // Nil when index is out of range.
  virtual ComPtr<IOVTestComp> Get_TestComps(int32_t kind, int32_t index) = 0;
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& name) = 0;

 protected:
  ~IOVTestComp() = default;
};

struct IOVTestManager : IOVTestComp {
  OV_INTERFACE_ID("{49914ED3-385D-11D3-9A82-0004AC9682E7}")
  virtual int32_t Get_TestAppCount() = 0;
  virtual ComPtr<IOVTestApp> Get_TestApps(int32_t index) = 0;

 protected:
  ~IOVTestManager() = default;
};

struct IOVTestApp : IOVTestComp {
  OV_INTERFACE_ID("{49914ED1-385D-11D3-9A82-0004AC9682E7}")
  virtual int32_t Get_TestSubjectCount() = 0;
  virtual ComPtr<IOVTestSubject> Get_TestSubjects(int32_t index) = 0;

 protected:
  ~IOVTestApp() = default;
};

struct IOVTestSubject : IOVTestComp {
  OV_INTERFACE_ID("{054178B4-384F-11D3-9A82-0004AC9682E7}")
  virtual int32_t Get_TestCount() = 0;
  virtual ComPtr<IOVTest> Get_Tests(int32_t index) = 0;
  virtual int32_t Get_TestSubjectCount() = 0;
  virtual ComPtr<IOVTestSubject> Get_TestSubjects(int32_t index) = 0;

 protected:
  ~IOVTestSubject() = default;
};

struct IOVTestCaseList : IOVTestComp {
  OV_INTERFACE_ID("{76032553-3A0C-11D3-9A86-0004AC9682E7}")
  virtual int32_t Get_TestCaseCount() = 0;
  virtual ComPtr<IOVTestCase> Get_TestCases(int32_t index) = 0;

 protected:
  ~IOVTestCaseList() = default;
};

struct IOVTestCase : IOVTestComp {
  OV_INTERFACE_ID("{4CDBB3E3-3880-11D3-9A86-0004AC9682E7}")

 protected:
  ~IOVTestCase() = default;
};

struct IOVTestCallback : IDispatch {
  OV_INTERFACE_ID("{4CDBB411-3880-11D3-9A86-0004AC9682E7}")
  virtual void AsyncResult(IOVTest* test, const OleVariant& userData, const QString& cookie, int32_t result) = 0;

 protected:
  ~IOVTestCallback() = default;
};

struct IOVTest : IOVTestComp {
  OV_INTERFACE_ID("{7603251D-3A0C-11D3-9A86-0004AC9682E7}")
  // Asynchronous: cookie and status 3 at once, the callback later.
  virtual void Execute(IOVTestCallback* callback, bool async, const OleVariant& params, OleVariant& userData,
                       QString& cookie, int32_t& status) = 0;
  virtual ComPtr<IOVTestCase> Get_TestCase() = 0;

 protected:
  ~IOVTest() = default;
};
