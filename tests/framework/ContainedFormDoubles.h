/*
 * Plays the services, main window, plug-in and document that contained forms talk to, so that a
 * test can run a form without the real program around it. A test fills public members such as
 * texts, bitmaps and the access right beforehand; the form's calls are then answered from those
 * members or with fixed values, and many are recorded in public lists the test reads afterwards.
 * Broadcasts pass through the services double straight to the subscribers, and bitmap names become
 * ids in the global handle table. Senders and documents are recorded as bare pointers, good for
 * comparison but not for calls.
 */
#pragma once
// Test doubles for contained forms: the broadcast and internationalisation
// services, a main window that records what forms ask of it, and a plug-in
// with its verbs.

#include <QtGui/QImage>
#include <map>
#include <set>

#include "framework/OVContainedForm_FRM.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Resources.h"
#include "tests/framework/ContainerFormDoubles.h"

// One SendToChannel call as it was made. The record can outlive the sender, so compare the pointer
// and do not call through it.
struct TSentBroadcast {
  QString channel;
  IUnknown* sender;  // not counted
  OleVariant params;
  bool includeSender;
};

// Delivers each message at once to the channel's subscribers (the sender
// only when asked to), as the real service does; records what was sent.
class TFormServicesDouble
    : public TImplements<TServicesDouble, IOVBroadcastService, IOVIntlService, IOVResourceManagerService> {
  OV_CLASS(TFormServicesDouble, TServicesDouble)
 public:
  // The handle table was given pointers to images held by this object. The body runs before the
  // members are destroyed, so the ids are gone before the images are.
  ~TFormServicesDouble() override {
    for (uint32_t id : std::as_const(m_bitmapIds)) THandleTable::Global().Remove(id);
  }
  void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override {
    // Duplicates are not filtered: a subscriber connected twice to a channel gets each message
    // twice, and one disconnect removes both entries.
    m_subscribers[channel].push_back(ComPtr<IOVBroadcastSubscriber>(subscriber));
  }
  // Leaving a channel never joined is recorded: the real service reports it as an error.
  void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override {
    // Compares identities because one object can be reached through different interface pointers.
    // A channel nobody joined gets an empty list here, so nothing is erased and its name is
    // recorded.
    if (!std::erase_if(m_subscribers[channel], [&](const auto& s) { return IdentityOf(s.get()) == IdentityOf(subscriber); }))
      LeftUnjoined << channel;
  }
  QStringList LeftUnjoined;
  void SendToChannel(const QString& channel, IUnknown* sender, const OleVariant& params, bool includeSender) override {
    // Recorded before delivery, so a message that a receiver sends in reply stands after this one
    // in Sent.
    Sent.push_back({channel, sender, params, includeSender});
    // The loop runs over the copy: a subscriber that leaves during delivery still gets this
    // message, and one that joins gets only later ones.
    const auto subscribers = m_subscribers[channel];  // a receiver may unsubscribe
    for (const auto& subscriber : subscribers)
      if (includeSender || IdentityOf(subscriber.get()) != IdentityOf(sender))
        subscriber->ReceiveBroadcast(channel, sender, params);
  }
  // An unknown channel counts as 0; the lookup adds an empty list for it, which is why the method
  // is not const.
  int Subscribers(const QString& channel) { return int(m_subscribers[channel].size()); }
  // The messages sent on channel, in order.
  std::vector<TSentBroadcast> On(const QString& channel) const {
    std::vector<TSentBroadcast> found;
    for (const TSentBroadcast& sent : Sent)
      if (sent.channel == channel) found.push_back(sent);
    return found;
  }

  QString GetResMsg(int32_t id) override { return Texts.value(id); }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    // Each %s is replaced by the first parameter and further parameters are ignored. Id 10025 with
    // "Order" as its parameter gives "<Order> has changed...".
    return QString(Texts.value(id)).replace(QStringLiteral("%s"), params.GetElement(0).ToString());
  }
  // The date functions answer 0 whatever they are given, so a test cannot conclude anything about
  // times from them.
  double ConvertUTCToDateTime(int32_t) override { return 0; }
  int32_t ConvertDateTimeToUTC(double) override { return 0; }
  double RoundUpToWholeDays(double, double) override { return 0; }
  int32_t SecondsBetween(double, double) override { return 0; }
  double AddSeconds(double, int32_t) override { return 0; }
  // Unlike FmtMsg this leaves the placeholders in the text, so a test sees the bare format.
  QString FmtStr(const QString& format, const OleVariant&) override { return format; }

  // A bitmap id for each name of Bitmaps, else for a bitmap of that name
  // among the loaded modules' resources, as the program serves them; 0 for
  // others.
  int32_t GetBitmap(const QString& name) override {
    // A name keeps its first id. Because of this an entry must not be erased from Bitmaps once its
    // id was given out: the handle would still point to it.
    if (m_bitmapIds.contains(name)) return int32_t(m_bitmapIds[name]);
    QImage* bitmap = nullptr;
    // The test's own bitmaps come first and hide a module resource of the same name.
    if (Bitmaps.contains(name))
      bitmap = &Bitmaps[name];
    else if (QImage found = ModuleBitmap(name); !found.isNull())
      bitmap = &(m_moduleBitmaps[name] = found);
    // A miss is not remembered, so a bitmap added to Bitmaps later is found by the next call.
    if (!bitmap) return 0;
    m_bitmapIds[name] = THandleTable::Global().Add(bitmap, HandleKindBitmap);
    return int32_t(m_bitmapIds[name]);
  }
  static QImage ModuleBitmap(const QString& name) {
    // A module without the bitmap raises EResNotFound, which only moves the search on to the next
    // module. Other exceptions pass through to the caller. The first image that is not null wins.
    for (HMODULE module : EnumModules()) try {
        if (QImage bitmap = LoadBitmapResource(module, name); !bitmap.isNull()) return bitmap;
      } catch (const EResNotFound&) {
      }
    return {};
  }
  // The module number is ignored; the lookup is the same as by name alone.
  int32_t GetModuleBitmap(const QString& name, int32_t) override { return GetBitmap(name); }
  int32_t Get_BitmapCount() override { return int32_t(Bitmaps.size()); }
  QString GetString(int32_t id) override { return Texts.value(id); }
  QString GetModuleString(int32_t id, int32_t) override { return Texts.value(id); }
  int32_t Get_StringCount() override { return int32_t(Texts.size()); }
  int32_t GetBitmapItem(int32_t, QString&) override { return 0; }
  QString GetStringItem(int32_t, int32_t&) override { return {}; }
  // The default name is looked up only when the first name has no bitmap. The result is 0 when
  // neither has one.
  int32_t GetBitmapWithDefault(const QString& name, int32_t, const QString& defaultName) override {
    const int32_t id = GetBitmap(name);
    return id ? id : GetBitmap(defaultName);
  }
  int32_t Get_ModuleCount() override { return 0; }
  int32_t Get_Modules(int32_t) override { return 0; }

  std::vector<TSentBroadcast> Sent;
  // A std::map leaves its elements in place when others are added, so the pointers given to the
  // handle table stay valid. A QHash could move them. The same holds for m_moduleBitmaps.
  std::map<QString, QImage> Bitmaps;
  QHash<int32_t, QString> Texts = {{10017, QStringLiteral("Save this form?")},
                                   {10018, QStringLiteral("An error occurred while saving: ")},
                                   {10025, QStringLiteral("<%s> has changed...")}};

 private:
  // Delivery follows the order of connection within a channel.
  std::map<QString, std::vector<ComPtr<IOVBroadcastSubscriber>>> m_subscribers;
  QHash<QString, uint32_t> m_bitmapIds;
  std::map<QString, QImage> m_moduleBitmaps;
};

