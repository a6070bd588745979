// The interpreter: each construct as a (script, call -> result or error) row.

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include "platform/script/ScriptControl.h"
#include "ScriptTestObject.h"

namespace {

// "Long:5", "String:ab", "Empty", "Null", "Array(1,2)": a result as the rows write it.
QString Describe(const OleVariant& v) {
  // Arrays are handled before the switch because an array's type number carries an array flag and
  // would match none of the cases. Elements are described by the same function, so each shows its
  // own type, and an empty array, whose high bound lies below its low bound, gives "Array()".
  if (v.IsArray()) {
    QStringList items;
    for (int32_t i = v.ArrayLowBound(1); i <= v.ArrayHighBound(1); ++i) items << Describe(v.GetElement(i));
    return QStringLiteral("Array(%1)").arg(items.join(u','));
  }
  // The names are those the script language uses, not those of the constants: varSmallint is its
  // 16-bit Integer and varInteger its 32-bit Long. A row thus checks the type as well as the
  // value; 32767 + 1 has to come out as "Long:32768".
  switch (v.VarType()) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("Integer:") + v.ToString();
    case varInteger: return QStringLiteral("Long:") + v.ToString();
    case varDouble: return QStringLiteral("Double:") + v.ToString();
    case varBoolean: return QStringLiteral("Boolean:") + v.ToString();
    case varOleStr: return QStringLiteral("String:") + v.ToString();
    case varDate: return QStringLiteral("Date:") + v.ToString();
    case varByte: return QStringLiteral("Byte:") + v.ToString();
    // An object variable that holds no object has the same type as one that does, so only the
    // pointer tells Nothing from an object.
    case varDispatch: return v.ToDispatch() ? QStringLiteral("Object") : QStringLiteral("Nothing");
    default: return QStringLiteral("Type%1:").arg(v.VarType()) + v.ToString();
  }
}

// Runs F() of a module "Test" holding code; the result, or "Error <line>: <message>".
QString RunF(const QString& code, std::vector<OleVariant> args = {}, int64_t budget = 100000) {
  // A control of its own for each call, so no variable, procedure or error state passes from one
  // script to the next.
  TScriptControl control;
  control.SetStatementBudget(budget);
  // The last argument, false, keeps the object's members out of the global names: scripts have to
  // write Obj.Foo. LateBoundGetsPutsAndCalls shows the other setting.
  control.AddObject(QStringLiteral("Obj"), ComPtr<IDispatch>(new TTestDispatch), false);
  // Covers both AddCode and Run, so syntax errors and run-time errors come back in the same form.
  // Any other exception type leaves this function and fails the test that called it.
  try {
    TScriptModule& m = control.AddModule(QStringLiteral("Test"));
    m.AddCode(code);
    return Describe(m.Run(QStringLiteral("F"), args));
  } catch (const EScriptError& e) {
    // Uses Description, which is the bare message; Message would add the module and the line once
    // more.
    return QStringLiteral("Error %1: %2").arg(e.Line()).arg(e.Description());
  }
}

// Holds plain pointers and owns nothing. The text must outlive the check, which string literals
// do; text put together at run time needs care.
struct TRow {
  const char* code;
  const char* expected;
};

void CheckRows(const std::vector<TRow>& rows) {
  for (const TRow& row : rows) {
    // Names the script in a failure message. The check itself does not stop the loop, so one bad
    // row does not hide the rows after it.
    SCOPED_TRACE(row.code);
    EXPECT_EQ(RunF(QString::fromUtf8(row.code)).toStdString(), std::string(row.expected));
  }
}

}  // namespace

