/*
 * Two chains of demo tables are built here and handed to a setup matrix grid: class, values and
 * transitions on one side, and a resource with its class, value and transition overrides on the
 * other. The constructor only links the tables, Open opens them and chooses the class and the
 * resource, and Bind gives the grid a source and the field names for each of its six layers. The
 * tables and sources are kept in two vectors, and the plain pointers refer into them. The
 * transaction is borrowed and must outlive the binding.
 */
#pragma once
// The setup matrix grid bound to tables of the demo database as the resource
// detail binds it: the class, its values and their transitions, and one
// resource's overrides of the class, each detail following its master.

#include <memory>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "pickers/OVSetupMatrixGrid_CMP.h"
#include "platform/vcl/DB.h"

struct TSetupMatrixBinding {
  explicit TSetupMatrixBinding(IOVTransaction* transaction) : m_transaction(transaction) {
    // Each master is made before its details, because Detail needs it. The order also settles in
    // which sequence Open opens the tables.
    classes = &Table("BOSetupClass");
    values = &Detail("BOSetupValue", *classes, "setupValuePV");
    transitions = &Detail("BOValueTransition", *values, "valueTransitionFromPV");
    // The dotted name reads the code of the value referred to. Bind names the same field to the
    // grid, so the two must agree.
    for (const char* f : {"id", "duration", "setupValueFromP", "setupValueToP", "setupValueToP.code"})
      transitions->AddFieldByName(f);
    resources = &Table("BOProductionResource");
    overrides = &Detail("BOSetupClassOverride", *resources, "setupClassOverridePV");
    valueOverrides = &Detail("BOSetupValueOverride", *overrides, "setupValueOverridePV");
    for (const char* f : {"id", "defaultDurationFrom", "defaultDurationTo", "setupClassOverrideP", "setupValueP",
                          "setupValueP.code"})
      valueOverrides->AddFieldByName(f);
    transitionOverrides = &Detail("BOValueTransitionOverride", *valueOverrides, "valueTransitionOverrideFromPV");
    // The last name takes two steps, from the target override to its setup value and on to the
    // code.
    for (const char* f : {"id", "duration", "setupValueOverrideFromP", "setupValueOverrideToP",
                          "setupValueOverrideToP.setupValueP.code"})
      transitionOverrides->AddFieldByName(f);
  }
  // Each call makes six new sources, which stay until the binding goes. The resource table is not
  // bound: the grid meets the resource only through the overrides that follow it.
  void Bind(TOVSetupMatrixGrid& g) {
    g.SetupClassSource.DataSource = SourceOf(*classes);
    g.SetupClassSource.CodeField = "code";
    g.SetupClassSource.DefaultDurationField = "defaultDuration";
    g.SetupValueSource.DataSource = SourceOf(*values);
    g.SetupValueSource.SetupClassPField = "setupClassP";
    g.SetupValueSource.CodeField = "code";
    g.SetupValueSource.DefaultDurationFromField = "defaultDurationFrom";
    g.SetupValueSource.DefaultDurationToField = "defaultDurationTo";
    g.ValueTransitionSource.DataSource = SourceOf(*transitions);
    g.ValueTransitionSource.FromSetupValuePField = "setupValueFromP";
    g.ValueTransitionSource.ToSetupValuePField = "setupValueToP";
    g.ValueTransitionSource.ToSetupValueCodeField = "setupValueToP.code";
    g.ValueTransitionSource.DurationField = "duration";
    g.SetupClassOverrideSource.DataSource = SourceOf(*overrides);
    g.SetupClassOverrideSource.SetupClassPField = "setupClassP";
    g.SetupClassOverrideSource.DefaultDurationField = "defaultDuration";
    g.SetupValueOverrideSource.DataSource = SourceOf(*valueOverrides);
    g.SetupValueOverrideSource.SetupValuePField = "setupValueP";
    g.SetupValueOverrideSource.SetupClassOverridePField = "setupClassOverrideP";
    g.SetupValueOverrideSource.CodeField = "setupValueP.code";
    g.SetupValueOverrideSource.DefaultDurationFromField = "defaultDurationFrom";
    g.SetupValueOverrideSource.DefaultDurationToField = "defaultDurationTo";
    g.ValueTransitionOverrideSource.DataSource = SourceOf(*transitionOverrides);
    // Both ends of a transition override refer to value overrides, not to the setup values
    // themselves.
    g.ValueTransitionOverrideSource.FromSetupValuePField = "setupValueOverrideFromP";
    g.ValueTransitionOverrideSource.ToSetupValuePField = "setupValueOverrideToP";
    g.ValueTransitionOverrideSource.ToSetupValueCodeField = "setupValueOverrideToP.setupValueP.code";
    g.ValueTransitionOverrideSource.DurationField = "duration";
  }
  // Opens the tables on the class and on a resource: the demo's resource
  // with its colour overrides for COLOUR, another one, without overrides,
  // for any other class. False when the class is not found.
  bool Open(const QString& classCode) {
    // This table has no master, so it is not limited to one resource, and its first record names a
    // resource that has overrides.
    TOVTable& any = Table("BOSetupClassOverride");
    any.Open();
    const int32_t withOverrides = any.FieldByName("productionResourceP")->AsInteger();
    for (auto& table : tables) table->Open();
    if (classCode == "COLOUR") {
      if (!resources->FindRecordID(withOverrides)) return false;
    } else if (resources->GetRecordID() == withOverrides) {
      // One step on is enough to leave the resource with overrides; when the table already stands
      // on another resource, it stays there.
      resources->Next();
    }
    return classes->Locate("code", classCode, {});
  }
  // The table lives on the heap, so the reference stays valid when the vector grows.
  TOVTable& Table(const char* className) {
    auto& table = tables.emplace_back(std::make_unique<TOVTable>());
    table->SetTransaction(m_transaction);
    table->SetTableName(QString::fromLatin1(className));
    return *table;
  }
  TOVTable& Detail(const char* className, TOVTable& master, const char* index) {
    TOVTable& table = Table(className);
    table.SetMasterSource(SourceOf(master));
    table.SetIndexName(QString::fromLatin1(index));
    return table;
  }
  TDataSource* SourceOf(TOVTable& table) {
    // Made without an owner, the source belongs to the vector alone.
    auto& source = sources.emplace_back(std::make_unique<TDataSource>(nullptr));
    source->SetDataSet(&table);
    return source.get();
  }
  // Narrows a table to the records whose field equals the value, through a filter with a single
  // exact-match node.
  static void FilterOn(TOVTable& table, const QString& field, const OleVariant& value) {
    TOVFilter filter(nullptr);
    TOVFieldFilterNode* node = filter.Add();
    node->SetFieldName(field);
    node->Operator = ovapicoEqual;
    node->ExactMatch = true;
    node->SetFieldValue(value);
    table.SetFilter(filter);
  }

  IOVTransaction* m_transaction;
  // Sources before tables: a table goes before the sources over it.
  std::vector<std::unique_ptr<TDataSource>> sources;
  std::vector<std::unique_ptr<TOVTable>> tables;
  TOVTable* classes = nullptr;
  TOVTable* values = nullptr;
  TOVTable* transitions = nullptr;
  TOVTable* resources = nullptr;
  TOVTable* overrides = nullptr;
  TOVTable* valueOverrides = nullptr;
  TOVTable* transitionOverrides = nullptr;
};
