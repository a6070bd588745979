// The program's main window logged on to a fresh small demo database, with
// the Sourcing Processes applet open in the actual plan: closing the applet,
// and closing the main window (also after the next start restored the
// applet), end with its selector gone and none opened again in its place.

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/com/HandleTable.h"
#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"
#include "shell/OVDocumentForm_FRM.h"
#include "tests/plugins/DemoProgramFixture.h"

namespace {

// Ends the process with a message when the scope is not left in time: a
// close that opens the selector again never returns.
class THangGuard {
 public:
  explicit THangGuard(const char* what) : m_what(what) {
    m_thread = std::thread([this] {
      std::unique_lock lock(m_mutex);
      if (!m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_left; })) {
        std::fprintf(stderr, "%s did not end within 60 s\n", m_what);
        std::fflush(stderr);
        std::_Exit(1);
      }
    });
  }
  ~THangGuard() {
    {
      std::lock_guard lock(m_mutex);
      m_left = true;
    }
    m_done.notify_one();
    m_thread.join();
  }

 private:
  const char* m_what;
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_left = false;
  std::thread m_thread;
};

// The live forms of a class (the plug-ins' classes are in their modules).
int LiveForms(const char* className) {
  int count = 0;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = dynamic_cast<TOVForm*>(widget); form && form->ClassName() == QLatin1String(className)) ++count;
  return count;
}

template <class T>
T* FormOf(const OleVariant& made) {
  ComPtr<IOVContainerForm> container = made.IsNull() || made.IsEmpty() ? nullptr
                                                                       : QueryTo<IOVContainerForm>(made.ToUnknown().get());
  auto* controller = container ? THandleTable::Global().FindAs<TOVFormControler>(
                                     uint32_t(container->Get_FormControler()), HandleKindFormControler)
                               : nullptr;
  return controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr;
}

class SourcingProcessExitTest : public DemoProgramTest {
 protected:
  void SetUp() override { StartProgram(QStringLiteral(OV_PROGRAM_REGISTRY_FILE)); }

  // The applet opened in the actual plan, with its selector.
  QPointer<TOVMasterDetailAppletForm> OpenApplet() {
    ComPtr<IOVDocumentForm> document = browser->ChooseDocument();
    if (!document) return nullptr;
    QPointer<TOVMasterDetailAppletForm> applet = FormOf<TOVMasterDetailAppletForm>(
        browser->ExecutePlugInVerbIntoDocument(SourcingProcessesVerbGUID, document.get()));
    Settle(600);
    return applet && applet->ClassName() == QLatin1String("TOVSourcingProcessForm") ? applet : nullptr;
  }
};

TEST_F(SourcingProcessExitTest, ClosingTheAppletClosesItsSelectorForGood) {
  ASSERT_TRUE(browser && browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  QPointer<TOVMasterDetailAppletForm> applet = OpenApplet();
  ASSERT_TRUE(applet);
  ASSERT_EQ(LiveForms("TOVSourcingProcessPickerForm"), 1);

  {
    THangGuard guard("Closing the Sourcing Processes applet");
    EXPECT_EQ(applet->ContainedInterface()->Close(), S_OK);
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(applet);
  EXPECT_EQ(LiveForms("TOVSourcingProcessPickerForm"), 0) << "no selector is opened again";
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
}

TEST_F(SourcingProcessExitTest, TheMainWindowClosesWithTheAppletOpen) {
  ASSERT_TRUE(browser && browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  ASSERT_TRUE(OpenApplet());
  ASSERT_EQ(LiveForms("TOVSourcingProcessPickerForm"), 1);

  {
    THangGuard guard("Closing the main window");
    browser->Close();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(LiveForms("TOVSourcingProcessForm"), 0);
  EXPECT_EQ(LiveForms("TOVSourcingProcessPickerForm"), 0) << "no selector is opened again";

  // The next start restores the applet with the workspace, and closes as well.
  if (browser) browser->Free();
  browser = TOVForm::Create<TDemoProgramBrowser>(nullptr);
  browser->Show();
  Settle(600);
  ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(LiveForms("TOVSourcingProcessForm"), 1) << "the workspace reopens the applet";
  {
    THangGuard guard("Closing the main window after the restore");
    browser->Close();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(LiveForms("TOVSourcingProcessPickerForm"), 0);
}

}  // namespace
