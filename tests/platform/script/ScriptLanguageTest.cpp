// The language as its reference defines it: one table per chapter, each row a
// short script and what it prints through Echo (an error that stops the
// script prints "Error <number>: <text>"). Every expected output was worked
// out by hand from the language reference.

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include "platform/script/ScriptControl.h"
#include "platform/script/ScriptHost.h"

namespace {

// The script's Echo lines, one per line; an error that stops it comes last.
QString RunScript(const QString& code) {
  // Each call builds a control of its own, so globals, procedures and classes that one script
  // defines can't reach the next row. Rows can therefore reuse names such as Thing or S and can
  // count on a fresh starting state.
  TScriptControl control;
  // A cap on executed statements, needed above all by the prefix test: the row ending in "Loop
  // While n < 5", cut right after "Loop", is a loop with no exit condition, and it has to end with
  // an error instead of hanging the run.
  control.SetStatementBudget(100000);
  QStringList lines;
  // The rows call Echo bare, without WScript in front of it. The trailing true adds the object's
  // members to the script's global names; without it only WScript.Echo would resolve. The lambda
  // appends to lines by reference, so output made before an error is kept.
  control.AddObject(QStringLiteral("WScript"), NewScriptEchoObject([&](const QString& line) { lines << line; }), true);
  try {
    // Syntax errors and run-time errors both arrive as EScriptError: "x = (1" ends in the handler
    // below with 1006 just as 1 / 0 does with 11. An exception of another type isn't caught here
    // and reaches the test itself.
    control.ExecuteStatement(code);
  } catch (const EScriptError& e) {
    // The language's text, without the name a message adds (": 'x'").
    QString text = e.Description();
    // The pattern is anchored at the end and needs a colon and a space before the quote. "Variable
    // is undefined: 'y'" thus becomes "Variable is undefined", while "Expected ')'" keeps its
    // quoted bracket.
    text.remove(QRegularExpression(QStringLiteral(": '[^']*'$")));
    lines << QStringLiteral("Error %1: %2").arg(e.Number()).arg(text);
  }
  // Joining puts a newline between lines but none after the last, so expected outputs have no
  // trailing newline. A script that echoes nothing and doesn't fail gives an empty string.
  return lines.join(u'\n');
}

// Both members point at string literals, which live as long as the program, so a row owns nothing
// and copies cheaply.
struct TCase {
  // UTF-8 source with \n between script lines. A quote inside a script string is doubled for the
  // script and then escaped again for C++.
  const char* script;
  // Compared character for character. One Echo with several arguments gives one line with single
  // spaces between the values; separate Echo calls are separated by \n.
  const char* output;
};

void CheckCases(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    // Adds the script to the message of a failure inside this iteration. Without it the report
    // would show two outputs but not which row produced them.
    SCOPED_TRACE(c.script);
    // EXPECT, not ASSERT, so one wrong row doesn't hide the rows after it. Both sides are
    // std::string so that contents are compared, not pointers.
    EXPECT_EQ(RunScript(QString::fromUtf8(c.script)).toStdString(), std::string(c.output));
  }
}

}  // namespace

// The number in Dim is the highest index, not a count: Dim a(2) has elements 0 to 2, and an empty
// Array() has UBound -1. Arrays with fixed and with dynamic bounds differ throughout: ReDim fails
// with 10 on a fixed one, and Erase empties a fixed array's elements but keeps its bounds (UBound
// stays 2), while a dynamic one loses its storage and UBound then fails with 9. ReDim without
// Preserve drops the old values.
const std::vector<TCase> kVariablesAndArrays = {
    {"Dim a(2)\na(0) = \"x\"\nEcho UBound(a), LBound(a), IsEmpty(a(1)), a(0)", "2 0 True x"},
    {"Dim a()\nOn Error Resume Next\nn = UBound(a)\nEcho Err.Number, IsArray(a)", "9 True"},
    {"Dim a()\nEcho UBound(a)", "Error 9: Subscript out of range"},
    {"Dim a()\nReDim a(2)\na(2) = 5\nReDim Preserve a(4)\nEcho UBound(a), a(2), IsEmpty(a(4))", "4 5 True"},
    {"Dim a()\nReDim a(2)\na(1) = 1\nReDim a(3)\nEcho UBound(a), IsEmpty(a(1))", "3 True"},
    {"Dim a(1)\nReDim a(3)", "Error 10: This array is fixed or temporarily locked"},
    {"Dim a(2)\na(1) = 7\nErase a\nEcho UBound(a), IsEmpty(a(1))", "2 True"},
    {"Dim a()\nReDim a(2)\nErase a\nEcho UBound(a)", "Error 9: Subscript out of range"},
    {"Dim m(1, 2)\nm(1, 2) = \"z\"\nEcho UBound(m, 1), UBound(m, 2), m(1, 2)", "1 2 z"},
    {"Echo VarType(Array()), UBound(Array()), UBound(Array(1, 2))", "8204 -1 1"},
    {"Dim a(1)\nEcho a(2)", "Error 9: Subscript out of range"},
    {"Option Explicit\nDim x\nx = 1\ny = 2", "Error 500: Variable is undefined"},
    {"Const K = 5, S = \"s\"\nEcho K * 2 & S", "10s"},
    {"Dim x\nx = 5\nEcho TypeName(x), TypeName(40000), TypeName(1.5), TypeName(\"s\"), TypeName(Empty), TypeName(Null)",
     "Integer Long Double String Empty Null"},
    {"Dim x\nEcho IsEmpty(x), VarType(x), TypeName(Nothing), VarType(\"s\"), VarType(True)", "True 0 Nothing 8 11"},
};
TEST(ScriptLanguage, VariablesAndArrays) { CheckCases(kVariablesAndArrays); }

