#pragma once
// Test doubles for applets: a document whose read-only mode is broadcast on
// its channel, and a view whose inner object plays IOVViewForm: a toolbar
// of buttons by cookie, and per section (per applet) its caption, isolation,
// busy toolbar and caption bar, actions menu and progress bar.

#include <map>

#include "tests/framework/ContainedFormDoubles.h"

// A document: read-only state and its channel, kept by the form.
class TAppletDocumentInner : public TDocumentInnerDouble {
  OV_CLASS(TAppletDocumentInner, TDocumentInnerDouble)
 public:
  using TDocumentInnerDouble::TDocumentInnerDouble;
  QString Get_DocumentChannel() override { return Channel; }
  bool Get_ReadOnly() override { return ReadOnly; }
  bool EnterReadOnlyMode() override { return Switch(true); }
  bool LeaveReadOnlyMode() override { return Switch(false); }

  QString Channel = QStringLiteral("{D0C00000-0000-4000-8000-00000000000A}");
  bool ReadOnly = false;

 private:
  bool Switch(bool readOnly) {
    ReadOnly = readOnly;
    TOVContainedForm* form = GetContainedForm();
    form->GetBroadcastService()->SendToChannel(Channel, form->GetFormControlerInterface(), OleVariant(readOnly),
                                               false);
    return true;
  }
};

struct TToolbarButtonDouble {
  int32_t cookie;
  IUnknown* applet;  // identities, not counted
  IUnknown* owner;
  QString hint, caption;
  bool visible = true, enabled = true, down = false;
};

// What the view keeps of one applet's section.
struct TSectionDouble {
  QString caption;
  bool isolated = false, toggleEnabled = false;
  bool toolbarBusy = false, captionBarBusy = false, toolbarEnabled = true;
  int32_t actionsMenu = 0;
  int32_t progressCookie = 0;  // 0: the bar is free
  int percent = 0;
};

class TViewInnerDouble : public TOVContainedFormSlots<TOVContainedFormInnerObject, IOVViewForm> {
  OV_CLASS(TViewInnerDouble, TOVContainedFormInnerObject)
 public:
  using TOVContainedFormSlots::TOVContainedFormSlots;

  TSectionDouble& Section(IUnknown* applet) { return Sections[IdentityOf(applet).get()]; }
  TToolbarButtonDouble* Find(int32_t cookie) {
    for (TToolbarButtonDouble& button : Buttons)
      if (button.cookie == cookie) return &button;
    return nullptr;
  }

