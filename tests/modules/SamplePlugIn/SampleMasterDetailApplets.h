#pragma once
// The sample master-detail applets: a master whose context holds the site it
// shows, and a detail that needs one site from its master and shows what it
// was told. Their form resources are registered where this is included.

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "platform/vcl/Panels.h"

inline const QString SampleSiteKey = QStringLiteral("BOSite.Id");

class TSampleSitesApplet : public TOVMasterDetailAppletForm {
  OV_CLASS(TSampleSitesApplet, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  // Publishes site as the selection.
  void SelectSite(int32_t site) {
    ComPtr<IOVMasterData> master = GetMasterInterface();
    OleCheck(master->Clear());
    OleCheck(master->Add(SampleSiteKey, 0, OleVariant(site)));
    if (Client) Client->SetCaption(QStringLiteral("Site %1 selected").arg(site));
    NotifyAllDetails();
  }
  // A favorite's state: kept and given back; its context selects the site.
  QString GetBookmarkState() override { return BookmarkState; }
  void ResyncContext(IOVMasterData* master, const QString& context) override {
    Resyncs << context;
    OleVariant site;
    if (master && master->Get_ValueForKey(SampleSiteKey, 0, site) == S_OK) SelectSite(site.ToInteger());
  }
  TPanel* Client = nullptr;
  QString BookmarkState;
  QStringList Resyncs;  // the state of each ResyncContext
};

class TSampleSiteStockApplet : public TOVMasterDetailAppletForm {
  OV_CLASS(TSampleSiteStockApplet, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  static void RequiredKeys(TOVRequiredKeysList& list) {
    TOVMasterDetailAppletForm::RequiredKeys(list);
    list.Add(SampleSiteKey, 1);
    list.AddEx(OleVariant(int32_t(0)), QString(), QStringLiteral("Stock at site"), 5, true, false);
  }
  void DrillDownContextSetting(IOVMasterData*, int32_t classType, const QString& classIndexName) override {
    DrillDownContext = QStringLiteral(" (drill-down %1 %2)").arg(classType).arg(classIndexName);
  }
  void Notified(IOVMasterData* master, bool stability) override {
    OleVariant site;
    if (master->Get_ValueForKey(SampleSiteKey, 0, site) != S_OK) return;
    Shown = QStringLiteral("Stock of site %1%2%3")
                .arg(site.ToString(), DrillDownContext, stability ? QString() : QStringLiteral("..."));
    if (Client) Client->SetCaption(Shown);
  }
  QString Shown;
  QString DrillDownContext;  // as the last drill-down context set it
  TPanel* Client = nullptr;
};

// The form resources: a client panel that shows the state.
template <class T>
void SampleMasterDetailResource(TComponent& instance) {
  auto& form = static_cast<T&>(instance);
  form.SetBounds(form.Left(), form.Top(), 345, 160);
  form.Client = new TPanel(&form, &form);
  form.Client->SetName(QStringLiteral("Client"));
  form.Client->SetAlign(alClient);
}
