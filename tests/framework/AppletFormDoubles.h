#pragma once
// Test doubles for applets: a document whose read-only mode is broadcast on
// its channel.

#include "tests/framework/ContainedFormDoubles.h"

// A document: read-only state and its channel, kept by the form.
class TAppletDocumentInner : public TDocumentInnerDouble {
  OV_CLASS(TAppletDocumentInner, TDocumentInnerDouble)
 public:
  using TDocumentInnerDouble::TDocumentInnerDouble;
  QString Get_DocumentChannel() override { return Channel; }
  bool Get_ReadOnly() override { return ReadOnly; }
  bool EnterReadOnlyMode() override { return Switch(true); }
  bool LeaveReadOnlyMode() override { return Switch(false); }

  QString Channel = QStringLiteral("{D0C00000-0000-4000-8000-00000000000A}");
  bool ReadOnly = false;

 private:
  bool Switch(bool readOnly) {
    ReadOnly = readOnly;
    TOVContainedForm* form = GetContainedForm();
    form->GetBroadcastService()->SendToChannel(Channel, form->GetFormControlerInterface(), OleVariant(readOnly),
                                               false);
    return true;
  }
};
