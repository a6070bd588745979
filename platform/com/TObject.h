#pragma once
// The root of every class of the system: a class descriptor with the class
// name and its ancestors, so that class tests work by name across modules
// (a class compiled into several modules may have a descriptor in each).

#include <QtCore/QString>
#include <exception>
#include <type_traits>

#include "ovcore_export.h"

using HRESULT = int32_t;

class OVCORE_EXPORT TClass {
 public:
  constexpr TClass(const char* name, const TClass* parent) : m_name(name), m_parent(parent) {}

  QString ClassName() const { return QString::fromLatin1(m_name); }
  const char* Name() const { return m_name; }
  const TClass* ClassParent() const { return m_parent; }
  // Identity test: true for this class and its ancestors within one module.
  bool InheritsFrom(const TClass* ancestor) const;
  // Name test (case-insensitive, as class names are): true when this class or
  // one of its ancestors has that name.
  bool InheritsFromName(QStringView name) const;

 private:
  const char* m_name;
  const TClass* m_parent;
};

// Declares the class descriptor of a class; the first line of every class body
// that descends from TObject.
#define OV_CLASS(Name, Parent)                                               \
 public:                                                                     \
  static const TClass& StaticClass() {                                       \
    static const TClass descriptor(#Name, &Parent::StaticClass());           \
    return descriptor;                                                       \
  }                                                                          \
  const TClass* ClassType() const override { return &StaticClass(); }        \
                                                                             \
 private:

class OVCORE_EXPORT TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject();

  static const TClass& StaticClass();
  virtual const TClass* ClassType() const { return &StaticClass(); }

  QString ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(const TClass* ancestor) const { return ClassType()->InheritsFrom(ancestor); }
  bool InheritsFromName(QStringView name) const { return ClassType()->InheritsFromName(name); }

  // Free: BeforeDestruction, then the destructor.
  void Free();
  virtual void BeforeDestruction() {}

  // Turns an exception that leaves a safecall method into a result code;
  // the default answers E_UNEXPECTED.
  virtual HRESULT SafeCallException(const std::exception_ptr& error);

  // The safecall convention: runs the body of an interface method; an
  // exception is turned into a code by SafeCallException and reaches the
  // caller as EOleException (code and message), as a safecall caller sees it.
  template <class F>
  auto SafeCall(F&& body) -> std::invoke_result_t<F> {
    try {
      return body();
    } catch (...) {
      RaiseSafeCallResult(SafeCallException(std::current_exception()));
      if constexpr (!std::is_void_v<std::invoke_result_t<F>>) return {};
    }
  }

 private:
  static void RaiseSafeCallResult(HRESULT hr);
};
