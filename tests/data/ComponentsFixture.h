#pragma once
// The data components over the session fixture's plan: a registry of the
// test's own (the defaults' key starts empty) and a default connection chain
// made afresh for each test.

#include <QtCore/QStringList>

#include "data/OVDataSet_CMP_Transaction.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Filer.h"
#include "tests/data/SessionFixture.h"

// The registry in the folder given, and the default chain made afresh, for
// the scope's lifetime.
struct TDefaultsScope {
  explicit TDefaultsScope(const QString& registryDir) {
    qputenv("OV_REGISTRY_DIR", QFile::encodeName(registryDir));
    FreeDefaultConnectionChain();
  }
  ~TDefaultsScope() {
    FreeDefaultConnectionChain();
    qunsetenv("OV_REGISTRY_DIR");
  }
};

class ComponentsFixture : public SessionFixture {
 protected:
  void SetUp() override {
    m_defaults = std::make_unique<TDefaultsScope>(m_dir.filePath(QStringLiteral("registry")));
    SessionFixture::SetUp();
  }
  void TearDown() override {
    m_defaults.reset();
    SessionFixture::TearDown();
  }

  // The defaults' key, open for reading and writing.
  static std::unique_ptr<TRegistry> DefaultsKey() {
    auto registry = std::make_unique<TRegistry>();
    registry->SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(registry->OpenKey(QString::fromLatin1(COVDataSetDefaultsKey), true));
    return registry;
  }

  // The names of the properties the component stream holds for the component.
  static QStringList StoredNames(TComponent& component) {
    TMemoryStream stream;
    TWriter(stream).WriteComponent(component);
    stream.Seek(4, soFromBeginning);  // the signature
    TReader reader(stream);
    reader.ReadString();  // class
    reader.ReadString();  // name
    QStringList names;
    while (!reader.EndOfList()) {
      names << reader.ReadIdent();
      reader.SkipValue();
    }
    return names;
  }

  // Sends the event from the component's proxy, as the proxy would.
  static void Send(TOVProxy& component, int32_t code, OleVariant params = OleVariant::Null()) {
    dynamic_cast<TOVProxyInterface*>(component.GetProxyInterface().get())->SendEvent(code, params);
  }

 private:
  std::unique_ptr<TDefaultsScope> m_defaults;
};
