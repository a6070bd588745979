// The dispatch table: names without regard to case, fixed and automatic ids,
// gets, puts, out parameters and failures as error info.

#include <gtest/gtest.h>

#include "platform/com/SafeCall.h"
#include "ScriptTestObject.h"

TEST(DispatchTable, NamesIdsAndCalls) {
  ComPtr<IDispatch> d(new TTestDispatch);
  const QString names[] = {QStringLiteral("value"), QStringLiteral("ADD"), QStringLiteral("nope")};
  int32_t ids[3];
  // One unknown name makes the whole call answer DISP_E_UNKNOWNNAME, yet the other ids are still
  // filled in and the unknown slot gets DISPID_UNKNOWN.
  EXPECT_EQ(d->GetIDsOfNames(GUID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  // Value is registered without an id, so the table numbers it itself; Add keeps the fixed id 7
  // from its registration.
  EXPECT_EQ(ids[0], 201);
  EXPECT_EQ(ids[1], 7);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);

  OleVariant args[2] = {OleVariant(2), OleVariant(3)};
  OleVariant result;
  ASSERT_EQ(d->Invoke(7, GUID_NULL, 0, DISPATCH_METHOD, args, 2, &result), S_OK);
  EXPECT_EQ(result.ToInteger(), 5);
  // Add's body still reads Arg(1) when one argument is passed; the failure comes back as a result
  // code, not as a C++ exception.
  EXPECT_EQ(d->Invoke(7, GUID_NULL, 0, DISPATCH_METHOD, args, 1, &result), DISP_E_EXCEPTION);
  EXPECT_EQ(d->Invoke(999, GUID_NULL, 0, DISPATCH_METHOD, args, 0, &result), DISP_E_MEMBERNOTFOUND);
  // Add has no put.
  EXPECT_EQ(d->Invoke(7, GUID_NULL, 0, DISPATCH_PROPERTYPUT, args, 1, &result), DISP_E_MEMBERNOTFOUND);

  OleVariant put[1] = {OleVariant("x")};
  ASSERT_EQ(d->Invoke(ids[0], GUID_NULL, 0, DISPATCH_PROPERTYPUT, put, 1, nullptr), S_OK);
  ASSERT_EQ(d->Invoke(ids[0], GUID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK);
  EXPECT_EQ(result.ToString(), QStringLiteral("x"));

  const QString fail = QStringLiteral("Fail");
  int32_t failId;
  ASSERT_EQ(d->GetIDsOfNames(GUID_NULL, &fail, 1, 0, &failId), S_OK);
  EXPECT_EQ(d->Invoke(failId, GUID_NULL, 0, DISPATCH_METHOD, nullptr, 0, &result), DISP_E_EXCEPTION);
  // The exception thrown in Fail's body travels as error info: its text becomes the description
  // and the member's name the source.
  const std::optional<TErrorInfo> info = TakeErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->description, QStringLiteral("the object failed"));
  EXPECT_EQ(info->source, QStringLiteral("Fail"));
}
