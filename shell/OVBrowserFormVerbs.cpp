// The verbs of the main window.
//
// - Verbs (`OVBrowserFormVerbs.cpp`): the first show creates "PlugIn_1" to "PlugIn_<value count>" by ProgID into
//   `PlugIns` (`TOVPlugInInfos`, `TOVPlugInVerbInfos`), builds File > Modules submenus, View > Explorer Bar and the
//   named menus (item tag: plug-in index << 16 | verb number - 1), runs the auto-execute verbs, fills the explorer
//   bar's drop-down. A verb runs on the last loaded plug-in that has it; one access right is cached per verb and
//   document instance GUID (`VerbAccessRights`, with the required verbs of the verb's form class); it executes into
//   the chosen document's empty view, a split or new view of a drill-down (the caller's cookie in its view found
//   through the view's controller id), or the window. Hourglass: `Screen().Cursor()`; document choice: the
//   framework's `TOVListChoiceForm`; the tips verb runs at start only when a loaded plug-in offers it.

// The main window's plug-ins and verbs: loading the listed plug-ins into verb
// menus, finding the plug-in of a verb, access rights, and executing verbs
// into documents, views and the window.

#include <algorithm>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVListChoiceForm_FRM.h"
#include "framework/OVPreferencesService_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVShellDialogs_FRM.h"

