/*
 * Implements a plug-in and the verbs it offers to the main window. PlugInInit has to come first,
 * because message texts, images, overridden verbs and the failure log are all reached through the
 * main window it stores. AddVerb fills the list of verbs, and a verb refers back to its plug-in
 * for whatever depends on it. Executing a verb calls the plug-in's service, passes the call on to
 * an earlier plug-in's verb, or activates or makes a form. Failures while a form is made or shown
 * are logged and answered with Null.
 */
#include "framework/OVPlugIn_CO.h"

#include <QtCore/QPointer>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVExtDefs_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/SafeCall.h"

namespace {

const QString DefaultPlugInImage = QStringLiteral("COVBMP_CMN_DEFAULT_PLUGIN_IMAGE");

template <class I>
ComPtr<I> Service(IOVBrowserForm* browser) {
  ComPtr<I> service = QueryTo<I>(browser);
  // A missing service becomes an exception, so callers use the result without testing it. They
  // test the browser itself beforehand.
  if (!service) throw EOleSysError(QStringLiteral("The main window offers no such service"), E_NOINTERFACE);
  return service;
}

// Clears a variant when it goes out of scope, whatever happens.
struct TClearOnExit {
  OleVariant& value;
  ~TClearOnExit() { value = OleVariant(); }
};

}  // namespace

HRESULT ReportServerSafeCallException(TAutoObject& object, HRESULT result, const std::exception_ptr& error,
                                      IOVBrowserForm* browser) {
  const TSafeCallExceptionInfo info = DescribeSafeCallException(error);
  // Only a silent exception replaces the result code. The browser is told of both kinds and learns
  // from info.silent which one it was.
  if (info.silent) result = SilentExceptionErrorCode;
  // No code addresses cross the interface: the address argument is 0.
  if (browser)
    browser->HandleSafeCallException(info.exceptionClass, info.message, 0, object.ClassName(), info.silent, {}, {});
  return result;
}

// ---- TOVPlugInVerb

TOVPlugInVerb::TOVPlugInVerb(TOVPlugIn* plugIn, int32_t verbNumber) : m_plugIn(plugIn), m_verbNumber(verbNumber) {}

QString TOVPlugInVerb::Text(const OleVariant& value, QString& cache, bool orName) {
  // An empty text is not remembered as found, so it is looked up again at the next call. Get_Name
  // must pass false for orName, or a verb with a cleared name would call itself without end.
  if (cache.isEmpty()) cache = orName && VarIsClear(value) ? Get_Name() : m_plugIn->GetStringFromVariant(value);
  return cache;
}

QString TOVPlugInVerb::Get_Name() {
  return SafeCall([&] { return Text(m_name, m_nameCache, false); });
}

QString TOVPlugInVerb::Get_Hint() {
  return SafeCall([&] { return Text(m_hint, m_hintCache, true); });
}

QString TOVPlugInVerb::Get_Caption() {
  return SafeCall([&] { return Text(m_caption, m_captionCache, true); });
}

QString TOVPlugInVerb::Get_InvokeName() {
  return SafeCall([&] {
    const QString name = Get_Name();
    return m_verbType == VerbTypeModalForm ? name + QStringLiteral("...") : name;
  });
}

int32_t TOVPlugInVerb::Get_VerbType() {
  return SafeCall([&] {
    // An alias passes the question to the verb it stands for, which does the same in turn if it is
    // an alias too, so callers get the type of the verb at the end of the chain.
    if (!Get_IsAlias()) return m_verbType;
    ComPtr<IOVPlugInVerb> earlier = Get_OverriddenVerb();
    if (!earlier) throw Exception(QStringLiteral("The verb %1 aliases no verb").arg(m_guid));
    return earlier->Get_VerbType();
  });
}

int32_t TOVPlugInVerb::Get_DefaultAccessRights() {
  return SafeCall([&] {
    // This is the answer when the plug-in leaves the rights untouched.
    int32_t rights = 0;
    m_plugIn->OverrideVerbDefaultAccessRights(m_verbNumber, rights);
    return rights;
  });
}

// The class crosses the interface as a registered number, which AddOverrideOrAlias turns back with
// FindContainedFormClass; 0 stands for a verb without a form class.
int32_t TOVPlugInVerb::Get_FormClass() { return m_formClass ? RegisterContainedFormClass(m_formClass) : 0; }

