#pragma once
// Demo data applets over the small demo database: a sites applet and a
// site-stock applet, each with its table and data source, that record what
// the data layer and their tree tell them.

#include <functional>
#include <optional>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ExtCtrls.h"

struct TDemoProxyEvent {
  int32_t UniqueID;
  int32_t EventType;
};

class TDemoDataApplet : public TOVDataAppletForm {
  OV_CLASS(TDemoDataApplet, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;

  void ProxyEvent(IOVProxy* proxy, int32_t eventType, OleVariant& data) override {
    Events.push_back({proxy->Get_UniqueID(), eventType});
  }
  void ParentDataAppletChanged() override {
    TOVDataAppletForm::ParentDataAppletChanged();
    RootWhenParentChanged.push_back(IsRootDataAppletForm());
  }
  void NotificationFromParentData(const QString& name, OleVariant& data, bool& propagate) override {
    Notifications << name;
  }
  ComPtr<IOVTransaction> TransactionByCaller(IUnknown* caller) override {
    return ByCaller ? ByCaller(caller) : ComPtr<IOVTransaction>();
  }
  // Plays the server's answer to an isolation switch: the sandbox's read-only state after it.
  void SetTransactionIsolation(bool isolated) override {
    TOVDataAppletForm::SetTransactionIsolation(isolated);
    if (ReadOnlyAfterIsolation) SandboxTransaction->Set_ReadOnly(*ReadOnlyAfterIsolation);
  }

  TPanel* Client = nullptr;
  TOVTable* Table = nullptr;
  TDataSource* Source = nullptr;
  std::vector<TDemoProxyEvent> Events;
  std::vector<bool> RootWhenParentChanged;
  QStringList Notifications;  // names heard from the parent  // IsRootDataAppletForm at each ParentDataAppletChanged
  std::function<ComPtr<IOVTransaction>(IUnknown* caller)> ByCaller;
  std::optional<bool> ReadOnlyAfterIsolation;
};

class TDemoSitesApplet : public TDemoDataApplet {
  OV_CLASS(TDemoSitesApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
};

class TDemoSiteStockApplet : public TDemoDataApplet {
  OV_CLASS(TDemoSiteStockApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
};

// The form resource of a demo applet: a client panel, the table of className
// and its data source (the builders are registered in DemoDataApplets.cpp).
inline void DemoDataAppletResource(TComponent& instance, const char* className) {
  auto& form = static_cast<TDemoDataApplet&>(instance);
  form.SetBounds(form.Left(), form.Top(), 534, 360);
  form.Client = MakeControl<TPanel>(&form, &form, QStringLiteral("Client"));
  form.Client->SetAlign(alClient);
  form.Table = new TOVTable(&form);
  form.Table->SetName(QStringLiteral("Table"));
  form.Table->SetTableName(QString::fromLatin1(className));
  form.Source = new TDataSource(&form);
  form.Source->SetName(QStringLiteral("Source"));
  form.Source->SetDataSet(form.Table);
}