const std::vector<TCase> kOperatorsPrecedenceAndTypes = {
    {"Echo 2 + 3 * 4, (2 + 3) * 4, 2 ^ 3 ^ 2, -2 ^ 2", "14 20 64 -4"},
    {"Echo 7 \\ 2, 7 Mod 3, -7 \\ 2, -7 Mod 3, 10 / 4, 5.5 \\ 2", "3 1 -3 -1 2.5 3"},
    {"Echo 2 * 3 Mod 4, 10 - 4 Mod 3, 8 \\ 3 * 2", "2 9 1"},
    {"Echo 1 + 2 & 3, \"5\" + 3, \"5\" & 3, \"a\" + \"b\"", "33 8 53 ab"},
    {"Echo 5 > 3 And 2 > 1, Not 0, 6 And 3, 6 Or 3, 6 Xor 3, Not 1 = 2", "True -1 2 7 5 True"},
    {"Echo True Eqv False, False Imp True, True Imp False", "False True False"},
    {"Echo 32767 + 1, TypeName(32767 + 1), TypeName(2147483647 + 1), TypeName(1 + 1.5)", "32768 Long Double Double"},
    {"Echo IsNull(Null + 1), IsNull(Null & \"\"), IsNull(Null = Null)", "True False True"},
    {"Echo 1 = 1.0, \"abc\" < \"abd\", \"B\" < \"a\"", "True True True"},
    {"Echo &HFF, &H10 + 1, &HFFFF", "255 17 -1"},
    {"Echo 1 / 0", "Error 11: Division by zero"},
    {"Echo 5 Mod 0", "Error 11: Division by zero"},
    {"Echo \"a\" * 2", "Error 13: Type mismatch"},
    {"Dim o\nSet o = Nothing\nEcho o Is Nothing, IsObject(o)", "True True"},
    {"Set x = 5", "Error 424: Object required"},
};
TEST(ScriptLanguage, OperatorsPrecedenceAndTypes) { CheckCases(kOperatorsPrecedenceAndTypes); }

// The value of the counter after the loop is part of what is checked. A For that runs out leaves
// it one step past the last pass: 1, 4, 7, 10, then 13. One whose body never runs leaves the start
// value, 3, and Exit For leaves the current one, 7. A condition after Loop is tested only once the
// body has run, so n goes from 10 to 11 although 11 < 5 is false.
const std::vector<TCase> kControlFlow = {
    {"Let x = 3\nEcho x\nStop\nEcho x + 1", "3\n4"},
    {"If 0 Then\n Echo \"a\"\nElseIf 2 Then\n Echo \"b\"\nElse\n Echo \"c\"\nEnd If", "b"},
    {"If 1 = 2 Then Echo \"a\" Else Echo \"b\" : Echo \"c\"", "b\nc"},
    {"Select Case 5\nCase 1, 2\n Echo \"a\"\nCase 4, 5, 6\n Echo \"b\"\nCase Else\n Echo \"c\"\nEnd Select", "b"},
    {"Select Case \"z\"\nCase \"a\"\n Echo 1\nCase Else\n Echo 2\nEnd Select", "2"},
    {"For i = 1 To 10 Step 3\n s = s & i & \",\"\nNext\nEcho s, i", "1,4,7,10, 13"},
    {"For i = 3 To 1\n Echo i\nNext\nEcho \"none\", i", "none 3"},
    {"For i = 10 To 1 Step -4\n Echo i\nNext", "10\n6\n2"},
    {"For Each x In Array(1, 2, 3)\n t = t + x\nNext\nEcho t", "6"},
    {"For Each x In y\nNext", "Error 451: Object not a collection"},
    {"n = 0\nDo\n n = n + 1\n If n = 3 Then Exit Do\nLoop\nEcho n", "3"},
    {"Do Until n >= 4\n n = n + 2\nLoop\nEcho n", "4"},
    {"n = 10\nDo\n n = n + 1\nLoop While n < 5\nEcho n", "11"},
    {"i = 0\nWhile i < 3\n i = i + 1\nWend\nEcho i", "3"},
    {"For i = 1 To 100\n If i = 7 Then Exit For\nNext\nEcho i", "7"},
};
TEST(ScriptLanguage, ControlFlow) { CheckCases(kControlFlow); }

