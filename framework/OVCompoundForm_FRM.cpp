// TOVCompoundForm.
//
// - `TOVCompoundForm` (`OVCompoundForm_FRM`): the top-most form of a nest, computed once, counts the busy state.

#include "framework/OVCompoundForm_FRM.h"

#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/SafeCall.h"

namespace {

const TFormResourceRegistration compoundFormResource(TOVCompoundForm::StaticClass(), [](TComponent& instance) {
  static_cast<TOVCompoundForm&>(instance).SetCaption(QString());
});

}  // namespace

ComPtr<IOVCompoundForm> TOVCompoundForm::OwnInterface() const {
  ComPtr<IOVCompoundForm> self;
  FormControler()->QueryInterface(uuidof<IOVCompoundForm>(), self.OutPtr());
  return self;
}

ComPtr<IOVCompoundForm> TOVCompoundForm::TopMostCompoundForm(bool stopAtModal) {
  if (m_topMost) return m_topMost;
  ComPtr<IOVContainedForm> current = ContainedInterface();
  while (current) {
    int32_t formType = 0;
    // The form type is tested before the step outwards, so a form that is itself modal is its own
    // top-most form.
    if (stopAtModal && current->Get_FormType(formType) >= 0 && formType == FormTypeModal) break;
    ComPtr<IOVContainerForm> container;
    // The climb ends at a container that is no compound form: with A inside B inside a plain
    // container, both A and B answer B.
    if (current->Get_ContainerForm(container) < 0 || !container || !container.Query<IOVCompoundForm>()) break;
    current = container.Query<IOVContainedForm>();
  }
  m_topMost = current ? current.Query<IOVCompoundForm>() : ComPtr<IOVCompoundForm>();
  return m_topMost;
}

bool TOVCompoundForm::IsTopMostCompoundForm(bool stopAtModal) {
  // Both pointers come from a query for the same interface, so comparing them tells whether this
  // form is the top. The result is kept with the stopAtModal of the first call.
  if (m_topMostState == 0) m_topMostState = TopMostCompoundForm(stopAtModal).get() == OwnInterface().get() ? 2 : 1;
  return m_topMostState == 2;
}

void TOVCompoundForm::StartBusy() {
  // The count lives in the top-most form alone. StartBusy and EndBusy must pick the same form,
  // which the kept answer ensures.
  if (IsTopMostCompoundForm(true))
    TOVContainedForm::StartBusy();
  else
    OleCheck(TopMostCompoundForm(true)->StartBusy());
}

void TOVCompoundForm::EndBusy() {
  if (IsTopMostCompoundForm(true))
    TOVContainedForm::EndBusy();
  else
    OleCheck(TopMostCompoundForm(true)->EndBusy());
}

bool TOVCompoundForm::GetBusy() {
  if (IsTopMostCompoundForm(true)) return TOVContainedForm::GetBusy();
  bool busy = false;
  OleCheck(TopMostCompoundForm(true)->Get_Busy(busy));
  return busy;
}

void TOVCompoundForm::EndOfBusy() {
  // The form applies its own postponed preferences first, then tells the forms inside it to do the
  // same.
  TOVContainedForm::EndOfBusy();
  OleVariant unassigned;
  NotifyContained(COVCompoundEndOfBusyCode, unassigned);
}

void TOVCompoundForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVContainedForm::NotificationFromContainer(id, params, passOn);
  if (id == COVCompoundEndOfBusyCode) EndOfBusy();
}

ComPtr<IOVCompoundForm> TOVCompoundFormInnerObject::Get_TopMostCompoundForm() {
  return SafeCall([&]() -> ComPtr<IOVCompoundForm> {
    auto* form = dynamic_cast<TOVCompoundForm*>(GetContainedForm());
    return form ? form->TopMostCompoundForm(true) : ComPtr<IOVCompoundForm>();
  });
}
