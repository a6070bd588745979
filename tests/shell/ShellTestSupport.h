#pragma once
// What the shell's tests share: a registry of their own, the client key's
// values, the sample service registered by ProgID and every modal dialog
// answered and recorded.

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "framework/OVContainerForm_FRM.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/ComServer.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "shell/OVShellConsts_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>

// With OV_SHOTS_DIR set, a picture of widget as name in that folder.
inline void SaveShot(QWidget* widget, const QString& name) {
  if (qEnvironmentVariableIsEmpty("OV_SHOTS_DIR") || !widget) return;
  widget->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + u'/' + name);
}
// The same of a menu, popped up for the picture.
inline void SaveMenuShot(QMenu* menu, const QString& name) {
  if (qEnvironmentVariableIsEmpty("OV_SHOTS_DIR") || !menu) return;
  menu->popup(QPoint(40, 40));
  QCoreApplication::processEvents();
  SaveShot(menu, name);
  menu->hide();
}

// The preferences service as the window finds it: an inner object of its controller.
class TPreferencesDouble : public TImplements<TOVFormInnerObject, IOVPreferencesService> {
  OV_CLASS(TPreferencesDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  HRESULT GetPreference(const OleVariant& id, QString& value) override {
    value = Values[id.ToInteger()];
    return S_OK;
  }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    Values[id.ToInteger()] = value;
    return S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    value = Values[id.ToInteger()];
    if (value.isEmpty()) value = defaultValue;
    return S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString&) override { return E_INVALIDARG; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  std::map<int, QString> Values;
};

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Caption + QStringLiteral(" | ") + dialog.Text;
      return Answer ? Answer(dialog) : int(mrOk);
    });
  }
  void TearDown() override {
    m_hook.reset();
    qunsetenv("OV_REGISTRY_DIR");
  }

  QString RegistryDir() const { return m_registryDir.path(); }

  // Writes the values into the key below the client key of root (an empty
  // map only creates the key).
  static void WriteClientValues(HKEY root, const QString& subKey, const QList<QPair<QString, QString>>& values) {
    TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(ClientRegistryKey + subKey, true));
    for (const auto& [name, value] : values) registry.WriteString(name, value);
  }
  static void RegisterSampleService() {
    using TDllRegisterServer = HRESULT (*)();
    auto registerServer = reinterpret_cast<TDllRegisterServer>(
        LoadComModuleEntry(QString::fromUtf8(OV_SAMPLE_SERVICE_MODULE), "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
  }

  QStringList Dialogs;  // "caption | text" of each modal dialog
  std::function<int(const TModalDialog&)> Answer;

 private:
  QTemporaryDir m_registryDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