const std::vector<TRow> kStatementRows = {
    {"Function F()\n F = 1 + 2\nEnd Function", "Integer:3"},
    {"Function f()\n f = 40000 + 1\nEnd Function", "Long:40001"},
    {"Function F()\n F = 32767 + 1\nEnd Function", "Long:32768"},
    {"Function F()\n Dim a, b\n a = 7: b = 2\n F = a / b & \"|\" & a \\ b & \"|\" & a Mod b & \"|\" & 2 ^ 3\nEnd Function",
     "String:3.5|3|1|8"},
    {"Function F()\n F = -2 ^ 2\nEnd Function", "Double:-4"},
    {"Function F()\n F = 1 + 2 * 3 - 4 / 2\nEnd Function", "Double:5"},
    {"Const K = 10\nFunction F()\n F = K * 2\nEnd Function", "Integer:20"},
    {"Const K = -3, S = \"x\"\nFunction F()\n F = K & S\nEnd Function", "String:-3x"},
    {"Dim counter\nSub Bump()\n counter = counter + 1\nEnd Sub\nFunction F()\n Bump: Bump\n Call Bump()\n F = counter\nEnd Function",
     "Integer:3"},
    {"Sub Twice(ByRef x)\n x = x * 2\nEnd Sub\nFunction F()\n Dim v\n v = 4\n Twice v\n F = v\nEnd Function", "Integer:8"},
    {"Sub Twice(x)\n x = x * 2\nEnd Sub\nFunction F()\n Dim v\n v = 4\n Twice v\n F = v\nEnd Function", "Integer:8"},
    {"Sub Twice(ByVal x)\n x = x * 2\nEnd Sub\nFunction F()\n Dim v\n v = 4\n Twice v\n F = v\nEnd Function", "Integer:4"},
    {"Function Sq(n)\n Sq = n * n\nEnd Function\nFunction F()\n F = Sq(Sq(3))\nEnd Function", "Integer:81"},
    {"Function Fact(n)\n If n <= 1 Then\n  Fact = 1\n Else\n  Fact = n * Fact(n - 1)\n End If\nEnd Function\n"
     "Function F()\n F = Fact(10)\nEnd Function",
     "Long:3628800"},
    {"Function F()\n Dim x\n x = 5\n If x > 7 Then\n F = \"big\"\n ElseIf x > 3 Then\n F = \"mid\"\n Else\n F = \"small\"\n End If\nEnd Function",
     "String:mid"},
    {"Function F()\n If 1 = 2 Then F = \"a\" Else F = \"b\"\nEnd Function", "String:b"},
    {"Function F()\n If True Then F = \"a\": F = F & \"c\"\nEnd Function", "String:ac"},
    {"Function F()\n Dim s\n Select Case 3\n Case 1, 2\n s = \"low\"\n Case 3, 4\n s = \"three\"\n Case Else\n s = \"other\"\n End Select\n F = s\nEnd Function",
     "String:three"},
    {"Function F()\n Select Case \"z\"\n Case \"a\": F = 1\n Case Else: F = 2\n End Select\nEnd Function", "Integer:2"},
    {"Function F()\n Dim i, s\n For i = 1 To 5\n s = s & i\n Next\n F = s & \"/\" & i\nEnd Function", "String:12345/6"},
    {"Function F()\n Dim i, s\n For i = 10 To 1 Step -3\n s = s & i & \",\"\n Next i\n F = s\nEnd Function",
     "String:10,7,4,1,"},
    {"Function F()\n Dim i, s\n For i = 0 To 1 Step 0.5\n s = s & i & \";\"\n Next\n F = s\nEnd Function",
     "String:0;0.5;1;"},
    {"Function F()\n Dim i\n For i = 1 To 100\n If i = 7 Then Exit For\n Next\n F = i\nEnd Function", "Integer:7"},
    {"Function F()\n Dim x, t\n For Each x In Array(1, 2, 3)\n t = t + x\n Next\n F = t\nEnd Function", "Integer:6"},
    {"Function F()\n Dim n\n Do While n < 5\n n = n + 1\n Loop\n F = n\nEnd Function", "Integer:5"},
    {"Function F()\n Dim n\n Do Until n >= 3\n n = n + 1\n Loop\n F = n\nEnd Function", "Integer:3"},
    {"Function F()\n Dim n\n n = 10\n Do\n n = n + 1\n Loop While n < 5\n F = n\nEnd Function", "Integer:11"},
    {"Function F()\n Dim n\n Do\n n = n + 1\n If n = 4 Then Exit Do\n Loop\n F = n\nEnd Function", "Integer:4"},
    {"Function F()\n Dim n\n Do\n n = n + 2\n Loop Until n > 5\n F = n\nEnd Function", "Integer:6"},
    {"Function F()\n Dim n\n While n < 3\n n = n + 1\n Wend\n F = n\nEnd Function", "Integer:3"},
    {"Function F()\n F = 1\n Exit Function\n F = 2\nEnd Function", "Integer:1"},
    {"Dim log\nSub S()\n log = \"a\"\n Exit Sub\n log = \"b\"\nEnd Sub\nFunction F()\n S\n F = log\nEnd Function", "String:a"},
    {"Function F()\n Dim a(2)\n a(0) = \"x\": a(2) = \"z\"\n F = a(0) & a(1) & a(2) & UBound(a) & LBound(a)\nEnd Function",
     "String:xz20"},
    {"Function F()\n Dim a()\n ReDim a(1)\n a(1) = 5\n ReDim Preserve a(3)\n F = UBound(a) & \":\" & a(1)\nEnd Function",
     "String:3:5"},
    {"Function F()\n Dim m(1, 2)\n m(1, 2) = 9\n F = m(1, 2) + UBound(m, 2)\nEnd Function", "Long:11"},
    {"Function F()\n F = Array(\"a\", 1)\nEnd Function", "Array(String:a,Integer:1)"},
    {"Function F()\n F = IsEmpty(Empty) & IsNull(Null) & IsNull(Empty) & IsEmpty(x)\nEnd Function",
     "String:TrueTrueFalseTrue"},
    {"Function F()\n F = Null + 1\nEnd Function", "Null"},
    {"Function F()\n F = \"a\" & Null\nEnd Function", "String:a"},
    {"Function F()\n F = (Null = Null)\nEnd Function", "Null"},
    {"Function F()\n If Null Then F = 1 Else F = 2\nEnd Function", "Integer:2"},
    {"Function F()\n F = Not True Or (1 < 2 And \"b\" > \"a\")\nEnd Function", "Boolean:True"},
    {"Function F()\n F = (True Xor True) & (5 And 3) & (False Eqv False) & (True Imp False)\nEnd Function",
     "String:False1TrueFalse"},
    {"Function F()\n F = (\"10\" + 5) & \"|\" & (\"10\" & 5) & \"|\" & (\"a\" + \"b\")\nEnd Function", "String:15|105|ab"},
    {"Function F()\n Dim o\n Set o = Nothing\n F = o Is Nothing\nEnd Function", "Boolean:True"},
    {"Function F()\n Dim o\n Set o = Obj\n F = (o Is Obj) And Not (o Is Nothing)\nEnd Function", "Boolean:True"},
    {"Option Explicit\nFunction F()\n Dim x\n x = 1\n F = x\nEnd Function", "Integer:1"},
    {"Function F()\n ' a comment\n Rem another\n F = \"it's\" ' trailing\nEnd Function", "String:it's"},
    {"Function F()\n F = 1 + _\n   2\nEnd Function", "Integer:3"},
    {"function f()\n DIM X\n x = 3\n F = X\nEND FUNCTION", "Integer:3"},
    {"Function F()\n F = &HFF + &H10\nEnd Function", "Integer:271"},
    {"Function F()\n F = \"say \"\"hi\"\"\"\nEnd Function", "String:say \"hi\""},
};

