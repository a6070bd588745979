#pragma once
// The modal picker: a dialog that executes a selector of the core plug-in
// (resources, items or sites) into its client area and, on OK, turns the
// selector's context into one picked record, described by the caller's
// TOVPickerContext. The plug-ins that let their dialogs pick a record link
// this one library.

#include <bitset>

#include "controls/OVModalButtonBar_CMP.h"
#include "data/OVAPI_UNT.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TIniOut;
class TOVAppletHostPanel;
class TOVModalPickerDataModule;

// The parameters of one picking and its result; made and freed by the caller.
class TOVPickerContext : public TObject {
  OV_CLASS(TOVPickerContext, TObject)
 public:
  // out: the pick's "code" ("name" for a buyer/planner).
  QString Code;
  // out: the pick's "uniqueCode" ("name" for a buyer/planner), the text callers show.
  QString UniqueCode;
  // out: the selector's context key that made the pick ("BOSite.Id").
  QString Key;
  // out: the pick's record id; COVAPIInvalidRecordID until a pick is read.
  int32_t RecordID = COVAPIInvalidRecordID;
  // out: the class the pick was read from ("BOSite").
  QString ClassName;
  // in: the selector view shown first; out: the view in use at OK.
  int32_t SelectedView = 0;
  // in, optional: the caller's context, which presets the selector.
  ComPtr<IOVMasterData> Context;
};

class TOVModalPickerForm : public TOVDataModalForm {
  OV_CLASS(TOVModalPickerForm, TOVDataModalForm)
 public:
  // The picker kinds.
  enum : uint8_t { ResourceKind = 1, ItemKind = 2, SiteKind = 3 };
  static constexpr int kMaxClassType = 183;
  using TClassTypes = std::bitset<kMaxClassType + 1>;

  explicit TOVModalPickerForm(const TOVContainedFormArgs& args);
  ~TOVModalPickerForm() override;
  // The dialog with caption, its container the caller.
  static TOVModalPickerForm* Create(const QString& caption, IOVContainerForm* container);

  // The first call stores the kind and hosts its selector; every call loads
  // the stored kind's default class types.
  void SetPickerKind(uint8_t kind);
  void ClearClassTypes() { AllowedClassTypes.reset(); }
  // The server class type, mapped back; one above 183 is ignored.
  void AddClassType(int32_t classType);
  // The mode handed to the hosted selector as a view ("RP_Mode_...").
  void SetPickerMode(const QString& mode);
  // Removes view number from the hosted selector.
  void RemovePickerView(int32_t viewNumber);

  // Reads the pick from the selector's context into PickerContext.
  void ReadSelection();
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  TDataModuleClass GetDataModuleClass() override;
  TOVModalPickerDataModule* GetDataModule() const;
  // The hosted selector goes into PickerHostPanel, whatever its verb.
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void BeforeFormIsVisible() override;

  // ---- the form's components
  TOVModalButtonBar* ModalButtonBar = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TIniOut* IniOut = nullptr;

  // ---- state
  ComPtr<IOVMapper> ClassTypeMapper;
  uint8_t PickerKind = 0;
  TOVPickerContext* PickerContext = nullptr;  // not owned
  ComPtr<IOVMasterData> SelectorMasterData;
  TClassTypes AllowedClassTypes;
  bool SelectionRequired = false;
  QString InvalidSelectionMessage;

 protected:
  // Fetches the class-type mapper.
  void AfterConstruction() override;

 private:
  void HostSelector();
  void LoadDefaultClassTypes();
  // The message shown for a missing required pick.
  QString InvalidSelectionText();
};
