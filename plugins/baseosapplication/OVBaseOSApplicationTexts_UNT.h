#pragma once
// The message ids this plug-in's forms show (some of them the object-server
// application plug-in's or the program's), and their texts.

#include <QtCore/QString>
#include <cstdint>

class TOVContainerForm;

inline constexpr int32_t SActualPlan = 15621, SCannotOpenScenario = 15624, SLoadingApplet = 15673,
                         SParametersCaption = 15715, SErrorsCaption = 10101, SInvalidOverrideFormat = 15713,
                         SOverrideOutOfBounds = 15714, SHorizonWarning = 15728;

// The text of the id through the form's intl service; the fallback when it has none.
QString BaseOSText(TOVContainerForm& form, int32_t id, const char* fallback);
