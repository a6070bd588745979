// The service-parameter editor base.
//
// - `TOVParametersForm` (a compound form) needs a container answering `IOVDataSource`; it keeps the container's two
//   transactions and answers `IOVDataSource` itself with them. Its aggregated `TOVParametersFormInnerObject` owns
//   the `TOVParameterList` and implements `IOVParametersForm` (HRESULT methods, exceptions become failure codes).
//   Every read first runs `ReadControls`, every `SetParameter` then runs `WriteControls`; two flags keep either
//   from running inside the other. `SaveParameters(prefix)` writes the persistent properties prefix + number;
//   `ParameterOrSaved` gives an editor the handed-in value, else the saved one.

#include "plugins/core/OVParametersForm_FRM.h"

#include "foundation/OVIntegerList_UNT.h"
#include "foundation/OVTests_TLB.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"

namespace {
// The empty callback means the registered resource adds no components: this base form has no
// controls of its own.
const TFormResourceRegistration parametersFormResource(TOVParametersForm::StaticClass(), [](TComponent&) {});
}  // namespace

// ---------------------------------------------------------------------------
// TOVParameterList

TOVParameter* TOVParameterList::Items(int32_t index) const {
  // The range test comes before the cast to `size_t`, where -1 would turn into a huge index. A
  // caller coming through the interface gets the raised `EListError` as a failure code from `Run`.
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_items[size_t(index)].get();
}

// Appends without looking for the number. If 5 were added twice, `Find(5)` would keep returning
// the first entry while both are counted and saved, so `SetParameter` searches before it adds.
void TOVParameterList::Add(int32_t number, const OleVariant& value) {
  m_items.push_back(std::make_unique<TOVParameter>(number, value));
}

TOVParameter* TOVParameterList::Find(int32_t number) const {
  for (const auto& item : m_items)
    if (item->Number == number) return item.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// TOVParametersForm

TOVParametersForm::TOVParametersForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) {
  // Without a container form the pointer stays null and takes the same exit as a container that
  // doesn't answer the interface. The two transactions are fetched once here and held for the
  // form's life.
  ComPtr<IOVDataSource> source = ContainerForm ? QueryTo<IOVDataSource>(ContainerForm.get()) : ComPtr<IOVDataSource>();
  if (!source) throw Exception(QStringLiteral("A service-parameter editor needs a container that is a data form."));
  OleCheck(source->Get_ChangeLogTransaction(ChangeLogTransaction));
  OleCheck(source->Get_BRTriggerTransaction(BRTriggerTransaction));
}

void TOVParametersForm::CreateInnerObjects() { new TOVCompoundFormInnerObject(FormControler()); }

void TOVParametersForm::CreateExtraInnerObjects() {
  TOVCompoundForm::CreateExtraInnerObjects();
  // Until this has run, `m_inner` is null and `Parameters()` raises, so nothing may touch the list
  // before the inner objects are created.
  m_inner = new TOVParametersFormInnerObject(FormControler(), this);
}

TOVParameterList& TOVParametersForm::Parameters() {
  if (!m_inner) throw Exception(QStringLiteral("The parameter editor has no parameter list."));
  return m_inner->Parameters;
}

void TOVParametersForm::GuardedRead() {
  // A nested call returns silently instead of failing. When `ReadControls` itself calls
  // `SetParameter`, both guarded steps are skipped and just the list entry changes.
  if (m_reading || m_writing) return;
  m_reading = true;
  try {
    ReadControls();
  } catch (...) {
    // The flag is lowered before rethrowing; left raised, it would block every later read and
    // write of this form.
    m_reading = false;
    throw;
  }
  m_reading = false;
}

void TOVParametersForm::GuardedWrite() {
  if (m_reading || m_writing) return;
  m_writing = true;
  try {
    WriteControls();
  } catch (...) {
    m_writing = false;
    throw;
  }
  m_writing = false;
}

void TOVParametersForm::UpdateControls() { GuardedWrite(); }
void TOVParametersForm::UpdateParameters() { GuardedRead(); }

void TOVParametersForm::BeforeFormIsVisible() {
  TOVCompoundForm::BeforeFormIsVisible();
  GuardedWrite();
}

void TOVParametersForm::UserPreferencesChange() {
  TOVCompoundForm::UserPreferencesChange();
  // Control contents go into the list before the list is shown again, so an edit not yet read
  // isn't overwritten by the older list value.
  GuardedRead();
  GuardedWrite();
}

void TOVParametersForm::SetParameter(int32_t number, const OleVariant& value) {
  // Reading first saves pending edits in the other controls: the write below refreshes the
  // controls from the whole list, not just from this number.
  GuardedRead();
  if (TOVParameter* found = Parameters().Find(number))
    found->Value = value;
  else
    Parameters().Add(number, value);
  GuardedWrite();
}

