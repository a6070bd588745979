#pragma once
// The plug-in base and its verbs. A plug-in is an automation object that its
// module's class factory makes; the program initialises it with the main
// window, reads its name, hint, image and verbs and executes them. A class
// overrides PlugInInit: after the inherited call it sets FName, FHint and
// FGUID and declares its verbs.

#include <vector>

#include "foundation/OVAggregationObject_O.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/ComServer.h"
#include "platform/vcl/EnumSet.h"

class TOVPlugIn;

// Verb types.
constexpr int32_t VerbTypeService = 0;
constexpr int32_t VerbTypeApplet = 1;
constexpr int32_t VerbTypeCommonTool = 2;
constexpr int32_t VerbTypeModalForm = 3;
constexpr int32_t VerbTypeAlias = 4;

enum TOVVerbOption { ovvoHidden, ovvoAutoExecute, ovvoSingleInstance, ovvoMultipleInstance, ovvoSystem };
using TOVVerbOptions = TEnumSet<TOVVerbOption, 5>;

// The channel on which a verb tells that its texts changed (the verb's GUID).
inline const QString VerbInfoChangedChannel = QStringLiteral("{715D3091-2D60-11D3-8FF5-0008C70A56B5}");

// One command of a plug-in; its plug-in makes and holds it.
class OVFRAMEWORK20_EXPORT TOVPlugInVerb : public TImplements<TOVOuterAggregationObject, IOVPlugInVerb> {
  OV_CLASS(TOVPlugInVerb, TOVOuterAggregationObject)
 public:
  TOVPlugInVerb(TOVPlugIn* plugIn, int32_t verbNumber);

  QString Get_Name() override;
  QString Get_Hint() override;
  int32_t Get_VerbType() override;
  QString Get_GUID() override { return m_guid; }
  int32_t Get_DefaultAccessRights() override;
  QString Get_Caption() override;
  int32_t Get_FormClass() override;
  int32_t Get_Image() override;
  QString Get_Menu() override { return m_menu; }
  OleVariant Execute(const OleVariant& container) override;
  OleVariant ExecuteWithInfos(const OleVariant& container, const OleVariant& infos) override;
  void UpdateInfo(const OleVariant& name, const OleVariant& hint, const OleVariant& caption) override;
  ComPtr<IOVPlugIn> Get_PlugIn() override;
  bool Get_IsAlias() override { return m_verbType == VerbTypeAlias; }
  ComPtr<IOVPlugInVerb> Get_OverriddenVerb() override;
  bool Get_Visible() override { return m_visible; }
  bool Get_AutoExecute() override { return m_autoExecute; }
  bool Get_PrecededBySeparator() override { return m_precededBySeparator; }
  QString Get_InvokeName() override;
  bool Get_IsSingleInstance() override { return m_singleInstance; }
  bool Get_IsFormClassModal() override;
  bool Get_IsSystemVerb() override { return m_systemVerb; }

  const TOVContainedFormClass& FormClass() const { return m_formClass; }

 private:
  friend class TOVPlugIn;
  QString Text(const OleVariant& value, QString& cache, bool orName);
  // The open form of a single-instance verb, brought forward; nil when a new
  // form is to be made.
  ComPtr<IOVContainedForm> ActivateOpenForm(IOVBrowserForm* browser);
  // The new form; nil (with the reason) when it could not be made.
  TOVContainedForm* CreateForm(const OleVariant& container, const OleVariant& infos, QString& reason);
  OleVariant ExecuteForm(const OleVariant& container, const OleVariant& infos);
  void LogFailure(const QString& reason);

  TOVPlugIn* m_plugIn;  // not counted: the plug-in holds the verb
  int32_t m_verbNumber;
  QString m_guid;
  OleVariant m_name, m_hint, m_caption;
  QString m_nameCache, m_hintCache, m_captionCache;
  int32_t m_verbType = 0;
  TOVContainedFormClass m_formClass;
  QString m_menu;
  bool m_visible = true;
  bool m_autoExecute = false;
  bool m_precededBySeparator = false;
  bool m_singleInstance = false;
  bool m_systemVerb = false;
};

