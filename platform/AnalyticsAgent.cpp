/*
 * Gives each record status its enumerator's spelling; a value outside the enum, such as a cast
 * integer, leaves the switch and gives "Unknown".
 */
#include "platform/AnalyticsAgent.h"

const char* AnalyticsAgent::Name(RecordStatus status) {
    switch (status) {
        case RecordStatus::Recorded:
            return "Recorded";
        case RecordStatus::NotStarted:
            return "NotStarted";
        case RecordStatus::InvalidArgument:
            return "InvalidArgument";
        case RecordStatus::Failed:
            return "Failed";
    }
    return "Unknown";
}
