#pragma once
// The main window with the sample master-detail plug-in and the debug
// plug-in loaded from its plug-in list, and a document to open verbs into.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "controls/OVImageListBox_CMP.h"
#include "framework/OVExtDefs_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/debug/OVDebugPlugIn_CO.h"
#include "tests/modules/SamplePlugIn/SamplePlugIn.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace debugtests {

inline const TFormResourceRegistration browserResource(TPlugInTestBrowserForm::StaticClass(), [](TComponent&) {});
inline const TFormResourceRegistration documentResource(TPlugInTestDocumentForm::StaticClass(), [](TComponent&) {});

inline void Settle(int ms = 0) {
  QTest::qWait(ms);
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// A 16 x 16 bitmap of that name in the debug plug-in's module.
inline bool HasBitmap(const QString& name) {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == u"OVDebugPlugIn") {
      try {
        return LoadBitmapResource(module, name).size() == QSize(16, 16);
      } catch (const std::exception&) {
        return false;
      }
    }
  return false;
}

// The texts of a list box's items, in order.
inline QStringList Texts(TOVImageListBox* list) {
  QStringList texts;
  for (int i = 0; i < list->Items().Count(); ++i) texts << list->Items().Strings(i);
  return texts;
}

class DebugPlugInTest : public PlugInsFixture {
 protected:
  virtual QStringList PlugIns() { return {SampleMasterDetailPlugInProgID, DebugPlugInProgID}; }
  // The modules registered before the main window starts.
  virtual std::vector<const char*> Modules() { return {OV_SAMPLE_PLUGIN_MODULE, OV_DEBUG_PLUGIN_MODULE}; }
  void SetUp() override {
    PlugInsFixture::SetUp();
    using TDllRegisterServer = HRESULT (*)();
    for (const char* module : Modules())
      ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(QString::fromUtf8(module), "DllRegisterServer"))(),
                S_OK)
          << module;
    ListPlugIns(PlugIns());
    Start();
    ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  }
  ComPtr<IUnknown> Open(IOVDocumentForm* document, const QString& verb) {
    ComPtr<IUnknown> applet = Intf()->ExecutePlugInVerbIntoDocument(verb, document).ToUnknown();
    Settle();
    return applet;
  }
};

}  // namespace debugtests
