#pragma once
// The form that lives inside another form: registration with its container
// through connection points, docking and floating, dirty and busy state, the
// save question on close, broadcasts, container notifications and its
// context in the registry. Its COM face is TOVContainedFormInnerObject.

#include <QtCore/QStringList>
#include <memory>
#include <vector>

#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVOleDragDrop_O.h"
#include "platform/vcl/EnumSet.h"

struct IOVOleDragManager;
class TDataSet;
class TField;
class TIniOut;
class TOVColumnChooserDialog;
class TOVDBGrid;
class TMenuItem;
class TRegistry;
class TOVContainedForm;
class TOVRequiredKeysList;

// Form types.
constexpr int32_t FormTypeContained = 0;
constexpr int32_t FormTypeDocument = 1;
constexpr int32_t FormTypeView = 2;
constexpr int32_t FormTypeCommonTool = 3;
constexpr int32_t FormTypeApplet = 4;
constexpr int32_t FormTypeModal = 5;
constexpr int32_t FormTypeInnerPage = 6;

// Access rights.
constexpr int32_t AccessRightFull = 0;
constexpr int32_t AccessRightReadOnly = 1;
constexpr int32_t AccessRightDenied = 2;

// The base operations every override must call.
enum TOVInheritedCheck {
  icBeforeUnRegistrationWithContainer,
  icAfterRegistrationWithContainer,
  icBeforeClose,
  icFormSave,
  icSaveContext,
  icLoadContext,
  icUserPreferencesChange,
  icResetLabelsToParent,
  icCreateExtraInnerObjects
};
using TOVInheritedChecks = TEnumSet<TOVInheritedCheck, 9>;

// An object-server class a form class needs: its name or number.
struct TOVRequiredClassInfos {
  OleVariant ClassRef;
  bool NeedsWriteAccess = false;
  bool Optional = false;  // a missing class or one without access does not deny the form
};

class OVFRAMEWORK20_EXPORT TOVRequiredClassesList {
 public:
  void Add(const OleVariant& classRef, bool needsWriteAccess, bool optional);
  // The first entry equal to classRef; nothing when none is.
  void Remove(const OleVariant& classRef);
  const TOVRequiredClassInfos& GetClassInfos(int index) const { return m_items.at(size_t(index)); }
  int Count() const { return int(m_items.size()); }

 private:
  std::vector<TOVRequiredClassInfos> m_items;
};

// The arguments of a contained form's constructors: a form made by code
// gives Name and Container; a verb adds its plug-in, verb number and infos.
struct TOVContainedFormArgs {
  QString Name;
  ComPtr<IOVContainerForm> Container;
  ComPtr<IOVPlugIn> PlugIn;
  int32_t VerbNumber = 0;
  OleVariant Infos;
};

// A class reference of a contained-form class: its constructor (resources
// and completion included) and its class operations.
class OVFRAMEWORK20_EXPORT TOVContainedFormClass {
 public:
  using TCreate = TOVContainedForm* (*)(const TOVContainedFormArgs& args);
  using TRequiredClasses = void (*)(TOVRequiredClassesList& list);
  using TRequiredGUIDs = void (*)(QStringList& list);
  using TGetClassInfos = OleVariant (*)(const QString& key, const OleVariant& param, int32_t& messageID);
  using TRequiredKeys = void (*)(TOVRequiredKeysList& list);

  TOVContainedFormClass() = default;
  template <class T>
  static TOVContainedFormClass Of() {
    TOVContainedFormClass ref;
    ref.m_class = &T::StaticClass();
    ref.m_create = [](const TOVContainedFormArgs& args) -> TOVContainedForm* { return TOVForm::Create<T>(args); };
    ref.m_requiredClasses = &T::RequiredClasses;
    ref.m_requiredGUIDs = &T::RequiredGUIDs;
    ref.m_getClassInfos = &T::GetClassInfos;
    if constexpr (requires { &T::RequiredKeys; }) ref.m_requiredKeys = &T::RequiredKeys;
    return ref;
  }