class OVFRAMEWORK20_EXPORT TOVPlugIn : public TImplements<TAutoObject, IOVBroadcastSubscriber, IOVPlugIn> {
  OV_CLASS(TOVPlugIn, TAutoObject)
 public:
  ~TOVPlugIn() override;
  void Initialize() override;
  HRESULT SafeCallException(const std::exception_ptr& error) override;

  // IOVPlugIn; PlugInInit and Get_IsApplicationPlugIn are the virtual steps.
  void PlugInInit(const OleVariant& browserInfos) override;
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override;
  int32_t Get_VerbCount() override;
  ComPtr<IOVPlugInVerb> Get_Verbs(int32_t index) override;
  QString Get_Name() override;
  QString Get_Hint() override;
  int32_t Get_Image() override;
  QString Get_GUID() override { return FGUID; }
  QString Get_Version() override;
  bool Get_IsApplicationPlugIn() override { return false; }
  int32_t LoadBitmap(const QString& name) override;
  bool Get_Visible() override { return FVisible; }
  int32_t Get_ResourceModule() override { return int32_t(GetResourceModule()); }
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override {}

  virtual OleVariant ExecuteService(int32_t verbNumber, IOVContainerForm* container);
  virtual bool GetIsVerbFormClassModal(int32_t verbNumber);
  virtual void OverrideVerbDefaultAccessRights(int32_t verbNumber, int32_t& rights) {}
  virtual void PrepareVerbForm(int32_t verbNumber, TOVContainedForm* form) {}

  // Verbs: the result is the new verb's number.
  int32_t AddVerb(const QString& guid, const OleVariant& name, const OleVariant& hint, int32_t verbType,
                  const TOVContainedFormClass& formClass, const OleVariant& caption, TOVVerbOptions options,
                  const QString& menu);
  void AddSeparator() { m_separatorPending = true; }
  // Raise when no earlier plug-in offers the verb.
  void OverrideVerb(const QString& verbGUID, const TOVContainedFormClass& formClass);
  void AliasVerb(const QString& verbGUID);
  void OverridePlugIn(const QString& plugInGUID);
  ComPtr<IOVPlugInVerb> GetOverriddenVerb(const QString& verbGUID);
  void MergeWithPlugIn(const QString& plugInGUID);

  HMODULE GetPlugInHInstance();
  HMODULE GetResourceModule();
  int32_t InternalLoadBitmap(const QString& name, const QString& defaultName);
  // Shows the internal error and answers nil before PlugInInit.
  ComPtr<IOVBrowserForm> GetBrowserForm();
  QString GetStringFromVariant(const OleVariant& value);
  TOVPlugInVerb* GetVerbReference(int32_t index) const;
  IOVPlugIn* Intf() { return static_cast<IOVPlugIn*>(this); }

  // The context info of the verb execution in progress, Empty otherwise.
  OleVariant FExecutionInfos;
  bool FVisible = true;
  OleVariant FName, FHint;
  QString FGUID;

 private:
  void AddOverrideOrAlias(const QString& verbGUID, bool isAlias, const TOVContainedFormClass& formClass);

  QString m_mergedPlugInGUID;
  QString m_hintCache, m_nameCache;
  bool m_nameKnown = false, m_hintKnown = false;
  HMODULE m_module = CInvalidHInstance, m_resourceModule = CInvalidHInstance;
  std::vector<TOVPlugInVerb*> m_verbs;  // each counted once
  bool m_separatorPending = false;
  bool m_publishesBrowser = false;
  ComPtr<IOVBrowserForm> m_browserForm;
};

// The safecall trap of plug-ins and services: the automation object's code,
// the report to the main window's HandleSafeCallException (when there is
// one), the silent code for a silent exception.
OVFRAMEWORK20_EXPORT HRESULT ReportServerSafeCallException(TAutoObject& object, HRESULT result,
                                                           const std::exception_ptr& error, IOVBrowserForm* browser);