// The loop rows also fix how loops end. After For i = 1 To 5 the counter is 6, while Exit For
// leaves it at 7 where it was. A condition after Loop is tested once the body has run, so a loop
// starting from 10 with While n < 5 still reaches 11.
TEST(ScriptInterpreter, StatementsAndOperators) { CheckRows(kStatementRows); }

// Halves round to the even neighbour: CLng(2.5) + CLng(3.5) is 2 + 4, so with 42 the sum is 48. In
// the InStr row + binds before &, so the parts are 3, 13, 0 and 4. VarType of an array is 8192 +
// 12 = 8204, written after the 8 of a string. A month added to 31 January stops at 28 February,
// and DateDiff by month counts month boundaries, so 31 January to 1 February is 1. The MsgBox row
// has to stay last, because BuiltInFunctions cuts off the final row.
const std::vector<TRow> kFunctionRows = {
    {"Function F()\n F = Mid(\"abcdef\", 2, 3) & Mid(\"abc\", 2) & Left(\"abc\", 2) & Right(\"abc\", 1)\nEnd Function",
     "String:bcdbcabc"},
    {"Function F()\n F = InStr(\"hello\", \"l\") & InStr(3, \"hello\", \"l\") + 10 & InStr(\"a\", \"z\") & InStrRev(\"hello\", \"l\")\nEnd Function",
     "String:3130" "4"},
    {"Function F()\n F = InStr(1, \"ABC\", \"b\", 1)\nEnd Function", "Long:2"},
    {"Function F()\n F = Len(\"abc\") & UCase(\"a\") & LCase(\"B\") & \"[\" & Trim(\"  x \") & \"]\" & LTrim(\" y\") & RTrim(\"z \")\nEnd Function",
     "String:3Ab[x]yz"},
    {"Function F()\n F = Join(Split(\"a,b,c\", \",\"), \"-\") & UBound(Split(\"\", \",\"))\nEnd Function", "String:a-b-c-1"},
    {"Function F()\n F = Replace(\"aXbX\", \"X\", \"-\") & Space(2) & String(3, \"z\") & StrReverse(\"ab\")\nEnd Function",
     "String:a-b-  zzzba"},
    {"Function F()\n F = Chr(65) & Asc(\"a\") & StrComp(\"a\", \"b\") & StrComp(\"A\", \"a\", 1)\nEnd Function", "String:A97-10"},
    {"Function F()\n F = CLng(\"42\") + CLng(2.5) + CLng(3.5)\nEnd Function", "Long:48"},
    {"Function F()\n F = CInt(\"7\") & CDbl(\"1.5\") & CStr(12) & CBool(1) & CBool(0)\nEnd Function", "String:71.512TrueFalse"},
    {"Function F()\n F = Int(-2.5) & Fix(-2.5) & Abs(-3) & Sgn(-4) & Round(2.5) & Round(3.14159, 2)\nEnd Function",
     "String:-3-23-123.14"},
    {"Function F()\n F = IsNumeric(\"12\") & IsNumeric(\"x\") & IsArray(Array()) & IsObject(Obj) & IsDate(\"2026-01-31\")\nEnd Function",
     "String:TrueFalseTrueTrueTrue"},
    {"Function F()\n F = TypeName(1) & TypeName(\"\") & TypeName(Nothing) & TypeName(Null) & VarType(\"s\") & VarType(Array())\nEnd Function",
     "String:IntegerStringNothingNull88204"},
    {"Function F()\n F = Hex(255) & Sqr(16)\nEnd Function", "String:FF4"},
    {"Function F()\n Dim d\n d = DateSerial(2026, 1, 31)\n F = Year(d) & \"-\" & Month(DateAdd(\"m\", 1, d)) & \"-\" & Day(DateAdd(\"m\", 1, d))\nEnd Function",
     "String:2026-2-28"},
    {"Function F()\n F = DateDiff(\"d\", #2026-01-01#, #2026-03-01#) & \"|\" & DateDiff(\"m\", #2026-01-31#, #2026-02-01#)\nEnd Function",
     "String:59|1"},
    {"Function F()\n Dim d\n d = DateAdd(\"h\", 30, #2026-01-01#)\n F = Day(d) & \" \" & Hour(d) & \" \" & Weekday(#2026-12-27#)\nEnd Function",
     "String:2 6 1"},
    {"Function F()\n F = DateSerial(2026, 14, 1) = #2027-02-01#\nEnd Function", "Boolean:True"},
    {"Function F()\n F = MsgBox(\"Hello\", vbYesNo, \"Title\")\nEnd Function", "Integer:6"},
};