  TOVContainedForm* Create(const QString& name, IOVContainerForm* container) const;
  TOVContainedForm* Create(const QString& name, IOVContainerForm* container, IOVPlugIn* plugIn, int32_t verbNumber,
                           const OleVariant& infos) const;
  void RequiredClasses(TOVRequiredClassesList& list) const;
  void RequiredGUIDs(QStringList& list) const;
  OleVariant GetClassInfos(const QString& key, const OleVariant& param, int32_t& messageID) const;
  // Master-detail applet classes declare the context keys they need from a master.
  void RequiredKeys(TOVRequiredKeysList& list) const {
    if (m_requiredKeys) m_requiredKeys(list);
  }

  const TClass* ClassType() const { return m_class; }
  QString ClassName() const { return m_class ? m_class->ClassName() : QString(); }
  explicit operator bool() const { return m_class != nullptr; }
  friend bool operator==(const TOVContainedFormClass& a, const TOVContainedFormClass& b) {
    return a.m_class == b.m_class;
  }

 private:
  void Check() const;

  const TClass* m_class = nullptr;
  TCreate m_create = nullptr;
  TRequiredClasses m_requiredClasses = nullptr;
  TRequiredGUIDs m_requiredGUIDs = nullptr;
  TGetClassInfos m_getClassInfos = nullptr;
  TRequiredKeys m_requiredKeys = nullptr;
};

// The process's contained-form classes by id (what a verb's Get_FormClass
// answers): the same class registered again keeps its id; ids start at 1.
OVFRAMEWORK20_EXPORT int32_t RegisterContainedFormClass(const TOVContainedFormClass& formClass);
// An empty reference for an id that names no class.
OVFRAMEWORK20_EXPORT TOVContainedFormClass FindContainedFormClass(int32_t id);

class OVFRAMEWORK20_EXPORT TOVContainedForm : public TOVContainerForm {
  Q_OBJECT
  OV_CLASS(TOVContainedForm, TOVContainerForm)
 public:
  // A subclass sets FormType and what its hooks read in its constructor: the
  // virtual construction steps run once the form is complete.
  explicit TOVContainedForm(const TOVContainedFormArgs& args);
  ~TOVContainedForm() override;