// In the first row "Inc n" raises n to 2. "Inc (n)" passes the value of an expression, so n stays
// 2. In "Call Inc(n)" the brackets belong to the call, the variable itself is passed and n becomes
// 3. Inside a function its bare name on the left of an assignment is the result, while the name
// with arguments is a recursive call, as Fact(n - 1) shows.
const std::vector<TCase> kProceduresAndArgumentPassing = {
    // A variable goes by reference; in parentheses of its own, by value.
    {"Sub Inc(x)\n x = x + 1\nEnd Sub\nn = 1\nInc n\nEcho n\nInc (n)\nEcho n\nCall Inc(n)\nEcho n", "2\n2\n3"},
    {"Sub Inc(x)\n x = x + 1\nEnd Sub\nDim a(1)\na(0) = 5\nInc a(0)\nEcho a(0)\nCall Inc(a(0))\nEcho a(0)", "6\n7"},
    {"Sub Inc(ByVal x)\n x = x + 1\nEnd Sub\nn = 1\nInc n\nEcho n", "1"},
    {"Function AddOne(x)\n x = x + 1\n AddOne = x\nEnd Function\nn = 1\nr = AddOne(n)\nEcho n, r\nr = AddOne((n))\nEcho n, r",
     "2 2\n2 3"},
    {"Sub S(a, b)\nEnd Sub\nS(1, 2)", "Error 1044: Cannot use parentheses when calling a Sub"},
    {"Sub S(a, b)\n Echo a + b\nEnd Sub\nS 1, 2\nCall S(3, 4)", "3\n7"},
    {"Sub S(a)\nEnd Sub\nS 1, 2", "Error 450: Wrong number of arguments or invalid property assignment"},
    {"Function F(x)\n F = x * 2\nEnd Function\nEcho F(F(3))", "12"},
    {"Function Fact(n)\n If n <= 1 Then\n  Fact = 1\n Else\n  Fact = n * Fact(n - 1)\n End If\nEnd Function\nEcho Fact(6)",
     "720"},
    {"Sub S()\n Echo \"a\"\n Exit Sub\n Echo \"b\"\nEnd Sub\nS", "a"},
    {"Function F()\n F = 1\n Exit Function\n F = 2\nEnd Function\nEcho F()", "1"},
    {"Dim g\nSub SetG()\n g = 5\n Dim l\n l = 1\nEnd Sub\nSetG\nEcho g, IsEmpty(l)", "5 True"},
};
TEST(ScriptLanguage, ProceduresAndArgumentPassing) { CheckCases(kProceduresAndArgumentPassing); }

