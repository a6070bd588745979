// The System Monitor over a sys-infos double and fixed heap figures: the
// figures in K and the shares, the bars, the timer that never overlaps a
// refresh, and the allocation snooper's list switched with the tracking.

#include <QtCore/QPointer>
#include <QtWidgets/QButtonGroup>

#include "platform/os/OVHeapStatus_O.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVSystemMonitorForm_FRM.h"
#include "tests/framework/ContainerFormDoubles.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// The memory layer's counters and tracked blocks, as the shell would give them.
class TSysInfosDouble : public TServicesDouble {
  OV_CLASS(TSysInfosDouble, TServicesDouble)
 public:
  // Doubles as the probe for a refresh: it notes whether the timer was on, and does so before the
  // throw, so a failing refresh is recorded too. Without a Timer it notes false.
  int32_t Get_GetMemCount() override {
    TimerOnAtRefresh << (Timer && Timer->Enabled());
    if (Raise) throw Exception(QStringLiteral("the counters are gone"));
    return 5000;
  }
  int32_t Get_FreeMemCount() override { return 4100; }
  int32_t Get_ReallocMemCount() override { return 12; }
  int32_t Get_AllocationInfoCount() override { return int32_t(Blocks.size()); }
  // at() throws for an index outside Blocks, so a form that asks beyond Get_AllocationInfoCount
  // fails the test instead of getting made-up entries.
  void GetAllocationInfo(int32_t index, QString& address, QString& callStack) override {
    address = Blocks.at(size_t(index)).first;
    callStack = Blocks.at(size_t(index)).second;
  }
  bool Get_AllocationTracking() override { return Tracking; }
  void Set_AllocationTracking(bool value) override { Tracking = value; }

  std::vector<std::pair<QString, QString>> Blocks;
  bool Tracking = false;
  bool Raise = false;
  // Borrowed from the form under test and set by the fixture; the double does not own it.
  TTimer* Timer = nullptr;
  QList<bool> TimerOnAtRefresh;
};

// The parts add up to their totals, which keeps shares and bars checkable by hand: 100K + 300K =
// 400K of address space, 150K + 50K = 200K used, 120K + 171K + 51K = 342K free. The odd 1023 bytes
// in AllocMemSize and TotalCommitted are there to be rounded away, to 0K and 300K.
TMemoryFigures FixedFigures() {
  TMemoryFigures figures;
  figures.AllocMemCount = 900;
  figures.AllocMemSize = 1023;
  figures.Heap.TotalAddrSpace = 400 * 1024;
  figures.Heap.TotalUncommitted = 100 * 1024;
  figures.Heap.TotalCommitted = 300 * 1024 + 1023;
  figures.Heap.TotalAllocated = 150 * 1024;
  figures.Heap.Overhead = 50 * 1024;
  figures.Heap.TotalFree = 342 * 1024;
  figures.Heap.Unused = 120 * 1024;
  figures.Heap.FreeBig = 171 * 1024;
  figures.Heap.FreeSmall = 51 * 1024;
  return figures;
}

// With these figures the totals that shares and bars are divided by are zero.
TMemoryFigures EmptyFigures() { return {}; }

// Copies the list box into a QStringList, so that a test can compare content and order in one
// step.
QStringList Lines(TListBox* list) {
  QStringList lines;
  for (int i = 0; i < list->Items().Count(); ++i) lines << list->Items().Strings(i);
  return lines;
}

class SystemMonitorTest : public DebugPlugInTest {
 protected:
  // The fixed figures go in before the base set-up and before the form opens, so a refresh during
  // opening already reads them. The double can only follow once the form exists, as it needs the
  // form's timer and has to be put into its SysInfos.
  void SetUp() override {
    previousSource = SetMemoryFiguresSource(&FixedFigures);
    DebugPlugInTest::SetUp();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
    applet = Open(document.get(), SystemMonitorVerbGUID);
    monitor = FormOf<TOVSystemMonitorForm>(applet.get());
    // A fatal failure here keeps the test body from running, so the tests can use monitor and
    // sysInfos without checking them.
    ASSERT_TRUE(monitor);
    sysInfos = new TSysInfosDouble;
    sysInfosHold = ComPtr<IOVSysInfosService>(static_cast<IOVSysInfosService*>(sysInfos));
    sysInfos->Timer = monitor->Timer;
    monitor->SysInfos = sysInfosHold;
  }
  // The applet and the document go before the base tears down the browser, and the previous
  // figures source returns last, when the form that reads it is gone.
  void TearDown() override {
    applet.Reset();
    document.Reset();
    DebugPlugInTest::TearDown();
    SetMemoryFiguresSource(previousSource);
  }
  TMemoryFiguresSource previousSource = nullptr;
  ComPtr<IOVDocumentForm> document;
  ComPtr<IUnknown> applet;
  TOVSystemMonitorForm* monitor = nullptr;
  TSysInfosDouble* sysInfos = nullptr;
  ComPtr<IOVSysInfosService> sysInfosHold;
};

