/*
 * Defines the result codes and the 16-byte identifier the COM layer is built on, nearly all of it
 * usable in constant expressions. One parser, ParseText, serves both compile-time literals,
 * through Literal, and text that arrives at run time. Equality, ordering and qHash cover the same
 * four fields, so a TGUID can key sorted and hashed containers alike.
 */
#pragma once
// Basic COM types: HRESULT with its codes, and TGUID with its text form.

#include <QtCore/QString>
#include <cstdint>

#include "ovcore_export.h"

using HRESULT = int32_t;

// The codes are written as unsigned hex while HRESULT is signed, so the conversion wraps:
// 0x80004005 becomes -2147467259. The top bit turns into the sign, which Succeeded and Failed
// test.
constexpr HRESULT MakeHResult(uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_ABORT = MakeHResult(0x80004004);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000B);
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHResult(0x8002801D);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);

// S_FALSE is 1 and so counts as success; code that must tell it from S_OK has to compare the value
// itself.
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

// "0x80040200" style text of a code, for messages.
OVCORE_EXPORT QString HResultToText(HRESULT hr);

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time; a malformed
  // literal does not compile.
  static consteval TGUID Literal(const char* text) {
    TGUID g;
    // A throw reached during constant evaluation is a compile error, which is how a bad literal
    // stops the build.
    if (!ParseText(text, g)) throw "malformed GUID literal";
    return g;
  }

  // Parses the registry form at run time; false when the text is malformed.
  static constexpr bool ParseText(const char* text, TGUID& out) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    constexpr int groups[5] = {8, 4, 4, 4, 12};
    // Digits are gathered here first, and out is written only after the closing brace has been
    // checked, so a failed parse leaves it unchanged.
    uint8_t bytes[16] = {};
    int pos = 0;
    if (text[pos++] != '{') return false;
    int byte = 0;
    for (int g = 0; g < 5; ++g) {
      for (int i = 0; i < groups[g]; i += 2) {
        // Each digit is checked before the next is read. The terminating zero is no hex digit, so
        // a text that ends early is refused there and nothing past its end is read.
        int hi = hex(text[pos]);
        if (hi < 0) return false;
        int lo = hex(text[pos + 1]);
        if (lo < 0) return false;
        bytes[byte++] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
      }
      if (g < 4 && text[pos++] != '-') return false;
    }
    if (text[pos++] != '}' || text[pos] != '\0') return false;
    // The text has the most significant byte first, and shifting gives the same number on any byte
    // order: "00000146" becomes bytes 00 00 01 46 and D1 = 0x146.
    out.D1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    out.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    out.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) out.D4[i] = bytes[8 + i];
    return true;
  }

  constexpr bool IsNull() const { return *this == TGUID{}; }
  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }
  // The first differing field decides, from D1 through the bytes of D4, so the result is equal
  // exactly when operator== holds.
  friend constexpr auto operator<=>(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1) return a.D1 <=> b.D1;
    if (a.D2 != b.D2) return a.D2 <=> b.D2;
    if (a.D3 != b.D3) return a.D3 <=> b.D3;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return a.D4[i] <=> b.D4[i];
    return std::strong_ordering::equal;
  }
};

constexpr TGUID GUID_NULL{};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
OVCORE_EXPORT QString GUIDToString(const TGUID& guid);
// Raises EConvertError for a malformed text.
OVCORE_EXPORT TGUID StringToGUID(const QString& text);
// False for a malformed text.
OVCORE_EXPORT bool TryStringToGUID(const QString& text, TGUID& guid);
// A new random (version 4) GUID.
OVCORE_EXPORT TGUID CreateGUID();

// QHash and QSet find this by argument-dependent lookup, so it has to stay in the namespace of
// TGUID.
OVCORE_EXPORT size_t qHash(const TGUID& guid, size_t seed = 0) noexcept;
