#pragma once
// The parsed form of a script: expressions, statements, procedures and the
// declarations of a piece of module code.

#include <QtCore/QString>
#include <memory>
#include <vector>

#include "platform/com/Variant.h"

struct TExpr;
using TExprPtr = std::unique_ptr<TExpr>;

struct TExpr {
  enum class Kind { Literal, Name, Member, Call, Unary, Binary };
  Kind kind;
  int line = 0;
  OleVariant value;   // Literal
  QString name;       // Name, Member (the member), Unary and Binary (the operator, lower case)
  TExprPtr left;      // Member: the object; Call: the callee; Unary: the operand; Binary: left side
  TExprPtr right;     // Binary: right side
  std::vector<TExprPtr> args;  // Call
};

struct TStmt;
using TBlock = std::vector<std::unique_ptr<TStmt>>;

struct TDimItem {
  QString name;
  int line = 0;
  bool isArray = false;
  std::vector<TExprPtr> bounds;  // upper bounds; none for a dynamic array
};

struct TCaseClause {
  std::vector<TExprPtr> values;
  TBlock body;
};

struct TStmt {
  enum class Kind {
    Assign, SetAssign, Call, Dim, ReDim, Const, If, Select, For, ForEach, Do, While, Exit,
    OnErrorResumeNext, OnErrorGoto0
  };
  enum class ExitKind { Sub, Function, For, Do };
  Kind kind;
  int line = 0;
  TExprPtr target;  // Assign, SetAssign; For and ForEach: the loop variable (a Name)
  TExprPtr value;   // Assign, SetAssign, Const; Select: the tested value; For: start; ForEach: the group; Do, While: condition
  TExprPtr limit;   // For: end
  TExprPtr step;    // For: step, may be null
  TExprPtr expr;    // Call: the call
  std::vector<TDimItem> dims;  // Dim, ReDim
  bool preserve = false;       // ReDim Preserve
  QString constName;           // Const
  std::vector<std::pair<TExprPtr, TBlock>> branches;  // If and ElseIf
  std::vector<TCaseClause> cases;                     // Select
  TBlock body;       // loops
  TBlock elseBody;   // If, Select
  bool hasElse = false;
  bool untilCondition = false;   // Do: Until instead of While
  bool conditionAtEnd = false;   // Do: the condition follows Loop
  ExitKind exitKind = ExitKind::Sub;
};

struct TParam {
  QString name;
  bool byRef = true;
};

struct TProcedure {
  QString name;
  bool isFunction = false;
  int line = 0;
  std::vector<TParam> params;
  TBlock body;
};

// What one piece of code adds to a module: declarations only.
struct TParsedCode {
  bool optionExplicit = false;
  std::vector<TDimItem> variables;
  std::vector<std::pair<QString, TExprPtr>> constants;
  std::vector<std::shared_ptr<TProcedure>> procedures;
};
