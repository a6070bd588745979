#pragma once
// The data-aware edit of the system's forms. Besides its own ReadOnly it is
// read-only (forced) on a field the user cannot change or see, and on a
// calculated field unless ReadWriteIfCalculated; its colour tells which.

#include "controls/OVReadOnlyColor.h"
#include "platform/vcl/DBCtrls.h"

// A data-aware control bound to a field of a type it cannot show.
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EInvalidFieldType, Exception)

class OVORVANE20_EXPORT TOVDBEdit : public TOVReadOnlyColorOf<TDBEdit> {
  OV_CLASS(TOVDBEdit, TDBEdit)
 public:
  // Hooks its data link at once, so that an edit made in code follows its field too.
  explicit TOVDBEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBEdit() override;

  // The edit's own read-only state or the forced one.
  bool ReadOnly() const override { return TDBEdit::ReadOnly() || m_forcedReadOnly; }
  void SetReadOnly(bool readOnly) override;
  bool DefaultPopupMenuBehavior() const { return m_defaultPopupMenuBehavior; }
  void SetDefaultPopupMenuBehavior(bool value) { m_defaultPopupMenuBehavior = value; }
  // Takes effect at the next data change.
  bool ReadWriteIfCalculated() const { return m_readWriteIfCalculated; }
  void SetReadWriteIfCalculated(bool value) { m_readWriteIfCalculated = value; }
  // Puts DataChange in front of the data link's own handler; once.
  void CreateDataLink();

  // After each data change, with the link as sender.
  TNotifyEvent OnDataChange;

 protected:
  virtual void DataChange(TObject* sender);
  void Loaded() override;
  bool ShowsReadOnly() const override { return ReadOnly(); }
  bool ShowsDenied() const override { return Field() && !Field()->Visible(); }

 private:
  bool m_inDataChange = false;
  bool m_defaultPopupMenuBehavior = false;
  bool m_forcedReadOnly = false;
  TNotifyEvent m_previousDataChange;
  bool m_readWriteIfCalculated = false;
  TFieldDataLink* m_hookedLink = nullptr;
};