TEST(ScriptInterpreter, BuiltInFunctions) {
  // MsgBox goes to the control's handler (the service installs the modal-dialog hook there).
  TScriptControl control;
  QString seen;
  // The handler's return value becomes the script's result, here 6 as an Integer. It writes to
  // seen by reference, so that variable has to outlive the calls to Run.
  control.SetMessageBoxHandler([&](const QString& prompt, int buttons, const QString& title) {
    seen = QStringLiteral("%1|%2|%3").arg(prompt).arg(buttons).arg(title);
    return 6;
  });
  TScriptModule& m = control.AddModule(QStringLiteral("M"));
  m.AddCode(QStringLiteral("Function F()\n F = MsgBox(\"Hello\", vbYesNo, \"Title\")\nEnd Function"));
  std::vector<OleVariant> none;
  // The script declares F and is run as "f": procedure names are found without regard to case.
  EXPECT_EQ(Describe(m.Run(QStringLiteral("f"), none)), QStringLiteral("Integer:6"));
  EXPECT_EQ(seen, QStringLiteral("Hello|4|Title"));

  // Leaves out the last row, the MsgBox one, since RunF installs no message box handler; the code
  // above has already checked that call.
  std::vector<TRow> rows(kFunctionRows.begin(), kFunctionRows.end() - 1);
  CheckRows(rows);
}

