#pragma once
// The criteria that the Order Promising pages share: the item (typed, or
// picked with the item or the alternative-item selector), the project and the
// warehouse picked among those that hold the item, and the requested
// quantity. The lookup tables and dialogs live here; each page lays out its
// own edits, hands them over and says with SetControlState what they allow.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "data/OVAPI_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"

class TDataSource;
class TEdit;
class TGroupBox;
class TLabel;
class TOVDBGrid;
class TPopupMenu;
class TRadioButton;
class TIniOut;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVShrinkPanel;
class TOVTable;
class TPanel;
class TScrollBox;
class TShape;
class TSpeedButton;

class TOVPromisingCriteriaForm : public TOVDataAppletForm {
  OV_CLASS(TOVPromisingCriteriaForm, TOVDataAppletForm)
 public:
  explicit TOVPromisingCriteriaForm(const TOVContainedFormArgs& args);

  TIniOut* HasPersistentProperties() override { return OrderPromisingIniOut; }

  // What the criteria allow now; each page has its own rules.
  virtual void SetControlState() {}

  // ---- the item
  void ItemCodeEditExit();
  void ItemCodeEditChange();
  void ItemCodeEditButtonClick();
  void ItemCodeEditAltBtnClick();
  // ---- project and warehouse, among those holding the item
  void SpecificProjectEditButtonClick();
  void SpecificWarehouseEditButtonClick();
  // ---- the quantity: digits, the decimal separator and the editing keys only
  static void QtyEditKeyPress(QChar& key);
  void QtyEditEnter();
  // A text that is no number, or a negative one, goes back to the one entered with.
  void QtyEditExit();
  // The number typed; false when the text is none.
  bool Quantity(double& value) const;

  // The page is on view: its host panel's tab sheet is its page control's active page.
  bool ShownOnActivePage() const;
  TDateTime LastOnHandUpdate();
  bool IsKTV() const { return m_ktv; }
  QString Text(int32_t id, const char* fallback);
  // The status mark, shown: a green circle when the demand can be fulfilled, else a red square; its hint says which.
  void ShowDemandStatus(TShape* shape, bool fulfilled);

  TIniOut* OrderPromisingIniOut = nullptr;
  TOVDBLookupDialog *ItemLookupDialog = nullptr, *AlternativeItemLookupDialog = nullptr,
                    *ProjectLookupDialog = nullptr, *WarehouseLookupDialog = nullptr;
  TOVTable *Lkp_ItemTable_ = nullptr, *Lkp_AlternativeItemTable_ = nullptr, *ProjectWarehouseSKUItemTable_ = nullptr,
           *WarehouseItemTable_ = nullptr;
  TDataSource* ItemDS = nullptr;
  // Made by the page; the warehouse and quantity edits only where it has them.
  TOVButtonEdit *ItemCodeEdit = nullptr, *SpecificProjectEdit = nullptr, *SpecificWarehouseEdit = nullptr;
  TEdit* QtyEdit = nullptr;

  int32_t ItemID = COVAPIInvalidRecordID;
  int32_t ProjectID = COVAPIInvalidRecordID;
  int32_t WarehouseID = COVAPIInvalidRecordID;
  double RememberedQuantity = 0;

 protected:
  void AfterConstruction() override;
  // The criteria panel at the top: its title bar, the Apply and Clear Result
  // buttons at its right and the scroll box for the page's groups, with the
  // component names given; the page wires the buttons.
  struct TCriteriaFrame {
    TOVShrinkPanel* Panel;
    TPanel* Buttons;
    TSpeedButton *Apply, *Clear;
    TScrollBox* Box;
  };
  TCriteriaFrame MakeCriteriaFrame(const QString& title, const char* panelName, const char* buttonsName,
                                   const char* boxName);
  // A group of the criteria, 120 high at left, in area.
  TGroupBox* CriteriaGroup(QWidget* area, const char* name, const char* caption, int left, int width);
  // A choice of group at top; radios collects it for the page to wire once
  // every control is there.
  TRadioButton* CriteriaChoice(TGroupBox* group, const char* name, const char* caption, int top,
                               std::vector<TRadioButton*>& radios);
  // The item group's "Code:" and "Quantity:" labels and edits, editWidth wide
  // (into ItemCodeEdit and QtyEdit).
  struct TItemCriteria {
    TLabel *CodeLabel, *QtyLabel;
  };
  TItemCriteria MakeItemCriteria(TGroupBox* group, const char* codeLabelName, int editWidth);
  // The project group's "None" (checked) and "Specific Project:" choices and
  // the project edit editWidth wide (into SpecificProjectEdit).
  struct TProjectCriteria {
    TRadioButton *Without, *Specific;
  };
  TProjectCriteria MakeProjectCriteria(TGroupBox* group, int editWidth, std::vector<TRadioButton*>& radios);
  // The result's status row at the top of result: "Status:" and the hidden status mark.
  struct TResultStatus {
    TPanel* Panel;
    TLabel* Label;
    TShape* Mark;
  };
  TResultStatus MakeResultStatus(QWidget* result, const char* labelName, const char* markName);
  // The result grid's columns; a quantity right-justified (its title too when asked).
  struct TResultColumn {
    const char* field;
    const char* title;
    int width;
  };
  void AddResultColumns(TOVDBGrid* grid, std::initializer_list<TResultColumn> columns, bool rightTitles);
  // The grid's popup menu of the navigation and master-detail verbs.
  TPopupMenu* AddAutoNavPopupMenu(TOVDBGrid* grid);
  // Wires the page's edits to the handlers above.
  void ConnectCriteria();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Another item drops the chosen project and warehouse.
  void ChooseItem(int32_t id, const QString& code);
  void ForgetProjectAndWarehouse();

  bool m_ktv = false;
};

// Ids as the criteria hold them: none for the invalid record id.
inline bool IsChosen(int32_t id) { return id != COVAPIInvalidRecordID; }
inline TDateTime WholeDay(TDateTime value) { return std::trunc(double(value)); }
// The integer a persistent property holds; fallback when it holds none.
int IntegerOf(const OleVariant& value, int fallback);

// The shrunk criteria panel of the ATP pages.
inline const QString ATPShrinkPanelProperty = QStringLiteral("COVATPShrinkPanelShrinked");