namespace {

// Loads the plug-ins listed in the registry, turns their verbs into menu items, and runs a verb in
// a document, a view or the window. LoadPlugInModules can create the objects ahead; LoadPlugIns
// initialises them, fills PlugIns and builds the menus. An item finds its verb through its tag,
// which holds indexes into PlugIns and that plug-in's Verbs, so neither list may be reordered
// while items exist. A click passes through the choice of document and the access check to
// ExecuteVerbIntoContainer. Lookups by GUID start at the last plug-in, so a later one overrides an
// earlier one.
const QString ResourceManagerChannel = QStringLiteral("{FF4BB9F1-3E38-11D3-8FF7-0008C70A56B5}");
constexpr int32_t EventError = 2;
constexpr int32_t TraceWarning = 3;

void ShowInformation(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

// Id 0 stands for no image and gives nullptr, which callers test for. The pointer is borrowed from
// the global handle table, so a caller must not delete it.
const QImage* BitmapOf(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

// A null form or a failing call gives 0. The loops below that climb towards type 1 (queried as a
// document) or type 2 (queried as a view) treat 0 as no match and keep climbing.
int32_t ContainedFormType(IOVContainedForm* form) {
  int32_t type = 0;
  return form && form->Get_FormType(type) >= 0 ? type : 0;
}

// One step outwards. The empty result for a null form, a failed call or a form without container
// is what ends the climbing loops.
ComPtr<IOVContainedForm> ContainerOf(IOVContainedForm* form) {
  ComPtr<IOVContainerForm> container;
  if (!form || form->Get_ContainerForm(container) < 0 || !container) return {};
  return QueryTo<IOVContainedForm>(container.get());
}

QString ContainedFormNameOf(IUnknown* form) {
  QString name;
  if (ComPtr<IOVContainedForm> contained = QueryTo<IOVContainedForm>(form)) OleCheck(contained->Get_ContainedFormName(name));
  return name;
}

// The default is returned directly when the window offers no preferences service. A service that
// is there but fails raises an exception instead.
QString Preference(IUnknown* window, int32_t id, const QString& defaultValue) {
  ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(window);
  if (!preferences) return defaultValue;
  QString value;
  OleCheck(preferences->GetPreferenceDef(OleVariant(id), defaultValue, value));
  return value;
}

// The cookie under which container holds contained; 0 when it is no form of
// this process or does not hold it.
int32_t CookieAt(IOVContainerForm* container, IUnknown* contained) {
  // The interface gives out only the controller's handle. The table turns it into the C++ form,
  // which alone can be asked for its cookie.
  auto* controller = THandleTable::Global().FindAs<TOVFormControler>(uint32_t(container->Get_FormControler()),
                                                                      HandleKindFormControler);
  TOVContainerForm* form = controller ? controller->ControledForm() : nullptr;
  return form ? form->CookieOf(contained) : 0;
}

}  // namespace

// ---- Plug-in loading and verb menus

TMenuItem* TOVBrowserForm::ModulesMenu() const {
  return dynamic_cast<TMenuItem*>(FindComponent(QStringLiteral("MFileModules")));
}

TOVPlugInVerbInfos* TOVBrowserForm::GetMenuItemVerb(TMenuItem* item) {
  if (!item || !m_verbItems.contains(item)) return nullptr;  // the window's own items carry tag 0 too
  // Tag 0x00020004 means PlugIns[2] and Verbs[4], the verb numbered 5. The unsigned type keeps the
  // shift from carrying a sign bit into the plug-in index.
  const uint32_t tag = uint32_t(item->Tag());
  const size_t plugIn = tag >> 16, verb = tag & 0xFFFF;
  if (plugIn >= PlugIns.size() || verb >= PlugIns[plugIn]->Verbs.size()) return nullptr;
  return PlugIns[plugIn]->Verbs[verb].get();
}

// Searches depth first and returns the first match in menu order. An item with children is only
// searched through and never compared itself.
TMenuItem* TOVBrowserForm::FindVerbMenuItem(TMenuItem* menu, const QString& verbGUID) {
  for (int i = 0; i < menu->Count(); ++i) {
    TMenuItem* item = menu->Items(i);
    if (item->Count() > 0) {
      if (TMenuItem* found = FindVerbMenuItem(item, verbGUID)) return found;
    } else if (!item->IsLine()) {
      if (TOVPlugInVerbInfos* verb = GetMenuItemVerb(item); verb && verb->GUID == verbGUID) return item;
    }
  }
  return nullptr;
}

// Uses the same lookup as running the verb, so the picture comes from the plug-in that would run
// it.
const QImage* TOVBrowserForm::VerbBitmap(const QString& verbGUID) {
  ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
  return plugIn ? BitmapOf(plugIn->LoadBitmap(verbGUID)) : nullptr;
}

// Covers the main menu only; the items FillCommonToolPopupMenu makes for the same verbs are not
// found here.
TMenuItem* TOVBrowserForm::FindVerbMenuItemByGUID(const QString& verbGUID) {
  return FindVerbMenuItem(MainMenu->Items(), verbGUID);
}

TMenuItem* TOVBrowserForm::NewVerbMenuItem(const TOVPlugInVerbInfos& verb, IOVPlugInVerb* source) {
  auto* item = new TMenuItem(this);
  item->SetCaption(verb.Caption);
  item->SetHint(verb.Hint);
  if (const QImage* image = BitmapOf(source->Get_Image())) item->SetBitmap(*image);
  // The inverse of GetMenuItemVerb: plug-in index 1 and verb number 3 give 0x00010002. Each half
  // has 16 bits, so a larger verb index would spill into the plug-in index.
  item->SetTag(int32_t((uint32_t(verb.Owner->Index) << 16) | uint32_t(verb.Number - 1)));
  item->OnClick = [this, item](TObject*) { MPlugInVerbClick(item); };
  // Without this entry GetMenuItemVerb would take the item for one of the window's own and find no
  // verb.
  m_verbItems.insert(item);
  return item;
}

// Forgets an item when it is removed. Otherwise a later menu item created at the same address
// would pass for a verb item. Only the pointer value is used, never the object behind it.
void TOVBrowserForm::Notification(TComponent* component, TOperation operation) {
  TOVContainerForm::Notification(component, operation);
  if (operation == opRemove) m_verbItems.erase(component);
}

// In a menu the loader made, a verb goes after the last item of its own type
// group or of the groups before it: common tools, applets, modal forms,
// services. The window's own items (no verb) count as no group.
void TOVBrowserForm::InsertVerbMenuItem(TMenuItem* target, TMenuItem* item, int32_t verbType, bool separator) {
  auto newSeparator = [this] {
    auto* line = new TMenuItem(this);
    line->SetCaption(QStringLiteral("-"));
    return line;
  };
  // A menu that is not in m_createdMenus keeps its own layout: the verb is simply appended, after
  // its separator if it has one.
  if (std::find(m_createdMenus.begin(), m_createdMenus.end(), target) == m_createdMenus.end()) {
    if (separator) target->Add(newSeparator());
    target->Add(item);
    return;
  }
  int place = -1;
  for (int q = 0; q < target->Count(); ++q) {
    TMenuItem* other = target->Items(q);
    const TOVPlugInVerbInfos* verb = other->IsLine() ? nullptr : GetMenuItemVerb(other);
    if (!verb) continue;
    const int32_t t = verb->VerbType;
    // The last match counts. An applet verb added to a menu of tool, applet, modal matches at 0
    // and 1, so place is 1 and the item goes in at 2, before the modal verb. With no match place
    // stays -1 and the item becomes the first. The test for services is a range, so it depends on
    // the numeric order of the type constants.
    const bool before = (verbType == VerbTypeAppletVerb && t == VerbTypeCommonToolVerb) ||
                        (verbType == VerbTypeModalVerb && (t == VerbTypeAppletVerb || t == VerbTypeCommonToolVerb)) ||
                        (verbType == VerbTypeServiceVerb && t >= VerbTypeAppletVerb && t <= VerbTypeModalVerb) ||
                        t == verbType;
    if (before) place = q;
  }
  // The separator takes the place after the group and pushes the rest down, so the item then
  // belongs one further on.
  if (separator) target->Insert(place + 1, newSeparator());
  target->Insert(separator ? place + 2 : place + 1, item);
}

void TOVBrowserForm::CleanUpPlugInMenu(TMenuItem* menu) {
  // Goes backwards, so that freeing a line makes the one before it the last or brings it next to
  // another line: A, line, line shrinks to A in one pass. A line at the top is left to the end of
  // LoadPlugIns.
  for (int i = menu->Count() - 1; i >= 0; --i) {
    TMenuItem* item = menu->Items(i);
    if (item->IsLine() && (i == menu->Count() - 1 || menu->Items(i + 1)->IsLine())) item->Free();
  }
  for (int i = 0; i < menu->Count(); ++i)
    if (!menu->Items(i)->IsLine()) return;
  // Here the menu has no real item left. It must leave m_createdMenus before it is freed, because
  // LoadPlugIns walks that list at its end.
  std::erase(m_createdMenus, menu);
  menu->Free();
}

QStringList TOVBrowserForm::RegisteredPlugIns() {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  const QString key = ClientRegistryKey + QStringLiteral("\\PlugIns");
  // The profile's list replaces the common one and is not merged with it. When neither key opens,
  // the exception leaves LoadPlugIns, while LoadPlugInModules catches it and prepares nothing.
  if (!registry.OpenKeyReadOnly(key + UserRegistryProfile) && !registry.OpenKeyReadOnly(key))
    throw Exception(QStringLiteral("Cannot open registry for plugins lookup!"));
  // Up to the highest number listed: a gap in the numbering hides no plug-in after it.
  int count = 0;
  for (const QString& name : registry.GetValueNames()) {
    bool ok = false;
    // "PlugIn_12" gives 12; a name with other text after the prefix fails the conversion and is
    // not counted.
    const int n = name.startsWith(QStringLiteral("PlugIn_"), Qt::CaseInsensitive) ? name.mid(7).toInt(&ok) : 0;
    if (ok) count = std::max(count, n);
  }
  QStringList values;
  // Each number up to the highest gets an entry, so entry n - 1 belongs to "PlugIn_n". With only
  // PlugIn_1 and PlugIn_4 listed, four entries come back, and callers skip the empty ones.
  for (int n = 1; n <= count; ++n) values << registry.ReadString(QStringLiteral("PlugIn_%1").arg(n));
  return values;
}

// Creates the plug-in objects ahead of LoadPlugIns without initialising them. Failures are dropped
// silently, because LoadPlugIns tries again for each number missing here and reports what still
// fails.
void TOVBrowserForm::LoadPlugInModules() {
  QStringList registered;
  try {
    registered = RegisteredPlugIns();
  } catch (const std::exception&) {
    return;
  }
  for (int n = 1; n <= int(registered.size()); ++n) {
    const QString& value = registered[n - 1];
    // Without a comma indexOf gives -1, and left(-1) returns the whole string, so an entry without
    // flags works too.
    const QString progID = value.left(value.indexOf(QLatin1Char(',')));
    if (progID.isEmpty() || progID.startsWith(QLatin1Char('#'))) continue;
    try {
      // The object waits for PlugInInit in LoadPlugIns, which reads its texts
      // and images from the tables read here.
      ComPtr<IOVPlugIn> plugIn = CreateOleObject(progID).Query<IOVPlugIn>();
      if (!plugIn) continue;
      if (const auto resources = HMODULE(plugIn->Get_ResourceModule()); resources != CInvalidHInstance) {
        EnumResourceNames(resources, RT_STRING);
        EnumResourceNames(resources, RT_BITMAP);
      }
      // The ProgID is kept beside the object so that LoadPlugIns can tell whether number n still
      // names the same plug-in.
      m_preparedPlugIns[n] = {progID, std::move(plugIn)};
    } catch (const std::exception&) {
    }
  }
}

void TOVBrowserForm::LoadPlugIns() {
  // The order matters: common tool verbs are put into m_createdMenus[1]. Submenus made below are
  // appended after these two, and all menus in the list get the grouping of InsertVerbMenuItem.
  m_createdMenus = {MFile, dynamic_cast<TMenuItem*>(FindComponent(QStringLiteral("MViewExplorerBar")))};
  AutoExecuteVerbs.clear();
  CommonToolVerbs.clear();
  TMenuItem* modules = ModulesMenu();
  const QStringList registered = RegisteredPlugIns();
  const int count = int(registered.size());
  const QString loading = ShellMsg(SLoadingRegisteredModules);
  if (m_splash) {
    // Progress starts at 1 and each listed entry adds 1, whether skipped, failed or loaded. With 3
    // entries it ends at 4 of 5, leaving the last part open.
    m_splash->ProgressBar->SetTotalParts(count + 2);
    m_splash->ProgressBar->SetPartsComplete(1);
    m_splash->SetMessage(loading);
  }
  // Each showing of the progress paints the splash at once: at most one a frame.
  int partsComplete = 1;
  QString message = loading;
  QElapsedTimer sinceShown;
  sinceShown.start();
  auto show = [&](bool now) {
    if (!m_splash || (!now && sinceShown.elapsed() < 16)) return;
    m_splash->ProgressBar->SetPartsComplete(partsComplete);
    m_splash->SetMessage(message);
    sinceShown.restart();
  };
  auto advance = [&] {
    ++partsComplete;
    show(false);
  };
  PlugIns.clear();
  QStringList failures;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  for (int n = 1; n <= count; ++n) {
    // Creating and initialising a plug-in blocks this thread, so waiting events are handled once
    // before each one.
    QCoreApplication::processEvents();
    const QString& value = registered[n - 1];
    const int comma = value.indexOf(QLatin1Char(','));
    const QString progID = comma < 0 ? value : value.left(comma);
    const QString flags = comma < 0 ? QString() : value.mid(comma + 1);
    if (progID.isEmpty() || progID.startsWith(QLatin1Char('#'))) {
      advance();
      continue;
    }
    // "Server.Class,Mandatory" splits into the ProgID "Server.Class" and the flags "Mandatory".
    // The word may stand anywhere in the flags, in upper or lower case.
    const bool mandatory = flags.toUpper().contains(QStringLiteral("MANDATORY"));
    // A mandatory plug-in's failure ends the whole loading with an exception; another one is noted
    // for the question at the end, and the caller goes on with the next entry. The parameter is a
    // text id and hides the splash text of the same name.
    auto fail = [&](int32_t message) {
      const QString text = ShellFmtMsg(message, VarArrayOf({OleVariant(progID)}));
      if (mandatory) throw Exception(text);
      failures << text;
      advance();
    };
    ComPtr<IOVPlugIn> plugIn;
    if (const auto prepared = m_preparedPlugIns.find(n);
        prepared != m_preparedPlugIns.end() && prepared->second.first == progID)
      plugIn = prepared->second.second;
    // Erased whether used or not, so an object prepared for a different ProgID is not held on to.
    m_preparedPlugIns.erase(n);
    try {
      if (!plugIn) plugIn = CreateOleObject(progID).Query<IOVPlugIn>();
    } catch (const std::exception&) {
    }
    if (!plugIn) {
      fail(SModuleNotRegistered);
      continue;
    }
    auto owned = std::make_unique<TOVPlugInInfos>();
    TOVPlugInInfos* infos = owned.get();
    infos->PlugIn = plugIn;
    // The index is the position the entry is about to take, which the tags rely on. PlugIns holds
    // pointers, so infos stays valid as the list grows.
    infos->Index = int32_t(PlugIns.size());
    PlugIns.push_back(std::move(owned));
    try {
      plugIn->PlugInInit(VarArrayOf({OleVariant(static_cast<IDispatch*>(browser.get()))}));
    } catch (const std::exception&) {
      // The entry was added before PlugInInit ran, so a failure has to take it out again. The next
      // plug-in then gets the same index and the numbering has no hole.
      PlugIns.pop_back();
      fail(SModuleInitFailed);
      continue;
    }
    if (ComPtr<IOVBroadcastService> broadcast = OptionalService(uuidof<IOVBroadcastService>()).Query<IOVBroadcastService>())
      broadcast->SendToChannel(ResourceManagerChannel, GetFormControlerInterface(),
                               OleVariant(plugIn->Get_ResourceModule()), false);
    infos->Name = plugIn->Get_Name();
    infos->Hint = plugIn->Get_Hint();
    const bool visible = plugIn->Get_Visible();
    if (visible) message = loading + QStringLiteral(" (") + infos->Name + QStringLiteral(")");

    // A visible plug-in uses an existing submenu with its name, else the File menu if it is an
    // application plug-in, else a new submenu of its own. For an invisible one menu stays null:
    // its verbs are recorded and can be run, but get no items. shared tells that the menu may hold
    // items of others.
    TMenuItem* menu = nullptr;
    bool shared = false;
    if (visible) {
      for (int i = 0; i < modules->Count() && !menu; ++i)
        if (modules->Items(i)->Caption().compare(infos->Name, Qt::CaseInsensitive) == 0) menu = modules->Items(i);
      if (menu) {
        shared = true;
      } else if (plugIn->Get_IsApplicationPlugIn()) {
        menu = MFile;
        shared = true;
      } else {
        menu = new TMenuItem(this);
        menu->SetCaption(infos->Name);
        menu->SetHint(infos->Hint);
        if (const QImage* image = BitmapOf(plugIn->Get_Image())) menu->SetBitmap(*image);
        modules->Add(menu);
        m_createdMenus.push_back(menu);
      }
    }
    int shown = 0;
    const int32_t verbCount = plugIn->Get_VerbCount();
    for (int32_t i = 1; i <= verbCount; ++i) {
      ComPtr<IOVPlugInVerb> source = plugIn->Get_Verbs(i);
      auto verb = std::make_unique<TOVPlugInVerbInfos>();
      verb->Number = i;
      verb->VerbType = source->Get_VerbType();
      verb->Caption = source->Get_InvokeName();
      verb->Hint = source->Get_Hint();
      verb->GUID = source->Get_GUID();
      verb->Owner = infos;
      TOVPlugInVerbInfos* record = verb.get();
      // Stored before any test that skips the verb. Verb number i must stay at index i - 1,
      // because the tags and Get_Verbs both count on it.
      infos->Verbs.push_back(std::move(verb));
      // Collected for hidden verbs too, and only once when several plug-ins offer the same GUID.
      if (source->Get_AutoExecute() && !AutoExecuteVerbs.contains(record->GUID)) AutoExecuteVerbs << record->GUID;
      const bool separator = source->Get_PrecededBySeparator() && menu;
      if (!source->Get_Visible() || !menu) continue;
      if (!shared) {
        // A later plug-in takes over a verb shown in an earlier one's own submenu.
        for (int m = modules->Count() - 1; m >= 0; --m) {
          TMenuItem* submenu = modules->Items(m);
          if (TMenuItem* found = FindVerbMenuItem(submenu, record->GUID)) {
            std::erase(m_createdMenus, found);
            found->Free();
            CleanUpPlugInMenu(submenu);
            break;
          }
        }
      }
      // Only the default right decides whether an item appears. The full check, which may depend
      // on the document, is made when the verb is run.
      if (GetVerbDefaultAccessRight(record->GUID, nullptr) == VerbNoAccess) continue;
      TMenuItem* target = menu;
      if (record->VerbType == VerbTypeCommonToolVerb) {
        target = m_createdMenus[1];
        shared = true;
      } else {
        // The name is looked up among the window's components. An unknown name leaves the verb in
        // the plug-in's own menu, with a warning in the trace if that service is there.
        const QString menuName = source->Get_Menu();
        if (auto* named = dynamic_cast<TMenuItem*>(menuName.isEmpty() ? nullptr : FindComponent(menuName))) {
          target = named;
          shared = true;
        } else if (ComPtr<IOVTraceService> trace = menuName.isEmpty() ? nullptr : OptionalService(uuidof<IOVTraceService>()).Query<IOVTraceService>()) {
          trace->Trace(TraceWarning, QStringLiteral("Cannot find menu '") + menuName + QStringLiteral("' used by verb '") +
                                         record->Caption + QStringLiteral("', in plug-in '") + infos->Name +
                                         QStringLiteral("'."));
        }
      }
      // In a shared menu the item already there stays. It still runs the newest plug-in's verb,
      // since running looks the GUID up again.
      if (shared && FindVerbMenuItem(target, record->GUID)) continue;
      TMenuItem* item = NewVerbMenuItem(*record, source.get());
      // The record belongs to PlugIns and only its address is kept, which is why this list is
      // cleared whenever PlugIns is rebuilt.
      if (record->VerbType == VerbTypeCommonToolVerb) CommonToolVerbs.emplace(record->Caption, record);
      InsertVerbMenuItem(target, item, record->VerbType, separator);
      // A submenu hidden earlier for having no items shows again once a plug-in of the same name
      // adds one.
      target->SetVisible(true);
      if (target == menu) ++shown;
    }
    // An own submenu that received no verb is hidden rather than freed, so a later plug-in of that
    // name can still use it.
    if (shown == 0 && menu && !shared) menu->SetVisible(false);
    advance();
  }
  m_preparedPlugIns.clear();
  show(true);
  // The first verb of a menu may have asked for a separator before it; at the top it would
  // separate nothing.
  for (TMenuItem* menu : m_createdMenus)
    if (menu->Count() > 0 && menu->Items(0)->IsLine()) menu->Items(0)->Free();
  if (failures.isEmpty()) return;
  const QString notLoaded = ShellMsg(SSomeModulesNotLoaded);
  if (ComPtr<IOVEventLogService> log = OptionalService(uuidof<IOVEventLogService>()).Query<IOVEventLogService>())
    for (const QString& failure : std::as_const(failures))
      log->LogEvent(EventError, notLoaded + QStringLiteral("(") + failure + QStringLiteral(")"));
  // Only the answer No gives up the start, by an exception the caller has to handle. Any other
  // answer goes on with the plug-ins that did load.
  if (LocMessageDlg(ShellMsg(SContinueWithoutModules), mtConfirmation, {mbYes, mbNo}, 0) == mrNo)
    throw Exception(notLoaded);
}

// Makes second items for the verbs LoadPlugIns collected, so it has to run after it. It appends
// without clearing, so a repeated call would list the verbs twice.
void TOVBrowserForm::FillCommonToolPopupMenu() {
  for (const auto& [caption, verb] : CommonToolVerbs) {
    ComPtr<IOVPlugInVerb> source = verb->Owner->PlugIn->Get_Verbs(verb->Number);
    CommonToolPopupMenu->Items()->Add(NewVerbMenuItem(*verb, source.get()));
  }
}

// Asks the plug-in again for a caption and hint that may have changed, and updates the record and
// the item together. A GUID without an item ends quietly, since GetMenuItemVerb accepts null.
void TOVBrowserForm::UpdateVerbMenuItem(const QString& verbGUID) {
  TMenuItem* item = FindVerbMenuItemByGUID(verbGUID);
  TOVPlugInVerbInfos* verb = GetMenuItemVerb(item);
  if (!verb) return;
  ComPtr<IOVPlugInVerb> source = verb->Owner->PlugIn->Get_Verbs(verb->Number);
  verb->Caption = source->Get_InvokeName();
  verb->Hint = source->Get_Hint();
  item->SetCaption(verb->Caption);
  item->SetHint(verb->Hint);
}

// ---- Verb execution

ComPtr<IOVPlugIn> TOVBrowserForm::FindPlugInByVerbGUID(const QString& verbGUID, IOVPlugIn* before) {
  // With before given, only plug-ins ahead of it are searched, which finds the verb it overrides:
  // if before is at index 2, the search starts at 1.
  int i = int(PlugIns.size()) - 1;
  if (before) {
    const QString guid = before->Get_GUID();
    while (i >= 0 && PlugIns[size_t(i)]->PlugIn->Get_GUID() != guid) --i;
    --i;  // not found: -2, nothing
  }
  for (; i >= 0; --i)
    if (PlugIns[size_t(i)]->PlugIn->FindVerbByGUID(verbGUID)) return PlugIns[size_t(i)]->PlugIn;
  return {};
}

// A verb that no plug-in offers has no access. The document does not matter for the default right.
int32_t TOVBrowserForm::GetVerbDefaultAccessRight(const QString& verbGUID, IUnknown*) {
  ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
  return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Get_DefaultAccessRights() : VerbNoAccess;
}

// Leaves reason and right as they came in. With this check the default right stands, unless a verb
// in the chain of required ones has no plug-in.
void TOVBrowserForm::CheckVerbAccess(const QString&, IUnknown*, QString&, IOVPlugIn*, int32_t&) {}

void TOVBrowserForm::CheckVerbAccessQuietly(const QString& verbGUID, IUnknown* document, IOVPlugIn* plugIn,
                                            int32_t& right) {
  QString reason;
  CheckVerbAccess(verbGUID, document, reason, plugIn, right);
}

void TOVBrowserForm::CheckRequiredVerbs(const QString& verbGUID, IUnknown* document, QString& reason,
                                        QStringList& visited, int32_t& right) {
  // right is handed through the whole recursion, so one refusal holds for all. The visited list
  // ends circles: if A requires B and B requires A, the second visit to A returns here.
  if (right == VerbNoAccess || visited.contains(verbGUID)) return;
  visited << verbGUID;
  ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
  if (!plugIn) {
    right = VerbNoAccess;
    return;
  }
  CheckVerbAccess(verbGUID, document, reason, plugIn.get(), right);
  if (right == VerbNoAccess) return;
  // The verbs a verb requires are known to its form class. A verb without a class that can be
  // found requires nothing more.
  const TOVContainedFormClass formClass = FindContainedFormClass(plugIn->FindVerbByGUID(verbGUID)->Get_FormClass());
  if (!formClass) return;
  QStringList required;
  formClass.RequiredGUIDs(required);
  for (const QString& guid : std::as_const(required)) {
    CheckRequiredVerbs(guid, document, reason, visited, right);
    if (right == VerbNoAccess) return;
  }
}

int32_t TOVBrowserForm::GetCachedVerbAccessRight(const QString& verbGUID, IUnknown* document, QString& reason) {
  QString instance;
  if (ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(document)) OleCheck(form->Get_InstanceGUID(instance));
  // Without a document the instance part is empty and the key is the verb's GUID alone, giving
  // that case an entry of its own. Entries are not renewed here, so a right that changes later is
  // seen only after its entry has been removed.
  const QString key = verbGUID + instance;
  if (auto found = VerbAccessRights.find(key); found != VerbAccessRights.end()) {
    // The reason is cached with the right, so a repeated refusal can still be explained to the
    // user.
    if (!found->second.Reason.isEmpty()) reason = found->second.Reason;
    return found->second.Right;
  }
  // The check starts from the default right, and the required verbs can then take it away.
  int32_t right = GetVerbDefaultAccessRight(verbGUID, document);
  QStringList visited;
  CheckRequiredVerbs(verbGUID, document, reason, visited, right);
  VerbAccessRights[key] = {right, reason};
  return right;
}

int32_t TOVBrowserForm::GetVerbAccessRight(const QString& verbGUID, IUnknown* document) {
  QString reason;
  return GetCachedVerbAccessRight(verbGUID, document, reason);
}

bool TOVBrowserForm::CheckVerbAvailable(const QString& verbGUID, IUnknown* document, QString& reason) {
  return GetCachedVerbAccessRight(verbGUID, document, reason) != VerbNoAccess;
}

bool TOVBrowserForm::IsVerbAvailableInDocument(const QString& verbGUID, IUnknown* document) {
  QString reason;
  return CheckVerbAvailable(verbGUID, document, reason);
}

bool TOVBrowserForm::IsVerbAvailable(const QString& verbGUID) { return IsVerbAvailableInDocument(verbGUID, nullptr); }

// Calls may nest. An inner call finds the hourglass already set and leaves SavedCursor alone; the
// inner EndVerbCursor restores the cursor, and the outer one then finds no hourglass and does
// nothing.
void TOVBrowserForm::BeginVerbCursor() {
  if (Screen().Cursor() == crHourGlass) return;
  SavedCursor = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
}

void TOVBrowserForm::EndVerbCursor() {
  if (Screen().Cursor() == crHourGlass) Screen().SetCursor(SavedCursor);
}

OleVariant TOVBrowserForm::SelfAsContainer() {
  ComPtr<IOVContainerForm> me = QueryTo<IOVContainerForm>(GetFormControlerInterface());
  return OleVariant(static_cast<IDispatch*>(me.get()));
}

OleVariant TOVBrowserForm::ExecuteVerbIntoContainer(IOVPlugInVerb* verb, IOVContainerForm* container,
                                                    const OleVariant& infos) {
  // A modal form is used while the call is still running, so the hourglass is left out for it.
  const bool modal = verb->Get_IsFormClassModal();
  if (!modal) BeginVerbCursor();
  OleVariant result;
  try {
    const OleVariant target(static_cast<IDispatch*>(container));
    result = infos.IsEmpty() ? verb->Execute(target) : verb->ExecuteWithInfos(target, infos);
  } catch (...) {
    // The cursor must be put back before the exception goes on, or the hourglass would stay.
    if (!modal) EndVerbCursor();
    throw;
  }
  if (modal) return result;
  EndVerbCursor();
  if (VarIsClear(result)) return result;
  try {
    // Tells the applet that its creation is complete, which is possible only after the verb has
    // returned it. A failure here does not lose the result, because the form already exists.
    if (ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(result.ToUnknown().get())) applet->Set_Constructed(true);
  } catch (const std::exception&) {
  }
  return result;
}

// Makes no access check itself; ExecutePlugInVerbIntoDocument and ExecutePlugInVerbIntoView do
// that before they call it. A clear container is passed to the verb as null.
OleVariant TOVBrowserForm::ExecuteVerbWithInfos(const QString& verbGUID, const OleVariant& container,
                                                const OleVariant& infos) {
  OleVariant result;
  if (ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID))
    if (ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(verbGUID)) {
      ComPtr<IOVContainerForm> target =
          VarIsClear(container) ? nullptr : QueryTo<IOVContainerForm>(container.ToUnknown().get());
      result = ExecuteVerbIntoContainer(verb.get(), target.get(), infos);
    }
  if (result.IsEmpty())
    ShowInformation(QStringLiteral("Internal error! Tried to execute verb GUID ") + verbGUID +
           QStringLiteral(", which was not found into the loaded plug-ins."));
  return result;
}

OleVariant TOVBrowserForm::ExecuteVerb(const QString& verbGUID, const OleVariant& container) {
  return ExecuteVerbWithInfos(verbGUID, container, OleVariant());
}

OleVariant TOVBrowserForm::ExecutePlugInVerbIntoDocument(const QString& verbGUID, IUnknown* document) {
  OleVariant result = OleVariant::Null();
  if (verbGUID.isEmpty()) {
    ShowInformation(QStringLiteral("Internal Error! Nul GUID in ExecutePlugInVerbIntoDocument..."));
    return result;
  }
  ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
  if (!plugIn) {
    ShowInformation(QStringLiteral("Internal Error! GUID not found in ExecutePlugInVerbIntoDocument..."));
    return result;
  }
  switch (plugIn->FindVerbByGUID(verbGUID)->Get_VerbType()) {
    case VerbTypeAppletVerb: {
      // A given object that is no document does not lead to the choice dialog; it ends with the
      // same message as having no document.
      ComPtr<IOVDocumentForm> chosen = document ? QueryTo<IOVDocumentForm>(document) : ChooseDocument();
      if (!chosen) {
        ShowInformation(ShellMsg(SDocumentFirst));
        break;
      }
      SelectContainedFormByCookie(CookieOf(chosen.get()));
      QString reason;
      if (!CheckVerbAvailable(verbGUID, chosen.get(), reason)) {
        ShowInformation(reason.isEmpty() ? ShellMsg(SAppletCannotBeLaunched) : reason);
        break;
      }
      // Asked for only after the access check, so a refused verb does not touch the document's
      // views.
      ComPtr<IOVViewForm> view = chosen->GetEmptyView();
      result = ExecuteVerb(verbGUID, OleVariant(static_cast<IDispatch*>(view.get())));
      if (!VarIsClear(result)) chosen->RenameView(view.get(), ContainedFormNameOf(result.ToUnknown().get()));
      break;
    }
    case VerbTypeServiceVerb:
    case VerbTypeCommonToolVerb:
    case VerbTypeModalVerb:
      // These types run in the window, so the right is checked without a document.
      if (IsVerbAvailable(verbGUID))
        result = ExecuteVerb(verbGUID, SelfAsContainer());
      else
        ShowInformation(ShellMsg(SAppletCannotBeLaunched));
      break;
    default:
      ShowInformation(QStringLiteral("Cannot execute this type of verb!"));
  }
  return result;
}

void TOVBrowserForm::MPlugInVerbClick(TMenuItem* item) {
  TOVPlugInVerbInfos* verb = GetMenuItemVerb(item);
  if (!verb || verb->GUID.isEmpty()) {
    ShowInformation(QStringLiteral("Internal Error! Nul GUID in MPlugInVerbClick..."));
    return;
  }
  ExecutePlugInVerbIntoDocument(verb->GUID, nullptr);
}

// Tries the cheap answers first: no document, a single one, then the active one if the preference
// asks for it. Only then is the user asked. Cancelling gives the same empty result as having no
// document.
ComPtr<IOVDocumentForm> TOVBrowserForm::ChooseDocument() {
  const std::vector<ComPtr<IOVDocumentForm>> documents = Documents();
  if (documents.empty()) return {};
  if (documents.size() == 1) return documents.front();
  int active = -1;
  QStringList names;
  for (size_t i = 0; i < documents.size(); ++i) {
    names << ContainedFormNameOf(documents[i].get());
    if (TTabSheet* page = DocumentsPageControl->ActivePage())
      if (page->Tag() == CookieOf(documents[i].get())) active = int(i);
  }
  // Climbs from the focused form to the document around it. That document wins over the active
  // tab, which serves only when the climb ends at type 3 or at no form.
  if (Preference(GetFormControlerInterface(), COVPrefAppletInActiveDocument, QStringLiteral("0")) == QStringLiteral("1")) {
    ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(BrowserFocusForm());
    while (form && ContainedFormType(form.get()) != 1 && ContainedFormType(form.get()) != 3) form = ContainerOf(form.get());
    if (form && ContainedFormType(form.get()) == 1) return QueryTo<IOVDocumentForm>(form.get());
    if (active >= 0) return documents[size_t(active)];
  }
  // The callback lives here because the dialog is already freed when its answer is read. A start
  // index of -1 means that no document is active.
  TOVListChoiceFormCallback callback;
  callback.StartIndex = active;
  TStringList choices;
  for (const QString& name : names) choices.Add(name);
  auto* choice = TOVForm::Create<TOVListChoiceForm>(
      TOVContainedFormArgs{ShellMsg(SSelectDocument), QueryTo<IOVContainerForm>(GetFormControlerInterface()), {}, 0, {}});
  choice->Callback = &callback;
  choice->SetChoices(choices);
  const int answer = ShowModalAndFree(choice);
  if (answer != mrOk || callback.ResultIndex < 0 || callback.ResultIndex >= int(documents.size())) return {};
  return documents[size_t(callback.ResultIndex)];
}

OleVariant TOVBrowserForm::ExecutePlugInVerbIntoView(const QString& verbGUID, IUnknown* caller,
                                                     const OleVariant& infos, int32_t position) {
  OleVariant result = OleVariant::Null();
  if (!QueryTo<IOVAppletForm>(caller)) return result;
  ComPtr<IOVContainedForm> form = QueryTo<IOVContainedForm>(caller);
  ComPtr<IOVContainedForm> container = ContainerOf(form.get());
  // When this ends at a view, form is the view's direct child around the caller. For an applet
  // inside a compound form that is the compound form, whose cookie the split below needs.
  while (container && ContainedFormType(container.get()) != 2) {
    form = container;
    container = ContainerOf(form.get());
  }
  ComPtr<IOVViewForm> view = QueryTo<IOVViewForm>(container.get());
  if (!view) throw Exception(QStringLiteral("Internal error! The calling applet is in no view."));
  ComPtr<IOVDocumentForm> document = QueryTo<IOVDocumentForm>(ContainerOf(view.get()).get());
  if (!IsVerbAvailableInDocument(verbGUID, document.get())) {
    ShowInformation(QStringLiteral("Internal error! Tried to execute verb GUID ") + verbGUID +
           QStringLiteral(", which was not available."));
    return result;
  }
  // 1 to 4 split the caller's view and 5 opens a new one. The preference's first letter overrides
  // the caller: position 2 with a preference starting with "l" gives 3. The default "s" or an
  // unlisted letter keeps the position asked for.
  int32_t place = position >= 1 && position <= 4 ? position : 5;
  const QString drillDown = Preference(GetFormControlerInterface(), COVPrefDrillDownPosition, QString());
  const QChar letter = drillDown.isEmpty() ? QLatin1Char('s') : drillDown[0];
  switch (letter.unicode()) {
    case 't': place = 1; break;
    case 'b': place = 2; break;
    case 'l': place = 3; break;
    case 'r': place = 4; break;
    case 'd':
    case 'u': place = 5; break;
    default: break;
  }
  if (place == 5) {
    if (Preference(GetFormControlerInterface(), COVPrefAutoDockOnDrillDown, QStringLiteral("0")) == QStringLiteral("1"))
      OleCheck(view->Set_Docked(true));
    ComPtr<IOVViewForm> newView = document->NewView(QString());
    // The letter "u" differs from "d" only here: both open a new view, and this one is undocked.
    if (letter == QLatin1Char('u')) OleCheck(newView->Set_Docked(false));
    result = ExecuteVerbWithInfos(verbGUID, OleVariant(static_cast<IDispatch*>(newView.get())), infos);
    if (!VarIsClear(result)) {
      QString name;
      ComPtr<IOVMasterDetailAppletForm> applet = QueryTo<IOVMasterDetailAppletForm>(result.ToUnknown().get());
      // An applet's own navigation name is preferred for the view; without one, or when the call
      // fails, the form's ordinary name is used.
      if (!applet || applet->Get_AutoNavName(name) < 0) name = ContainedFormNameOf(result.ToUnknown().get());
      document->RenameView(newView.get(), name);
    }
  } else {
    // NextSplitPercentage holds for one split and is then reset. If it is 30, this split uses 30,
    // and the next one uses the preference, or 50 when that is no number.
    int32_t percentage = NextSplitPercentage;
    if (percentage >= 1) {
      NextSplitPercentage = 0;
    } else if (!TryStrToInt(Preference(GetFormControlerInterface(), COVPrefDrillDownRealEstate, QString()), percentage)) {
      percentage = 50;
    }
    view->SplitViewSectionPercentage(percentage);
    view->SplitViewSection(CookieAt(view.get(), form.get()), place);
    result = ExecuteVerbWithInfos(verbGUID, OleVariant(static_cast<IDispatch*>(view.get())), infos);
  }
  // Sent for a split and for a new view alike, even when the verb returned nothing, so a listener
  // must expect a clear second element.
  if (ComPtr<IOVBroadcastService> broadcast = OptionalService(uuidof<IOVBroadcastService>()).Query<IOVBroadcastService>())
    broadcast->SendToChannel(COVDrillDownChannel, GetFormControlerInterface(),
                             VarArrayOf({OleVariant(caller), result, OleVariant(static_cast<IDispatch*>(document.get()))}),
                             false);
  return result;
}
