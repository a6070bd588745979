#pragma once
// A selector of the core plug-in executed into the test host over the small
// demo database, and the library's answers the tests compare its trees with.

#include <algorithm>

#include "tests/plugins/ItemSelectorFixture.h"

class CoreSelectorFixture : public ItemSelectorFixture {
 protected:
  // The host with the selector of verb in its panel, shown; the host follows the selector.
  template <class T>
  T* OpenSelector(const QString& verb) {
    if (!host) OpenHost();
    host->VerbGUID = verb;
    const OleVariant made = ExecuteIntoHost();
    picker = QueryTo<IOVPickerAppletForm>(made.ToUnknown().get());
    EXPECT_TRUE(picker);
    T* found = nullptr;
    for (QObject* child : host->SelectorPanel->children())
      if (auto* form = dynamic_cast<T*>(child); form && !form->isHidden()) found = form;
    EXPECT_TRUE(found) << "the selector is not in the host's panel";
    if (!found) return nullptr;
    m_opened = found;
    found->Constructed = true;
    found->Show();
    EXPECT_EQ(host->GetDetailInterface()->SetMaster(OleVariant(Identity(found)), false), S_OK);
    QCoreApplication::processEvents();
    return found;
  }
  void TearDown() override {
    if (m_opened) Close(m_opened);
    ItemSelectorFixture::TearDown();
  }
  QStringList LastTold() const { return host->Told.empty() ? QStringList() : host->Told.back().Entries; }

  // The values of field of the records of className meeting the conditions (field, value), sorted.
  QStringList Column(const char* className, const char* field,
                     std::initializer_list<std::pair<const char*, OleVariant>> conditions = {}) {
    TOVDataAppletForm* form = DataForm();
    TOVTable table(form);
    table.SetTableName(QString::fromLatin1(className));
    table.SetTransaction(form->GetTopBRTriggerTransaction().get());
    table.AddFieldByName(QString::fromLatin1(field));
    for (const auto& [name, value] : conditions) AddOVFilter(table, QString::fromLatin1(name), ovapicoEqual, value);
    table.Open();
    QStringList values;
    for (table.First(); !table.Eof(); table.Next()) values << table.FieldByName(QString::fromLatin1(field))->AsString();
    values.sort();
    return values;
  }
  int32_t IdOf(const char* className, const char* code) {
    TOVDataAppletForm* form = DataForm();
    TOVTable table(form);
    table.SetTableName(QString::fromLatin1(className));
    table.SetTransaction(form->GetTopBRTriggerTransaction().get());
    AddOVFilter(table, QStringLiteral("code"), ovapicoEqual, QString::fromLatin1(code))->ExactMatch = true;
    table.Open();
    return table.IsEmpty() ? -1 : table.GetRecordID();
  }
  static QStringList Sorted(QStringList list) {
    list.sort();
    return list;
  }
  static OleVariant Address(const char* token, int32_t id) {
    return VarArrayOf({OleVariant(QString::fromLatin1(token)), OleVariant(id)});
  }
  // The selector's master told entries, immediate or stable.
  void Steer(TOVContainedForm* form, std::initializer_list<std::pair<const char*, OleVariant>> entries, bool stable) {
    ComPtr<IOVMasterData> steering = host->GetMasterInterface();
    ASSERT_EQ(steering->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(steering->Add(QString::fromLatin1(key), 0, value), S_OK);
    static_cast<TOVDataAppletForm*>(form)->Notified(steering.get(), stable);
  }

 private:
  // The selector, or the host before one is open: its transaction reads the library's answers.
  TOVDataAppletForm* DataForm() const { return m_opened ? m_opened : host; }

  TOVDataAppletForm* m_opened = nullptr;
};
