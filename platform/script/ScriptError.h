#pragma once
// A syntax or run-time error of a script: the VBScript error number and
// message, and the module and line it happened in (lines count from 1).

#include <QtCore/QString>

#include "ovscript_export.h"
#include "platform/com/Exceptions.h"

class OVSCRIPT_EXPORT EScriptError : public Exception {
  OV_CLASS(EScriptError, Exception)
 public:
  EScriptError(int number, const QString& description, const QString& module = {}, int line = 0);

  int Number() const { return m_number; }
  const QString& Description() const { return m_description; }
  const QString& Module() const { return m_module; }
  // Err.Source: "Microsoft VBScript runtime error" unless raised with another.
  const QString& Source() const { return m_source; }
  void SetSource(const QString& source) { m_source = source; }
  int Line() const { return m_line; }
  // Fills in where the error happened, when it is not known yet.
  void SetPlace(const QString& module, int line);

 private:
  void UpdateMessage();

  int m_number;
  QString m_description;
  QString m_module;
  QString m_source;
  int m_line;
};

// The run was stopped by its statement budget; On Error cannot catch it.
class OVSCRIPT_EXPORT EScriptBudgetExceeded : public EScriptError {
  OV_CLASS(EScriptBudgetExceeded, EScriptError)
 public:
  using EScriptError::EScriptError;
};

// VBScript error numbers.
namespace ScriptErr {
constexpr int InvalidCall = 5;
constexpr int ArrayFixed = 10;
constexpr int ObjectNotSet = 91;
constexpr int ClassNotDefined = 506;
constexpr int ParenthesesInSubCall = 1044;
constexpr int ExpectedLiteral = 1045;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int ObjectRequired = 424;
constexpr int NotSupported = 438;
constexpr int WrongArgCount = 450;
constexpr int InvalidUseOfNull = 94;
constexpr int OutOfStack = 28;
constexpr int Undefined = 500;
constexpr int IllegalAssignment = 501;
constexpr int SyntaxError = 1002;
constexpr int ExpectedIdentifier = 1010;
constexpr int ExpectedStatement = 1024;
constexpr int ExpectedEndOfStatement = 1025;
constexpr int InvalidCharacter = 1032;
constexpr int UnterminatedString = 1033;
constexpr int NameRedefined = 1041;
constexpr int OutsideProcedure = 1050;
constexpr int BudgetExceeded = 1051;
constexpr int NotAllowed = 1052;
}  // namespace ScriptErr
