#pragma once
// What the error dialog is shown with in tests and pictures: the framework
// tests' services with an internationalisation that fills placeholders as
// the real one does, the message texts of the object-server framework's own
// resources and a few of the test's, and a transaction whose commit failed
// on a conflict with another one.

#include "data/OVDataSet_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "osframework/OVErrorDialog_FRM.h"
#include "platform/vcl/Resources.h"
#include "tests/framework/ContainedFormDoubles.h"

// Messages of the test's own; Unworded has no text.
enum TErrorDialogTestMessage : int32_t {
  ResourceOnly = 90001,
  TwoArguments,
  Unworded,
  TwoLines,
  Markup
};

class TFormattingServicesDouble : public TFormServicesDouble {
  OV_CLASS(TFormattingServicesDouble, TFormServicesDouble)
 public:

  TFormattingServicesDouble() {
    for (int32_t id = 10101; id <= 10104; ++id)
      Texts[id] = LoadResourceString(FindClassHInstance(TOVErrorDialog::StaticClass()), id);
    Texts[ResourceOnly] = QStringLiteral("Modifications were undone.");
    Texts[TwoArguments] = QStringLiteral("Site %0:s is held by %1:s.");
    Texts[TwoLines] = QStringLiteral("  first line  \r\n\r\n  second line  ");
    Texts[Markup] = QStringLiteral("A <b> tag & more");
  }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    return ::FmtStr(Texts.value(id), params, ovduAuto, 2);
  }
};

// Changes the first site's description in ours, lets a new transaction
// below root change and commit it too, and commits ours, which fails on the
// conflict. False when anything went otherwise.
inline bool CommitConflicting(IOVTransaction* ours, IOVBaseTransaction* root) {
  ComPtr<TOVTransactionInterface> theirs(new TOVTransactionInterface);
  theirs->Set_ParentTransaction(root);
  for (IOVTransaction* transaction : {ours, static_cast<IOVTransaction*>(theirs.get())}) {
    TOVTable sites;
    sites.SetTransaction(transaction);
    sites.SetTableName(QStringLiteral("BOSite"));
    sites.Open();
    sites.Edit();
    const QString description = transaction == ours ? QStringLiteral("ours") : QStringLiteral("theirs");
    sites.FieldByName(QStringLiteral("description"))->SetAsString(description);
    sites.Post();
  }
  return theirs->Commit(false, false) && !ours->Commit(false, false);
}
