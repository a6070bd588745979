#pragma once
// The Item Groups applet: a page for the Buyers/Planners applet and one for
// the Planning Item Groups applet, each created inside its host panel when
// its verb is available; the applets are told which page shows.

#include "osframework/OVDataAppletForm_FRM.h"

class TIniOut;
class TOVAppletHostPanel;
class TOVPageControl;
class TTabSheet;

// Sent to the hosted applets with the index of the page that shows.
inline const QString ItemGroupingPageChangedToken = QStringLiteral("COV_ItemGroupingPageControlChangedToken ");

class TOVItemGroupingForm : public TOVDataAppletForm {
  OV_CLASS(TOVItemGroupingForm, TOVDataAppletForm)
 public:
  explicit TOVItemGroupingForm(const TOVContainedFormArgs& args);

  static void RequiredGUIDs(QStringList& list);
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }

  // The token with the active page's index to every contained applet.
  void ItemGroupingPageControlChange();

  int32_t HelpContext = 0;
  TOVPageControl* ItemGroupingPageControl = nullptr;
  TTabSheet* BuyerPlannerTabSheet = nullptr;
  TTabSheet* PlanningWIGsTabSheet = nullptr;
  TOVAppletHostPanel* BuyerPlannerHostPanel = nullptr;
  TOVAppletHostPanel* PlanningWIGsHostPanel = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;
};
