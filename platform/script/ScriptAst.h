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
  enum class Kind { Literal, Name, Member, Call, Unary, Binary, Me, WithObject, New };
  Kind kind;
  int line = 0;
  bool parens = false;  // written in parentheses of its own: passed by value
  OleVariant value;   // Literal
  QString name;       // Name, Member (the member), Unary and Binary (the operator, lower case), New (the class)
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
    OnErrorResumeNext, OnErrorGoto0, With, Erase, Randomize, Nothing
  };
  enum class ExitKind { Sub, Function, For, Do, Property };
  Kind kind;
  int line = 0;
  TExprPtr target;  // Assign, SetAssign; For and ForEach: the loop variable (a Name)
  TExprPtr value;   // Assign, SetAssign, Const; Select: the tested value; For: start; ForEach: the group; Do, While: condition
  TExprPtr limit;   // For: end
  TExprPtr step;    // For: step, may be null
  TExprPtr expr;    // Call: the call; With: the object; Randomize: the seed, may be null
  std::vector<TExprPtr> targets;  // Erase
  std::vector<TDimItem> dims;  // Dim, ReDim
  bool preserve = false;       // ReDim Preserve
  std::vector<std::pair<QString, TExprPtr>> constants;  // Const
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
  enum class Kind { Sub, Function, PropertyGet, PropertyLet, PropertySet };
  QString name;
  Kind kind = Kind::Sub;
  bool isFunction = false;  // a Function or a Property Get: its name holds the result
  bool isPublic = true;
  bool isDefault = false;
  int line = 0;
  std::vector<TParam> params;
  TBlock body;
};

// A class: its fields and its methods and properties by lower-case name.
struct TClassDef {
  QString name;
  int line = 0;
  std::vector<TDimItem> fields;
  std::vector<bool> fieldIsPublic;
  std::vector<std::shared_ptr<TProcedure>> procedures;  // Sub, Function and Property of every kind
  const TProcedure* Find(const QString& lowerName, TProcedure::Kind kind) const {
    for (const auto& p : procedures)
      if (p->kind == kind && p->name.toLower() == lowerName) return p.get();
    return nullptr;
  }
  // A Sub, Function or Property Get by that name.
  const TProcedure* FindReadable(const QString& lowerName) const {
    for (const auto& p : procedures)
      if (p->kind != TProcedure::Kind::PropertyLet && p->kind != TProcedure::Kind::PropertySet &&
          p->name.toLower() == lowerName)
        return p.get();
    return nullptr;
  }
  const TProcedure* DefaultMember() const {
    for (const auto& p : procedures)
      if (p->isDefault) return p.get();
    return nullptr;
  }
};

// What one piece of code adds to a module: declarations, and with
// statements allowed, the statements at module level in their order.
struct TParsedCode {
  bool optionExplicit = false;
  std::vector<TDimItem> variables;
  std::vector<std::pair<QString, TExprPtr>> constants;
  std::vector<std::shared_ptr<TProcedure>> procedures;
  std::vector<std::shared_ptr<TClassDef>> classes;
  TBlock statements;
};