// Object lifetime is checked through the order of the lines. In the first row Class_Initialize
// echoes "open" during New, the balance goes 0, 10, 15 through Property Let, and Set a = Nothing
// drops the last reference, so "closed Ann" must come before "end". Tracer does the same for a
// local: "gone" comes when Use returns, before "back". In the row with Exit Property, c.V = -1
// leaves before the assignment, so M2 still gives 5.
const std::vector<TCase> kClasses = {
    {"Class Account\n"
     " Private m_balance\n"
     " Public Owner\n"
     " Private Sub Class_Initialize\n  m_balance = 0\n  Echo \"open\"\n End Sub\n"
     " Private Sub Class_Terminate\n  Echo \"closed \" & Owner\n End Sub\n"
     " Public Property Get Balance\n  Balance = m_balance\n End Property\n"
     " Public Property Let Balance(v)\n  If v < 0 Then Err.Raise 5\n  m_balance = v\n End Property\n"
     " Public Sub Deposit(n)\n  Me.Balance = Me.Balance + n\n End Sub\n"
     "End Class\n"
     "Dim a\nSet a = New Account\na.Owner = \"Ann\"\na.Deposit 10\na.Balance = a.Balance + 5\n"
     "Echo a.Balance, TypeName(a), IsObject(a)\nSet a = Nothing\nEcho \"end\"",
     "open\n15 Account True\nclosed Ann\nend"},
    {"Class Account\n Private m_balance\n Public Property Let Balance(v)\n  If v < 0 Then Err.Raise 5\n  m_balance = v\n"
     " End Property\nEnd Class\nSet a = New Account\na.Balance = -1",
     "Error 5: Invalid procedure call or argument"},
    {"Class Thing\n Private secret\n Public Sub Go\n End Sub\nEnd Class\nSet c = New Thing\nc.Go\nEcho c.secret",
     "Error 438: Object doesn't support this property or method"},
    {"Class Thing\n Private Sub Hidden\n End Sub\nEnd Class\nSet c = New Thing\nc.Hidden",
     "Error 438: Object doesn't support this property or method"},
    {"Class Box\n Private m_item\n Public Property Set Item(o)\n  Set m_item = o\n End Property\n"
     " Public Property Get Item\n  Set Item = m_item\n End Property\nEnd Class\n"
     "Set b = New Box\nSet b.Item = New Box\nEcho TypeName(b.Item), b.Item Is Nothing",
     "Box False"},
    {"Class Tracer\n Private Sub Class_Terminate\n  Echo \"gone\"\n End Sub\nEnd Class\n"
     "Sub Use()\n Dim t\n Set t = New Tracer\n Echo \"using\"\nEnd Sub\nUse\nEcho \"back\"",
     "using\ngone\nback"},
    {"Class Named\n Public Default Property Get Text\n  Text = \"dflt\"\n End Property\nEnd Class\n"
     "Set n = New Named\nEcho n & \"!\", n.Text",
     "dflt! dflt"},
    {"Class Point\n Public V\n Public Function Self()\n  Set Self = Me\n End Function\nEnd Class\n"
     "Set p = New Point\np.V = 3\nEcho p.Self.V, p.Self Is p",
     "3 True"},
    {"Class Counter\n Public Count\n Public Sub Add()\n  Count = Count + 1\n End Sub\n"
     " Public Property Get Twice\n  Twice = Count * 2\n End Property\nEnd Class\n"
     "Set a = New Counter\nSet b = New Counter\na.Add\na.Add\nb.Add\nEcho a.Count, b.Count, a.Twice",
     "2 1 4"},
    {"Class Stack\n Private items()\n Private n\n"
     " Private Sub Class_Initialize\n  n = 0\n  ReDim items(4)\n End Sub\n"
     " Public Sub Push(v)\n  items(n) = v\n  n = n + 1\n End Sub\n"
     " Public Function Pop()\n  n = n - 1\n  Pop = items(n)\n End Function\nEnd Class\n"
     "Set s = New Stack\ns.Push \"a\"\ns.Push \"b\"\nEcho s.Pop, s.Pop",
     "b a"},
    {"Class Thing\n Private m\n Public Property Get V\n  V = 1\n  Exit Property\n  V = 2\n End Property\n"
     " Public Property Let V(x)\n  If x < 0 Then Exit Property\n  m = x\n End Property\n"
     " Public Property Get M2\n  M2 = m\n End Property\nEnd Class\nSet c = New Thing\nc.V = 5\nc.V = -1\nEcho c.V, c.M2",
     "1 5"},
    {"Set x = New Missing", "Error 506: Class not defined"},
    {"Class Thing\nEnd Class\nSet c = New Thing\nc.Nope", "Error 438: Object doesn't support this property or method"},
    {"Class Thing\n Public V\nEnd Class\nSet c = New Thing\nWith c\n .V = 4\n Echo .V * 2\nEnd With", "8"},
};
TEST(ScriptLanguage, Classes) { CheckCases(kClasses); }

