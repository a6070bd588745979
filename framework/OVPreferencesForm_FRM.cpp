/*
 * Runs the load, edit and save cycle of a preferences page. Construction loads the page, with a
 * reset and a second load if the first one fails. Later edits reach the container as a dirty
 * notice, and a save comes in through the inner object, which looks up its page and hands back a
 * success flag. Loading and saving both turn an Exception into a message box and a false result.
 */
#include "framework/OVPreferencesForm_FRM.h"

#include <QtCore/QScopeGuard>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVCommonMsg_UNT.h"
#include "framework/OVOptionsInnerForm_FRM.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"

namespace {

// The information message box, OK only, help context 0.
void InformPreferences(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

const TFormResourceRegistration preferencesFormResource(TOVPreferencesForm::StaticClass(), [](TComponent& instance) {
  static_cast<TOVPreferencesForm&>(instance).resize(299, 212);
});

}  // namespace

TOVPreferencesForm::TOVPreferencesForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) {
  FormType = FormTypeInnerPage;
}

QString TOVPreferencesForm::Text(int32_t id, const QString& fallback) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  // A missing service and an empty message both end in the fallback, so a failure is always shown
  // with some text.
  const QString text = intl ? intl->GetResMsg(id) : QString();
  return text.isEmpty() ? fallback : text;
}

bool TOVPreferencesForm::LoadReported() {
  Loading = true;
  // Clears Loading on the failure path too; if it stayed true, SetDirty would ignore every later
  // edit.
  auto loaded = qScopeGuard([this] { Loading = false; });
  try {
    LoadPreferences();
    return true;
  } catch (const Exception& e) {
    InformPreferences(Text(COVMsgErrorLoadingPreferences, QStringLiteral("Error loading preferences: ")) +
                    QStringLiteral("\r\r") + e.Message());
    return false;
  }
}

void TOVPreferencesForm::AfterConstruction() {
  TOVCompoundForm::AfterConstruction();
  // One reset at most: a page that fails on the defaults as well opens as it stands.
  if (!LoadReported()) {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IOVPreferencesService> preferences =
        browser ? browser.Query<IOVPreferencesService>() : ComPtr<IOVPreferencesService>();
    // Without the service no reset is possible, so this raises out of AfterConstruction, whereas a
    // load failure is only shown.
    if (!preferences) throw Exception(QStringLiteral("The preferences service is not available"));
    OleCheck(preferences->ResetToDefaults());
    LoadReported();
  }
  NoSaveQuestion = true;
}

void TOVPreferencesForm::GetControlsArea(int32_t& width, int32_t& height) { ControlsAreaOf(*this, width, height); }

void TOVPreferencesForm::CreateInnerObjects() { new TOVPreferencesFormInnerObject(FormControler()); }

void TOVPreferencesForm::SetDirty(bool value) {
  // Returns before the inherited call, so filling controls during a load changes neither the dirty
  // state nor the container.
  if (Loading) return;
  TOVCompoundForm::SetDirty(value);
  // Clearing the dirty state is not told to the container.
  if (!value) return;
  OleVariant none;
  NotifyContainer(COVOptionsSetDirtyCode, none);
}

bool TOVPreferencesForm::SavePreferencesReported() {
  try {
    SavePreferences();
    return true;
  } catch (const Exception& e) {
    InformPreferences(Text(COVMsgErrorSavingChanges, QStringLiteral("Error saving changes.")) + QStringLiteral("\r\r") +
                    e.Message() + QStringLiteral("\r\r") + ClassName());
    return false;
  }
}

HRESULT TOVPreferencesFormInnerObject::SavePreferences(bool& value) {
  // Set first, so that a page which Page() cannot find reads as a failed save.
  value = false;
  return Guard([&](TOVContainedForm*) {
    if (TOVPreferencesForm* page = Page()) value = page->SavePreferencesReported();
  });
}

HRESULT TOVPreferencesFormInnerObject::GetControlsArea(int32_t& width, int32_t& height) {
  width = height = 0;
  return Guard([&](TOVContainedForm*) {
    if (TOVPreferencesForm* page = Page()) page->GetControlsArea(width, height);
  });
}

HRESULT TOVPreferencesFormInnerObject::GetMinSize(int32_t& width, int32_t& height) {
  // The base page's GetMinSize leaves both arguments alone, so 0 by 0 is the answer unless a
  // subclass sets them.
  width = height = 0;
  return Guard([&](TOVContainedForm*) {
    if (TOVPreferencesForm* page = Page()) page->GetMinSize(width, height);
  });
}