int32_t TOVPlugInVerb::Get_Image() {
  return SafeCall([&] {
    // The image of an earlier verb with this GUID comes before any bitmap of this plug-in, so an
    // overridden or aliased verb keeps the look it had.
    if (ComPtr<IOVPlugInVerb> earlier = Get_OverriddenVerb()) return earlier->Get_Image();
    static const QString defaults[] = {QString(), QStringLiteral("COVBMP_CMN_DEFAULT_APPLET_IMAGE"),
                                       QStringLiteral("COVBMP_CMN_DEFAULT_TOOL_IMAGE"),
                                       QStringLiteral("COVBMP_CMN_DEFAULT_FLOATER_IMAGE")};
    // The type is the index: type 1 gives the default applet image and type 3 the floater image.
    // The range test keeps other types from reading outside the table and leaves them without a
    // default.
    const QString defaultName = m_verbType >= 0 && m_verbType <= 3 ? defaults[m_verbType] : QString();
    return m_plugIn->InternalLoadBitmap(m_guid, defaultName);
  });
}

ComPtr<IOVPlugIn> TOVPlugInVerb::Get_PlugIn() { return ComPtr<IOVPlugIn>(m_plugIn->Intf()); }

ComPtr<IOVPlugInVerb> TOVPlugInVerb::Get_OverriddenVerb() {
  return SafeCall([&] { return m_plugIn->GetOverriddenVerb(m_guid); });
}

bool TOVPlugInVerb::Get_IsFormClassModal() {
  return SafeCall([&] { return m_plugIn->GetIsVerbFormClassModal(m_verbNumber); });
}

void TOVPlugInVerb::UpdateInfo(const OleVariant& name, const OleVariant& hint, const OleVariant& caption) {
  SafeCall([&] {
    auto update = [](const OleVariant& given, OleVariant& stored, QString& cache) {
      // A cleared variant means no change, so a caller can replace the caption alone. A given
      // value drops its cached string, which Text then works out anew.
      if (VarIsClear(given)) return;
      stored = given;
      cache.clear();
    };
    update(name, m_name, m_nameCache);
    update(hint, m_hint, m_hintCache);
    update(caption, m_caption, m_captionCache);
    // Sent once all three values are stored, so a listener that reads the verb back finds the new
    // ones.
    if (ComPtr<IOVBrowserForm> browser = m_plugIn->GetBrowserForm())
      Service<IOVBroadcastService>(browser.get())
          ->SendToChannel(VerbInfoChangedChannel, m_plugIn->Intf(), OleVariant(m_guid), false);
  });
}

OleVariant TOVPlugInVerb::Execute(const OleVariant& container) { return ExecuteWithInfos(container, OleVariant()); }

OleVariant TOVPlugInVerb::ExecuteWithInfos(const OleVariant& container, const OleVariant& infos) {
  return SafeCall([&] {
    // The plug-in holds infos only for the length of this call; the guard on the next line empties
    // them on return and on an exception alike.
    m_plugIn->FExecutionInfos = infos;
    TClearOnExit clear{m_plugIn->FExecutionInfos};
    // Uses the verb's own type and not Get_VerbType, which answers for the aliased verb and so
    // would never lead to the alias case.
    switch (m_verbType) {
      case VerbTypeService:
        return m_plugIn->ExecuteService(m_verbNumber, QueryTo<IOVContainerForm>(container.ToUnknown().get()).get());
      case VerbTypeAlias: {
        ComPtr<IOVPlugInVerb> earlier = Get_OverriddenVerb();
        if (!earlier) throw Exception(QStringLiteral("The verb %1 aliases no verb").arg(m_guid));
        return earlier->ExecuteWithInfos(container, infos);
      }
      default:
        return ExecuteForm(container, infos);
    }
  });
}