const std::vector<TRow> kErrorRows = {
    {"Sub F()\n Dim x\n x = 1\n", "Error 4: Expected 'End Sub'"},
    {"Function F()\n F = 1\nEnd Sub", "Error 3: Expected 'End Function'"},
    {"Sub F()\n If 1 Then\n x = 1\nEnd Sub", "Error 4: Expected 'End If'"},
    {"Sub F()\n For i = 1 To 2\nEnd Sub", "Error 3: Expected 'Next'"},
    {"Sub F()\n x = \"abc\nEnd Sub", "Error 2: Unterminated string constant"},
    {"Sub F()\n x = 1 +\nEnd Sub", "Error 2: Expected expression"},
    {"Sub F()\n x = 1 2\nEnd Sub", "Error 2: Expected end of statement"},
    {"Sub F()\n x = 1 $ 2\nEnd Sub", "Error 2: Invalid character"},
    {"Const K = Foo()\nSub F()\nEnd Sub", "Error 1: Expected literal constant"},
    {"x = 1\nSub F()\nEnd Sub", "Error 1: Executable statement outside a procedure is not allowed"},
    {"Sub F()\nEnd Sub\nMsgBox \"hi\"", "Error 3: Executable statement outside a procedure is not allowed"},
    {"Dim a\nDim a\nSub F()\nEnd Sub", "Error 2: Name redefined: 'a'"},
    {"Option Explicit\nSub F()\n x = 1\nEnd Sub", "Error 3: Variable is undefined: 'x'"},
    {"Option Explicit\nFunction F()\n F = y + 1\nEnd Function", "Error 3: Variable is undefined: 'y'"},
    {"Function F()\n F = \"a\" * 2\nEnd Function", "Error 2: Type mismatch"},
    {"Function F()\n F = CLng(\"x\")\nEnd Function", "Error 2: Type mismatch"},
    {"Function F()\n F = Nope(1)\nEnd Function", "Error 2: Type mismatch: 'Nope'"},
    {"Function F()\n F = Obj.Foo\nEnd Function", "Error 2: Object doesn't support this property or method: 'Foo'"},
    {"Function F()\n Obj.Bar 1, 2\nEnd Function", "Error 2: Object doesn't support this property or method: 'Bar'"},
    {"Function F()\n Dim a(2)\n F = a(3)\nEnd Function", "Error 3: Subscript out of range"},
    {"Function F()\n F = UBound(Array(1), 2)\nEnd Function", "Error 2: Subscript out of range"},
    {"Function F()\n F = 1 / 0\nEnd Function", "Error 2: Division by zero"},
    {"Function F()\n F = 5 Mod 0\nEnd Function", "Error 2: Division by zero"},
    {"Function F()\n Dim o\n F = o.Name\nEnd Function", "Error 3: Object required: 'Name'"},
    {"Function F()\n Set x = 5\nEnd Function", "Error 2: Object required"},
    {"Function F()\n F = CLng(Null)\nEnd Function", "Error 2: Invalid use of Null"},
    {"Function F()\n F = Mid(\"abc\", 0)\nEnd Function", "Error 2: Invalid procedure call or argument"},
    {"Sub G(a)\nEnd Sub\nFunction F()\n G 1, 2\nEnd Function", "Error 4: Wrong number of arguments or invalid property assignment: 'G'"},
    {"Function F()\n F = Len(\"a\", \"b\")\nEnd Function", "Error 2: Wrong number of arguments or invalid property assignment: 'len'"},
    {"Function F()\n F = Obj.Fail()\nEnd Function", "Error 2: the object failed"},
    {"Function F()\n Err.Raise 1234, \"src\", \"custom text\"\nEnd Function", "Error 2: custom text"},
    {"Function F()\n F = 32767 * 100000 * 100000 * 1E300 * 1E300\nEnd Function", "Error 2: Overflow"},
};

TEST(ScriptInterpreter, ErrorsCarryLineAndMessage) {
  CheckRows(kErrorRows);
  // The module's name comes with the message.
  TScriptControl control;
  TScriptModule& m = control.AddModule(QStringLiteral("Startup"));
  try {
    m.AddCode(QStringLiteral("Sub A()\n\n x = (1\nEnd Sub"));
    FAIL() << "no syntax error";
  } catch (const EScriptError& e) {
    EXPECT_EQ(e.Module(), QStringLiteral("Startup"));
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Message(), QStringLiteral("Expected ')' (module Startup, line 3)"));
  }
  // A failed AddCode adds nothing: the module keeps what it had.
  m.AddCode(QStringLiteral("Sub Keep()\nEnd Sub"));
  // Lost is complete and correct, but it came in the same text as the broken Bad. The text is
  // taken as a whole or not at all, so the count stays at 1.
  EXPECT_THROW(m.AddCode(QStringLiteral("Sub Lost()\nEnd Sub\nSub Bad(\nEnd Sub")), EScriptError);
  EXPECT_EQ(m.ProcedureCount(), 1);
  EXPECT_TRUE(m.HasProcedure(QStringLiteral("KEEP")));
}

TEST(ScriptInterpreter, OnErrorResumeNextSetsErr) {
  CheckRows({
      {"Function F()\n On Error Resume Next\n x = 1 / 0\n F = Err.Number & \":\" & Err.Description\nEnd Function",
       "String:11:Division by zero"},
      {"Function F()\n On Error Resume Next\n Err.Raise 513, \"me\", \"mine\"\n F = Err.Number & Err.Source & Err.Description\nEnd Function",
       "String:513memine"},
      {"Function F()\n On Error Resume Next\n x = 1 / 0\n Err.Clear\n F = Err.Number\nEnd Function", "Long:0"},
      {"Function F()\n On Error Resume Next\n x = 1 / 0\n F = \"went on\"\nEnd Function", "String:went on"},
      {"Function F()\n On Error Resume Next\n x = 1 / 0\n On Error GoTo 0\n F = Err.Number\n y = 1 / 0\nEnd Function",
       "Error 6: Division by zero"},
      // An error inside a called procedure without its own handler ends that
      // procedure; the caller goes on with its next statement.
      {"Dim t\nSub Inner()\n t = t & \"a\"\n x = 1 / 0\n t = t & \"b\"\nEnd Sub\n"
       "Function F()\n On Error Resume Next\n Inner\n F = t & Err.Number\nEnd Function",
       "String:a11"},
      {"Function F()\n On Error Resume Next\n F = Obj.Missing\n F = Err.Number\nEnd Function", "Long:438"},
      {"Function F()\n On Error Resume Next\n Obj.Fail\n F = Err.Description & \"|\" & Err.Source\nEnd Function",
       "String:the object failed|Fail"},
  });
}