TEST_F(SystemMonitorTest, FiguresInKRoundDownAndSharesAreOfTheFreeSpace) {
  EXPECT_EQ(TOVSystemMonitorForm::KText(1023), QStringLiteral("0K"));
  EXPECT_EQ(TOVSystemMonitorForm::KText(1024), QStringLiteral("1K"));
  EXPECT_EQ(TOVSystemMonitorForm::KText(5 * 1024 * 1024 + 1023), QStringLiteral("5120K"));
  // 120 / 342 is 35.08 percent, shown as 35%.
  EXPECT_EQ(TOVSystemMonitorForm::ShareText(120 * 1024, 342 * 1024), QStringLiteral("120K / 35%"));
  // A zero total yields 0% instead of a division by zero; 1023 bytes still round down to 0K.
  EXPECT_EQ(TOVSystemMonitorForm::ShareText(1023, 0), QStringLiteral("0K / 0%")) << "an empty total";

  monitor->Refresh();
  EXPECT_EQ(monitor->MemoryManagerStringGrid->Rows(0),
            (QStringList{"Req. New", "Req. Free", "Req. Realloc", "Total Blocks", "Total Size"}));
  // The first three come from the double's counters, the last two from the figures source. All
  // five differ, so a swapped column shows.
  EXPECT_EQ(monitor->MemoryManagerStringGrid->Rows(1), (QStringList{"5000", "4100", "12", "900", "0K"}));
  EXPECT_EQ(monitor->OSStringGrid->Rows(0), (QStringList{"Addr. Space", "Uncommitted", "Committed"}));
  EXPECT_EQ(monitor->OSStringGrid->Rows(1), (QStringList{"400K", "100K", "300K"}));
  EXPECT_EQ(monitor->HeapUsedStringGrid->Rows(1), (QStringList{"150K", "50K"}));
  EXPECT_EQ(monitor->HeapFragmentationStringGrid->Rows(0), (QStringList{"Unused", "Big Blocks", "Small Blocks"}));
  // Percentages are cut off, not rounded: 51 / 342 is 14.9 percent and shows as 14%, which is why
  // the three shares add up to 99.
  EXPECT_EQ(monitor->HeapFragmentationStringGrid->Rows(1), (QStringList{"120K / 35%", "171K / 50%", "51K / 14%"}));

  // The bars are measured against the width the form really has. More than 100 pixels keeps the
  // proportions clear of rounding: at 200 the uncommitted quarter is 50 wide.
  const int w = monitor->AddressSpaceShape->Width();
  ASSERT_GT(w, 100);
  EXPECT_EQ(monitor->UncommittedShape->Width(), int(100.0 / 400 * w));
  // The overhead shape's width stands for all 200K in use, so the allocated part takes 150 / 200,
  // three quarters of it.
  EXPECT_EQ(monitor->TotalAllocatedShape->Width(), int(150.0 / 200 * monitor->OverHeadShape->Width()));
  // The small-blocks shape likewise stands for the whole 342K of free space. The unused part and
  // the big blocks are laid end to end along it, and what they leave uncovered is the share of the
  // small blocks.
  const int free = monitor->FreeSmallShape->Width();
  EXPECT_EQ(monitor->UnusedShape->Width(), int(120.0 / 342 * free));
  EXPECT_EQ(monitor->FreeBigShape->Left(), monitor->UnusedShape->Left() + monitor->UnusedShape->Width());
  EXPECT_EQ(monitor->FreeBigShape->Width(), int(171.0 / 342 * free));
  EXPECT_EQ(monitor->UncommittedShape->Brush().Color(), clLime);
  EXPECT_EQ(monitor->FreeBigShape->Brush().Color(), clYellow);
  // Saves a picture of the form only when the variable names a directory; the checks do not depend
  // on it.
  if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
    monitor->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + QStringLiteral("/system-monitor.png"));

  // An empty heap: empty bars, the figures still shown.
  SetMemoryFiguresSource(&EmptyFigures);
  // The source is asked again at each refresh, so the swap takes effect without reopening the
  // form.
  monitor->Refresh();
  EXPECT_EQ(monitor->UncommittedShape->Width(), 0);
  EXPECT_EQ(monitor->TotalAllocatedShape->Width(), 0);
  EXPECT_EQ(monitor->UnusedShape->Width(), 0);
  EXPECT_EQ(monitor->HeapFragmentationStringGrid->Rows(1), (QStringList{"0K / 0%", "0K / 0%", "0K / 0%"}));
}