ComPtr<IOVContainedForm> TOVPlugInVerb::ActivateOpenForm(IOVBrowserForm* browser) {
  // An empty result here or below tells ExecuteForm to make a new form: the verb allows several
  // instances, there is no main window, or no form is open under its GUID.
  if (!m_singleInstance || !browser) return {};
  ComPtr<IOVContainedForm> open = browser->FindContained(m_guid);
  if (!open) return {};
  // Each kind comes forward in its own way: an applet activates itself, a common tool is selected
  // by the main window, and any other form takes the focus.
  switch (m_verbType) {
    case VerbTypeApplet: {
      ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(open.get());
      if (!applet) throw EOleSysError(QStringLiteral("The open form of %1 is no applet").arg(m_guid), E_NOINTERFACE);
      applet->ActivateApplet();
      break;
    }
    case VerbTypeCommonTool:
      browser->Set_SelectedCommonTool(open.get());
      break;
    default:
      OleCheck(open->SetFocus());
  }
  return open;
}

TOVContainedForm* TOVPlugInVerb::CreateForm(const OleVariant& container, const OleVariant& infos, QString& reason) {
  try {
    if (!m_formClass) throw Exception(QStringLiteral("The verb %1 has no form class").arg(m_guid));
    ComPtr<IOVContainerForm> containerForm = QueryTo<IOVContainerForm>(container.ToUnknown().get());
    return m_formClass.Create(Get_Caption(), containerForm.get(), m_plugIn->Intf(), m_verbNumber, infos);
  } catch (const Exception& e) {
    // The failure is handed back as text with a null form, so that ExecuteForm does the logging.
    reason = e.Message();
    return nullptr;
  }
}

OleVariant TOVPlugInVerb::ExecuteForm(const OleVariant& container, const OleVariant& infos) {
  ComPtr<IOVBrowserForm> browser = m_plugIn->GetBrowserForm();
  // Done before the search for an open form, so that selecting a tool that is already open also
  // brings the hidden bar into view.
  if (m_verbType == VerbTypeCommonTool && browser && !browser->Get_ExplorerBarVisible())
    browser->Set_ExplorerBarVisible(true);
  // Reusing an open form answers Null, just as a failure does; only a form made by this call
  // yields an identity or a modal result.
  if (ActivateOpenForm(browser.get())) return OleVariant::Null();
  QString reason;
  // A form may be destroyed while it is shown. QPointer then turns null, and the tests before Free
  // below depend on that.
  QPointer<TOVContainedForm> form = CreateForm(container, infos, reason);
  if (!form) {
    LogFailure(reason);
    return OleVariant::Null();
  }
  try {
    // A common tool takes its own path: it never reaches PrepareVerbForm, and it is shown before
    // the main window selects it.
    if (m_verbType == VerbTypeCommonTool) {
      ComPtr<IOVCommonToolForm> tool = form->ContainedInterface().Query<IOVCommonToolForm>();
      if (!tool) throw Exception(QStringLiteral("The form %1 is no common tool").arg(form->ClassName()));
      form->Show();
      if (browser) browser->Set_SelectedCommonTool(tool.get());
      return OleVariant(ComPtr<IUnknown>(IdentityOf(tool.get())));
    }
    // Comes before both ways of showing the form, so the plug-in can set it up while it is not yet
    // shown by this call.
    m_plugIn->PrepareVerbForm(m_verbNumber, form);
    if (Get_IsFormClassModal()) {
      const int32_t result = form->ShowModal();
      if (form) form->Free();  // nothing else holds a modal form once it closed
      return OleVariant(result);
    }
    // Taken before Show, so the answer does not depend on the form still existing afterwards.
    OleVariant identity(form->Identity());
    form->Show();
    return identity;
  } catch (const Exception& e) {
    // A form that failed after it was made is freed here, since the caller gets Null and has no
    // reference through which to do it.
    if (form) form->Free();
    LogFailure(e.Message());
    return OleVariant::Null();
  }
}

void TOVPlugInVerb::LogFailure(const QString& reason) {
  ComPtr<IOVBrowserForm> browser = m_plugIn->GetBrowserForm();
  if (!browser) return;
  const QString format = m_verbType == VerbTypeCommonTool
                             ? QStringLiteral("Plug-in '%0:s' is unable to create common tool '%1:s', reason: '%2:s'.")
                             : QStringLiteral("Plug-in '%0:s' is unable to create applet '%1:s', reason: '%2:s'.");
  // The numbered placeholders follow the order of this array: 0 is the plug-in's name, 1 the
  // verb's caption and 2 the reason.
  const QString text = Service<IOVIntlService>(browser.get())
                           ->FmtStr(format, VarArrayOf({m_plugIn->Get_Name(), Get_Caption(), reason}));
  Service<IOVEventLogService>(browser.get())->LogEvent(2, text);
}

