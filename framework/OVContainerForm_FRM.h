#pragma once
// The COM identity of a form: its controller, an outer aggregation object
// that is a connection point container and keeps the one reference count,
// and the base of the inner objects a form registers with it, one per group
// of interfaces it exposes.

#include "foundation/OVAggregationObject_O.h"
#include "ovframework20_export.h"

class TOVContainerForm;

class OVFRAMEWORK20_EXPORT TOVFormControler : public TOVOuterAggregationObject {
  OV_CLASS(TOVFormControler, TOVOuterAggregationObject)
 public:
  // Holds a reference to itself until ClearSelfReference, so that no passing
  // count of 0 frees it while the form is still creating its inner objects.
  explicit TOVFormControler(TOVContainerForm* form);

  // Called once the form holds its own reference; may free the controller.
  void ClearSelfReference();
  // Tells every inner object that the form closes (BeforeClose).
  void NotifyInnerOfClose();

  // Not counted: nil once the form has gone.
  TOVContainerForm* ControledForm() const { return m_form; }
  void ResetControledForm() { m_form = nullptr; }
  TOVConnectionPoints* ConnectionPoints() const { return m_connectionPoints; }

 private:
  ComPtr<IUnknown> m_selfReference;
  TOVContainerForm* m_form;
  TOVConnectionPoints* m_connectionPoints;  // an inner object: the aggregate owns it
};

class OVFRAMEWORK20_EXPORT TOVFormInnerObject : public TOVInnerAggregationObject {
  OV_CLASS(TOVFormInnerObject, TOVInnerAggregationObject)
 public:
  explicit TOVFormInnerObject(TOVOuterAggregationObject* controller);

  // Every form interface's first own slot: the controller's reference count.
  int32_t Get_RefCount();
  // The close code calls BeforeClose; other codes are ignored.
  void NotificationFromOuter(const QString& code, OleVariant& data) override;
  // Where a descendant saves its state or disconnects; the base does nothing.
  virtual void BeforeClose();

  // nil when the outer object is not a form controller.
  TOVFormControler* Controler() const { return m_controller; }
  TOVConnections& Connections() { return m_connections; }

 private:
  TOVFormControler* m_controller;
  TOVConnections m_connections;  // the connections made to other forms
};
