#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DataModule.h"
#include "platform/vcl/Forms.h"

namespace {

QStringList* gLog = nullptr;

// A component that logs its end and whether its module was still complete.
class TLoggedPart : public TComponent {
  OV_CLASS(TLoggedPart, TComponent)
 public:
  using TComponent::TComponent;
  ~TLoggedPart() override { *gLog << QStringLiteral("free ") + Name(); }
};

// A module base with a builder of its own, and a module built on it; both
// log their construction and tear-down steps.
class TBaseModule : public TDataModule {
  OV_CLASS(TBaseModule, TDataModule)
 public:
  using TDataModule::TDataModule;

 protected:
  void Construct() override {
    TDataModule::Construct();
    *gLog << QStringLiteral("construct, %1 parts").arg(ComponentCount());
  }
  void AfterConstruction() override {
    TDataModule::AfterConstruction();
    *gLog << QStringLiteral("after construction");
  }
  void DestroyModule() override {
    *gLog << QStringLiteral("destroy module, %1 parts").arg(ComponentCount());
    TDataModule::DestroyModule();
  }
};

class TOrdersModule : public TBaseModule {
  OV_CLASS(TOrdersModule, TBaseModule)
 public:
  using TBaseModule::TBaseModule;
};

// The builder of the base sets the order from a test's choice; the derived
// one adds two parts and the two handlers.
bool gOldCreateOrder = false;
bool gFailInCreate = false;

const TFormResourceRegistration baseResource(TBaseModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TBaseModule&>(instance);
  *gLog << QStringLiteral("base builder");
  module.SetOldCreateOrder(gOldCreateOrder);
});

const TFormResourceRegistration ordersResource(TOrdersModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOrdersModule&>(instance);
  *gLog << QStringLiteral("orders builder");
  (new TLoggedPart(&module))->SetName(QStringLiteral("Orders"));
  (new TLoggedPart(&module))->SetName(QStringLiteral("Lines"));
  module.OnCreate = [&module](TObject* sender) {
    *gLog << QStringLiteral("OnCreate, %1 parts").arg(module.ComponentCount());
    EXPECT_EQ(sender, &module);
    if (gFailInCreate) throw EInvalidOperation(QStringLiteral("cannot create"));
  };
  module.OnDestroy = [&module](TObject*) { *gLog << QStringLiteral("OnDestroy, %1 parts").arg(module.ComponentCount()); };
});

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    gOldCreateOrder = false;
    gFailInCreate = false;
  }
  void TearDown() override { gLog = nullptr; }

  QStringList log;
  TComponent owner{nullptr};
};

TEST_F(DataModuleTest, OnCreateAndOnDestroyRunWhereTheCreateOrderPutsThem) {
  struct Case {
    bool oldCreateOrder;
    QStringList construction;
    QStringList destruction;
  };
  const Case cases[] = {
      {false,
       {"base builder", "orders builder", "construct, 2 parts", "OnCreate, 2 parts", "after construction"},
       {"OnDestroy, 2 parts", "destroy module, 2 parts", "free Lines", "free Orders"}},
      {true,
       {"base builder", "orders builder", "OnCreate, 2 parts", "construct, 2 parts", "after construction"},
       {"destroy module, 2 parts", "OnDestroy, 2 parts", "free Lines", "free Orders"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldCreateOrder ? "old create order" : "new create order");
    log.clear();
    gOldCreateOrder = c.oldCreateOrder;
    TOrdersModule* module = TDataModule::Create<TOrdersModule>(&owner);
    EXPECT_EQ(log, c.construction);
    EXPECT_EQ(module->Owner(), &owner);
    log.clear();
    module->Free();
    EXPECT_EQ(log, c.destruction);
    EXPECT_EQ(owner.ComponentCount(), 0);
  }
}

TEST_F(DataModuleTest, AFailedConstructionFreesTheModuleAndRaises) {
  gFailInCreate = true;
  EXPECT_THROW(TDataModule::Create<TOrdersModule>(&owner), EInvalidOperation);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_TRUE(log.contains(QStringLiteral("free Orders")));
  EXPECT_FALSE(log.contains(QStringLiteral("after construction")));
}

TEST_F(DataModuleTest, ARaisingOnDestroyGoesToTheApplicationAndTheTearDownGoesOn) {
  TOrdersModule* module = TDataModule::Create<TOrdersModule>(&owner);
  module->OnDestroy = [](TObject*) { throw EInvalidOperation(QStringLiteral("cannot let go")); };
  QStringList handled;
  Application().OnException = [&handled](TObject* sender, const Exception& error) {
    handled << error.Message();
    EXPECT_EQ(sender->ClassName(), QStringLiteral("TOrdersModule"));
  };
  module->Free();
  Application().OnException = nullptr;
  EXPECT_EQ(handled, QStringList{QStringLiteral("cannot let go")});
  EXPECT_TRUE(log.contains(QStringLiteral("free Orders")));
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST_F(DataModuleTest, AClassReferenceMakesTheWholeModule) {
  const TDataModuleClass reference = DataModuleClassOf<TOrdersModule>();
  EXPECT_EQ(reference.ClassName(), QStringLiteral("TOrdersModule"));
  TDataModule* module = reference.Create(&owner);
  EXPECT_TRUE(log.contains(QStringLiteral("after construction")));
  EXPECT_NE(module->FindComponent(u"Lines"), nullptr);
  module->Free();
}

}  // namespace
