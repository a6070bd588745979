/*
 * Adds this plug-in's texts, bitmaps, verb and page to the administration fixture and routes the
 * browser's verb execution to a dialog opened in the test process. A test logs on through OpenTool
 * and picks a scenario with Select, or passes a session to OpenParameters. PageOf and SelectNode
 * then lead to a parameter in the dialog. StoredValue reads the outcome through a session of its
 * own, so it does not depend on what the forms hold.
 */
#pragma once
// The base object-server application plug-in's forms in a test host over the
// small demo: the System Administration host's services with the parameter
// service, the scenario tool with parameters, the System Parameters dialog
// made as its verb makes it, and the Parameters page inside it.

#include <QtCore/QDir>

#include "data/OVDataSet_CO_Session.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "plugins/baseosapplication/OVBaseOSApplicationPlugIn_CO.h"
#include "plugins/baseosapplication/OVDBParametersForm_FRM.h"
#include "plugins/baseosapplication/OVScenarioParametersForm_FRM.h"
#include "plugins/baseosapplication/OVScenarioToolWithParamsForm_FRM.h"
#include "services/param/OVParamService_CO.h"
#include "tests/plugins/AdministrationFixture.h"

// The admin services with the parameter service and this plug-in's texts.
class TBaseOSServices : public TImplements<TAdminServices, IOVParamService> {
  OV_CLASS(TBaseOSServices, TAdminServices)
 public:
  TBaseOSServices() : Params(new TOVParamService) {
    Texts.insert(ReadStringTable(QStringLiteral(OV_BASEOSAPPLICATION_STRINGS)));
    // The real service is initialised here, before any of the forwarding methods below can reach
    // it.
    static_cast<IOVService*>(Params.get())->ServiceInit(nullptr, OleVariant::Null());
  }
  OleVariant GetParam(IOVTransaction* t, int32_t n) override { return Params->GetParam(t, n); }
  void SetParam(IOVTransaction* t, int32_t n, const OleVariant& v) override { Params->SetParam(t, n, v); }
  OleVariant GetParamWithDefault(IOVTransaction* t, int32_t n, const OleVariant& d) override {
    return Params->GetParamWithDefault(t, n, d);
  }
  OleVariant ConvertParamStringToValue(const QString& s, int32_t type) override {
    return Params->ConvertParamStringToValue(s, type);
  }
  QString ConvertParamValueToString(const OleVariant& v, int32_t type) override {
    return Params->ConvertParamValueToString(v, type);
  }
  ComPtr<TOVParamService> Params;
};

// The stored override of a parameter in a plan ("" the actual plan); "(null)" for none.
inline QString StoredValue(const char* scenario, int number) {
  TRawDemoSession raw(orvane::demo::kAdministrator, scenario);
  // The order of the names fixes the indexes below: values[0] is the number and values[1] the
  // value.
  const OAString names[] = {u"number", u"value"};
  const OAHandle cursor = OACreateCursor(OAGetRootTrn(raw.session), u"BOParameter", names, 2, u"", 0);
  OARecordValues record{};
  // Remains if no record has the number or no cursor could be made, which keeps a missing record
  // apart from one whose value is null, "(null)".
  QString text = QStringLiteral("(missing)");
  while (cursor && OAGetNextRecord(cursor, &record) == 0)
    if (record.values[0].value.asInt == number)
      text = record.values[1].value.asString
                 ? QString::fromUtf16(static_cast<const char16_t*>(record.values[1].value.asString))
                 : QStringLiteral("(null)");
  if (cursor) OAReleaseCursor(cursor);
  return text;
}