  virtual void StartLongOperation(TObject* sender);
  virtual void EndLongOperation(TObject* sender);
  virtual void DockingChanging(bool docking);
  // Each concrete class creates its inner object here; the inner object
  // registers the form with its container.
  virtual void CreateInnerObjects();
  virtual void CreateExtraInnerObjects();
  // An override saves its data and then calls this one.
  virtual void FormSave();
  virtual void FormNoSave();
  virtual void NameChange();
  virtual void SetInitialEmbedding(bool& docked, bool& canFloat);
  // The component that keeps chosen properties of the form's components:
  // loaded during construction, saved in BeforeClose.
  virtual TIniOut* HasPersistentProperties();
  virtual void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn);
  virtual void AfterRegistrationWithContainer();
  virtual void BeforeUnregistrationFromContainer();
  virtual void SaveContext(TRegistry& registry);
  virtual void LoadContext(TRegistry& registry);
  virtual void DoRemoteCommand(const QString& command, const OleVariant& params);
  virtual void EnforcePreferences();
  virtual void UserPreferencesChange();
  virtual void Refresh();
  virtual void BeforeClose();
  virtual void StartBusy();
  virtual void EndBusy();
  virtual void EndOfBusy();
  virtual bool GetBusy();
  virtual void SetDirty(bool value);
  virtual bool GetDirty();
  virtual void ResetLabelsToParent();
  virtual void AfterFormIsVisible();
  virtual void BeforeFormIsVisible();
  // True: no idle work left.
  virtual bool DoIdleProcessing();

  // Class operations; a subclass hides them, calling these first.
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  static OleVariant GetClassInfos(const QString& key, const OleVariant& param, int32_t& messageID);

  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void UnDirtyAll() override;
  QString GetHistoryRegistryKey() override;
  // Shows "Accessing BrowserForm when form <...> is unregistered!" and
  // answers nil while the form has no browser.
  ComPtr<IOVBrowserForm> GetBrowserForm() override;
  int32_t LoadBitmap(const QString& name) override;
  void InitTestSubject() override;
  void SetBounds(int left, int top, int width, int height) override;
  void WndProc(TMessage& message) override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void FormShow(TObject* sender) override;

  void SetDocked(bool value);
  // The caption stays.
  void SetContainedFormName(const QString& value);
  // A substring test.
  bool HasCreationFlag(const QString& flag) const { return CreationFlag.contains(flag); }
  void AddBrowserCreationFlag(const QString& flag);
  void AutoClose();
  QString GetVerbGUID();
  bool GetIsClosing();
  // Asked from the browser once; a form without a verb GUID is read-only.
  int32_t GetAccessRight();
  void NotifyContainer(const QString& id, OleVariant& params);
  // Hidden and empty unless the browser offers the verb for document; then
  // the verb's invoke name and hint, tag 1, visible.
  void CreateNavigationMenuItem(const QString& verbGUID, TMenuItem* item, IOVDocumentForm* document);
  // Values as text in the user's display preferences: durations in
  // DisplayUnit ("b": the unit given; IgnoreDisplayUnit: always the unit
  // given), numbers with DisplayPrecision decimals, percentages without.
  QString DurationToStr(double seconds, TOVDurUnit unit) const;
  QString DurationToStrBest(double seconds, TOVDurUnit unit) const;
  QString FloatToString(double value, bool thousands) const;
  QString PercentageToString(double value, bool withSign) const;
  // Get-text handlers for fields: floating-point values, and integer seconds
  // (a field of another kind raises EInvalidCast). Empty for a null value.
  void FloatFieldGetText(TField* sender, QString& text, bool displayText);
  void DurationFieldGetText(TField* sender, QString& text, bool displayText);
  // A grid's column order and widths as form's persistent properties
  // "<grid><i>FIELDNAME" and "<grid><i>WIDTH"; restoring skips names no
  // column has and keeps a width not stored.
  void PersistGridColumnsInfo(TOVContainedForm* form, TOVDBGrid* grid);
  void RestoreGridColumnsInfo(TOVContainedForm* form, TOVDBGrid* grid);
  // The column chooser's layouts under this form's history key (form is not
  // used); restoring refreshes the in-place editors of its data grids.
  void PersistGridColumnsInfoEx(TOVContainedForm* form, TOVColumnChooserDialog* dialog);
  void RestoreGridColumnsInfoEx(TOVContainedForm* form, TOVColumnChooserDialog* dialog);
  // OLE drag and drop of the form's controls: at most one target and one
  // source per control, owned by the form.
  void RegisterOleDropTarget(TWinControl* control, TOVDropEffects effects);
  void RegisterOleDropSource(TWinControl* control, TStartDragEvent onStartDrag);
  void UnregisterOleDropSource(TWinControl* control);
  // Every windowed control the drag manager accepts becomes a source with
  // AutoRegisterOleStartDrag.
  void AutoRegisterOleDropSources();
  // The drag manager's CanDrag; false when anything fails.
  virtual bool FilterOleDropSource(TWinControl* control);
  // Puts the dragged control's value and text, and what the drag manager
  // adds, on an OLE drag object.
  virtual void AutoRegisterOleStartDrag(TObject* sender, TDragObject*& dragObject);
  // The table a dataset shows: empty here (there is no platform table
  // dataset); the object-server forms name their class.
  virtual QString RetrieveTableNameFromDataset(TDataSet* dataSet);
  // Reaches the form whose InstanceGUID is target, the sender included.
  void SendRemoteCommand(const QString& target, const QString& command, const OleVariant& arguments);
  bool QABusy() { return GetBusy(); }
  // The form's own IOVContainedForm, through its controller.
  ComPtr<IOVContainedForm> ContainedInterface() const;
  // Removes the check's bit, runs call and reports an override that did not
  // call the inherited operation.
  void CheckInherited(TOVInheritedCheck check, const QString& operation, const std::function<void()>& call);
  // Sent with the form as sender; nothing without a main window.
  void Broadcast(const QString& channel, const OleVariant& params, bool includeSender = false);
  // The form's identity (its controller) as a variant.
  OleVariant Identity() const;

  QString ContainedFormName;
  QString FirstContainedFormName;
  int32_t FormType = FormTypeContained;
  bool Docked = true;
  bool CanFloat = false;
  bool IsClosing = false;
  ComPtr<IOVContainerForm> ContainerForm;
  bool HasBrowserFocus = false;
  ComPtr<IOVPlugIn> PlugIn;
  int32_t PlugInVerbNumber = 0;
  QString InstanceGUID;
  int32_t BusyCount = 0;
  bool NoSaveQuestion = false;
  bool AccessRightKnown = false;
  int32_t AccessRight = AccessRightFull;
  TOVInheritedChecks InheritedChecks;
  QString CreationFlag;
  OleVariant Infos;
  bool PreferencesChangePending = false;
  bool IgnoreDisplayUnit = false;
  int32_t DisplayPrecision = 2;
  QString DisplayUnit = QStringLiteral("b");
  // The character set of the form's font (1: the platform's default).
  int32_t FontCharset = 1;
  bool HasBeenVisible = false;
  bool BoundsFrozen = false;
  bool RecreateSuppressed = false;
  std::vector<std::unique_ptr<TOVDropTarget>> OleDropTargets;
  std::vector<std::unique_ptr<TOVDropSource>> OleDropSources;

 protected:
  // Runs the virtual construction steps, then the creation broadcast.
  void AfterConstruction() override;
  // Leaves the container it registered with.
  void ConstructionFailed() override;
  // The user's preference by number, defaultValue when it is empty or there
  // is no preferences service.
  QString Preference(int32_t id, const QString& defaultValue = QString());

 private:
  // Points the component at the history key and loads it.
  void LoadPersistentComponentProperties();
  void Subscribe(bool subscribing);
  void ApplyFontPreferences();
  // nil without the OLE drag service.
  ComPtr<IOVOleDragManager> OleDragManager();
  bool OleDragEnabled();
  QString Message(int32_t id, const OleVariant& params, const QString& fallback);

  bool m_dirty = false;
  std::unique_ptr<TOVThreadSafeInterface> m_browserHolder;
};