// The main window as contained forms use it.
class TFormBrowserDouble : public TBrowserFormDouble {
  OV_CLASS(TFormBrowserDouble, TBrowserFormDouble)
 public:
  using TBrowserFormDouble::TBrowserFormDouble;
  // The comma operator records the key and then answers true, so registering succeeds for any key.
  // Registering 12 and unregistering it leaves {12, -12}, which shows the order as well; a key of
  // 0 would look the same both ways.
  bool RegisterBusyForm(int32_t key) override { return BusyCalls.push_back(key), true; }
  bool UnRegisterBusyForm(int32_t key) override { return BusyCalls.push_back(-key), true; }
  bool Get_ShowHint() override { return ShowHint; }
  bool Get_IsClosing() override { return IsClosing; }
  // The answer is Right whatever the verb or document; a test that needs different rights has to
  // change it between calls.
  int32_t GetVerbAccessRight(const QString& verbGUID, IUnknown* document) override {
    RightsAsked << verbGUID;
    // The reference IdentityOf returns ends with this statement, so the stored pointer does not
    // keep the document alive.
    DocumentsAsked.push_back(IdentityOf(document).get());
    return Right;
  }
  QString Get_BrowserCreationFlags() override {
    // Reading uses the flags up: the first read returns what was set and puts the fixed value in
    // its place, so a second read returns that one until the flags are set again.
    const QString flags = CreationFlags;
    CreationFlags = QStringLiteral("{8AB597C1-B17C-11D2-9BDD-00805F4955AC}");
    return flags;
  }
  void Set_BrowserCreationFlags(const QString& value) override { CreationFlags = value; }
  bool RemoveBrowserFocus(IUnknown*) override { return ++FocusRemoved, true; }