TEST(ScriptInterpreter, LateBoundGetsPutsAndCalls) {
  TScriptControl control;
  // The test keeps its own pointer to this object so that it can read, after the run, what the
  // script stored in it.
  ComPtr<TTestDispatch> object(new TTestDispatch);
  control.AddObject(QStringLiteral("Thing"), ComPtr<IDispatch>(object.get()), false);
  // Added with true, so its members can be used without a name in front: Add(3, 4) in the script
  // calls this object.
  control.AddObject(QStringLiteral("App"), ComPtr<IDispatch>(new TTestDispatch), true);
  TScriptModule& m = control.AddModule(QStringLiteral("M"));
  m.AddCode(QStringLiteral(
      "Function F()\n"
      " Thing.Value = \"v\"\n"
      " thing.item(2) = 40\n"
      " Dim l, r\n"
      " Thing.Split2 \"xyz\", l, r\n"
      " F = Thing.Value & Thing.Item(2) + Thing.Add(1, 1) & l & r & Thing.Self.Add(2, 3) & Add(3, 4)\n"
      " Value = 9\n"
      "End Function"));
  std::vector<OleVariant> none;
  // The parts are "v", then 40 + 2 = 42 because + binds before &, then "xyz" from the two
  // variables that Split2 filled, then 5 and 7. The object and its members are also found when
  // written in lower case.
  EXPECT_EQ(Describe(m.Run(QStringLiteral("F"), none)), QStringLiteral("String:v42xyz57"));
  // The script ends with a bare Value = 9. Thing was added without global members, so its own
  // value must still be "v".
  EXPECT_EQ(object->value.ToString(), QStringLiteral("v"));
  EXPECT_EQ(object->items[2].ToInteger(), 40);
}

TEST(ScriptInterpreter, RunPassesArgumentsAndWritesBackByRef) {
  TScriptControl control;
  TScriptModule& m = control.AddModule(QStringLiteral("M"));
  m.AddCode(QStringLiteral("Sub S(a, ByVal b)\n a = a & \"!\"\n b = 0\nEnd Sub\nFunction Count2()\n Count2 = 2\nEnd Function"));
  // Run takes the arguments by reference and writes back into this vector. Parameter a is by
  // reference and comes back as "hi!"; b is ByVal, so the 5 stays although the script sets it to
  // 0.
  std::vector<OleVariant> args{OleVariant("hi"), OleVariant(int32_t(5))};
  EXPECT_TRUE(m.Run(QStringLiteral("s"), args).IsEmpty());
  EXPECT_EQ(args[0].ToString(), QStringLiteral("hi!"));
  EXPECT_EQ(args[1].ToInteger(), 5);
  // One argument is too many for Count2, which takes none. An unknown procedure name raises the
  // same exception type.
  std::vector<OleVariant> wrong{OleVariant(1)};
  EXPECT_THROW(m.Run(QStringLiteral("Count2"), wrong), EScriptError);
  EXPECT_THROW(m.Run(QStringLiteral("Missing"), wrong), EScriptError);
  EXPECT_EQ(m.ProcedureCount(), 2);
  // Procedures are numbered from 1 in the order of their definition and keep the spelling of the
  // script.
  EXPECT_EQ(m.ProcedureName(1), QStringLiteral("S"));
  EXPECT_EQ(m.ProcedureName(2), QStringLiteral("Count2"));
}

