// The event-log service and its "System Messages" window, driven offscreen.

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextList>
#include <QtTest/QTest>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/Menus.h"
#include "services/eventlog/OVEventLogService_CO.h"
#include "tests/services/EventLogHostDoubles.h"

// Fixture in which a real event-log service runs against a main window that has a container host.
// Each test logs through the `log` interface and inspects the resulting window through `service`.
// What goes to the system log is caught in `syslog`.
class EventLogServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // The host is in place before the service starts, since the first entry opens a window that
    // registers with the main window's container.
    mainWindow = std::make_unique<TMainWindowHost>(*Manager);
    service = Init(new TOVEventLogService);
    // `log` holds the reference; `service` is a plain pointer to the same object, for calls the
    // interface lacks, such as LogForm and AllServiceLoaded.
    log = service;
  }
  void TearDown() override {
    // The form goes first, because the next step frees the host that contains it.
    if (service->LogForm()) Discard(service->LogForm());
    mainWindow.reset();
    EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
    ServiceFixture::TearDown();
  }
  // Closes the form unless it closed already and frees it.
  static void Discard(TOVEventLogForm* form) {
    // The posted messages may already delete a closed form. The QPointer turns null then, which
    // keeps Free from running on a dead object.
    QPointer<TOVEventLogForm> alive(form);
    if (!form->IsClosing) OleCheck(form->ContainedInterface()->Close());
    ProcessPosted();
    if (alive) alive->Free();
  }
  // What the event loop does next: posted messages, then deferred deletes.
  static void ProcessPosted() {
    // Qt leaves deferred deletes out of a general sendPostedEvents call made outside an event
    // loop, so they need the second call. It comes last because handling a posted message can
    // itself request a delete.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Asks the service anew each time, so it follows a change of window and gives null once the
  // window has been released.
  TOVEventLogForm* Form() { return service->LogForm(); }
  int ImageOf(int index) { return TListView::ItemImageIndex(Form()->EntriesListView->Items(index)); }
  void Click(TOVModalButton button) {
    TButton* push = Form()->ModalButtonBar->ModalButton(button);
    ASSERT_NE(push, nullptr);
    QTest::mouseClick(push, Qt::LeftButton);
  }

  std::unique_ptr<TMainWindowHost> mainWindow;
  TOVEventLogService* service = nullptr;
  ComPtr<IOVEventLogService> log;
  std::vector<std::tuple<QString, TOVSyslogKind, QString>> syslog;
  // Declared after `syslog`, because members are destroyed in reverse order: the hook scope ends
  // before the vector its callback writes to.
  TSyslogHookScope syslogHook{[this](const QString& source, TOVSyslogKind kind, const QString& text) {
    syslog.emplace_back(source, kind, text);
  }};
};

TEST_F(EventLogServiceTest, TheFirstEntryOpensTheWindowInFrontWithThatEntrySelected) {
  log->LogEvent(2, QStringLiteral("first"));
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->isVisible());
  EXPECT_FALSE(Form()->Modal());
  EXPECT_TRUE(Form()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(Form()->PMStayOnTop->Checked());
  EXPECT_EQ(Form()->Caption(), GetResMsg(13351));
  EXPECT_EQ(Form()->width(), 511);
  // It lives in the main window's container.
  TEventLogHost* host = mainWindow->Host;
  EXPECT_TRUE(host->IsContainerFor(host->ContainerIntf().get(), Form()->ContainedInterface().get()));
  ProcessPosted();  // the step after the window first became visible
  // A later entry is appended without taking the selection, so the detail pane stays on the first
  // one.
  log->LogEvent(4, QStringLiteral("second"));
  ProcessPosted();
  ASSERT_EQ(Form()->EntriesListView->ItemCount(), 2);
  ASSERT_NE(Form()->EntriesListView->Selected(), nullptr);
  EXPECT_EQ(Form()->EntriesListView->Selected()->text(0), QStringLiteral("first"));
  EXPECT_EQ(Form()->DetailRichEdit->toPlainText(), QStringLiteral("first"));
  // Both entries go on to the trace, as they came.
  EXPECT_EQ(Manager->Doubles->Traced, (std::vector<std::pair<int32_t, QString>>{{2, "first"}, {4, "second"}}));
}

