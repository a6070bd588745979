/*
 * Gives trace calls empty inline functions to land on, so the code around them compiles with
 * nothing to link. They are functions and not macros, so a caller's arguments are still
 * type-checked and evaluated, with their cost and side effects. A macro writes the typed senders
 * in pairs; the others are written out by hand.
 */
#pragma once
// The developer-trace routines. In this system they send nothing anywhere,
// keep no state and return at once; callers keep their trace points.

#include <QtCore/QString>
#include <initializer_list>

#include "platform/com/Variant.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

using TVarRecList = std::initializer_list<OleVariant>;  // "array of const"

// The variadic part holds the parameter types and needs at least one, because the Ex form puts a
// comma after its leading int. CSSendBoolean with const QString& and bool gives
// CSSendBoolean(const QString&, bool) and CSSendBooleanEx(int, const QString&, bool).
#define OV_CS_MSG(Name, ...) \
  inline void Name(__VA_ARGS__) {} \
  inline void Name##Ex(int, __VA_ARGS__) {}

OV_CS_MSG(CSSendMsg, const QString&)
OV_CS_MSG(CSSendFmtMsg, const QString&, TVarRecList)
OV_CS_MSG(CSSendAssigned, const QString&, const void*)
OV_CS_MSG(CSSendBoolean, const QString&, bool)
OV_CS_MSG(CSSendColor, const QString&, TColor)
OV_CS_MSG(CSSendCurrency, const QString&, TCurrency)
OV_CS_MSG(CSSendDateTime, const QString&, double)
OV_CS_MSG(CSSendDWord, const QString&, uint32_t)
OV_CS_MSG(CSSendNumAsHex, const QString&, uint32_t)
OV_CS_MSG(CSSendEnum, const QString&, const void*, int32_t)
OV_CS_MSG(CSSendFloat, const QString&, long double)
OV_CS_MSG(CSSendInteger, const QString&, int32_t)
OV_CS_MSG(CSSendPoint, const QString&, TPoint)
OV_CS_MSG(CSSendRect, const QString&, TRect)
OV_CS_MSG(CSSendString, const QString&, const QString&)
#undef OV_CS_MSG

inline void CSSendNote(const QString&) {}
inline void CSSendError(const QString&) {}
inline void CSSendWarning(const QString&) {}
inline void CSSendFmtNote(const QString&, TVarRecList) {}
inline void CSSendFmtError(const QString&, TVarRecList) {}
inline void CSSendFmtWarning(const QString&, TVarRecList) {}
// The object pointers taken here and below are never dereferenced, so null is accepted.
inline void CSSendProperty(const QString&, const TObject*, const QString&) {}
inline void CSSendObject(const QString&, const TObject*) {}
inline void CSSendStream(const QString&, const TComponent*) {}
inline void CSSendStringList(const QString&, const TStrings*) {}
inline void CSSendComponentState(const QString&, const TComponent*) {}
inline void CSScratchPad(int32_t, const QString&) {}
inline void CSFmtScratchPad(int32_t, const QString&, TVarRecList) {}
inline void CSEnterMethod(const QString&) {}
inline void CSExitMethod(const QString&) {}
inline void CSSaveLogFile(const QString&) {}
inline void CSAddCheckPoint() {}
inline void CSAddSeparator() {}
inline void CSClear() {}
