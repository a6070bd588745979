/*
 * Sets up a document form with a holder applet inside it, on top of the core plug-in's doubles. A
 * test asks for the holder's horizon or colour options, which runs a service verb on the holder
 * and then queries the holder itself for the interface. It can also open an options dialog whose
 * pages come from page verbs and reach the page forms behind the tabs. Holders and dialogs are
 * recorded as they are made, because they must be closed before the document that contains them.
 */
#pragma once
// A holder applet in a document whose last on-hand update the test sets,
// among the core plug-in's doubles: the holder gets its horizon and colour
// options through the plug-in's service verbs and opens options dialogs whose
// pages are the plug-in's page verbs.

#include "controls/OVTreeView_CMP.h"
#include "platform/registry/Registry.h"
#include "plugins/core/OVColorOptions_FRM.h"
#include "plugins/core/OVColorPreferences_FRM.h"
#include "plugins/core/OVHorizonOptions_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/plugins/CorePlugInFixture.h"

// Adds the document interface to the plain double. The getter hands out a public field, so a test
// can move the on-hand date at any time.
class TOnHandDocumentInner : public TImplements<TDocumentInnerDouble, IOVQuorvinDocumentForm> {
  OV_CLASS(TOnHandDocumentInner, TDocumentInnerDouble)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return LastOnHandUpdate; }
  double LastOnHandUpdate = 0;
};

class TOnHandDocumentForm : public TOVContainedForm {
  OV_CLASS(TOnHandDocumentForm, TOVContainedForm)
 public:
  explicit TOnHandDocumentForm(const TOVContainedFormArgs& args) : TOVContainedForm(args) {
    FormType = FormTypeDocument;
  }
  // Inner is null until this has run; SetUp writes to it right after creating the form.
  void CreateInnerObjects() override { Inner = new TOnHandDocumentInner(FormControler()); }
  // Answers with the form itself for whatever type is asked.
  TWinControl* GetContainedFormWinControlByType(int32_t) override { return this; }
  TOnHandDocumentInner* Inner = nullptr;
};

// Registers a builder for the form during static initialisation, before a test can create one; it
// sets no more than a size. Being inline, it exists once even if several tests include this
// header.
inline const TFormResourceRegistration onHandDocumentResource(TOnHandDocumentForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(400, 300);
});

// The "Late Orders" colour preference.
inline const QString LateOrders = QStringLiteral("{41724CFC-1756-11D3-8448-006097B00644}");

// A date counts in days and the time is a fraction of one, so the two simply add up: 10 o'clock
// adds 10/24.
inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

class CoreOptionsTest : public CorePlugInTest {
 protected:
  void SetUp() override {
    CorePlugInTest::SetUp();
    Start();
    // The list is static and would otherwise carry the pages of an earlier test into this one.
    TTestOptionsForm::PageVerbs().clear();
    auto* plugIn = new TPlugInDouble;
    m_plugIn = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
    plugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000C1}"));
    document = TOVForm::Create<TOnHandDocumentForm>(
        TOVContainedFormArgs{QStringLiteral("Plan"), ComPtr<IOVContainerForm>(HostContainer()), m_plugIn, 1, {}});
    document->Inner->LastOnHandUpdate = At(2000, 3, 15, 10);
    holder = MakeHolder();
  }
  void TearDown() override {
    // A test may have closed a form already; the QPointer is then null once the form is destroyed,
    // and it is skipped. Posted events are delivered before the document closes, so that work the
    // forms queued on closing does not run after it.
    for (QPointer<TOVContainedForm>& form : m_forms)
      if (form) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    document->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    CorePlugInTest::TearDown();
  }

  // Another applet in the document, of the same verb (the same history key).
  TDialogOwner* MakeHolder() {
    auto* made = TOVForm::Create<TDialogOwner>(TOVContainedFormArgs{
        QStringLiteral("Holder"), QueryTo<IOVContainerForm>(document->FormControler()->GetUnknown()), m_plugIn, 1, {}});
    m_forms.emplace_back(made);
    return made;
  }
  static IOVContainerForm* ContainerOf(TOVContainerForm* form) {
    // The result is a borrowed pointer: the reference taken here ends with the call, so the form
    // must stay alive while it is used.
    return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown()).get();
  }
  template <class I>
  ComPtr<I> Options(TDialogOwner* of, const QString& serviceVerb) {
    // The verb returns nothing of use; its effect is on the holder, which is asked for the
    // interface next. A failed check does not stop here, so the result may be null.
    EXPECT_TRUE(g_coreBrowser->ExecuteVerb(serviceVerb, ContainerOf(of)).IsNull());
    return QueryTo<I>(of->FormControler()->GetUnknown());
  }
  ComPtr<IOVHorizonOptions> Horizon(TDialogOwner* of) { return Options<IOVHorizonOptions>(of, HorizonServiceVerbGUID); }
  ComPtr<IOVColorOptions> Colors(TDialogOwner* of) { return Options<IOVColorOptions>(of, ColorServiceVerbGUID); }
  // Runs no verb first, unlike the two above, so it shows what the holder offers as it stands.
  ComPtr<IOVOptions> Persisted(TDialogOwner* of) { return QueryTo<IOVOptions>(of->FormControler()->GetUnknown()); }

  // An options dialog of the holder over the page verbs given.
  TTestOptionsForm* Dialog(const QStringList& pages, TDialogOwner* of = nullptr) {
    for (const QString& page : pages)
      if (!browser->Available.contains(page)) browser->Available << page;
    // Set before the dialog is created, together with the browser's list of available verbs, so
    // that both are in place when it builds its pages.
    TTestOptionsForm::PageVerbs() = pages;
    auto* dialog = TOVForm::Create<TTestOptionsForm>(TOVContainedFormArgs{
        QStringLiteral("Options"), ComPtr<IOVContainerForm>(ContainerOf(of ? of : holder)), {}, 0, {}});
    m_forms.emplace_back(dialog);
    return dialog;
  }
  template <class T>
  static T* Page(TOVOptionsForm* dialog, int index) {
    // The tab's tag is the cookie of the contained form, and its controller leads to the form
    // object. The result is null if that form is not a T.
    TTabSheet* sheet = dialog->PageControl->Pages(index);
    ComPtr<IOVContainedForm> page = dialog->GetContainedFormByCookie(sheet->Tag());
    auto* controller = dynamic_cast<TOVFormControler*>(IdentityOf(page.get()).get());
    return controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr;
  }
  // The one page of a dialog over the verb.
  template <class T>
  T* OpenPage(const QString& verb, TTestOptionsForm** shown = nullptr) {
    TTestOptionsForm* dialog = Dialog({verb});
    // Handed out before the page count is looked at, so a test can examine the dialog even when no
    // page came up.
    if (shown) *shown = dialog;
    return dialog->PageControl->PageCount() == 1 ? Page<T>(dialog, 0) : nullptr;
  }

  TOnHandDocumentForm* document = nullptr;
  TDialogOwner* holder = nullptr;

 private:
  ComPtr<IOVPlugIn> m_plugIn;
  std::vector<QPointer<TOVContainedForm>> m_forms;
};
