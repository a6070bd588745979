#pragma once
// A contained form that may be nested in other compound forms and still act
// as one piece: the top-most form of the nest counts the busy state for all
// of its members and passes the end of a busy period down to them.

#include "framework/OVContainedForm_FRM.h"

class OVFRAMEWORK20_EXPORT TOVCompoundForm : public TOVContainedForm {
  Q_OBJECT
  OV_CLASS(TOVCompoundForm, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;

  // Computed by the first call and kept, whatever later calls ask: the
  // outermost compound form, or with stopAtModal the first modal form on the way.
  ComPtr<IOVCompoundForm> TopMostCompoundForm(bool stopAtModal);
  bool IsTopMostCompoundForm(bool stopAtModal);

  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void StartBusy() override;
  void EndBusy() override;
  void EndOfBusy() override;
  bool GetBusy() override;

 private:
  ComPtr<IOVCompoundForm> OwnInterface() const;

  ComPtr<IOVCompoundForm> m_topMost;
  uint8_t m_topMostState = 0;  // 0 not computed, 1 not the top-most, 2 the top-most
};

// The COM face of a compound form.
class OVFRAMEWORK20_EXPORT TOVCompoundFormInnerObject
    : public TOVContainedFormSlots<TOVContainedFormInnerObject, IOVCompoundForm> {
  OV_CLASS(TOVCompoundFormInnerObject, TOVContainedFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;

  ComPtr<IOVCompoundForm> Get_TopMostCompoundForm() override;
};
