#pragma once
// A modal form that takes part in master/detail notifications like the
// master-detail applet: it follows its masters through a data inner object
// and catches up on stable notifications that came while it was busy.

#include "framework/OVDataInnerObject_O.h"
#include "framework/OVModalForm_FRM.h"

class OVFRAMEWORK20_EXPORT TOVMasterDetailModalForm : public TOVModalForm {
  Q_OBJECT
  OV_CLASS(TOVMasterDetailModalForm, TOVModalForm)
 public:
  using TOVModalForm::TOVModalForm;

  virtual void BeforeNotified(IOVMasterData* master, bool stability) {}
  virtual void Notified(IOVMasterData* master, bool stability) {}
  // Stable, as detail of a document's virtual master: unlinks from that master.
  virtual void AfterNotified(IOVMasterData* master, bool stability);
  // Keeps the creation flags.
  virtual void MasterConnectionClosing(IOVMasterData* master) {}
  virtual void NewMasterConnecting(IOVMasterData* master) {}
  virtual void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) {}
  virtual void HandleDetailAppletIsClosing(IOVDetailData* detail) {}
  virtual void DetailActiveChanged(bool activeState) {}

  ComPtr<IOVMasterData> GetMasterInterface();
  ComPtr<IOVDetailData> GetDetailInterface();
  // For each master that notified while the form was busy: Notified (stable) only.
  void CheckIfAMasterNotifiedWhenBusy();

  void CreateExtraInnerObjects() override;
  void EndBusy() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;

  TOVDataInnerObject* DataInnerObject() const { return m_data; }

 private:
  TOVDataInnerObject* m_data = nullptr;  // an inner object of the controller
};