// Implements the IOVContainerForm slots that I repeats by Base's own, so that
// an inner object answering I is concrete.
template <class Base, class I>
class TOVContainerFormSlots : public TImplements<Base, I> {
 public:
  using TImplements<Base, I>::TImplements;
  int32_t Get_RefCount() override { return Base::Get_RefCount(); }
  QString Get_ClassName() override { return Base::Get_ClassName(); }
  void SelectContainedFormByCookie(int32_t cookie) override { Base::SelectContainedFormByCookie(cookie); }
  int32_t Get_FormControler() override { return Base::Get_FormControler(); }
  void NotificationFromContained(const QString& code, OleVariant& data) override {
    Base::NotificationFromContained(code, data);
  }
  bool IsContainerFor(IOVContainerForm* container, IOVContainedForm* contained) override {
    return Base::IsContainerFor(container, contained);
  }
  void NotifyContained(const QString& code, OleVariant& data) override { Base::NotifyContained(code, data); }
  ComPtr<IOVContainedForm> FindContained(const QString& name) override { return Base::FindContained(name); }
  ComPtr<IOVBrowserForm> Get_BrowserForm() override { return Base::Get_BrowserForm(); }
  ComPtr<IOVTestSubject> Get_TestSubject() override { return Base::Get_TestSubject(); }
  void ResizeAllContainedForms() override { Base::ResizeAllContainedForms(); }
  void RemoveFocus() override { Base::RemoveFocus(); }
  void RestoreFocus() override { Base::RestoreFocus(); }
  bool FindContainedAll(const QString& name, OleVariant& forms) override {
    return Base::FindContainedAll(name, forms);
  }
};

