#pragma once
// Parses VBScript module code. Module level holds declarations only
// (Option Explicit, Dim, Const, Sub, Function); any other statement there is
// refused, so adding code never runs anything.

#include "platform/script/ScriptAst.h"
#include "ovscript_export.h"

// Raises EScriptError with the line (the module is filled in by the caller).
// With statements, statements at module level are allowed and kept.
OVSCRIPT_EXPORT TParsedCode ParseScript(const QString& source, bool statements = false);
// One expression and nothing else (Eval).
OVSCRIPT_EXPORT TExprPtr ParseScriptExpression(const QString& source);
