#pragma once
// The data-aware memo of the system's forms: read-only (forced) on a field the
// user cannot change or see, coloured accordingly; it writes its lines
// joined by LF alone, which stored texts rely on.

#include "controls/OVReadOnlyColor.h"
#include "platform/vcl/DBCtrls.h"

class OVORVANE20_EXPORT TOVDBMemo : public TOVReadOnlyColorOf<TDBMemo> {
  OV_CLASS(TOVDBMemo, TDBMemo)
 public:
  // Hooks its data link at once, so that a memo made in code follows its field too.
  explicit TOVDBMemo(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDBMemo() override;

  bool ReadOnly() const override { return TDBMemo::ReadOnly() || m_forcedReadOnly; }
  void SetReadOnly(bool readOnly) override;
  bool DefaultPopupMenuBehavior() const { return m_defaultPopupMenuBehavior; }
  void SetDefaultPopupMenuBehavior(bool value) { m_defaultPopupMenuBehavior = value; }

  TNotifyEvent OnDataChange;

 protected:
  virtual void DataChange(TObject* sender);
  // Writes the lines to the field unless the memo is read-only.
  virtual void UpdateData(TObject* sender);
  void Loaded() override;
  bool ShowsReadOnly() const override { return ReadOnly(); }
  bool ShowsDenied() const override { return Field() && !Field()->Visible(); }

 private:
  void HookDataLink();

  bool m_forcedReadOnly = false;
  bool m_defaultPopupMenuBehavior = false;
  TNotifyEvent m_previousDataChange;
  const QChar m_lineSeparator = u'\n';
  TFieldDataLink* m_hookedLink = nullptr;
};
