#include "framework/OVContainerForm_FRM.h"

#include "framework/OVStandardBroadcastChannels_UNT.h"

// ---- TOVFormControler

TOVFormControler::TOVFormControler(TOVContainerForm* form)
    : m_selfReference(GetUnknown()), m_form(form), m_connectionPoints(new TOVConnectionPoints(this)) {}

void TOVFormControler::ClearSelfReference() {
  // Moved out first: the last release frees this object, member included.
  ComPtr<IUnknown> self = std::move(m_selfReference);
}

void TOVFormControler::NotifyInnerOfClose() {
  OleVariant empty;
  NotifyInner(COVNotifyInnerOfCloseCode, empty);
}

// ---- TOVFormInnerObject

TOVFormInnerObject::TOVFormInnerObject(TOVOuterAggregationObject* controller)
    : TOVInnerAggregationObject(controller), m_controller(dynamic_cast<TOVFormControler*>(controller)) {}

int32_t TOVFormInnerObject::Get_RefCount() {
  TOVOuterAggregationObject* outer = OuterObject();
  return outer ? outer->RefCount() : RefCount();
}

void TOVFormInnerObject::NotificationFromOuter(const QString& code, OleVariant&) {
  if (code == COVNotifyInnerOfCloseCode) BeforeClose();
}

void TOVFormInnerObject::BeforeClose() {}
