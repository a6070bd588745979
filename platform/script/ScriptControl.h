#pragma once
// The script control: VBScript modules with their procedures, a global module
// whose declarations every module sees, and named automation objects.
//
//   TScriptControl control;
//   control.AddObject("Application", app, true);
//   TScriptModule& m = control.AddModule("Startup");
//   m.AddCode(text);                        // parses and declares, runs nothing
//   std::vector<OleVariant> args{guid};
//   m.Run("OnFormCreation", args);
//
// Adding code only declares: a statement outside a procedure is a syntax
// error. Scripts reach nothing but the named objects: there is no
// CreateObject, GetObject, file or process access; Execute, ExecuteGlobal
// and Eval run their text inside the same interpreter. Every run stops after
// a statement budget. Syntax and run-time errors are raised as EScriptError
// with module and line.

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

#include "ovscript_export.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/script/ScriptError.h"

class TScriptEngine;
struct TModuleData;

class OVSCRIPT_EXPORT TScriptModule {
 public:
  const QString& Name() const;
  // Parses code and adds its declarations; a procedure of a name already
  // there replaces it. On a syntax error nothing of the code is added.
  void AddCode(const QString& code);
  int ProcedureCount() const;
  // 1-based, in declaration order.
  QString ProcedureName(int index) const;
  // Of the procedure at index: a Function (not a Sub), and its parameters.
  bool ProcedureIsFunction(int index) const;
  int ProcedureParameterCount(int index) const;
  bool HasProcedure(const QString& name) const;
  // Runs a Sub or Function (name without regard to case); ByRef parameters
  // write back into args. The result of a Sub is Empty.
  OleVariant Run(const QString& procedure, std::vector<OleVariant>& args);

 ~TScriptModule();
  TModuleData& Data() const { return *m_data; }

 private:
  friend class TScriptEngine;
  TScriptModule(TScriptEngine& engine, const QString& name);
  TScriptEngine& m_engine;
  std::unique_ptr<TModuleData> m_data;
};

// Answers MsgBox(prompt, buttons, title) with the button pressed (vbOK 1 ... vbNo 7).
using TScriptMessageBoxHandler = std::function<int(const QString& prompt, int buttons, const QString& title)>;

class OVSCRIPT_EXPORT TScriptControl {
 public:
  static constexpr int64_t DefaultStatementBudget = 10'000'000;
  static constexpr const char* GlobalModuleName = "Global";

  TScriptControl();
  ~TScriptControl();
  TScriptControl(const TScriptControl&) = delete;
  TScriptControl& operator=(const TScriptControl&) = delete;

  // Only "VBScript" is known; another language raises EInvalidArgument.
  void SetLanguage(const QString& language);
  const QString& Language() const { return m_language; }

  // Drops every module, all code and every object; the global module stays, empty.
  // Objects of the scripts' classes still alive then run no Class_Terminate.
  void Reset();
  // Empties the module-level variables of every module, as a script host does
  // when its script ends: objects whose last reference goes run Class_Terminate.
  void ClearVariables();
  // Code of the global module.
  void AddCode(const QString& code);
  // Runs code in the global module as a script file runs: its procedures and
  // classes are declared, then its statements run in order (Dim and Const at
  // this level declare in the global module). For hosts that run whole
  // scripts; modules given with AddCode still only declare.
  void ExecuteStatement(const QString& code);
  // The value of one expression, in the global module.
  OleVariant Eval(const QString& expression);
  // A new module; a name already taken (letter case ignored) raises EInvalidArgument.
  TScriptModule& AddModule(const QString& name);
  // The modules from 1, the global module first.
  int ModuleCount() const;
  TScriptModule& Module(int index);
  TScriptModule* FindModule(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
  TScriptModule& GlobalModule() { return Module(1); }

  // A named object; with membersVisible its members are globals of every module.
  void AddObject(const QString& name, const ComPtr<IDispatch>& object, bool membersVisible);

  // Statements one Run may execute (loop rounds count too).
  void SetStatementBudget(int64_t budget);
  int64_t StatementBudget() const;
  void SetMessageBoxHandler(TScriptMessageBoxHandler handler);

 private:
  QString m_language = QStringLiteral("VBScript");
  std::unique_ptr<TScriptEngine> m_engine;
};
