#pragma once
// The small demo database with tables of the test's applet transaction and
// the value-list spy reset for each test.

#include <memory>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "tests/data/DemoFixture.h"
#include "tests/pickers/ValueListSpy.h"

class PickersFixture : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    TValueListSpy::Instance() = TValueListSpy();
  }
  void TearDown() override {
    TValueListSpy::Instance() = TValueListSpy();
    tables.clear();
    DemoFixture::TearDown();
  }
  TOVTable& Table(const QString& className, bool userDefinedFields = false) {
    auto& table = tables.emplace_back(std::make_unique<TOVTable>());
    table->SetTransaction(transaction.get());
    table->SetTableName(className);
    table->SetUserDefinedFields(userDefinedFields);
    return *table;
  }
  static int Fetches() { return TValueListSpy::Instance().calls; }

  std::vector<std::unique_ptr<TOVTable>> tables;
};
