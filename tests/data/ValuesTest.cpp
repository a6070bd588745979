// Field values, arguments, database errors and string lists.

#include <gtest/gtest.h>

#include "tests/data/DataFixture.h"
#include "tests/data/ProxyDoubles.h"

namespace {

// Checks the objects the data layer hands out through interfaces: field values, arguments, local
// and server errors, and string lists. Most tests build an object directly and need no database.
// The server error test alone runs on DataFixture, because it needs an error that a transaction
// has really recorded. ComPtr holds each object, and Query asks it for its other interfaces.
TEST(ValuesTest, AValueIsNullWhenEmptyOrNull) {
  ComPtr<IOVFieldValue> value(new TOVFieldValue(OA_TYPE_INTEGER, false));
  EXPECT_EQ(value->Get_FieldType(), OA_TYPE_INTEGER);
  EXPECT_FALSE(value->Get_IsArray());
  EXPECT_TRUE(value->Get_IsNull());
  EXPECT_TRUE(VarIsEmpty(value->Get_Value()));
  value->Set_Value(OleVariant::Null());
  EXPECT_TRUE(value->Get_IsNull());
  // Zero is a real value: only Empty and Null count as null here.
  value->Set_Value(int32_t(0));
  EXPECT_FALSE(value->Get_IsNull());
  value->Clear();
  EXPECT_TRUE(VarIsEmpty(value->Get_Value()));
}

TEST(ValuesTest, ArrayElementsAreReadOnlyFromOneDimensionalArraysOfArrayValues) {
  ComPtr<IOVFieldValue> scalar(new TOVFieldValue(OA_TYPE_INTEGER, false));
  ComPtr<IOVFieldValue> array(new TOVFieldValue(OA_TYPE_RECORD_ID, true));
  const OleVariant items = VarArrayOf({int32_t(4), int32_t(5)});
  scalar->Set_Value(items);
  array->Set_Value(items);
  // Both objects hold the same two elements. The scalar answers 0 because of the false array flag
  // it was created with, not because of its content.
  EXPECT_EQ(scalar->Get_ArrayCount(), 0);
  EXPECT_TRUE(VarIsEmpty(scalar->Get_ArrayValue(1))) << "no error for a scalar";
  EXPECT_EQ(array->Get_ArrayCount(), 2);
  EXPECT_EQ(array->Get_ArrayValue(1).ToInteger(), 5);

  // The bounds come in pairs, 0..1 by 0..1. With four elements in two dimensions the count is
  // still 0, neither 2 nor 4.
  array->Set_Value(VarArrayCreate({0, 1, 0, 1}, varVariant));
  EXPECT_EQ(array->Get_ArrayCount(), 0) << "two dimensions";
  array->Set_Value(int32_t(3));
  EXPECT_TRUE(VarIsEmpty(array->Get_ArrayValue(0)));
}

TEST(ValuesTest, AddValueAppendsToArrayArgumentsOnly) {
  ComPtr<IOVArgument> scalar(new TOVArgument(OA_TYPE_STRING, true, QStringLiteral("Class"), false));
  // The call on a scalar is dropped without an error, so the argument is still null afterwards.
  scalar->AddValue(QStringLiteral("BOSite"));
  EXPECT_TRUE(scalar->Get_IsNull());
  EXPECT_TRUE(scalar->Get_IsMandatory());
  EXPECT_EQ(scalar->Get_Description(), QStringLiteral("Class"));

  ComPtr<IOVArgument> records(new TOVArgument(OA_TYPE_INDEX, false, QStringLiteral("Records"), true));
  for (int32_t id : {21, 22, 30}) records->AddValue(id);
  ASSERT_EQ(records->Get_ArrayCount(), 3);
  EXPECT_EQ(records->Get_Value(), VarArrayOf({21, 22, 30}));
  EXPECT_EQ(records->Get_Value().ArrayLowBound(1), 0);
  EXPECT_FALSE(records->Get_IsMandatory());

  const ComPtr<IOVFieldValue> asValue = records.Query<IOVFieldValue>();
  ASSERT_TRUE(asValue);
  EXPECT_EQ(asValue->Get_FieldType(), OA_TYPE_INDEX);
  // Pointers to two interfaces of one object may differ in address, so identity is compared
  // instead of the pointers.
  EXPECT_TRUE(IdentityOf(asValue.get()) == IdentityOf(records.get()));
  EXPECT_TRUE(records.Query<IDispatch>());
}

TEST(ValuesTest, LocalErrorsKeepTheirArguments) {
  ComPtr<IOVLocalDBError> none(new TOVLocalDBError(COVMsgFieldMustHaveValue, 1, OleVariant::Null()));
  EXPECT_EQ(none->Get_Arguments()->Get_Count(), 0);
  EXPECT_EQ(ComPtr<IOVLocalDBError>(new TOVLocalDBError(1, 1, OleVariant()))->Get_Arguments()->Get_Count(), 0);

  // This array runs from 1 to 2 while the string list counts from 0: element 1 becomes string 0,
  // and the integer 5 in element 2 becomes the text "5" at index 1.
  OleVariant arguments = VarArrayCreate({1, 2}, varVariant);
  arguments.PutElement(1, QStringLiteral("Code"));
  arguments.PutElement(2, int32_t(5));
  ComPtr<IOVLocalDBError> error(new TOVLocalDBError(COVMsgFieldMustHaveValue, 2, arguments));
  EXPECT_EQ(error->Get_RscStringID(), COVMsgFieldMustHaveValue);
  EXPECT_EQ(error->Get_Severity(), 2);
  const ComPtr<IOVStringList> texts = error->Get_Arguments();
  // Drops the test's reference to the error before reading, so the list must live on through the
  // reference in texts.
  error.Reset();
  ASSERT_EQ(texts->Get_Count(), 2) << "the list stays readable after its error";
  EXPECT_EQ(texts->Get_Strings(0), QStringLiteral("Code"));
  EXPECT_EQ(texts->Get_Strings(1), QStringLiteral("5"));
}

TEST(ValuesTest, StringListsOverNoListAreEmpty) {
  ComPtr<IOVStringList> none(new TOVStringList(nullptr));
  EXPECT_EQ(none->Get_Count(), 0);
  EXPECT_TRUE(none->Get_Strings(3).isEmpty());
  none->Append(QStringLiteral("lost"));
  EXPECT_EQ(none->Get_Count(), 0);

  ComPtr<IOVStringList> list = NewStringList({QStringLiteral("a")});
  list->Append(QStringLiteral("Größe"));
  EXPECT_EQ(list->Get_Count(), 2);
  EXPECT_EQ(list->Get_Strings(1), QStringLiteral("Größe"));
  EXPECT_TRUE(list.Query<IDispatch>()) << "a dual interface";
}

using ServerErrorTest = DataFixture;

TEST_F(ServerErrorTest, AServerErrorIsWordedByTheSession) {
  // With neither a session nor a record the object falls back to severity 1, COVAPIUndefined and
  // an empty text.
  ComPtr<IOVServerDBError> unknown(new TOVServerDBError(nullptr, nullptr));
  EXPECT_EQ(unknown->Get_Severity(), 1);
  EXPECT_EQ(unknown->Get_ErrorCode(), COVAPIUndefined);
  EXPECT_TRUE(unknown->Get_Text().isEmpty());

  CreateDatabase(QStringLiteral("plan01"));
  const OAHandle session = RawSession();
  const OAHandle transaction = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, W(u""));
  const OAHandle group = OAGetObject(transaction, 20);
  ASSERT_EQ(OADestroyObject(group), OA_DELETE_REFUSED) << "the sites still refer to it";
  // The refused delete leaves the object in place, so its handle still has to be released.
  OAReleaseObject(group);
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(transaction, &count);
  ASSERT_GE(count, 1);
  // Copies the record, so the checks below do not depend on the array that the API returned.
  const OAError recorded = errors[0];

  ComPtr<TTestProxy> sessionProxy(new TTestProxy(QStringLiteral("session"), nullptr));
  sessionProxy->Set_Handle(session);
  ComPtr<IOVServerDBError> error(new TOVServerDBError(sessionProxy.get(), &recorded));
  EXPECT_EQ(error->Get_ErrorCode(), OA_DELETE_REFUSED);
  EXPECT_EQ(error->Get_Severity(), recorded.severity);
  EXPECT_FALSE(error->Get_Text().isEmpty());
  EXPECT_EQ(error->Get_Text(), ConvertAPIStringToWideString(OAFormatError(session, &recorded, 1)));
  EXPECT_TRUE(error.Query<IOVDBError>());
  // Released last, after the error has been worded and compared.
  OAReleaseTransaction(transaction);
}

}  // namespace