// Positions count from 1, and a start of 0 is error 5. Replace returns the text only from its
// start position on: from 2, "aaa" is "aa", and one replacement makes "ba". The limit of Split
// caps the number of pieces and leaves the rest unsplit in the last, hence "a" and "b,c,d".
// Comparison is by character code unless 1 is passed: "a" (97) sorts after "B" (66), giving 1, but
// before it when case is ignored, giving -1.
const std::vector<TCase> kStrings = {
    {"Echo Replace(\"aaa\", \"a\", \"b\", 2, 1)", "ba"},
    {"Echo Replace(\"abcabc\", \"b\", \"X\", 1, 1), Replace(\"AbAB\", \"b\", \"-\", 1, -1, 1), Replace(\"abc\", \"z\", \"y\")",
     "aXcabc A-A- abc"},
    {"Echo Join(Split(\"a,b,c,d\", \",\", 2), \"|\"), UBound(Split(\"a,b,c\", \",\", 1)), Split(\"aXbxc\", \"x\", -1, 1)(2)",
     "a|b,c,d 0 c"},
    {"Echo Join(Split(\"a b  c\"), \"|\"), UBound(Split(\"\"))", "a|b||c -1"},
    {"Echo Len(\"abc\"), Left(\"abc\", 2), Right(\"abc\", 2), Mid(\"abcdef\", 2, 3), Mid(\"abc\", 2), UCase(\"ab\"), LCase(\"AB\")",
     "3 ab bc bcd bc AB ab"},
    {"Echo InStr(\"hello\", \"l\"), InStr(4, \"hello\", \"l\"), InStrRev(\"hello\", \"l\"), InStr(1, \"ABC\", \"b\", 1), InStr(\"a\", \"z\")",
     "3 4 4 2 0"},
    {"Echo \"[\" & Trim(\"  x  \") & \"]\" & LTrim(\" y\") & RTrim(\"z \") & \"[\" & Space(2) & \"]\"", "[x]yz[  ]"},
    {"Echo StrReverse(\"abc\"), String(3, \"z\"), StrComp(\"a\", \"B\"), StrComp(\"a\", \"B\", 1), StrComp(\"a\", \"a\")",
     "cba zzz 1 -1 0"},
    {"Echo Asc(\"A\"), Chr(66), AscW(\"a\"), ChrW(67)", "65 B 97 C"},
    {"Echo Join(Filter(Array(\"apple\", \"banana\", \"cherry\"), \"an\"), \",\")", "banana"},
    {"Echo Join(Filter(Array(\"Apple\", \"berry\", \"grape\"), \"a\", False), \",\"), "
     "Join(Filter(Array(\"Apple\", \"berry\", \"grape\"), \"A\", True, 1), \",\")",
     "Apple,berry Apple,grape"},
    {"Echo \"say \"\"hi\"\"\", Len(vbCrLf), Asc(vbTab)", "say \"hi\" 2 9"},
    {"Echo Mid(\"abc\", 0)", "Error 5: Invalid procedure call or argument"},
};
TEST(ScriptLanguage, Strings) { CheckCases(kStrings); }

// Halves round to the even neighbour in CInt, CLng and Round: 2.5 gives 2 and 3.5 gives 4. Int
// goes down, Fix towards zero: -3 and -2 for -2.5. The width of Hex and Oct follows the type, so
// -1 is FFFF as an Integer and FFFFFFFF as a Long. RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 =
// 197121. The literal for Rnd holds only while a new control starts from the same seed, unaffected
// by Randomize in another script; Rnd(0) repeats the last number.
const std::vector<TCase> kNumbersAndConversions = {
    {"Echo CStr(1.2E17), 1E15, 123456789012345, 1E-05, 0.0001, 1 / 3", "1.2E+17 1E+15 123456789012345 1E-05 0.0001 0.333333333333333"},
    {"Echo 2.5E-3 * 2, -1.5E+20, CStr(1E+100), 1.5 & \"\"", "0.005 -1.5E+20 1E+100 1.5"},
    {"Echo IsNumeric(\"&H10\"), CLng(\"&H10\"), CInt(\"&O17\"), IsNumeric(\"12abc\"), IsNumeric(\" 12 \")", "True 16 15 False True"},
    {"Echo \"&H10\" + 1, CDbl(\"1.5\") + 1", "17 2.5"},
    {"Echo CInt(2.5), CInt(3.5), CLng(-2.5), Round(2.5), Round(2.567, 2)", "2 4 -2 2 2.57"},
    {"Echo Int(-2.5), Fix(-2.5), Abs(-3), Sgn(-4), Sgn(0)", "-3 -2 3 -1 0"},
    {"Echo Hex(255), Oct(8), Hex(-1), Hex(CLng(-1)), Oct(-1)", "FF 10 FFFF FFFFFFFF 177777"},
    {"Echo CBool(\"True\"), CBool(0), CStr(True), CBool(5)", "True False True True"},
    {"Echo Sqr(16), Exp(0), Log(1), Atn(0), Cos(0), Sin(0), Tan(0)", "4 1 0 0 1 0 0"},
    {"Echo Rnd, Rnd(0)", "0.7055475 0.7055475"},
    {"Randomize\nx = Rnd\nEcho x >= 0 And x < 1", "True"},
    {"Echo RGB(255, 0, 0), RGB(1, 2, 3), RGB(300, -1, 0), vbRed = RGB(255, 0, 0)", "255 197121 255 True"},
    {"Echo FormatCurrency(1234.5), FormatNumber(0.256, 1, 0), FormatNumber(-1234, 0, , -1)", "$1,234.50 .3 (1,234)"},
    {"Echo CLng(\"abc\")", "Error 13: Type mismatch"},
    {"Echo CInt(40000)", "Error 6: Overflow"},
    {"Echo CLng(Null)", "Error 94: Invalid use of Null"},
    {"Echo FormatNumber(1234.567, 2), FormatNumber(-0.5, 1), FormatPercent(0.25, 0), FormatNumber(1234.56, 0, , , 0)",
     "1,234.57 -0.5 25% 1235"},
};
TEST(ScriptLanguage, NumbersAndConversions) { CheckCases(kNumbersAndConversions); }

