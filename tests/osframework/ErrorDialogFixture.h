#pragma once
// The error dialog's surroundings: a host window as its container, with the
// framework tests' main window and the formatting services, and transactions
// of the administrator's session on the small demo database.

#include <QtCore/QTemporaryDir>

#include "tests/data/DemoFixture.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/osframework/ErrorDialogSurroundings.h"

class ErrorDialogTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TFormattingServicesDouble;
    m_servicesHold = services->GetUnknown();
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
  // The fixture's transaction after its commit failed on a conflict.
  ComPtr<IOVReadWriteTransaction> Conflicted() {
    EXPECT_TRUE(CommitConflicting(transaction.get(), session->Get_RootTransaction().get()));
    return ComPtr<IOVReadWriteTransaction>(static_cast<IOVReadWriteTransaction*>(transaction.get()));
  }

  TFormattingServicesDouble* services = nullptr;
  TDataAppletHostForm* host = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};
