#pragma once
// The message ids this plug-in's forms show (some of them the object-server
// application plug-in's or the program's), and their texts.

#include <QtCore/QString>
#include <cstdint>

class TOVContainerForm;

inline constexpr int32_t SActualPlan = 15621, SCannotOpenScenario = 15624, SLoadingApplet = 15673,
                         SParametersCaption = 15715, SErrorsCaption = 10101, SInvalidOverrideFormat = 15713,
                         SOverrideOutOfBounds = 15714, SHorizonWarning = 15728;
inline constexpr int32_t SServiceParametersCaption = 15710, SNewEventTrigger = 15711, SAddEventCaption = 15712,
                         SResumeEventQuestion = 15716, SNotDefined = 15724, SStartEventQuestion = 15725,
                         SStopEventQuestion = 15726, SLoadParametersProblem = 15727, SInsertRecordHint = 14649,
                         SDeleteRecordHint = 14650;

// The text of the id through the form's intl service; the fallback when it has none.
QString BaseOSText(TOVContainerForm& form, int32_t id, const char* fallback);