// Weekday numbers depend on the first day passed in: 2026-12-27 is a Sunday, so it is 1 by default
// and 7 when weeks start on Monday. Out-of-range parts carry over: month 14 of 2026 is February
// 2027, and day 0 of March is the last of February. DateAdd by a month instead clamps, January 31
// to February 28. Times are fractions of a day, so 06:00 times 4 is 1. Rows that read the clock
// test ranges only, as their values change from run to run.
const std::vector<TCase> kDates = {
    {"Echo Weekday(#2026-12-27#), Weekday(#2026-12-27#, vbMonday), Weekday(#2026-12-31#, 5), Weekday(#2026-12-31#, vbSunday)",
     "1 7 1 5"},
    {"Echo Year(#2026-03-15#), Month(#2026-03-15#), Day(#2026-03-15#)", "2026 3 15"},
    {"Echo Hour(#2026-01-01 13:45:30#), Minute(#2026-01-01 13:45:30#), Second(#2026-01-01 13:45:30#)", "13 45 30"},
    {"Echo DateDiff(\"d\", #2026-01-01#, #2026-03-01#), DateAdd(\"m\", 1, #2026-01-31#) = #2026-02-28#", "59 True"},
    {"Echo DatePart(\"q\", #2026-08-15#), DatePart(\"y\", #2026-02-01#), DatePart(\"w\", #2026-12-27#, vbMonday)", "3 32 7"},
    {"Echo MonthName(2), MonthName(2, True), WeekdayName(1), WeekdayName(1, True, vbMonday)", "February Feb Sunday Mon"},
    {"Echo DateSerial(2026, 14, 1) = #2027-02-01#, TimeSerial(25, 0, 0) > 1, DateSerial(2026, 3, 0) = #2026-02-28#",
     "True True True"},
    {"Echo IsDate(\"2026-01-31\"), IsDate(\"nope\"), DateValue(#2026-01-31 10:00#) = #2026-01-31#", "True False True"},
    {"Echo TimeValue(#2026-01-01 06:00:00#) * 4, FormatDateTime(#2026-01-31 13:05:00#, vbShortTime), "
     "FormatDateTime(#2026-01-31#, vbLongDate)",
     "1 13:05 Saturday, January 31, 2026"},
    {"t = Timer\nEcho t >= 0 And t < 86400, Year(Now) >= 2000, Date <= Now", "True True True"},
    {"Echo Weekday(#2026-12-27#, 8)", "Error 5: Invalid procedure call or argument"},
};
TEST(ScriptLanguage, Dates) { CheckCases(kDates); }

// Err outlives the failing statement until something resets it: Err.Clear, On Error GoTo 0 and
// Exit Sub each bring the number back to 0 in these rows. Inner, which has no handler, is left at
// its failing line, so the caller still sees 11. A raised number with no text of its own takes the
// language's text for it, 6 giving "Overflow", or "Unknown runtime error" when there is none, as
// for 1000.
const std::vector<TCase> kErrors = {
    {"On Error Resume Next\nx = 1 / 0\nEcho Err.Number, Err.Description, Err.Source",
     "11 Division by zero Microsoft VBScript runtime error"},
    {"On Error Resume Next\nErr.Raise 1000\nEcho Err.Number, Err.Description", "1000 Unknown runtime error"},
    {"On Error Resume Next\nErr.Raise vbObjectError + 1, \"mine\", \"my text\"\nEcho Err.Number, Err.Source, Err.Description",
     "-2147221503 mine my text"},
    {"On Error Resume Next\nx = y.z\nEcho Err.Number, Err.Description", "424 Object required"},
    {"On Error Resume Next\nx = Nope(1)\nEcho Err.Number, Err.Description", "13 Type mismatch"},
    {"On Error Resume Next\nDim a(1)\na(5) = 1\nEcho Err.Number, Err.Description", "9 Subscript out of range"},
    {"On Error Resume Next\nx = 1 / 0\nErr.Clear\nEcho Err.Number, \"[\" & Err.Description & \"]\"", "0 []"},
    // An error in a procedure without a handler of its own ends it; the caller's handler goes on.
    {"Sub Inner\n Echo \"in\"\n x = 1 / 0\n Echo \"not here\"\nEnd Sub\nOn Error Resume Next\nInner\nEcho \"after\", Err.Number",
     "in\nafter 11"},
    // A procedure's handler is its own: the caller's code still stops.
    {"Sub Quiet\n On Error Resume Next\n x = 1 / 0\n Echo \"quiet\", Err.Number\nEnd Sub\nQuiet\ny = 1 / 0\nEcho \"unreached\"",
     "quiet 11\nError 11: Division by zero"},
    {"On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nEcho Err.Number\nx = 1 / 0", "0\nError 11: Division by zero"},
    {"Sub S\n On Error Resume Next\n x = 1 / 0\n Exit Sub\nEnd Sub\nOn Error Resume Next\nS\nEcho Err.Number", "0"},
    {"On Error Resume Next\nErr.Raise 6, , , \"help.chm\", 12\nEcho Err.Number, Err.Description, Err.HelpFile, Err.HelpContext",
     "6 Overflow help.chm 12"},
    {"Err.Raise 5", "Error 5: Invalid procedure call or argument"},
    {"Err.Raise 513, \"src\", \"custom\"", "Error 513: custom"},
    {"x = (1", "Error 1006: Expected ')'"},
};
TEST(ScriptLanguage, Errors) { CheckCases(kErrors); }

