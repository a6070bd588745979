#pragma once
// The root of every form of the system. Forms of this hierarchy are made by
// TOVForm::Create<T>: it checks that T and each ancestor up to TOVForm has
// its form resource, runs the constructors, applies the resources (ancestors
// first) and then AfterConstruction, where a class does what needs the
// complete form.

#include "foundation/OVUtilFunctions_UNT.h"
#include "ovframework20_export.h"
#include "platform/vcl/Forms.h"

class OVFRAMEWORK20_EXPORT TOVForm : public TForm {
  Q_OBJECT
  OV_CLASS(TOVForm, TForm)
 public:
  explicit TOVForm(TComponent* owner, QWidget* parent = nullptr);

  // Raises EOVDfmResourceNotFound (after showing it) when a resource is
  // missing; a form whose completion raises is freed.
  template <class T, class... A>
  static T* Create(A&&... args) {
    CheckClassResource(&T::StaticClass(), &TOVForm::StaticClass());
    T* form = new T(std::forward<A>(args)...);
    try {
      form->CompleteConstruction();
    } catch (...) {
      static_cast<TOVForm*>(form)->ConstructionFailed();
      form->Free();
      throw;
    }
    return form;
  }

  // True from the first FormShow on.
  bool Shown() const { return m_shown; }

  // The smallest and largest tracking size; a coordinate of 0 leaves the
  // window system's value.
  virtual void FormMinInfo(TPoint& size);
  virtual void FormMaxInfo(TPoint& size);

  // The resource's OnClose and OnShow.
  virtual void FormClose(TObject* sender, TCloseAction& action);
  virtual void FormShow(TObject* sender);

  void WndProc(TMessage& message) override;

 protected:
  // After the constructors and the form resources; an override calls the
  // inherited one first.
  virtual void AfterConstruction();
  // The completion raised and the form is about to be freed: undoes what
  // reaches beyond the form. The base has nothing to undo.
  virtual void ConstructionFailed() {}

 private:
  void CompleteConstruction();

  bool m_shown = false;
};
