// The event-log service and its "System Messages" window, driven offscreen.

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextList>
#include <QtTest/QTest>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "services/eventlog/OVEventLogService_CO.h"
#include "tests/services/ServiceTestSupport.h"

class EventLogServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    service = Init(new TOVEventLogService);
    log = service;
  }
  void TearDown() override {
    if (service->LogForm()) delete service->LogForm();
    ServiceFixture::TearDown();
  }
  TOVEventLogForm* Form() { return service->LogForm(); }
  int ImageOf(int index) { return TListView::ItemImageIndex(Form()->EntriesListView->Items(index)); }

  TOVEventLogService* service = nullptr;
  ComPtr<IOVEventLogService> log;
  std::vector<std::tuple<QString, TOVSyslogKind, QString>> syslog;
  TSyslogHookScope syslogHook{[this](const QString& source, TOVSyslogKind kind, const QString& text) {
    syslog.emplace_back(source, kind, text);
  }};
};

TEST_F(EventLogServiceTest, TheFirstEntryOpensTheWindowInFrontWithThatEntrySelected) {
  log->LogEvent(2, QStringLiteral("first"));
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->isVisible());
  EXPECT_TRUE(Form()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Form()->Caption(), GetResMsg(13351));
  EXPECT_EQ(Form()->width(), 511);
  log->LogEvent(4, QStringLiteral("second"));
  ASSERT_EQ(Form()->EntriesListView->ItemCount(), 2);
  ASSERT_NE(Form()->EntriesListView->Selected(), nullptr);
  EXPECT_EQ(Form()->EntriesListView->Selected()->text(0), QStringLiteral("first"));
  EXPECT_EQ(Form()->DetailRichEdit->toPlainText(), QStringLiteral("first"));
  // Both entries go on to the trace, as they came.
  EXPECT_EQ(Manager->Doubles->Traced, (std::vector<std::pair<int32_t, QString>>{{2, "first"}, {4, "second"}}));
}

TEST_F(EventLogServiceTest, TheTypeChoosesTheImageAndTheSystemLogKindOnceAllServicesAreLoaded) {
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
    EXPECT_EQ(ImageOf(int(i) + 1), cases[i].first - 1);
  }
  EXPECT_EQ(ImageOf(0), 2);  // the warning before
}

TEST_F(EventLogServiceTest, TheDetailPaneShowsTheTextWithoutTrailingLineBreaksAsBullets) {
  log->LogEvent(2, QStringLiteral("Heading!\r\nThe message\r\n\r\n  "));
  const QTextDocument* document = Form()->DetailRichEdit->document();
  EXPECT_EQ(document->toPlainText(), QStringLiteral("Heading!\nThe message"));
  EXPECT_NE(document->begin().textList(), nullptr);
}

TEST_F(EventLogServiceTest, AfterCancelTheNextEntryOpensANewWindowHoldingOnlyIt) {
  log->LogEvent(2, QStringLiteral("old one"));
  log->LogEvent(2, QStringLiteral("old two"));
  QPointer<TOVEventLogForm> old = Form();
  QTest::mouseClick(old->CancelButton, Qt::LeftButton);
  QCoreApplication::sendPostedEvents();  // the form frees itself through a posted message
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(Form(), nullptr);
  log->LogEvent(3, QStringLiteral("new"));
  ASSERT_NE(Form(), nullptr);
  ASSERT_EQ(Form()->EntriesListView->ItemCount(), 1);
  EXPECT_EQ(Form()->EntriesListView->Items(0)->text(0), QStringLiteral("new"));
  QTest::mouseClick(Form()->ClearButton, Qt::LeftButton);
  EXPECT_EQ(Form()->EntriesListView->ItemCount(), 0);
}