// The COM face of a contained form: IOVContainedForm, and the registration
// handshake with the container.
class OVFRAMEWORK20_EXPORT TOVContainedFormInnerObject
    : public TOVContainerFormSlots<TOVContainerFormInnerObject, IOVContainedForm> {
  OV_CLASS(TOVContainedFormInnerObject, TOVContainerFormInnerObject)
 public:
  // Registers the form with the container given to its constructor.
  explicit TOVContainedFormInnerObject(TOVFormControler* controller);

  // nil once the form has gone.
  TOVContainedForm* GetContainedForm() const;
  IOVContainerForm* Container() const { return m_containerForm.get(); }
  void RegisterWithContainerForm(IOVContainerForm* container);
  void UnRegisterWithContainerForm(IOVContainerForm* container);
  void BeforeClose() override;

  virtual HRESULT RegisterContainerForm(IOVContainerForm* container);
  virtual HRESULT UnRegisterContainerForm(IOVContainerForm* container);
  virtual HRESULT Dock();
  virtual HRESULT UnDock();

  HRESULT Get_FormType(int32_t& value) override;
  HRESULT Get_Caption(QString& value) override;
  HRESULT Set_Caption(const QString& value) override;
  HRESULT Close() override;
  HRESULT SetFocus() override;
  HRESULT SetSize(int32_t height, int32_t width) override;
  HRESULT Get_Docked(bool& value) override;
  HRESULT Set_Docked(bool value) override;
  HRESULT Get_CanFloat(bool& value) override;
  HRESULT Get_ContainerForm(ComPtr<IOVContainerForm>& value) override;
  HRESULT SetParentWindow(int32_t value) override { return Set_ParentWindow(value); }
  HRESULT ResizeToParent() override;
  HRESULT KeyDown(uint16_t& key, int32_t shift) override;
  HRESULT ReceiveBrowserFocus() override;
  HRESULT LoseBrowserFocus() override;
  HRESULT Get_Dirty(bool& value) override;
  HRESULT Set_Dirty(bool value) override;
  HRESULT NotificationFromContainer(const QString& id, OleVariant& params) override;
  HRESULT Get_ContainedFormName(QString& value) override;
  HRESULT Set_ContainedFormName(const QString& value) override;
  HRESULT SaveContext(const QString& key) override;
  HRESULT LoadContext(const QString& key) override;
  HRESULT Get_InstanceGUID(QString& value) override;
  HRESULT Get_VerbGUID(QString& value) override;
  HRESULT DoRegisterWithContainer(IOVContainerForm* container) override;
  HRESULT DoUnregisterFromContainer(ComPtr<IOVContainerForm>& container) override;
  HRESULT SetPosition(int32_t left, int32_t top) override;
  HRESULT Get_ParentWindow(int32_t& value) override;
  HRESULT Set_ParentWindow(int32_t value) override;
  HRESULT CloseQuery(bool& saveAll, bool willClose, bool& canClose) override;
  HRESULT UnDirtyAll() override;
  HRESULT Get_PlugIn(ComPtr<IOVPlugIn>& value) override;
  HRESULT Get_HistoryRegistryKey(QString& value) override;
  HRESULT Get_Busy(bool& value) override;
  HRESULT Get_WillClose(bool& value) override;
  HRESULT Get_PlugInVerbNumber(int32_t& value) override;
  HRESULT AddCreationFlag(const QString& flag) override;
  HRESULT DeleteCreationFlag(const QString& flag) override;
  HRESULT HasCreationFlag(const QString& flag, bool& value) override;
  HRESULT Get_FirstContainedFormName(QString& value) override;
  HRESULT GetSize(int32_t& height, int32_t& width) override;
  HRESULT GetPosition(int32_t& left, int32_t& top) override;
  HRESULT StartBusy() override;
  HRESULT EndBusy() override;

 protected:
  // Runs body with the form (nil when gone); an exception becomes the failure code.
  template <class F>
  HRESULT Guard(F&& body) {
    try {
      body(GetContainedForm());
      return S_OK;
    } catch (...) {
      return SafeCallException(std::current_exception());
    }
  }

 private:
  void ConnectEventFromContainerForm(IUnknown* sink, bool connecting);
  IOVContainedForm* Self() { return static_cast<IOVContainedForm*>(this); }
  void Context(const QString& key, bool saving);

  int32_t m_cookie = 0;
  ComPtr<IOVContainerForm> m_containerForm;
  bool m_unregistered = false;
};