// Execute runs in the scope of its caller, so it raises the local v from 1 to 2, while
// ExecuteGlobal creates g where the main script can read it after Outer has returned. Eval reads =
// as a comparison. FirstIndex counts from 0, unlike the string functions: in "a1b22c333" the match
// 333 starts at 6. A group that took no part in a match still counts in SubMatches and reads as
// empty, hence the count 2 and "[]".
const std::vector<TCase> kInterpreterFunctionsAndRegExp = {
    {"Echo Eval(\"2 + 3 * 4\"), Eval(\"1 = 1\")", "14 True"},
    {"x = 1\nExecute \"x = x + 41\"\nEcho x", "42"},
    {"Sub Outer\n Dim v\n v = 1\n Execute \"v = v + 1\"\n ExecuteGlobal \"g = 5\"\n Echo v\nEnd Sub\nOuter\nEcho g", "2\n5"},
    {"ExecuteGlobal \"Function Sq(n) : Sq = n * n : End Function\"\nEcho Sq(7)", "49"},
    {"Function Add(a, b)\n Add = a + b\nEnd Function\nSet f = GetRef(\"Add\")\nEcho f(2, 3)", "5"},
    {"Echo Eval(\"1 +\")", "Error 1023: Expected expression"},
    {"Set re = New RegExp\nre.Pattern = \"\\d+\"\nre.Global = True\nSet ms = re.Execute(\"a1b22c333\")\n"
     "Echo ms.Count, ms(1), ms(2).FirstIndex, ms(2).Length, re.Test(\"abc\")",
     "3 22 6 3 False"},
    {"Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nre.IgnoreCase = True\nEcho re.Replace(\"Mail ann@site now\", \"$2 at $1\")",
     "Mail site at ann now"},
    {"Set re = New RegExp\nre.Pattern = \"a\"\nEcho re.Replace(\"banana\", \"o\")\nre.Global = True\nEcho re.Replace(\"banana\", \"o\")",
     "bonana\nbonono"},
    {"Set re = New RegExp\nre.Pattern = \"^B\"\nre.IgnoreCase = True\nEcho re.Test(\"bat\")\nre.IgnoreCase = False\nEcho re.Test(\"bat\")",
     "True\nFalse"},
    {"Set re = New RegExp\nre.Pattern = \"(a)(x)?\"\nFor Each m In re.Execute(\"ab\")\n Echo m.Value, m.SubMatches.Count, m.SubMatches(0), \"[\" & m.SubMatches(1) & \"]\"\nNext",
     "a 2 a []"},
    {"Set re = New RegExp\nWith re\n .Pattern = \"b\"\n .Global = True\n Echo .Replace(\"abcb\", \"X\")\nEnd With\nEcho TypeName(re)",
     "aXcX\nIRegExp2"},
    {"Set re = New RegExp\nre.Pattern = \"(\"\nEcho re.Test(\"x\")", "Error 5017: Syntax error in regular expression"},
    {"Echo Escape(\"a b&c\"), Unescape(\"%41%u0042\"), ScriptEngine, ScriptEngineMajorVersion", "a%20b%26c AB VBScript 5"},
};
TEST(ScriptLanguage, InterpreterFunctionsAndRegExp) { CheckCases(kInterpreterFunctionsAndRegExp); }

// Each script re-enters the interpreter by another route: Eval, Execute, and New through
// Class_Initialize. Since the rows expect error 28, the nesting limit has to strike before the
// statement budget is used up and before the process runs out of its real stack.
const std::vector<TCase> kCodeThatRunsItselfEndsAsDeepRecursion = {
    {"s = \"Eval(s)\"\nx = Eval(s)", "Error 28: Out of stack space"},
    {"s = \"Execute s\"\nExecute s", "Error 28: Out of stack space"},
    {"Class Nest\n Private Sub Class_Initialize\n  Set x = New Nest\n End Sub\nEnd Class\nSet y = New Nest",
     "Error 28: Out of stack space"},
};
TEST(ScriptLanguage, CodeThatRunsItselfEndsAsDeepRecursion) { CheckCases(kCodeThatRunsItselfEndsAsDeepRecursion); }

