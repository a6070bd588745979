#pragma once
// The System Monitor: once a second the memory layer's counters and the run
// time's heap figures as numbers and bars ("Memory"), and the allocation
// tracking of the shell switched on and off with the allocations still alive
// and their call stacks ("Allocation Snooper").

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"

class QButtonGroup;
class TListBox;
class TMemo;
class TPageControl;
class TRzSplitter;
class TShape;
class TSpeedButton;
class TStringGrid;
class TTabSheet;
class TTimer;

class TOVSystemMonitorForm : public TOVAppletForm {
  OV_CLASS(TOVSystemMonitorForm, TOVAppletForm)
 public:
  explicit TOVSystemMonitorForm(const TOVContainedFormArgs& args);
  ~TOVSystemMonitorForm() override;

  void AfterFormIsVisible() override;

  // Bytes in K, rounded down: 1023 gives "0K".
  static QString KText(uint64_t bytes);
  // "<K> / <percent>%" of a part of total; 0% of an empty total.
  static QString ShareText(uint64_t amount, uint64_t total);

  void Refresh();
  void TimerTimer();
  void MemoryTabSheetResize();
  void LogAllocSpeedButtonClick();
  void DontLogAllocSpeedButtonClick();
  void RefreshAllocSpeedButtonClick();
  void EraseAllocSpeedButtonClick();
  void PointerListBoxClick();
  // Puts the buttons in the shell's tracking state.
  void ShowTrackingState();

  // The browser's sys-infos interface, kept from construction on.
  ComPtr<IOVSysInfosService> SysInfos;
  QStringList CallStacks;  // parallel to PointerListBox

  TPageControl* PageControl;
  TTabSheet* MemoryTabSheet;
  TStringGrid* MemoryManagerStringGrid;
  TStringGrid* OSStringGrid;
  TShape* AddressSpaceShape;
  TShape* UncommittedShape;
  TStringGrid* HeapUsedStringGrid;
  TShape* OverHeadShape;
  TShape* TotalAllocatedShape;
  TStringGrid* HeapFragmentationStringGrid;
  TShape* FreeSmallShape;
  TShape* UnusedShape;
  TShape* FreeBigShape;
  TTabSheet* AllocationSnooperTabSheet;
  TSpeedButton* LogAllocSpeedButton;
  TSpeedButton* DontLogAllocSpeedButton;
  QButtonGroup* TrackingButtonGroup;
  TSpeedButton* RefreshAllocSpeedButton;
  TSpeedButton* EraseAllocSpeedButton;
  TRzSplitter* AllocationsSplitter;
  TListBox* PointerListBox;
  TMemo* CallStackMemo;
  TTimer* Timer;

 private:
  void RefreshAllocationList();
};