OleVariant TOVParametersForm::ParameterOrSaved(int32_t number, const QString& prefix) {
  // Looks at the list as it stands, without reading the controls. An entry holding an Empty value
  // still counts as handed in and hides the saved one. With prefix "P" and number 3, the fallback
  // reads property "P3".
  if (const TOVParameter* found = FindParameter(number)) return found->Value;
  return ReadPersistentProperty(prefix + QString::number(number));
}

void TOVParametersForm::SaveParameters(const QString& prefix) {
  GuardedRead();
  const TOVParameterList& list = Parameters();
  // Writes the entries present and removes nothing, so a property saved earlier under a number no
  // longer in the list keeps its value.
  for (int32_t i = 0; i < list.Count(); ++i)
    WritePersistentProperty(prefix + QString::number(list.Items(i)->Number), list.Items(i)->Value);
}

// ---------------------------------------------------------------------------
// TOVParametersFormInnerObject

TOVParametersFormInnerObject::TOVParametersFormInnerObject(TOVFormControler* controller, TOVParametersForm* form)
    : TImplements(controller), m_form(form) {}

template <class F>
HRESULT TOVParametersFormInnerObject::Run(F&& body) {
  try {
    // `m_form` is a `QPointer` and turns null once the form is destroyed, so a client still
    // holding the interface gets a failure code rather than a dangling pointer.
    if (!m_form) throw Exception(QStringLiteral("The parameter editor has gone."));
    body(*m_form);
    return S_OK;
  } catch (...) {
    return SafeCallException(std::current_exception());
  }
}

HRESULT TOVParametersFormInnerObject::SetParameter(int32_t number, const OleVariant& value) {
  return Run([&](TOVParametersForm& form) { form.SetParameter(number, value); });
}

HRESULT TOVParametersFormInnerObject::SaveParameters(const QString& prefix) {
  return Run([&](TOVParametersForm& form) { form.SaveParameters(prefix); });
}

HRESULT TOVParametersFormInnerObject::Get_ParameterCount(int32_t& value) {
  value = 0;
  return Run([&](TOVParametersForm& form) {
    form.GuardedRead();
    value = Parameters.Count();
  });
}

HRESULT TOVParametersFormInnerObject::ClearParameters() {
  // Works on the list alone, without `Run`, so it succeeds even after the form is gone. The
  // controls aren't rewritten; the next reading call runs `ReadControls` on what they still show.
  Parameters.Clear();
  return S_OK;
}

HRESULT TOVParametersFormInnerObject::FindParameter(int32_t number, OleVariant& value, bool& found) {
  // A missing number is no error: the call returns S_OK with `found` false and leaves `value` as
  // the caller passed it.
  found = false;
  return Run([&](TOVParametersForm& form) {
    form.GuardedRead();
    if (const TOVParameter* parameter = Parameters.Find(number)) {
      value = parameter->Value;
      found = true;
    }
  });
}

HRESULT TOVParametersFormInnerObject::Get_ParameterNumber(int32_t index, int32_t& number) {
  return Run([&](TOVParametersForm& form) {
    // The controls are read before the index is used, so the index applies to the refreshed list;
    // one outside it comes back as a failure code with `number` unchanged.
    form.GuardedRead();
    number = Parameters.Items(index)->Number;
  });
}

HRESULT TOVParametersFormInnerObject::Get_ParameterValue(int32_t index, OleVariant& value) {
  return Run([&](TOVParametersForm& form) {
    form.GuardedRead();
    value = Parameters.Items(index)->Value;
  });
}

HRESULT TOVParametersFormInnerObject::Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) {
  // Cleared before `Run`, so a failed call hands back null and not the caller's old pointer.
  value.Reset();
  return Run([&](TOVParametersForm& form) { value = form.BRTriggerTransaction; });
}

HRESULT TOVParametersFormInnerObject::Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Run([&](TOVParametersForm& form) { value = form.ChangeLogTransaction; });
}

HRESULT TOVParametersFormInnerObject::Get_ClassesUsed(OleVariant& value) {
  value = OleVariant();
  return Run([&](TOVParametersForm& form) {
    TOVSortedIntegerList classes;
    // Without a transaction the session is passed as null. The temporary pointer returned by
    // `Get_Session` lives until the end of this full expression, which keeps the raw pointer valid
    // for the whole call.
    GetClassesUsedByForm(&form, form.ChangeLogTransaction ? form.ChangeLogTransaction->Get_Session().get() : nullptr,
                         classes, false, false);
    value = classes.GetAsVariantArray();
  });
}