// Every prefix of the tables' scripts runs or stops with an error, never a crash.
TEST(ScriptLanguage, EveryPrefixRunsOrFailsCleanly) {
  // The list is kept by hand: a new table gets prefix runs only once it is added here. It holds
  // pointers, so the vectors aren't copied.
  for (const auto* table : {&kVariablesAndArrays, &kOperatorsPrecedenceAndTypes, &kControlFlow, &kProceduresAndArgumentPassing, &kClasses, &kStrings, &kNumbersAndConversions, &kDates, &kErrors, &kInterpreterFunctionsAndRegExp, &kCodeThatRunsItselfEndsAsDeepRecursion})
    for (const TCase& c : *table) {
      // Cutting happens on the decoded text, so n counts QString characters and not UTF-8 bytes.
      const QString code = QString::fromUtf8(c.script);
      // Runs from the empty script up to the whole one; "x = (1" gives seven runs. Outputs are not
      // compared. RunScript already turns EScriptError into text, so this expectation fails only
      // on other exceptions, and a real crash takes the test process down with it.
      for (qsizetype n = 0; n <= code.size(); ++n) EXPECT_NO_THROW(RunScript(code.left(n))) << c.script;
    }
}

// ovscript runs a file through the same control: Echo prints, an error stops it.
TEST(ScriptLanguage, TheCommandLineHostRunsAFile) {
  // Removes the directory and the script in it when the test ends, also when an ASSERT leaves
  // early.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("try.vbs"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The script's line count matters: x = 1 / 0 is its 11th line, the number expected on the error
  // stream below. The bytes c3 a9 are one letter, é, in UTF-8, so the file also checks how the
  // host decodes its input and encodes its output.
  file.write("Class Greeter\n Public Name\n Public Function Hello()\n  Hello = \"Hello, \" & Name\n End Function\nEnd Class\n"
             "Set g = New Greeter\ng.Name = \"caf\xc3\xa9\"\nWScript.Echo g.Hello()\nEcho 1.2E17\nx = 1 / 0\nEcho \"never\"\n");
  // Closing flushes the buffered text to disk, which must happen before another process reads the
  // file.
  file.close();
  QProcess host;
  // OVSCRIPT_PATH has to be a macro that expands to a string literal, since QStringLiteral accepts
  // nothing else.
  host.start(QStringLiteral(OVSCRIPT_PATH), {path});
  // Also false when the program could not be started, so a wrong path stops the test here instead
  // of showing up as odd exit codes. The limit is 30 seconds.
  ASSERT_TRUE(host.waitForFinished(30000));
  // The three runs tell the exit codes apart: 0 for a script that ran to its end, 1 for one
  // stopped by an error, 2 for a file that isn't there.
  EXPECT_EQ(host.exitCode(), 1);
  // Only what came before the error is expected here; the message itself must go to the other
  // stream.
  EXPECT_EQ(QString::fromUtf8(host.readAllStandardOutput()), QStringLiteral("Hello, caf\u00e9\n1.2E+17\n"));
  // Trimming drops the line ending after the message, so only the text is compared: path, line in
  // brackets, source, number, description.
  EXPECT_EQ(QString::fromUtf8(host.readAllStandardError()).trimmed(),
            path + QStringLiteral("(11): Microsoft VBScript runtime error 11: Division by zero"));

  // At the end of a script its objects go: Class_Terminate runs.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The global t still holds the object when the last statement runs, so "end" has to come before
  // "terminated".
  file.write("Class T\n Private Sub Class_Terminate\n  Echo \"terminated\"\n End Sub\nEnd Class\nSet t = New T\nEcho \"end\"\n");
  file.close();
  QProcess ends;
  ends.start(QStringLiteral(OVSCRIPT_PATH), {path});
  ASSERT_TRUE(ends.waitForFinished(30000));
  EXPECT_EQ(ends.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(ends.readAllStandardOutput()), QStringLiteral("end\nterminated\n"));

  QProcess missing;
  // This name is never created in the temporary directory, so the host is given a path that can't
  // be opened.
  missing.start(QStringLiteral(OVSCRIPT_PATH), {dir.filePath(QStringLiteral("none.vbs"))});
  ASSERT_TRUE(missing.waitForFinished(30000));
  EXPECT_EQ(missing.exitCode(), 2);
}