  std::vector<int32_t> BusyCalls;  // registered window ids; unregistered ones negated
  bool ShowHint = true, IsClosing = false;
  int32_t Right = 0;
  QStringList RightsAsked;
  std::vector<IUnknown*> DocumentsAsked;  // identities, not counted
  QString CreationFlags;
  int FocusRemoved = 0;
};

class TPlugInDouble;

// A verb reduced to its GUID, image and form class, which come from public fields. The other
// answers are constants, and executing it does nothing and returns an empty variant.
class TVerbDouble : public TImplements<TInterfacedObject, IOVPlugInVerb> {
  OV_CLASS(TVerbDouble, TInterfacedObject)
 public:
  explicit TVerbDouble(const QString& guid) : GUID(guid) {}
  QString Get_Name() override { return {}; }
  QString Get_Hint() override { return {}; }
  int32_t Get_VerbType() override { return 1; }
  QString Get_GUID() override { return GUID; }
  int32_t Get_DefaultAccessRights() override { return 0; }
  QString Get_Caption() override { return {}; }
  int32_t Get_FormClass() override { return FormClass; }
  int32_t Get_Image() override { return Image; }
  QString Get_Menu() override { return {}; }
  OleVariant Execute(const OleVariant&) override { return {}; }
  OleVariant ExecuteWithInfos(const OleVariant&, const OleVariant&) override { return {}; }
  void UpdateInfo(const OleVariant&, const OleVariant&, const OleVariant&) override {}
  // A null reference: there is no way back from a verb to the plug-in that lists it.
  ComPtr<IOVPlugIn> Get_PlugIn() override { return {}; }
  bool Get_IsAlias() override { return false; }
  ComPtr<IOVPlugInVerb> Get_OverriddenVerb() override { return {}; }
  bool Get_Visible() override { return true; }
  bool Get_AutoExecute() override { return false; }
  bool Get_PrecededBySeparator() override { return false; }
  QString Get_InvokeName() override { return {}; }
  bool Get_IsSingleInstance() override { return false; }
  bool Get_IsFormClassModal() override { return false; }
  bool Get_IsSystemVerb() override { return false; }

  QString GUID;
  int32_t Image = 0;      // a bitmap id
  int32_t FormClass = 0;  // an id of RegisterContainedFormClass
};

