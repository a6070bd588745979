#pragma once
// The tokens of VBScript source: names, numbers, strings, dates, operators and
// statement ends (a line break or ':'). Comments (' and Rem) are dropped and
// " _" at the end of a line continues it.

#include <QtCore/QString>
#include <vector>

#include "ovscript_export.h"

enum class TTokenKind { Name, Integer, Float, String, Date, Operator, EndOfStatement, EndOfFile };

struct TScriptToken {
  TTokenKind kind;
  QString text;     // names as written; operators; string contents
  double number = 0;
  int line = 1;
  bool blankBefore = false;  // operators: a blank or tab right before (" .Member" starts a With member)

  // A name that equals the keyword, letter case ignored.
  bool Is(const char* keyword) const;
  bool IsOp(const char* op) const { return kind == TTokenKind::Operator && text == QLatin1String(op); }
};

// Raises EScriptError for an unterminated string or an invalid character.
OVSCRIPT_EXPORT std::vector<TScriptToken> TokenizeScript(const QString& source);
