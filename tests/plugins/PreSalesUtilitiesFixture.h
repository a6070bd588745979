/*
 * Adds a services double that is also the connection service, and a desktop double that stands in
 * for the spreadsheet program. The desktop is installed before the base fixture creates the
 * plug-in and removed after its forms are closed. The demo session is handed to the services only
 * after the base SetUp, so the plug-in initialises while unconnected. Open and Close then run a
 * verb's form and let its events settle.
 */
#pragma once
// The presales utilities plug-in among test doubles over the small demo: its
// texts, a connection service on the demo's session, and a desktop whose
// spreadsheet program records the files it is asked to open.

#include <QtTest/QTest>

#include "framework/OVExtDefs_UNT.h"
#include "osframework/OVOSFramework_TLB.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "plugins/presalesutilities/OVDataBrowserForm_FRM.h"
#include "plugins/presalesutilities/OVPreSalesUtilitiesPlugIn_CO.h"
#include "plugins/presalesutilities/OVSchemaBrowserForm_FRM.h"
#include "tests/plugins/PlugInViewFixture.h"

class TPreSalesServices : public TImplements<TPlugInServicesDouble, IOVConnectionService> {
  OV_CLASS(TPreSalesServices, TPlugInServicesDouble)
 public:
  TPreSalesServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_PRESALES_STRINGS))); }
  void Connect(const QString&, const QString&, const QString&) override {}
  void Disconnect() override {}
  // The connection state follows Session alone: false until SetUp assigns it, true from then on.
  bool Get_Connected() override { return bool(Session); }
  ComPtr<IOVSession> Get_Session() override { return Session; }
  int32_t GetAccess(const QString&, bool) override { return 0; }
  QString Get_UserName() override { return {}; }
  int32_t Get_UserID() override { return -1; }
  double Get_LastLogin() override { return 0; }
  double Get_LoginTime() override { return 0; }
  void ConnectWith(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&) override {}
  bool Get_IsAdmin() override { return true; }

  ComPtr<IOVSession> Session;
};

class PreSalesUtilitiesFixture : public TPlugInViewFixture<TOVPreSalesUtilitiesPlugIn, TPreSalesServices> {
 protected:
  void SetUp() override {
    // The flag is read at each call, so a test may change programAvailable after SetUp.
    desktop.Available = [this] { return programAvailable; };
    // The comma expression records the path and then yields true, so the export is told that the
    // file was opened while no program starts.
    desktop.Open = [this](const QString& path) { return opened << path, true; };
    SetSpreadsheetDesktop(&desktop);
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    services->Session = session;
  }
  void TearDown() override {
    // The desktop is a member of this fixture, so the global pointer to it is cleared before it is
    // destroyed, but not before the forms are closed.
    TPlugInViewFixture::TearDown();
    SetSpreadsheetDesktop(nullptr);
  }
  template <class Form>
  Form* Open(const QString& verb) {
    // The result is null both when the verb makes no form and when the form is of another type.
    // The fixed size gives the layout a known width and height.
    auto* form = dynamic_cast<Form*>(Execute(verb));
    if (form) {
      form->resize(900, 420);
      QCoreApplication::processEvents();
    }
    return form;
  }
  void Close(TOVContainedForm* form) {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  TSpreadsheetDesktop desktop;
  bool programAvailable = true;
  QStringList opened;
};