// Verbs numbered from 1; records the calls forms make.
class TPlugInDouble : public TImplements<TInterfacedObject, IOVPlugIn> {
  OV_CLASS(TPlugInDouble, TInterfacedObject)
 public:
  void PlugInInit(const OleVariant&) override {}
  ComPtr<IOVPlugInVerb> FindVerbByGUID(const QString& guid) override {
    // The first match wins and the comparison is case-sensitive, so a GUID in other letter case
    // finds nothing. Unlike Get_Verbs, the search leaves no trace in Calls.
    for (const ComPtr<IOVPlugInVerb>& verb : Verbs)
      if (verb->Get_GUID() == guid) return verb;
    return {};
  }
  int32_t Get_VerbCount() override { return int32_t(Verbs.size()); }
  ComPtr<IOVPlugInVerb> Get_Verbs(int32_t index) override {
    // Recorded before the range check, so requests for verbs that do not exist show up too.
    Calls << QStringLiteral("Get_Verbs %1").arg(index);
    // Index 1 is Verbs[0]. With two verbs, 0 and 3 both give a null reference. Testing for at
    // least 1 first keeps a negative index from turning into a huge size_t.
    return index >= 1 && size_t(index) <= Verbs.size() ? Verbs[size_t(index - 1)] : ComPtr<IOVPlugInVerb>();
  }
  QString Get_Name() override { return {}; }
  QString Get_Hint() override { return {}; }
  int32_t Get_Image() override { return 0; }
  QString Get_GUID() override { return {}; }
  QString Get_Version() override { return {}; }
  bool Get_IsApplicationPlugIn() override { return false; }
  int32_t LoadBitmap(const QString& name) override {
    Calls << QStringLiteral("LoadBitmap ") + name;
    return 0;
  }
  bool Get_Visible() override { return true; }
  int32_t Get_ResourceModule() override { return 0; }

  void AddVerb(const QString& guid, int32_t formClass = 0) {
    auto* verb = new TVerbDouble(guid);
    // Set while the concrete type is at hand; the list afterwards knows the verb by its interface
    // alone. A verb's number is its place in the order of adding.
    verb->FormClass = formClass;
    Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(verb)));
  }
  std::vector<ComPtr<IOVPlugInVerb>> Verbs;
  QStringList Calls;
};

// A contained form's inner object that is a document window as well; the
// document's own slots do nothing (views and masters are not played).
class TDocumentInnerDouble : public TOVContainedFormSlots<TOVContainedFormInnerObject, IOVDocumentForm> {
  OV_CLASS(TDocumentInnerDouble, TOVContainedFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;
  // The methods that would have to return a view or master data throw, so a form that reaches one
  // fails there and does not go on with a null reference. The remaining ones do nothing or answer
  // false, empty or null.
  ComPtr<IOVViewForm> NewView(const QString&) override { throw Exception(QStringLiteral("not played by this double")); }
  void UndockedViewsToTop() override {}
  void SelectView(IUnknown*) override {}
  void RenameView(IOVContainedForm*, const QString&) override {}
  QString Get_DocumentChannel() override { return {}; }
  bool EnterReadOnlyMode() override { return false; }
  bool LeaveReadOnlyMode() override { return false; }
  bool Get_ReadOnly() override { return false; }
  ComPtr<IOVViewForm> GetEmptyView() override { throw Exception(QStringLiteral("not played by this double")); }
  void RefreshTitle() override {}
  bool Get_ReadOnlyToggleEnabled() override { return false; }
  void Refresh() override {}
  QString Get_DocumentTitle() override { return {}; }
  QString Get_DocumentInfo() override { return {}; }
  void DeleteVirtualMaster(const QString&) override {}
  void DeleteAllVirtualMasters() override {}
  QString CreateVirtualMaster() override { return {}; }
  void AddToVirtualMaster(const QString&, const QString&, int32_t, const OleVariant&) override {}
  ComPtr<IUnknown> OpenVirtualMasterDetail(const QString&, const QString&) override { return {}; }
  ComPtr<IOVViewForm> Get_CurrentView() override { throw Exception(QStringLiteral("not played by this double")); }
  void DeleteCurrentView() override {}
  void UnDockCurrentView() override {}
  void DockAllViews() override {}
  void RenameCurrentView() override {}
  // Stays false even after CreateVirtualMaster or AddToVirtualMaster, which keep nothing.
  bool VirtualMasterExists(const QString&) override { return false; }
  void DeleteVirtualMasterLater(const QString&) override {}
  ComPtr<IOVMasterData> GetVirtualMaster(const QString&) override {
    throw Exception(QStringLiteral("not played by this double"));
  }
  QString GetClassName(int32_t) override { return {}; }
};