TEST_F(EventLogServiceTest, TheTypeChoosesTheImageAndTheSystemLogKindOnceAllServicesAreLoaded) {
  // Logged before AllServiceLoaded, this entry reaches the list but not the system log. That is
  // why five system log records stand against six rows below.
  log->LogEvent(3, QStringLiteral("before"));
  EXPECT_TRUE(syslog.empty());
  service->AllServiceLoaded();
  const std::pair<int, TOVSyslogKind> cases[] = {{1, slkError}, {2, slkError}, {3, slkWarning},
                                                 {4, slkInformation}, {5, slkInformation}};
  for (const auto& [type, kind] : cases) log->LogEvent(type, QStringLiteral("type %1").arg(type));
  ASSERT_EQ(syslog.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(std::get<0>(syslog[i]), QStringLiteral("Fennmoor Quorvin"));
    EXPECT_EQ(std::get<1>(syslog[i]), cases[i].second) << "type " << cases[i].first;
    // Row 0 holds the early entry, so case i sits in row i + 1. The image index is the type less
    // one: type 4 is case 3, in row 4, with image 3.
    EXPECT_EQ(ImageOf(int(i) + 1), cases[i].first - 1);
  }
  EXPECT_EQ(ImageOf(0), 2);  // the warning before
}

TEST_F(EventLogServiceTest, TheDetailPaneShowsTheTextWithoutTrailingLineBreaksAsBullets) {
  // Both the line breaks and the blanks at the end must go, while the break inside the text stays
  // as a paragraph break.
  log->LogEvent(2, QStringLiteral("Heading!\r\nThe message\r\n\r\n  "));
  ProcessPosted();
  const QTextDocument* document = Form()->DetailRichEdit->document();
  EXPECT_EQ(document->toPlainText(), QStringLiteral("Heading!\nThe message"));
  EXPECT_NE(document->begin().textList(), nullptr);
}

TEST_F(EventLogServiceTest, AfterCancelTheNextEntryOpensANewWindowHoldingOnlyIt) {
  log->LogEvent(2, QStringLiteral("old one"));
  log->LogEvent(2, QStringLiteral("old two"));
  // Watches the form without owning it. After the click the form still exists, so its result code
  // can be read; only the posted message frees it.
  QPointer<TOVEventLogForm> old = Form();
  Click(ovmbCancel);
  EXPECT_EQ(old->ModalResultCode, mrCancel);
  ProcessPosted();  // the form frees itself through a posted message
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(Form(), nullptr);
  log->LogEvent(3, QStringLiteral("new"));
  ASSERT_NE(Form(), nullptr);
  ASSERT_EQ(Form()->EntriesListView->ItemCount(), 1);
  EXPECT_EQ(Form()->EntriesListView->Items(0)->text(0), QStringLiteral("new"));
  Click(ovmbOk);  // "Clear"
  EXPECT_EQ(Form()->EntriesListView->ItemCount(), 0);
  EXPECT_TRUE(Form()->isVisible());
}

TEST_F(EventLogServiceTest, AnEntryBetweenTheCloseAndTheReleaseOpensANewWindow) {
  log->LogEvent(2, QStringLiteral("old"));
  QPointer<TOVEventLogForm> old = Form();
  Click(ovmbCancel);
  // No messages are processed after the click, so the old form is closed but still alive here. The
  // entry must not land in it, and its later release must not make the service forget the new
  // window.
  log->LogEvent(3, QStringLiteral("in between"));
  ProcessPosted();
  EXPECT_TRUE(old.isNull());
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->isVisible());
  ASSERT_EQ(Form()->EntriesListView->ItemCount(), 1);
  EXPECT_EQ(Form()->EntriesListView->Items(0)->text(0), QStringLiteral("in between"));
}

TEST_F(EventLogServiceTest, TheWindowClosesWithItsContainer) {
  log->LogEvent(2, QStringLiteral("entry"));
  QPointer<TOVEventLogForm> form = Form();
  // Closing through the container has to end as Cancel does: the form is freed and the service
  // drops its pointer, which also leaves TearDown nothing to discard.
  mainWindow->Host->CloseAllContainedForms();
  ProcessPosted();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(Form(), nullptr);
}
