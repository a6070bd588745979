// The setup class model: change states of both layers, the lookups by code
// and the deletion of values with the transitions to them.

#include <gtest/gtest.h>

#include <functional>

#include "pickers/OVSetupClass_O.h"

namespace {

// A class with values A and B, read as a load would.
struct LoadedClass {
  // Loading keeps the new objects in the normal state, as if read from the database. Both values
  // are made before the transitions, since a transition to a code without a value throws.
  LoadedClass() {
    setupClass.Loading = true;
    a = setupClass.AddSetupValue();
    a->SetCode("A");
    b = setupClass.AddSetupValue();
    b->SetCode("B");
    ab = a->AddValueTransitionTo("B");
    ab->SetDuration(60);
    bb = b->AddValueTransitionTo("B");
    setupClass.Loading = false;
  }
  // The class owns the values and transitions; the pointers below only refer to them and are
  // invalid once a value is freed.
  TOVSetupClass setupClass;
  TOVSetupValue* a;
  TOVSetupValue* b;
  TOVValueTransition* ab;
  TOVValueTransition* bb;
};

TEST(SetupClassTest, ChangesMoveStatesByTheRulesOfEachLayer) {
  // The loading flag is what the class starts with; a case may switch it again inside run.
  struct Case {
    const char* name;
    bool loading;
    // Makes the object, changes it and answers its state.
    std::function<TOVDataState(TOVSetupClass&)> run;
    TOVDataState expected;
  };
  const auto loadedTransition = [](TOVSetupClass& c) {
    c.Loading = true;
    TOVSetupValue* a = c.AddSetupValue();
    a->SetCode("A");
    TOVValueTransition* t = a->AddValueTransitionTo("A");
    // Loading ends only after the transition exists, so it starts out normal and the next change
    // makes it dirty.
    c.Loading = false;
    return t;
  };
  // Shared by two cases: the same steps end in inserted when the class is not loading and in
  // normal when it is.
  const auto newTransitionChanged = [](TOVSetupClass& c) {
    TOVSetupValue* a = c.AddSetupValue();
    a->SetCode("A");
    TOVValueTransition* t = a->AddValueTransitionTo("A");
    t->SetDuration(5);
    return t->State;
  };
  // The layers differ on new objects: a new transition stays inserted when it is changed, while a
  // new value turns dirty.
  const std::vector<Case> cases = {
      {"loaded transition, SetDuration", false,
       [&](TOVSetupClass& c) { auto* t = loadedTransition(c); t->SetDuration(5); return t->State; }, ovdsDirty},
      {"new transition, SetDuration", false, newTransitionChanged, ovdsInserted},
      {"transition while loading, SetDuration", true, newTransitionChanged, ovdsNormal},
      {"new value, SetDefaultDurationFrom", false,
       [](TOVSetupClass& c) { TOVSetupValue* a = c.AddSetupValue(); a->SetDefaultDurationFrom(3); return a->State; },
       ovdsDirty},
      {"class, SetDefaultDuration", false, [](TOVSetupClass& c) { c.SetDefaultDuration(3); return c.State; },
       ovdsDirty},
      {"class while loading, SetDefaultDuration", true,
       [](TOVSetupClass& c) { c.SetDefaultDuration(3); return c.State; }, ovdsNormal},
      {"class override without record, SetDefaultDuration", false,
       [](TOVSetupClass& c) {
         c.Loading = true;
         TOVSetupClassOverride o(&c);
         c.Loading = false;
         o.SetDefaultDuration(900);
         return o.State;
       },
       ovdsInserted},
      {"class override with record, SetDefaultDuration", false,
       [](TOVSetupClass& c) {
         c.Loading = true;
         TOVSetupClassOverride o(&c);
         // The bookmark is the only difference from the case before, and it turns the result from
         // inserted to dirty: with it the override counts as having a record to update.
         o.Bookmark = "1";
         c.Loading = false;
         o.SetDefaultDuration(900);
         return o.State;
       },
       ovdsDirty},
      {"new value override", false,
       [](TOVSetupClass& c) {
         c.AddSetupValue()->SetCode("A");
         TOVSetupClassOverride o(&c);
         // The override object ends with the lambda, so the state is handed out by value and no
         // pointer into it escapes.
         return o.AddSetupValueOverride("A")->State;
       },
       ovdsInserted},
      {"value override while loading, SetDefaultDurationTo", true,
       [](TOVSetupClass& c) {
         c.AddSetupValue()->SetCode("A");
         TOVSetupClassOverride o(&c);
         TOVSetupValueOverride* v = o.AddSetupValueOverride("A");
         v->SetDefaultDurationTo(4);
         return v->State;
       },
       ovdsNormal},
      {"loaded value override, SetDefaultDurationTo", false,
       [](TOVSetupClass& c) {
         c.Loading = true;
         c.AddSetupValue()->SetCode("A");
         TOVSetupClassOverride o(&c);
         TOVSetupValueOverride* v = o.AddSetupValueOverride("A");
         // The flag is switched on the class alone, yet the value override obeys it: made while it
         // was on, it is normal, and the change after this line makes it dirty.
         c.Loading = false;
         v->SetDefaultDurationTo(4);
         return v->State;
       },
       ovdsDirty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh class, so no state carries over from the one before.
    TOVSetupClass setupClass;
    setupClass.Loading = c.loading;
    EXPECT_EQ(c.run(setupClass), c.expected);
  }
}

TEST(SetupClassTest, LookupsAreCaseSensitiveAndIgnoreDeletedObjects) {
  LoadedClass loaded;
  EXPECT_EQ(loaded.setupClass.GetSetupValuesByCode("A"), loaded.a);
  EXPECT_EQ(loaded.setupClass.GetSetupValuesByCode("a"), nullptr);
  EXPECT_EQ(loaded.a->GetValueTransitionsTo("b"), nullptr);
  EXPECT_EQ(loaded.a->GetValueTransitionsTo("B"), loaded.ab);
  try {
    // The pair A to B already exists, so this must throw; if it does not, FAIL ends the test.
    loaded.a->AddValueTransitionTo("B");
    FAIL() << "a second transition A to B";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Transition already exists!");
  }
  try {
    loaded.a->AddValueTransitionTo("C");
    FAIL() << "a transition to no value";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Setup values should not be nil");
  }
  // A deleted transition stays beside the new one until it is saved.
  loaded.a->DeleteValueTransition("B");
  EXPECT_EQ(loaded.ab->State, ovdsDeleted);
  TOVValueTransition* again = loaded.a->AddValueTransitionTo("B");
  EXPECT_EQ(again->State, ovdsInserted);
  // The count includes the deleted transition, 1 deleted + 1 new = 2, whereas the lookup passes
  // over the deleted one and finds the new one.
  EXPECT_EQ(loaded.a->GetValueTransitionCount(), 2);
  EXPECT_EQ(loaded.a->GetValueTransitionsTo("B"), again);
}

TEST(SetupClassTest, DeletingAValueMarksItAndTheTransitionsToIt) {
  LoadedClass loaded;
  // Two transitions lead to B, one from A and one from B itself, and both are marked along with
  // the value.
  loaded.setupClass.DeleteSetupValue(loaded.b);
  EXPECT_EQ(loaded.b->State, ovdsDeleted);
  EXPECT_EQ(loaded.ab->State, ovdsDeleted);
  EXPECT_EQ(loaded.bb->State, ovdsDeleted);
  EXPECT_EQ(loaded.a->GetValueTransitionsTo("B"), nullptr);
  EXPECT_EQ(loaded.setupClass.GetSetupValuesByCode("B"), nullptr);
  // Losing a transition does not count as a change to the value it starts from.
  EXPECT_EQ(loaded.a->State, ovdsNormal);
  // Freeing takes the transitions to the value with it.
  TOVSetupValue* b = loaded.b;
  // The pointer is taken by reference and set to null, so a local copy is passed. The pointers in
  // loaded to B and its transitions must not be used after this.
  loaded.setupClass.FreeSetupValue(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(loaded.setupClass.GetSetupValueCount(), 1);
  EXPECT_EQ(loaded.a->GetValueTransitionCount(), 0);
  // Clear brings the class back to its starting point: no values, normal state and the invalid
  // duration as default.
  loaded.setupClass.Clear();
  EXPECT_EQ(loaded.setupClass.GetSetupValueCount(), 0);
  EXPECT_EQ(loaded.setupClass.State, ovdsNormal);
  EXPECT_EQ(loaded.setupClass.DefaultDuration(), COVSetupInvalidDuration);
}

TEST(SetupClassTest, AnUnsavedTransitionOverrideGoesAtOnceASavedOneIsMarked) {
  LoadedClass loaded;
  // Declared after the class it refers to, the override is destroyed before it.
  TOVSetupClassOverride classOverride(&loaded.setupClass);
  TOVSetupValueOverride* a = classOverride.AddSetupValueOverride("A");
  TOVSetupValueOverride* b = classOverride.AddSetupValueOverride("B");
  EXPECT_EQ(classOverride.GetSetupValueOverridesByCode("B"), b);
  // The target must have an override of its own for the transition to point at, hence the one for
  // B above.
  a->AddValueTransitionTo("B")->SetDuration(30);
  EXPECT_THROW(a->AddValueTransitionTo("B"), Exception);
  a->DeleteValueTransition("B");
  EXPECT_EQ(a->GetValueTransitionCount(), 0);
  TOVValueTransitionOverride* saved = a->AddValueTransitionTo("B");
  // Setting the state by hand makes the transition look loaded. Deleting it now leaves it in the
  // list, marked, where the inserted one before was removed at once.
  saved->State = ovdsNormal;
  a->DeleteValueTransition("B");
  ASSERT_EQ(a->GetValueTransitionCount(), 1);
  EXPECT_EQ(saved->State, ovdsDeleted);
  // An override of no value and a transition override without a target are
  // looked up without reading through them.
  TOVSetupValueOverride* none = classOverride.AddSetupValueOverride("Z");
  EXPECT_EQ(none->SetupValue(), nullptr);
  EXPECT_EQ(none->Code(), "");
  EXPECT_EQ(classOverride.GetSetupValueOverridesByCode(""), nullptr);
  // An override for Z was added above, but it has no setup value, so the new transition ends up
  // without a target and the lookup by code does not return it.
  TOVValueTransitionOverride* lost = b->AddValueTransitionTo("Z");
  EXPECT_EQ(lost->ToOverride(), nullptr);
  EXPECT_EQ(b->GetValueTransitionsTo("Z"), nullptr);
  classOverride.DeleteSetupValueOverride(b);
  EXPECT_EQ(b->State, ovdsDeleted);
  EXPECT_EQ(classOverride.GetSetupValueOverridesByCode("B"), nullptr);
}

}  // namespace
