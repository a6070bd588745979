#pragma once
// The evaluator behind TScriptControl (internal to the library).

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <memory>
#include <vector>

#include "platform/script/ScriptAst.h"
#include "platform/script/ScriptControl.h"

using TCell = std::shared_ptr<OleVariant>;

struct TModuleData {
  QString name;
  bool optionExplicit = false;
  QHash<QString, TCell> variables;       // by lower-case name
  QHash<QString, OleVariant> constants;  // by lower-case name
  QHash<QString, std::shared_ptr<TProcedure>> procedures;
  std::vector<QString> procedureOrder;   // lower-case names, first declaration order
  QHash<QString, std::shared_ptr<TClassDef>> classes;  // by lower-case name
  QSet<QString> fixedArrays;             // variables declared with bounds (Dim a(3))
};

struct TNamedObject {
  QString name;
  ComPtr<IDispatch> object;
  bool membersVisible;
};

struct TFrame;
class TClassInstance;

class TScriptEngine {
 public:
  TScriptEngine();
  ~TScriptEngine();

  void Reset();
  void ClearVariables();
  TScriptModule& AddModule(const QString& name);
  std::vector<std::unique_ptr<TScriptModule>>& Modules() { return m_modules; }
  void AddObject(const QString& name, const ComPtr<IDispatch>& object, bool membersVisible);
  void AddCode(TModuleData& module, const QString& code);
  OleVariant Run(TModuleData& module, const QString& procedure, std::vector<OleVariant>& args);
  // Declares the code's procedures and classes and runs its statements at module level.
  void ExecuteStatement(TModuleData& module, const QString& code);
  OleVariant Evaluate(TModuleData& module, const QString& expression);

  int64_t budget = TScriptControl::DefaultStatementBudget;
  TScriptMessageBoxHandler messageBox;
  uint32_t rndSeed = 0x50000;  // Rnd's state
  float lastRnd = 0;
  // Lives as long as the scripts it ran: objects of an older run see it expired.
  std::shared_ptr<int> alive = std::make_shared<int>(0);


 private:
  friend struct TEvaluator;
  friend class TClassInstance;
  friend class TProcRef;
  void Declare(TModuleData& module, TParsedCode& parsed);
  std::vector<std::unique_ptr<TScriptModule>> m_modules;  // the global module first
  std::vector<TNamedObject> m_objects;
  ComPtr<IDispatch> m_err;
  int64_t m_executed = 0;
  int m_depth = 0;
  TClassInstance* m_currentMe = nullptr;  // the object whose procedure runs
};

// The unallocated dynamic array (Dim a()): an array that UBound and indexing refuse.
OleVariant UnallocatedArray();
bool IsUnallocatedArray(const OleVariant& v);
// A number's text as the language writes it (1.2E+17, 1E-05).
QString ScriptNumberText(double value, bool single = false);
// A string as a number: decimal in the locale's form, or &H hexadecimal and &O octal.
bool ScriptStrToNumber(const QString& text, double& value);
// TypeName of an object ("Object", a class's name ...).
QString ScriptObjectTypeName(const OleVariant& v);

// The error object's state, shared by Err and the evaluator.
struct TErrState {
  int number = 0;
  QString description;
  QString source;
  QString helpFile;
  int32_t helpContext = 0;
};
TErrState& ScriptErrState(IDispatch* err);

// Raises EScriptError; the statement being run adds module and line.
[[noreturn]] void ScriptFail(int number, const QString& description);
// The VBScript message of an error number ("Type mismatch" ...).
QString ScriptErrorText(int number);
// The built-in functions and constants (ScriptBuiltins.cpp).
bool FindBuiltinConstant(const QString& lowerName, OleVariant& value);
bool IsBuiltinFunction(const QString& lowerName);
OleVariant CallBuiltinFunction(TScriptEngine& engine, const QString& lowerName, std::vector<OleVariant>& args);

// Numbers and conversions shared by evaluator and built-ins.
bool IsNumericVariant(const OleVariant& v);
double ScriptToDouble(const OleVariant& v);
int32_t ScriptToLong(const OleVariant& v);
QString ScriptToString(const OleVariant& v);
bool ScriptToBool(const OleVariant& v);
bool IsObjectVariant(const OleVariant& v);