// ---- TOVPlugIn

TOVPlugIn::~TOVPlugIn() {
  m_browserForm.Reset();
  // Only the plug-in that set the global reference clears it; another plug-in going away leaves it
  // in place.
  if (m_publishesBrowser) GBrowserForm.Reset();
  // Gives back the reference that AddVerb took for the list.
  for (TOVPlugInVerb* verb : m_verbs) static_cast<IOVPlugInVerb*>(verb)->Release();
}

void TOVPlugIn::Initialize() {
  TAutoObject::Initialize();
  FVisible = true;
  m_separatorPending = false;
  m_mergedPlugInGUID.clear();
}

HRESULT TOVPlugIn::SafeCallException(const std::exception_ptr& error) {
  // Reads m_browserForm directly, because GetBrowserForm would open a message box if the error
  // came before PlugInInit had stored the main window.
  return ReportServerSafeCallException(*this, TAutoObject::SafeCallException(error), error, m_browserForm.get());
}

void TOVPlugIn::PlugInInit(const OleVariant& browserInfos) {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser;
    // The main window is element 0 of the array. Anything else is refused before a field changes,
    // so a failed call keeps the earlier state.
    if (browserInfos.IsArray()) browser = QueryTo<IOVBrowserForm>(browserInfos.GetElement(0).ToUnknown().get());
    if (!browser) throw EOleSysError(QStringLiteral("PlugInInit was given no main window"), E_NOINTERFACE);
    m_browserForm = browser;
    // The first plug-in to find the global reference empty fills it and notes in
    // m_publishesBrowser that its destructor has to clear it.
    if (!GBrowserForm) {
      GBrowserForm = browser;
      m_publishesBrowser = true;
    }
    FExecutionInfos = OleVariant();
    // Marks both handles as not yet looked up; GetPlugInHInstance and GetResourceModule find them
    // at first use.
    m_module = m_resourceModule = CInvalidHInstance;
  });
}

ComPtr<IOVPlugInVerb> TOVPlugIn::FindVerbByGUID(const QString& guid) {
  for (TOVPlugInVerb* verb : m_verbs)
    if (verb->Get_GUID() == guid) return ComPtr<IOVPlugInVerb>(verb);
  return {};
}

int32_t TOVPlugIn::Get_VerbCount() { return int32_t(m_verbs.size()); }

ComPtr<IOVPlugInVerb> TOVPlugIn::Get_Verbs(int32_t index) {
  return SafeCall([&] { return ComPtr<IOVPlugInVerb>(GetVerbReference(index)); });
}

