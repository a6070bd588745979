// TDataModule: the non-visual container.
//
// - `DataModule.h`: `TDataModule`, the non-visual container of components, made like a form:
//   `TDataModule::Create<T>` runs the constructors, then `Construct` (the registered builders of the class chain,
//   ancestors first, as for forms), then `AfterConstruction`; `OnCreate` runs at the end of `Construct` with
//   `OldCreateOrder`, else in `AfterConstruction` (a raising one fails the construction, which frees the module).
//   `Free` runs `OnDestroy` (first, or after the virtual `DestroyModule` with `OldCreateOrder`; a raising one goes
//   to `HandleException`) while the module is complete, then frees its components. `DataModuleClassOf<T>()` is a
//   class reference (`TDataModuleClass`) whose `Create` makes the whole module.

#include "platform/vcl/DataModule.h"

#include <vector>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Forms.h"

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

void TDataModule::CompleteConstruction() {
  try {
    Construct();
    AfterConstruction();
  } catch (...) {
    Free();
    throw;
  }
}

void TDataModule::Construct() {
  std::vector<const TClass*> chain;
  for (const TClass* c = ClassType(); c; c = c->ClassParent()) {
    chain.push_back(c);
    if (c == &TDataModule::StaticClass()) break;
  }
  for (auto c = chain.rbegin(); c != chain.rend(); ++c)
    if (const TFormResourceBuilder builder = FindFormResource(**c)) builder(*this);
  if (m_oldCreateOrder) DoCreate();
}

void TDataModule::AfterConstruction() {
  if (!m_oldCreateOrder) DoCreate();
}

void TDataModule::BeforeDestruction() {
  if (!m_oldCreateOrder) DoDestroy();
  DestroyModule();
  if (m_oldCreateOrder) DoDestroy();
  TComponent::BeforeDestruction();
}

void TDataModule::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TDataModule::DoDestroy() {
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
    Application().HandleException(this);
  }
}