// Implements the IOVContainedForm slots that I repeats by Base's own.
template <class Base, class I>
class TOVContainedFormSlots : public TOVContainerFormSlots<Base, I> {
 public:
  using TOVContainerFormSlots<Base, I>::TOVContainerFormSlots;
  HRESULT Get_FormType(int32_t& value) override { return Base::Get_FormType(value); }
  HRESULT Get_Caption(QString& value) override { return Base::Get_Caption(value); }
  HRESULT Set_Caption(const QString& value) override { return Base::Set_Caption(value); }
  HRESULT Close() override { return Base::Close(); }
  HRESULT SetFocus() override { return Base::SetFocus(); }
  HRESULT SetSize(int32_t height, int32_t width) override { return Base::SetSize(height, width); }
  HRESULT Get_Docked(bool& value) override { return Base::Get_Docked(value); }
  HRESULT Set_Docked(bool value) override { return Base::Set_Docked(value); }
  HRESULT Get_CanFloat(bool& value) override { return Base::Get_CanFloat(value); }
  HRESULT Get_ContainerForm(ComPtr<IOVContainerForm>& value) override { return Base::Get_ContainerForm(value); }
  HRESULT SetParentWindow(int32_t value) override { return Base::SetParentWindow(value); }
  HRESULT ResizeToParent() override { return Base::ResizeToParent(); }
  HRESULT KeyDown(uint16_t& key, int32_t shift) override { return Base::KeyDown(key, shift); }
  HRESULT ReceiveBrowserFocus() override { return Base::ReceiveBrowserFocus(); }
  HRESULT LoseBrowserFocus() override { return Base::LoseBrowserFocus(); }
  HRESULT Get_Dirty(bool& value) override { return Base::Get_Dirty(value); }
  HRESULT Set_Dirty(bool value) override { return Base::Set_Dirty(value); }
  HRESULT NotificationFromContainer(const QString& id, OleVariant& params) override {
    return Base::NotificationFromContainer(id, params);
  }
  HRESULT Get_ContainedFormName(QString& value) override { return Base::Get_ContainedFormName(value); }
  HRESULT Set_ContainedFormName(const QString& value) override { return Base::Set_ContainedFormName(value); }
  HRESULT SaveContext(const QString& key) override { return Base::SaveContext(key); }
  HRESULT LoadContext(const QString& key) override { return Base::LoadContext(key); }
  HRESULT Get_InstanceGUID(QString& value) override { return Base::Get_InstanceGUID(value); }
  HRESULT Get_VerbGUID(QString& value) override { return Base::Get_VerbGUID(value); }
  HRESULT DoRegisterWithContainer(IOVContainerForm* container) override {
    return Base::DoRegisterWithContainer(container);
  }
  HRESULT DoUnregisterFromContainer(ComPtr<IOVContainerForm>& container) override {
    return Base::DoUnregisterFromContainer(container);
  }
  HRESULT SetPosition(int32_t left, int32_t top) override { return Base::SetPosition(left, top); }
  HRESULT Get_ParentWindow(int32_t& value) override { return Base::Get_ParentWindow(value); }
  HRESULT Set_ParentWindow(int32_t value) override { return Base::Set_ParentWindow(value); }
  HRESULT CloseQuery(bool& saveAll, bool willClose, bool& canClose) override {
    return Base::CloseQuery(saveAll, willClose, canClose);
  }
  HRESULT UnDirtyAll() override { return Base::UnDirtyAll(); }
  HRESULT Get_PlugIn(ComPtr<IOVPlugIn>& value) override { return Base::Get_PlugIn(value); }
  HRESULT Get_HistoryRegistryKey(QString& value) override { return Base::Get_HistoryRegistryKey(value); }
  HRESULT Get_Busy(bool& value) override { return Base::Get_Busy(value); }
  HRESULT Get_WillClose(bool& value) override { return Base::Get_WillClose(value); }
  HRESULT Get_PlugInVerbNumber(int32_t& value) override { return Base::Get_PlugInVerbNumber(value); }
  HRESULT AddCreationFlag(const QString& flag) override { return Base::AddCreationFlag(flag); }
  HRESULT DeleteCreationFlag(const QString& flag) override { return Base::DeleteCreationFlag(flag); }
  HRESULT HasCreationFlag(const QString& flag, bool& value) override { return Base::HasCreationFlag(flag, value); }
  HRESULT Get_FirstContainedFormName(QString& value) override { return Base::Get_FirstContainedFormName(value); }
  HRESULT GetSize(int32_t& height, int32_t& width) override { return Base::GetSize(height, width); }
  HRESULT GetPosition(int32_t& left, int32_t& top) override { return Base::GetPosition(left, top); }
  HRESULT StartBusy() override { return Base::StartBusy(); }
  HRESULT EndBusy() override { return Base::EndBusy(); }
};