TEST_F(SystemMonitorTest, ATickRefreshesWithTheTimerOffAndSwitchesItOnAgainAfterAFailure) {
  EXPECT_TRUE(monitor->Timer->Enabled()) << "the constructor enables it";
  EXPECT_EQ(monitor->Timer->Interval(), 1000u);
  // The handler is called directly, so the test does not wait for the one-second interval.
  monitor->TimerTimer();
  sysInfos->Raise = true;
  EXPECT_THROW(monitor->TimerTimer(), Exception);
  // One entry for each of the two ticks, the failed one included: the timer was off both times
  // while the counters were read. It must be on again although the exception left the handler, or
  // a single failure would end the updates.
  EXPECT_EQ(sysInfos->TimerOnAtRefresh, (QList<bool>{false, false}));
  EXPECT_TRUE(monitor->Timer->Enabled());
}

TEST_F(SystemMonitorTest, TheSnooperListsTheLiveBlocksOnlyWhileTrackingIsOff) {
  // The entry in the middle has a stack but no address, so list rows and block indexes part ways:
  // row 1 of the list is block 2 here.
  sysInfos->Blocks = {{"$00007F0000001000", "frame a1\nframe a2\n"},
                      {QString(), "an entry gone meanwhile"},
                      {"$00007F0000002000", "frame b1\n"}};
  sysInfos->Tracking = true;
  // Brings the buttons in line with a tracking state that was changed behind the form's back.
  monitor->ShowTrackingState();
  EXPECT_TRUE(monitor->LogAllocSpeedButton->isChecked());
  EXPECT_FALSE(monitor->DontLogAllocSpeedButton->isChecked());
  EXPECT_FALSE(monitor->RefreshAllocSpeedButton->isEnabled());

  // One click switches the tracking off, fills the list and selects its first entry, whose stack
  // appears in the memo.
  monitor->DontLogAllocSpeedButton->click();
  EXPECT_FALSE(sysInfos->Tracking);
  EXPECT_TRUE(monitor->DontLogAllocSpeedButton->isChecked());
  EXPECT_TRUE(monitor->RefreshAllocSpeedButton->isEnabled());
  EXPECT_EQ(Lines(monitor->PointerListBox), (QStringList{"$00007F0000001000", "$00007F0000002000"}))
      << "an empty address is left out";
  EXPECT_EQ(monitor->PointerListBox->ItemIndex(), 0);
  EXPECT_EQ(monitor->CallStackMemo->Lines(), (QStringList{"frame a1", "frame a2"}));
  // Row 1 must show "frame b1". A stack looked up by the row number in the shell's blocks would
  // give the text of the skipped entry instead.
  monitor->PointerListBox->SetItemIndex(1);
  monitor->PointerListBoxClick();
  EXPECT_EQ(monitor->CallStackMemo->Lines(), QStringList{"frame b1"}) << "the stacks stay parallel to the list";

  // Erasing empties the form's own list and memo only, which is why the refresh below can bring
  // the two entries back.
  monitor->EraseAllocSpeedButton->click();
  EXPECT_EQ(monitor->PointerListBox->Items().Count(), 0);
  EXPECT_TRUE(monitor->CallStackMemo->Lines().isEmpty());
  EXPECT_EQ(sysInfos->Blocks.size(), 3u) << "the shell's blocks are not touched";
  monitor->RefreshAllocSpeedButton->click();
  EXPECT_EQ(monitor->PointerListBox->Items().Count(), 2);

  // Switching the tracking on again clears list and memo and disables the refresh button, so no
  // list from before stays in view while blocks are being logged.
  monitor->LogAllocSpeedButton->click();
  EXPECT_TRUE(sysInfos->Tracking);
  EXPECT_FALSE(monitor->RefreshAllocSpeedButton->isEnabled());
  EXPECT_EQ(monitor->PointerListBox->Items().Count(), 0);
  EXPECT_TRUE(monitor->CallStackMemo->Lines().isEmpty());
}

}  // namespace