TEST(ScriptInterpreter, ModulesShareTheGlobalModuleOnly) {
  TScriptControl control;
  // Code added to the control itself goes into the module "Global", whose variables and functions
  // the other modules can use by name.
  control.AddCode(QStringLiteral("Dim shared\nFunction Twice(n)\n Twice = n * 2\nEnd Function"));
  TScriptModule& a = control.AddModule(QStringLiteral("A"));
  TScriptModule& b = control.AddModule(QStringLiteral("B"));
  a.AddCode(QStringLiteral("Dim own\nSub SetIt()\n shared = Twice(21)\n own = 1\nEnd Sub\nFunction OwnA()\n OwnA = own\nEnd Function"));
  // Option Explicit is what makes ReadOwn fail. Without it, own would be a new empty variable in B
  // and the call would return Empty instead of raising an error.
  b.AddCode(QStringLiteral("Option Explicit\nFunction Read()\n Read = shared\nEnd Function\nFunction ReadOwn()\n ReadOwn = own\nEnd Function"));
  std::vector<OleVariant> none;
  // A stores Twice(21) = 42 in the global variable, and B then reads the same variable.
  a.Run(QStringLiteral("SetIt"), none);
  EXPECT_EQ(b.Run(QStringLiteral("Read"), none).ToInteger(), 42);
  EXPECT_EQ(a.Run(QStringLiteral("OwnA"), none).ToInteger(), 1);
  EXPECT_THROW(b.Run(QStringLiteral("ReadOwn"), none), EScriptError);  // A's variable is A's
  // The global module counts too and comes first, ahead of A and B.
  EXPECT_EQ(control.ModuleCount(), 3);
  EXPECT_EQ(control.Module(1).Name(), QStringLiteral("Global"));
  EXPECT_EQ(control.FindModule(QStringLiteral("b")), &b);
  // The search ignores case unless told otherwise, and "b" does not match "B" exactly. Adding "a"
  // below is refused for the same reason: A already has that name.
  EXPECT_EQ(control.FindModule(QStringLiteral("b"), Qt::CaseSensitive), nullptr);
  EXPECT_THROW(control.AddModule(QStringLiteral("a")), EInvalidArgument);
  // Leaves just the global module, now without procedures, so the references a and b must not be
  // used from here on.
  control.Reset();
  EXPECT_EQ(control.ModuleCount(), 1);
  EXPECT_EQ(control.GlobalModule().ProcedureCount(), 0);
  EXPECT_THROW(control.SetLanguage(QStringLiteral("JScript")), EInvalidArgument);
}

TEST(ScriptInterpreter, StatementBudgetStopsEndlessLoops) {
  // The third script calls itself without end and may reach the stack limit before the budget, so
  // either message will do. The fourth shows that On Error Resume Next cannot swallow the stop.
  for (const char* code : {"Sub F()\n Do\n Loop\nEnd Sub", "Sub F()\n Dim n\n While True\n n = n + 1\n Wend\nEnd Sub",
                           "Sub F()\n F\nEnd Sub", "Sub F()\n On Error Resume Next\n Do\n x = 1 / 0\n Loop\nEnd Sub"}) {
    SCOPED_TRACE(code);
    const QString result = RunF(QString::fromUtf8(code), {}, 5000);
    EXPECT_TRUE(result.startsWith(QStringLiteral("Error ")) &&
                (result.contains(QStringLiteral("more than 5000 statements")) || result.contains(QStringLiteral("Out of stack space"))))
        << result.toStdString();
  }
  // The loop has no statements inside, so its turns themselves must count against the budget.
  EXPECT_EQ(RunF(QStringLiteral("Sub F()\n Do\n Loop\nEnd Sub"), {}, 5000),
            QStringLiteral("Error 2: Script stopped: more than 5000 statements were run"));
  // The budget is per run: two runs of 3000 statements each pass a budget of 5000.
  TScriptControl control;
  control.SetStatementBudget(5000);
  TScriptModule& m = control.AddModule(QStringLiteral("M"));
  m.AddCode(QStringLiteral("Sub F()\n Dim i\n For i = 1 To 1000\n i = i\n Next\nEnd Sub"));
  std::vector<OleVariant> none;
  EXPECT_NO_THROW(m.Run(QStringLiteral("F"), none));
  EXPECT_NO_THROW(m.Run(QStringLiteral("F"), none));
}

