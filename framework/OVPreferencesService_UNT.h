#pragma once
// The numbered preferences: ids the preferences service accepts in place of
// the preference names (the registry value names in the comments).

#include <cstdint>

constexpr int32_t COVPrefFontName = 1;                         // "Font Name"
constexpr int32_t COVPrefFontSize = 2;                         // "Font Size"
constexpr int32_t COVPrefDisplayPrecision = 3;                 // "Display Precision"
constexpr int32_t COVPrefDisplayUnit = 4;                      // "Display Unit"
constexpr int32_t COVPrefTraceLevel = 5;                       // "Trace Level"
constexpr int32_t COVPrefTraceEnable = 6;                      // "Trace Enable"
constexpr int32_t COVPrefSetupView = 7;                        // "Setup View"
constexpr int32_t COVPrefSetupViewThreshold = 8;               // "Setup View Threshold"
constexpr int32_t COVPrefDrillDownPosition = 9;                // "Drill Down Position"
constexpr int32_t COVPrefFontStyle = 10;                       // "Font Style"
constexpr int32_t COVPrefAutoDockOnDrillDown = 11;             // "Auto Dock On Drill-Down"
constexpr int32_t COVPrefDidYouKnowAtStartUp = 12;             // "Did You Know At Start-Up"
constexpr int32_t COVPrefDidYouKnowNextMsg = 13;               // "Did You Know Next Msg"
constexpr int32_t COVPrefAppletInActiveDocument = 14;          // "Applet In Active Document"
constexpr int32_t COVPrefDrillDownRealEstate = 15;             // "Drill Down Real Estate"
constexpr int32_t COVPrefBroadcastUserPreferencesChange = 16;  // "Broadcast User Preferences Change"
constexpr int32_t COVPrefAutoNavMruCount = 17;                 // "AutoNAV MRU Count"
constexpr int32_t COVPrefDrillDownTransaction = 18;            // "Drill Down Transaction"
constexpr int32_t COVPrefOptionFormAutoSizing = 19;            // "Option Form Auto Sizing"
constexpr int32_t COVPrefAskBeforeClose = 20;                  // "Ask Before Close"
constexpr int32_t COVPrefChooseProfileAtStartup = 21;          // "Choose Profile At Startup"
constexpr int32_t COVPrefFontCharset = 22;                     // "Font Charset"
