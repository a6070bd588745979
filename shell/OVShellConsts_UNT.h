/*
 * Gives the shell one place for its client registry path, window title, GUID strings and message
 * numbers. The path carries no root key: the registry lock and the service manager set
 * HKEY_LOCAL_MACHINE first, then open it or append to it. The numbers stand for texts held
 * elsewhere, so code passes one to a lookup such as ShellFmtMsg to get its wording.
 */
#pragma once
// The shell's registry keys, product texts and the ids of its messages.

#include <QtCore/QString>
#include <cstdint>

// Ends without a backslash, so a subkey is appended with its own, as the service manager does with
// "\Services".
inline const QString ClientRegistryKey =
    QStringLiteral("\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client");
inline const QString ApplicationTitle = QStringLiteral("Fennmoor Quorvin 2.0.3");
// The browser's default creation flag.
inline const QString DefaultBrowserCreationFlags = QStringLiteral("{8AB597C1-B17C-11D2-9BDD-00805F4955AC}");
inline const QString StartupCompletedChannel = QStringLiteral("{58E8DCD1-9328-11D3-9028-0008C70A56B5}");
// The tips applet of another plug-in, run after start-up.
inline const QString TipsVerbGUID = QStringLiteral("{00486D31-CE3E-11D1-9BAD-00805F4955AC}");
inline const QString VerbInfoUpdatedChannel = QStringLiteral("{715D3091-2D60-11D3-8FF5-0008C70A56B5}");

constexpr int32_t SUsing = 11003;
constexpr int32_t SLogonAborted = 11004;
constexpr int32_t SWelcome = 11005;
constexpr int32_t SLoadingRegisteredModules = 11012;
constexpr int32_t SModuleNotRegistered = 11013;
constexpr int32_t SModuleInitFailed = 11014;
constexpr int32_t SRestoringWorkspace = 11015;
constexpr int32_t SStartupError = 11016;
constexpr int32_t SDocumentFirst = 11020;
constexpr int32_t SAbout = 11022;
// Its text is formatted with one argument, the application title.
constexpr int32_t SWelcomeTo = 11030;
constexpr int32_t SSelectDocument = 11042;
constexpr int32_t SAppletCannotBeLaunched = 11044;
constexpr int32_t SUnableToOpenDocument = 11046;
constexpr int32_t SDefaultProfile = 11061;
constexpr int32_t SSelectUserProfile = 11062;
constexpr int32_t SInstallationErrorTypeLibrary = 11064;
constexpr int32_t SLoadingRegionalSettings = 11065;
constexpr int32_t SContinueWithoutModules = 11067;
constexpr int32_t SSomeModulesNotLoaded = 11068;
constexpr int32_t SLastOnHandInventoryUpdate = 11071;
