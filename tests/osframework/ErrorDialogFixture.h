#pragma once
// The error dialog's surroundings: a host window as its container, with the
// framework tests' main window and services, whose internationalisation
// fills placeholders as the real one does; the message texts of the
// object-server framework's own resources and a few of the test's; and
// transactions of the administrator's session on the small demo database.

#include <QtCore/QTemporaryDir>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "osframework/OVErrorDialog_FRM.h"
#include "platform/vcl/Resources.h"
#include "tests/data/DemoFixture.h"
#include "tests/osframework/AppletSurroundings.h"

class TFormattingServicesDouble : public TFormServicesDouble {
  OV_CLASS(TFormattingServicesDouble, TFormServicesDouble)
 public:
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    return ::FmtStr(Texts.value(id), params, ovduAuto, 2);
  }
};

class ErrorDialogTest : public DemoFixture {
 protected:
  // Messages of the test's own.
  static constexpr int32_t ResourceOnly = 90001, TwoArguments = 90002, Unworded = 90003, TwoLines = 90004,
                           Markup = 90005;

  void SetUp() override {
    DemoFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormattingServicesDouble;
    m_servicesHold = services->GetUnknown();
    for (int32_t id = 10101; id <= 10104; ++id)
      services->Texts[id] = LoadResourceString(FindClassHInstance(TOVErrorDialog::StaticClass()), id);
    services->Texts[ResourceOnly] = QStringLiteral("Modifications were undone.");
    services->Texts[TwoArguments] = QStringLiteral("Site %0:s is held by %1:s.");
    services->Texts[TwoLines] = QStringLiteral("  first line  \r\n\r\n  second line  ");
    services->Texts[Markup] = QStringLiteral("A <b> tag & more");
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TMDBrowser(services->GetUnknown())));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
  }
  void TearDown() override {
    if (host) {
      QCoreApplication::sendPostedEvents();
      host->Free();
    }
    g_dataAppletBrowser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  ComPtr<IOVContainerForm> Container() const { return QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()); }
  TOVErrorDialog* Dialog(const QString& caption = QStringLiteral("Errors")) {
    return TOVForm::Create<TOVErrorDialog>(TOVContainedFormArgs{caption, Container(), {}, 0, {}});
  }
  // Closes the dialog unless it closed already and frees it.
  static void Discard(TOVContainedForm* form) {
    QPointer<TOVContainedForm> alive(form);
    if (!form->IsClosing) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    if (alive) alive->Free();
  }
  // A new applet transaction of the session.
  ComPtr<IOVReadWriteTransaction> Transaction() const {
    ComPtr<TOVTransactionInterface> made(new TOVTransactionInterface);
    made->Set_ParentTransaction(session->Get_RootTransaction().get());
    return ComPtr<IOVReadWriteTransaction>(static_cast<IOVReadWriteTransaction*>(made.get()));
  }
  // The fixture's transaction after a failed commit: another transaction
  // changed and committed the first site it had changed too.
  ComPtr<IOVReadWriteTransaction> Conflicted() {
    TOVTable& sites = Table(QStringLiteral("BOSite"));
    sites.Open();
    sites.Edit();
    sites.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("ours"));
    sites.Post();
    ComPtr<IOVReadWriteTransaction> theirs = Transaction();
    TOVTable theirSites;
    theirSites.SetTransaction(theirs.Query<IOVTransaction>().get());
    theirSites.SetTableName(QStringLiteral("BOSite"));
    theirSites.Open();
    theirSites.Edit();
    theirSites.FieldByName(QStringLiteral("description"))->SetAsString(QStringLiteral("theirs"));
    theirSites.Post();
    theirSites.Close();
    EXPECT_TRUE(theirs->Commit(false, false));
    EXPECT_FALSE(transaction->Commit(false, false));
    return ComPtr<IOVReadWriteTransaction>(static_cast<IOVReadWriteTransaction*>(transaction.get()));
  }

  TFormattingServicesDouble* services = nullptr;
  TDataAppletHostForm* host = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};
