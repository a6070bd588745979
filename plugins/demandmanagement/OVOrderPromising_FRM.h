#pragma once
// The Order Promising applet: four tab pages (ATP Query, Detailed ATP,
// Fixed Quantity CTP, Fixed Date CTP), each filled by the applet of its hidden
// verb the first time the page is selected. A page is offered only when its
// answer classes exist in the schema and the user may open its verb; the
// last selected page is kept per user.

#include <array>

#include "osframework/OVDataAppletForm_FRM.h"

class TIniOut;
class TOVAppletHostPanel;
class TOVPageControl;
class TTabSheet;

constexpr int OrderPromisingPageCount = 4;

class TOVOrderPromisingForm : public TOVDataAppletForm {
  OV_CLASS(TOVOrderPromisingForm, TOVDataAppletForm)
 public:
  explicit TOVOrderPromisingForm(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TIniOut* HasPersistentProperties() override { return OrderPromisingIniOut; }
  void BuildClassesUsedList(TOVSortedIntegerList& list) override;

  // Creates the active page's applet once; raises when it cannot be set up,
  // leaving the page to be set up on its next selection.
  void CreateActivePage();
  // The page control's OnChange: CreateActivePage, a failure reported.
  void OrderPromisingPageControlChange();
  int ActivePageIndex() const;

  TOVPageControl* OrderPromisingPageControl = nullptr;
  std::array<TTabSheet*, OrderPromisingPageCount> TabSheets{};
  TTabSheet *ATPQueryTabSheet = nullptr, *DetailedATPTabSheet = nullptr, *FixedQuantityCTPTabSheet = nullptr,
            *FixedDateCTPTabSheet = nullptr;
  std::array<TOVAppletHostPanel*, OrderPromisingPageCount> HostPanels{};
  TIniOut* OrderPromisingIniOut = nullptr;
  // The page applets' detail interfaces; nil until a page is set up.
  std::array<ComPtr<IOVDetailData>, OrderPromisingPageCount> Pages;

  // The help topic of F1.
  int32_t HelpContext = 0;

 protected:
  void AfterConstruction() override;

 private:
  void DecideTabs();
};