  void SplitViewSection(int32_t, int32_t) override {}
  void AppletReceivedFocus(IOVContainedForm*) override { Calls << QStringLiteral("AppletReceivedFocus"); }
  void AppletLostFocus(IOVContainedForm*) override { Calls << QStringLiteral("AppletLostFocus"); }
  int32_t AddButton(const OleVariant&, const QString& hint, int32_t, IOVContainedForm* applet,
                    IOVAppletForm* owner) override {
    Buttons.push_back({++m_lastCookie, IdentityOf(applet).get(), IdentityOf(owner).get(), hint, {}});
    return m_lastCookie;
  }
  int32_t AddButtonMenu(IOVContainedForm* applet, int32_t, const QString& caption, const QString& hint,
                        const QString&, bool) override {
    Buttons.push_back({++m_lastCookie, IdentityOf(applet).get(), nullptr, hint, caption});
    return m_lastCookie;
  }
  void StartButtonGroup(bool, IOVContainedForm*) override {}
  void EndButtonGroup(IOVContainedForm*) override {}
  void SetButton(IOVContainedForm*, int32_t cookie, bool visible, bool enabled, bool down) override {
    if (TToolbarButtonDouble* button = Find(cookie)) button->visible = visible, button->enabled = enabled,
                                                    button->down = down;
  }
  void SetButtonVisibleState(IOVContainedForm*, int32_t cookie, bool visible) override {
    if (TToolbarButtonDouble* button = Find(cookie)) button->visible = visible;
  }
  void SetButtonEnabledState(IOVContainedForm*, int32_t cookie, bool enabled) override {
    if (TToolbarButtonDouble* button = Find(cookie)) button->enabled = enabled;
  }
  void SetButtonDownState(IOVContainedForm*, int32_t cookie, bool down) override {
    if (TToolbarButtonDouble* button = Find(cookie)) button->down = down;
  }
  void SetButtonHint(IOVContainedForm*, int32_t cookie, const QString& hint) override {
    if (TToolbarButtonDouble* button = Find(cookie)) button->hint = hint;
  }
  void SetButtonCaption(IOVContainedForm*, int32_t cookie, const QString& caption) override {
    if (TToolbarButtonDouble* button = Find(cookie)) button->caption = caption;
  }
  bool GetButtonVisibleState(IOVContainedForm*, int32_t cookie) override {
    return Find(cookie) && Find(cookie)->visible;
  }
  bool GetButtonEnabledState(IOVContainedForm*, int32_t cookie) override {
    return Find(cookie) && Find(cookie)->enabled;
  }
  bool GetButtonDownState(IOVContainedForm*, int32_t cookie) override { return Find(cookie) && Find(cookie)->down; }
  QString GetButtonHint(IOVContainedForm*, int32_t cookie) override {
    return Find(cookie) ? Find(cookie)->hint : QString();
  }
  QString GetButtonCaption(IOVContainedForm*, int32_t cookie) override {
    return Find(cookie) ? Find(cookie)->caption : QString();
  }
  void SetButtonBitmap(IOVContainedForm*, int32_t, const QString&) override {}
  void ShowOwnerButtons(IOVContainedForm*, const QString&) override {}
  void HideOwnerButtons(IOVContainedForm*, const QString&) override {}
  void DeleteOwnerButtons(IOVContainedForm*, const QString&) override {}
  void SetCompoundAppletCaption(IOVContainedForm* applet, const QString& caption) override {
    Section(applet).caption = caption;
  }
  void SetAppletActionsMenu(IOVContainedForm* applet, int32_t menu) override { Section(applet).actionsMenu = menu; }
  void SplitViewSectionPercentage(int32_t) override {}
  void SetToolbarState(bool enabled, IOVContainedForm* applet) override { Section(applet).toolbarEnabled = enabled; }
  void SetCaptionBarState(bool enabled, IOVContainedForm* applet) override {
    Section(applet).captionBarBusy = !enabled;
    Calls << QStringLiteral("SetCaptionBarState %1").arg(enabled);
  }
  bool Get_AppletIsolated(IOVContainedForm* applet) override { return Section(applet).isolated; }
  void Set_AppletIsolated(IOVContainedForm* applet, bool value) override { Section(applet).isolated = value; }
  bool Get_AppletIsolationToggleEnabled(IOVContainedForm* applet) override { return Section(applet).toggleEnabled; }
  void Set_AppletIsolationToggleEnabled(IOVContainedForm* applet, bool value) override {
    Section(applet).toggleEnabled = value;
  }
  int32_t GetToolbarHandle(IOVContainedForm*) override { return 0; }
  void SetToolbarBusy(bool busy, IOVContainedForm* applet) override {
    TSectionDouble& section = Section(applet);
    if (section.toolbarBusy == busy) return;
    section.toolbarBusy = busy;
    Calls << QStringLiteral("SetToolbarBusy %1").arg(busy);
  }
  bool CaptureProgressBar(int32_t& cookie, IOVContainedForm* applet, bool) override {
    TSectionDouble& section = Section(applet);
    if (section.progressCookie) return false;
    cookie = section.progressCookie = 40 + int32_t(Sections.size());
    return true;
  }
  bool SetProgress(int32_t cookie, int32_t percent, const QString&, IOVContainedForm* applet) override {
    if (cookie == Section(applet).progressCookie) Section(applet).percent = percent;
    return true;
  }
  void SetProgressTotal(int32_t, int32_t, IOVContainedForm*) override {}
  bool IncProgress(int32_t, int32_t, const QString&, IOVContainedForm*) override { return true; }
  bool ReleaseProgressBar(int32_t cookie, IOVContainedForm* applet) override {
    if (cookie != Section(applet).progressCookie) return false;
    Section(applet).progressCookie = 0;
    return true;
  }
  void CancelProgress(int32_t, IOVContainedForm*) override {}
  void SetMasterOptionsSynchronization(IOVContainedForm*, bool) override {}
  void AppletHasBeenShown(IOVContainedForm*) override { Calls << QStringLiteral("AppletHasBeenShown"); }

  std::vector<TToolbarButtonDouble> Buttons;
  std::map<IUnknown*, TSectionDouble> Sections;  // by the applet's identity
  QStringList Calls;

 private:
  int32_t m_lastCookie = 100;
};
