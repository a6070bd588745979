#pragma once
// A plug-in view of the object-server application plug-in over the small
// demo database, for tests and pictures of the data browsers: a browser
// shown on one class, the modal dialogs answered and recorded.

#include <QtTest/QTest>

#include "framework/OVViewForm_FRM.h"
#include "osframework/OVCustomDataBrowser_FRM.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "grids/OVDBGrid_CMP.h"
#include "tests/plugins/PlugInViewFixture.h"

inline const QString TopTierVerb = QStringLiteral("{B9A4EB06-7698-11D3-900A-0008C70A56B5}");

class TOSApplicationServices : public TPlugInServicesDouble {
  OV_CLASS(TOSApplicationServices, TPlugInServicesDouble)
 public:
  TOSApplicationServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_OSAPPLICATION_STRINGS))); }
};

// A browser shown on one class by the test.
class TTestDataBrowser : public TOVCustomDataBrowserForm {
  OV_CLASS(TTestDataBrowser, TOVCustomDataBrowserForm)
 public:
  using TOVCustomDataBrowserForm::TOVCustomDataBrowserForm;
  void ShowClass(const QString& className) { SelectClass(FindClassDetailsByName(className)); }
};
inline const TFormResourceRegistration testBrowserResource(TTestDataBrowser::StaticClass(), [](TComponent&) {});

class DataBrowserFixture : public TPlugInViewFixture<TOVOSApplicationPlugIn, TOSApplicationServices> {
 protected:
  // The application plug-in offers the top-tier verb the tested one overrides.
  std::vector<ComPtr<IOVPlugIn>> EarlierPlugIns() override {
    return {ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVApplicationPlugIn))};
  }
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Caption + QStringLiteral(" | ") + dialog.Text;
      return answer ? answer(dialog) : int(mrCancel);
    });
  }
  void TearDown() override {
    // A test that stopped early leaves its edits: discard them.
    answer = [](const TModalDialog&) { return int(mrNo); };
    TPlugInViewFixture::TearDown();
    m_hook.reset();
  }
  TTestDataBrowser* OpenBrowser(const QString& className) {
    auto* form = TOVForm::Create<TTestDataBrowser>(
        TOVContainedFormArgs{QStringLiteral("Browser"), Container(view), plugIn, 1, {}});
    form->Constructed = true;
    form->Show();
    form->resize(800, 400);
    form->ShowClass(className);
    QCoreApplication::processEvents();
    return form;
  }
  static QStringList Columns(TOVDBGrid* grid) {
    QStringList names;
    for (int i = 0; i < grid->Columns().Count(); ++i) names << grid->Columns()[i]->FieldName();
    return names;
  }
  static OleVariant Context(TOVCustomDataBrowserForm* form, const QString& key) {
    OleVariant value;
    form->GetMasterInterface()->Get_ValueForKey(key, 0, value);
    return value;
  }
  static int32_t ContextCount(TOVCustomDataBrowserForm* form) {
    int32_t count = 0;
    form->GetMasterInterface()->Get_Count(count);
    return count;
  }
  void Close(TOVContainedForm* form) {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  QStringList shown;
  std::function<int(const TModalDialog&)> answer;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