class BaseOSApplicationFixture : public AdministrationFixture {
 protected:
  TAdminServices* MakeServices() override { return new TBaseOSServices; }
  void SetUp() override {
    AdministrationFixture::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the lines
    // below would use objects that may not exist.
    if (HasFatalFailure()) return;
    // Each bitmap is stored under its file name without the four characters ".png".
    for (const QString& file : QDir(QStringLiteral(OV_OSAPPLICATION_RESOURCES)).entryList({"*.png"}))
      services->Bitmaps[file.chopped(4)] = QImage(QStringLiteral(OV_OSAPPLICATION_RESOURCES "/") + file);
    plugIn->AddVerb(SystemParametersVerbGUID);
    AddPage(DBParametersVerbGUID, QStringLiteral("Parameters"), TOVContainedFormClass::Of<TOVDBParametersForm>());
    // The tool's action opens the dialog as the browser would, modally.
    browser->OnExecuteWithInfos = [this](const QString& guid, IDispatch* container, const OleVariant& infos) {
      // Recorded before the modal call, so the entry is already there while the dialog is open.
      // The GUID does not choose the form.
      Executed << guid;
      auto* form = TOVForm::Create<TOVScenarioParametersForm>(TOVContainedFormArgs{
          QStringLiteral("System Parameters"), QueryTo<IOVContainerForm>(container), PlugIn(), kParametersVerb, infos});
      ShowModalAndFree(form);
      return OleVariant();
    };
  }
  void TearDown() override {
    if (tool) {
      if (ComPtr<IOVContainedForm> contained = tool->ContainedInterface()) contained->Close();
      // Closing may only post the deletion, so it is carried out here. The QPointer then turns
      // null if the tool is gone, hence the second check before Free.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (tool) tool->Free();
    }
    if (parameters) parameters->Free();
    // Comes last, because the forms freed above were built on the base fixture's host and
    // services.
    AdministrationFixture::TearDown();
  }
  void OpenTool(const char* userName) {
    LogOn(userName);
    tool = TOVForm::Create<TOVScenarioToolWithParamsForm>(TOVContainedFormArgs{
        QStringLiteral("Scenarios"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
    tool->Show();
  }
  void Select(const QString& name) {
    const auto found = tool->ScenarioTreeView->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // A missing or ambiguous name ends Select here, before front() is used.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    tool->ScenarioTreeView->setCurrentItem(found.front());
  }
  // The dialog on a session, as the document form opens it.
  TOVScenarioParametersForm* OpenParameters(IOVSession* session) {
    parameters = TOVForm::Create<TOVScenarioParametersForm>(TOVContainedFormArgs{
        QStringLiteral("System Parameters"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), PlugIn(),
        kParametersVerb, OleVariant(ComPtr<IUnknown>(session))});
    parameters->Show();
    return parameters;
  }
  TOVDBParametersForm* PageOf(TOVScenarioParametersForm* dialog) {
    // The panel's Tag holds the cookie of the form inside it. The result is null if that form is
    // not a parameters page.
    ComPtr<IOVContainedForm> page = dialog->GetContainedFormByCookie(dialog->ScenarioParameterAppletHostPanel->Tag());
    auto* controller = dynamic_cast<TOVFormControler*>(IdentityOf(page.get()).get());
    return controller ? dynamic_cast<TOVDBParametersForm*>(controller->ControledForm()) : nullptr;
  }
  // Selects the node of a parameter (or a group) by its text.
  static void SelectNode(TOVDBParametersForm* page, const QString& text) {
    TOVTreeViewPicker& picker = *page->ParameterPicker;
    picker.FullExpand();
    for (TOVTreeNode* node = picker.Tree().Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) {
        picker.Tree().SetSelection(node);
        // Lets events posted by the new selection run before the test goes on.
        QCoreApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no node " << text.toStdString();
  }
  ComPtr<IOVSession> ScenarioSession(const char* scenario) {
    ComPtr<TOVSessionInterface> s = new TOVSessionInterface;
    ComPtr<IOVSession> session(static_cast<IOVSession*>(s.get()));
    session->Assign_(services->Session.get());
    // Set after Assign_, so that the copied session ends up on the requested scenario and not on
    // that of the logged-on one.
    session->Set_RootTransactionName(QLatin1String(scenario));
    EXPECT_TRUE(session->CheckConnected());
    return session;
  }

  // The System Parameters verb: the plug-in's second.
  static constexpr int32_t kParametersVerb = 2;
  ComPtr<IOVPlugIn> PlugIn() const { return ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)); }

  // QPointers turn null when Qt deletes a form, so TearDown does not free one that is already
  // gone.
  QPointer<TOVScenarioToolWithParamsForm> tool;
  QPointer<TOVScenarioParametersForm> parameters;
  QStringList Executed;
};
