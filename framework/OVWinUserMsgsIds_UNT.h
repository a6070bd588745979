#pragma once
// Window messages the framework posts to a form's own window, so that the
// work runs after the current handler has returned. A form class that does
// not handle one ignores it.

#include "platform/vcl/Messages.h"

// Contained form.
constexpr uint32_t WM_OVAFTERFORMISVISIBLE = WM_USER + 0x0B;       // from FormShow
constexpr uint32_t WM_OVAFTERCREATEWINDOWHANDLE = WM_USER + 0x0C;  // from CreateWindowHandle
constexpr uint32_t WM_OVDOAUTOCLOSEAFTERCALLER = WM_USER + 0x0D;   // the close remote command: closes itself

// Main window.
constexpr uint32_t WM_OVKILLAPPLICATION = WM_USER + 0x15;    // ends the program's own process
constexpr uint32_t WM_OVSTARTUPTIPS = WM_USER + 0x16;        // deferred start-up step: the tips
constexpr uint32_t WM_OVDOCUMENTSWORK = WM_USER + 0x17;      // work on the open documents
constexpr uint32_t WM_OVREFRESHBUSYCURSOR = WM_USER + 0x18;  // a mouse message for the message hook
constexpr uint32_t WM_OVSTARTUPCOMPLETED = WM_USER + 0x19;

// Document form.
constexpr uint32_t WM_OVZONEDROP = WM_USER + 0x1F;            // a verb dropped on the document or its panel
constexpr uint32_t WM_OVDOCUMENTAFTERVISIBLE = WM_USER + 0x20;  // deferred work of a shown document

// View form.
constexpr uint32_t WM_OVCLOSEAPPLET = WM_USER + 0x29;
constexpr uint32_t WM_OVMOVEAPPLET = WM_USER + 0x2A;
constexpr uint32_t WM_OVDROPPANELDROP = WM_USER + 0x2B;
constexpr uint32_t WM_OVFORMDROP = WM_USER + 0x2C;
constexpr uint32_t WM_OVDOAUTOCLOSE = WM_USER + 0x2D;

// Applet form.
constexpr uint32_t WM_OVSETDUMMYFOCUS = WM_USER + 0x33;               // parks the focus
constexpr uint32_t WM_OVDOSIMULATEDUSERPREFSCHANGE = WM_USER + 0x35;  // a preferences change for one applet

// Modal form.
constexpr uint32_t WM_OVDOCANCELMODAL = WM_USER + 0x3D;
