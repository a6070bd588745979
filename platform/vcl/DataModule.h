#pragma once
// The data module: a non-visual container of components (datasets,
// transactions, lookups) made like a form. TDataModule::Create<T> runs the
// constructors, then Construct, which applies the registered builders of the
// class chain (platform/vcl/Forms.h: TFormResourceRegistration; ancestors
// first, TDataModule's own included), then AfterConstruction. OnCreate runs
// at the end of Construct when the builders set OldCreateOrder, else in
// AfterConstruction. Free tears the module down while it is complete:
// OnDestroy (first, or after DestroyModule with OldCreateOrder), then the
// owned components.

#include <utility>

#include "platform/vcl/Classes.h"

class OVORVANE20_EXPORT TDataModule : public TComponent {
  OV_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* owner);

  // A module whose construction raises is freed and the exception passed on.
  template <class T, class... A>
  static T* Create(A&&... args) {
    T* module = new T(std::forward<A>(args)...);
    static_cast<TDataModule*>(module)->CompleteConstruction();
    return module;
  }

  // OnCreate inside Construct (the old order) or in AfterConstruction.
  bool OldCreateOrder() const { return m_oldCreateOrder; }
  void SetOldCreateOrder(bool value) { m_oldCreateOrder = value; }

  // A handler that raises during OnCreate fails the construction; one that
  // raises during OnDestroy goes to the application's HandleException, and
  // the tear-down goes on.
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  void BeforeDestruction() override;

 protected:
  // The module's builders, ancestors first, then OnCreate in the old order.
  // An override that works on the built module calls this one first.
  virtual void Construct();
  // After Construct; an override calls this one first.
  virtual void AfterConstruction();
  // The module's own tear-down while its components are still there; an
  // override does its part, then calls this one.
  virtual void DestroyModule() {}

 private:
  void CompleteConstruction();
  void DoCreate();
  void DoDestroy();

  bool m_oldCreateOrder = false;
};

using TDataModuleClass = TClassOf<TDataModule, TComponent*>;

// The class reference of a data module class, whose Create makes the module
// through TDataModule::Create.
template <class T>
TDataModuleClass DataModuleClassOf() {
  static_assert(std::is_base_of_v<TDataModule, T>, "a data module class descends from TDataModule");
  return TDataModuleClass(&T::StaticClass(), [](TComponent* owner) -> TDataModule* { return TDataModule::Create<T>(owner); });
}
