#pragma once
// Ids of the user texts the framework asks the internationalisation service
// for; the texts are in the program's string table.

#include <cstdint>

constexpr int32_t COVMsgSaveThisForm = 10017;                // "Save this form?"
constexpr int32_t COVMsgErrorWhileSaving = 10018;            // "An error occurred while saving: "
constexpr int32_t COVMsgNavigateToMaster = 10019;            // "Navigate to this form's master."
constexpr int32_t COVMsgNavigateToDetail = 10020;            // "Navigate to one of the form's detail."
constexpr int32_t COVMsgOtherNavigations = 10021;            // "Other Navigations"
constexpr int32_t COVMsgErrorLoadingPreferences = 10022;     // "Error loading preferences: "
constexpr int32_t COVMsgErrorSavingChanges = 10023;         // "Error saving changes."
constexpr int32_t COVMsgFormHasChanged = 10025;              // "<%s> has changed..."
constexpr int32_t COVMsgUntitled = 11019;                    // "Untitled"
constexpr int32_t COVMsgCloseApplet = 11033;                 // "Close Applet"
constexpr int32_t COVMsgActionsMenu = 11034;                 // "Actions Menu"
constexpr int32_t COVMsgAppletIsReadOnly = 11035;            // "Applet is read-only."
constexpr int32_t COVMsgCancel = 11043;                      // "Cancel"
constexpr int32_t COVMsgAppletCannotBeLaunched = 11044;      // "Applet cannot be launched. You may not have ..."
constexpr int32_t COVMsgOptionsNotSynchronized = 11045;      // "Applet's options not synchronized with master."