TOVPlugInVerb* TOVPlugIn::GetVerbReference(int32_t index) const {
  // Verb numbers start at 1. With three verbs, 1 to 3 are valid and 3 reads element 2, while 0 and
  // 4 raise the error.
  if (index < 1 || size_t(index) > m_verbs.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_verbs[size_t(index - 1)];
}

QString TOVPlugIn::GetStringFromVariant(const OleVariant& value) {
  const TVarType type = value.VarType();
  // Text is used as it stands. Any other value is taken as the number of a message that the main
  // window's service looks up, with 0 for a cleared variant.
  if (type == varOleStr || type == varString) return value.ToString();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return {};
  return Service<IOVIntlService>(browser.get())->GetResMsg(VarIsClear(value) ? 0 : value.ToInteger());
}

QString TOVPlugIn::Get_Name() {
  return SafeCall([&] {
    // A separate flag, not an empty cache, tells that the name was worked out, so a plug-in
    // without a name is not searched again. Its own name goes before that of the merged plug-in.
    if (!m_nameKnown) {
      if (!VarIsClear(FName)) {
        m_nameCache = GetStringFromVariant(FName);
      } else if (!m_mergedPlugInGUID.isEmpty()) {
        ComPtr<IOVBrowserForm> browser = GetBrowserForm();
        if (ComPtr<IOVPlugIn> merged = browser ? browser->FindPlugInByGUID(m_mergedPlugInGUID) : nullptr)
          m_nameCache = merged->Get_Name();
      }
      m_nameKnown = true;
    }
    return m_nameCache;
  });
}

QString TOVPlugIn::Get_Hint() {
  return SafeCall([&] {
    if (!m_hintKnown) {
      if (!VarIsClear(FHint)) {
        m_hintCache = GetStringFromVariant(FHint);
      } else if (!m_mergedPlugInGUID.isEmpty()) {
        ComPtr<IOVBrowserForm> browser = GetBrowserForm();
        if (ComPtr<IOVPlugIn> merged = browser ? browser->FindPlugInByGUID(m_mergedPlugInGUID) : nullptr)
          m_hintCache = merged->Get_Hint();
      } else {
        // The name stands in only when there is neither a hint of its own nor a merged plug-in.
        m_hintCache = Get_Name();
      }
      m_hintKnown = true;
    }
    return m_hintCache;
  });
}

void TOVPlugIn::MergeWithPlugIn(const QString& plugInGUID) {
  m_mergedPlugInGUID = plugInGUID;
  // Cached texts may stem from the plug-in merged before, so both are dropped and worked out again
  // when next asked for.
  m_nameCache.clear();
  m_hintCache.clear();
  m_nameKnown = m_hintKnown = false;
}

int32_t TOVPlugIn::Get_Image() {
  return SafeCall([&] {
    // Three sources are tried in turn: the bitmap named by the plug-in's own GUID, the merged
    // plug-in's image, and the common default. A result of 0 passes on to the next.
    int32_t image = InternalLoadBitmap(FGUID, {});
    if (!image && !m_mergedPlugInGUID.isEmpty()) {
      ComPtr<IOVBrowserForm> browser = GetBrowserForm();
      if (ComPtr<IOVPlugIn> merged = browser ? browser->FindPlugInByGUID(m_mergedPlugInGUID) : nullptr)
        image = merged->Get_Image();
    }
    return image ? image : InternalLoadBitmap(DefaultPlugInImage, {});
  });
}

int32_t TOVPlugIn::InternalLoadBitmap(const QString& name, const QString& defaultName) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without a main window the answer is 0, which Get_Image treats as no image found.
  if (!browser) return 0;
  return Service<IOVResourceManagerService>(browser.get())
      ->GetBitmapWithDefault(name, int32_t(GetResourceModule()), defaultName);
}

int32_t TOVPlugIn::LoadBitmap(const QString& name) {
  return SafeCall([&] { return InternalLoadBitmap(name, {}); });
}

QString TOVPlugIn::Get_Version() {
  return SafeCall([&] { return GetModuleInfo(GetPlugInHInstance(), itFileVersion); });
}

HMODULE TOVPlugIn::GetPlugInHInstance() {
  // Goes by the class of the actual object, so a derived plug-in gets the module that holds its
  // own class. Get_Version and the resource lookup build on this handle.
  if (m_module == CInvalidHInstance) m_module = FindClassHInstance(*ClassType());
  return m_module;
}

HMODULE TOVPlugIn::GetResourceModule() {
  if (m_resourceModule == CInvalidHInstance) m_resourceModule = FindResourceHInstance(GetPlugInHInstance());
  return m_resourceModule;
}

ComPtr<IOVBrowserForm> TOVPlugIn::GetBrowserForm() {
  // The message does not stop the caller: nil is still returned, so each use has to test the
  // result.
  if (!m_browserForm)
    LocMessageDlg(QStringLiteral("Internal Error! Accessing uninitialized BrowserForm in ExecuteVerb. Probably "
                                 "missing an inherited call in PlugInInit..."),
                  mtInformation, {mbOK}, 0);
  return m_browserForm;
}

OleVariant TOVPlugIn::ExecuteService(int32_t, IOVContainerForm*) { return OleVariant::Null(); }

bool TOVPlugIn::GetIsVerbFormClassModal(int32_t verbNumber) {
  // Get_VerbType follows aliases, so an alias of a modal verb is modal as well.
  return GetVerbReference(verbNumber)->Get_VerbType() == VerbTypeModalForm;
}