// Eval and Execute run their text in this interpreter, which knows no way out either.
TEST(ScriptInterpreter, NoWayOutOfTheScript) {
  // The doubled quotes in the Eval entry are the script's way to write a quote inside a string.
  // These names are unknown to the interpreter and fail just as the undefined Nope does in the
  // error table.
  for (const char* name : {"CreateObject(\"WScript.Shell\")", "GetObject(\"x\")",
                           "Eval(\"CreateObject(\"\"WScript.Shell\"\")\")"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(RunF(QStringLiteral("Function F()\n F = %1\nEnd Function").arg(QLatin1String(name)))
                    .startsWith(QStringLiteral("Error 2: Type mismatch")));
  }
  EXPECT_EQ(RunF(QStringLiteral("Function F()\n Execute \"Set o = GetObject(\"\"x\"\")\"\nEnd Function")),
            QStringLiteral("Error 1: Type mismatch: 'GetObject'"));
  EXPECT_EQ(RunF(QStringLiteral("Function F()\n F = Eval(\"2 * 21\")\nEnd Function")), QStringLiteral("Integer:42"));
  // The executed text falls under the module's Option Explicit, so it cannot bring in an
  // undeclared variable.
  EXPECT_EQ(RunF(QStringLiteral("Option Explicit\nFunction F()\n Execute \"x = 1\"\nEnd Function")),
            QStringLiteral("Error 1: Variable is undefined: 'x'"));
}

// Every prefix of the table's scripts gives a result or an error, never a crash.
TEST(ScriptInterpreter, EveryPrefixParsesOrFailsCleanly) {
  std::vector<const TRow*> rows;
  // The rows are kept as pointers into the constant tables, which do not change while the test
  // runs.
  for (const auto* table : {&kStatementRows, &kFunctionRows, &kErrorRows})
    for (const TRow& row : *table) rows.push_back(&row);
  int runs = 0;
  for (const TRow* row : rows) {
    const QString code = QString::fromUtf8(row->code);
    // Goes from the empty text up to and including the full script, so the table's complete
    // scripts are run here again.
    for (qsizetype n = 0; n <= code.size(); ++n) {
      // The small budget bounds the time that a cut script can take. An exception other than
      // EScriptError would pass through RunF and fail the test.
      const QString result = RunF(code.left(n), {}, 2000);
      EXPECT_FALSE(result.isEmpty());
      if (!result.startsWith(QStringLiteral("Error"))) ++runs;
    }
  }
  // Guards the test itself: if everything came back as an error, the loop would still pass without
  // having run a script to its end.
  EXPECT_GT(runs, 0);
}

// Where the interpreter once gave other results than the language reference.
TEST(ScriptInterpreter, ResultsAsTheLanguageReferenceGivesThem) {
  // The parameter has no ByVal, so Inc changes the caller's variable. The rows below use that to
  // tell an argument passed by reference from one passed as a value.
  const char* inc = "Sub Inc(x)\n x = x + 1\nEnd Sub\n";
  // Two rows point into temporary strings, which live until this whole call ends; storing the rows
  // in a variable first would leave those pointers dangling. In Inc (n) the parentheses make the
  // argument a value, so n stays 1, whereas the element a(0) goes by reference and becomes 6.
  // Replace from position 2 also drops what lies before it, so "aaa" gives "ba". With Monday as
  // day 1, Sunday 27 December is day 7. Leaving S by Exit Sub clears the error it had passed over,
  // so the caller reads 0.
  CheckRows({
      {"Function F()\n F = Replace(\"aaa\", \"a\", \"b\", 2, 1)\nEnd Function", "String:ba"},
      {"Function F()\n F = Join(Split(\"a,b,c\", \",\", 2), \"|\")\nEnd Function", "String:a|b,c"},
      {"Function F()\n F = Weekday(#2026-12-27#, vbMonday)\nEnd Function", "Integer:7"},
      {(std::string(inc) + "Function F()\n n = 1\n Inc (n)\n F = n\nEnd Function").c_str(), "Integer:1"},
      {(std::string(inc) + "Function F()\n Dim a(1)\n a(0) = 5\n Inc a(0)\n F = a(0)\nEnd Function").c_str(), "Integer:6"},
      {"Function F()\n Dim a()\n F = UBound(a)\nEnd Function", "Error 3: Subscript out of range"},
      {"Function F()\n F = IsNumeric(\"&H10\") & CLng(\"&H10\")\nEnd Function", "String:True16"},
      {"Sub S(a, b)\nEnd Sub\nFunction F()\n S(1, 2)\nEnd Function", "Error 4: Cannot use parentheses when calling a Sub"},
      {"Function F()\n F = CStr(1.2E17) & \" \" & 1E-05\nEnd Function", "String:1.2E+17 1E-05"},
      {"Function F()\n On Error Resume Next\n x = 1 / 0\n F = Err.Number & \" \" & Err.Source\nEnd Function",
       "String:11 Microsoft VBScript runtime error"},
      {"Function F()\n On Error Resume Next\n x = Obj.Missing\n F = Err.Description\nEnd Function",
       "String:Object doesn't support this property or method"},
      {"Sub S()\n On Error Resume Next\n x = 1 / 0\n Exit Sub\nEnd Sub\nFunction F()\n On Error Resume Next\n S\n F = Err.Number\nEnd Function",
       "Long:0"},
      {"Class Thing\n Public V\n Public Property Get Twice\n  Twice = V * 2\n End Property\nEnd Class\n"
       "Function F()\n Dim c\n Set c = New Thing\n c.V = 4\n F = c.Twice\nEnd Function",
       "Integer:8"},
      {"Class Thing\n Public V\nEnd Class\nFunction F()\n Set c = New Thing\n With c\n  .V = 3\n  F = .V\n End With\nEnd Function",
       "Integer:3"},
      {"Function F()\n Dim a(1)\n a(0) = 1\n Erase a\n F = IsEmpty(a(0)) & Oct(8)\nEnd Function", "String:True10"},
  });
}
