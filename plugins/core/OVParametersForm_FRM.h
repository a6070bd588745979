#pragma once
// The base of the service-parameter editors: a compound form holding a list
// of numbered parameters that its controls edit. Every read of the list
// through IOVParametersForm first copies the controls into it, every change
// shows the list again; the reading and writing flags stop a run started
// from inside the other. The form also answers IOVDataSource with its
// container's transactions, so the controls inside it find them.

#include <memory>
#include <vector>

#include "framework/OVCompoundForm_FRM.h"
#include "osframework/OVOSFramework_TLB.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TOVParameter : public TObject {
 public:
  TOVParameter(int32_t number, const OleVariant& value) : Number(number), Value(value) {}
  int32_t Number;
  OleVariant Value;
};

// Owns its parameters, in the order added; numbers are not kept unique here.
class TOVParameterList : public TObject {
 public:
  int32_t Count() const { return int32_t(m_items.size()); }
  // An index outside the list raises EListError.
  TOVParameter* Items(int32_t index) const;
  void Clear() { m_items.clear(); }
  void Add(int32_t number, const OleVariant& value);
  // The first of that number; nil when none.
  TOVParameter* Find(int32_t number) const;

 private:
  std::vector<std::unique_ptr<TOVParameter>> m_items;
};

class TOVParametersForm : public TOVCompoundForm {
  OV_CLASS(TOVParametersForm, TOVCompoundForm)
 public:
  // A container that is no data source raises.
  explicit TOVParametersForm(const TOVContainedFormArgs& args);

  // ---- new virtual methods, in the order of their slots
  // Controls to the list; the base has none.
  virtual void ReadControls() {}
  // The list to the controls; the base has none.
  virtual void WriteControls() {}
  // Guarded: neither runs while a read or a write is in progress.
  virtual void UpdateControls();
  virtual void UpdateParameters();

  void CreateInnerObjects() override;
  void CreateExtraInnerObjects() override;
  void BeforeFormIsVisible() override;
  // The values shown again in the new unit and format preferences.
  void UserPreferencesChange() override;

  // The list the inner object owns.
  TOVParameterList& Parameters();
  // The interface methods as editors call them on themselves.
  void SetParameter(int32_t number, const OleVariant& value);
  void ClearParameters() { Parameters().Clear(); }
  // Handed in, else nil.
  const TOVParameter* FindParameter(int32_t number) { return Parameters().Find(number); }
  // Handed in, else the value saved under prefix + number, else Empty.
  OleVariant ParameterOrSaved(int32_t number, const QString& prefix);
  void SaveParameters(const QString& prefix);

  ComPtr<IOVTransaction> ChangeLogTransaction;
  ComPtr<IOVTransaction> BRTriggerTransaction;

 private:
  friend class TOVParametersFormInnerObject;
  void GuardedRead();
  void GuardedWrite();

  bool m_reading = false;
  bool m_writing = false;
  class TOVParametersFormInnerObject* m_inner = nullptr;
};

class TOVParametersFormInnerObject : public TImplements<TOVFormInnerObject, IOVParametersForm, IOVDataSource> {
  OV_CLASS(TOVParametersFormInnerObject, TOVFormInnerObject)
 public:
  TOVParametersFormInnerObject(TOVFormControler* controller, TOVParametersForm* form);

  HRESULT SetParameter(int32_t number, const OleVariant& value) override;
  HRESULT SaveParameters(const QString& prefix) override;
  HRESULT Get_ParameterCount(int32_t& value) override;
  HRESULT ClearParameters() override;
  HRESULT FindParameter(int32_t number, OleVariant& value, bool& found) override;
  HRESULT Get_ParameterNumber(int32_t index, int32_t& number) override;
  HRESULT Get_ParameterValue(int32_t index, OleVariant& value) override;

  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override;
  HRESULT OnUpdatesAvailable(IOVTransaction*) override { return S_OK; }
  HRESULT Get_ClassesUsed(OleVariant& value) override;

  TOVParameterList Parameters;

 private:
  // Runs body with the form while it lives; an exception becomes the failure code.
  template <class F>
  HRESULT Run(F&& body);

  QPointer<TOVParametersForm> m_form;
};