int32_t TOVPlugIn::AddVerb(const QString& guid, const OleVariant& name, const OleVariant& hint, int32_t verbType,
                           const TOVContainedFormClass& formClass, const OleVariant& caption, TOVVerbOptions options,
                           const QString& menu) {
  // The number is the verb's place in the list counted from 1, so the first verb gets 1.
  // GetVerbReference relies on this, and removing or reordering entries would break it.
  auto* verb = new TOVPlugInVerb(this, int32_t(m_verbs.size()) + 1);
  // This reference belongs to the list and lasts until the plug-in is destroyed.
  static_cast<IOVPlugInVerb*>(verb)->AddRef();
  verb->m_guid = guid;
  verb->m_name = name;
  verb->m_hint = hint;
  verb->m_verbType = verbType;
  verb->m_formClass = formClass;
  verb->m_caption = caption;
  verb->m_menu = menu;
  if (options.Contains(ovvoHidden)) verb->m_visible = false;
  if (options.Contains(ovvoAutoExecute)) verb->m_autoExecute = true;
  // The order of these tests decides: a common tool starts as single instance,
  // ovvoMultipleInstance lifts that, and ovvoSingleInstance wins when both are given.
  if (verbType == VerbTypeCommonTool) verb->m_singleInstance = true;
  if (options.Contains(ovvoMultipleInstance)) verb->m_singleInstance = false;
  if (options.Contains(ovvoSingleInstance)) verb->m_singleInstance = true;
  if (options.Contains(ovvoSystem)) verb->m_systemVerb = true;
  // Takes the pending separator and clears it in one step, so it goes before this verb and not
  // before the next one too.
  verb->m_precededBySeparator = std::exchange(m_separatorPending, false);
  m_verbs.push_back(verb);
  return verb->m_verbNumber;
}

ComPtr<IOVPlugInVerb> TOVPlugIn::GetOverriddenVerb(const QString& verbGUID) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return {};
  ComPtr<IOVPlugIn> earlier = browser->FindPreviousPlugInByVerbGUID(verbGUID, Intf());
  return earlier ? earlier->FindVerbByGUID(verbGUID) : nullptr;
}

void TOVPlugIn::AddOverrideOrAlias(const QString& verbGUID, bool isAlias, const TOVContainedFormClass& formClass) {
  ComPtr<IOVPlugInVerb> earlier = GetOverriddenVerb(verbGUID);
  // The earlier verb must be found first, since its texts, type, menu and visibility are copied
  // below.
  if (!earlier) throw Exception(QStringLiteral("No earlier plug-in offers the verb %1").arg(verbGUID));
  TOVVerbOptions options;
  if (!earlier->Get_Visible()) options.Include(ovvoHidden);
  if (earlier->Get_AutoExecute()) options.Include(ovvoAutoExecute);
  // Left pending for the AddVerb call below, which gives the separator to the new verb.
  if (earlier->Get_PrecededBySeparator()) m_separatorPending = true;
  TOVContainedFormClass verbClass = formClass;
  // The alias gets the earlier verb's class back from its registered number; an override keeps the
  // class it was given.
  if (isAlias) verbClass = FindContainedFormClass(earlier->Get_FormClass());
  // The texts are copied as finished strings, so a later UpdateInfo on the earlier verb does not
  // reach this one. An override of an alias gets the type that the alias leads to.
  AddVerb(verbGUID, earlier->Get_Name(), earlier->Get_Hint(), isAlias ? VerbTypeAlias : earlier->Get_VerbType(),
          verbClass, earlier->Get_Caption(), options, earlier->Get_Menu());
}

void TOVPlugIn::OverrideVerb(const QString& verbGUID, const TOVContainedFormClass& formClass) {
  AddOverrideOrAlias(verbGUID, false, formClass);
}

void TOVPlugIn::AliasVerb(const QString& verbGUID) { AddOverrideOrAlias(verbGUID, true, {}); }

void TOVPlugIn::OverridePlugIn(const QString& plugInGUID) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVPlugIn> other = browser ? browser->FindPlugInByGUID(plugInGUID) : nullptr;
  // An unknown plug-in is passed over quietly, whereas AliasVerb raises an exception for an
  // unknown verb.
  if (!other) return;
  // Counts from 1 up to and including Get_VerbCount, as verb numbers do; each alias is appended to
  // this plug-in's own list.
  for (int32_t i = 1; i <= other->Get_VerbCount(); ++i) AliasVerb(other->Get_Verbs(i)->Get_GUID());
}
