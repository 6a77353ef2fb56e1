/*
 * Gives the text for a request result; a value outside the three enumerators, possible through a
 * cast, gives "Unknown".
 */
#include "platform/Permissions.h"

const char* Permissions::Name(RequestResult result) {
    switch (result) {
        case RequestResult::DeniedForever:
            return "DeniedForever";
        case RequestResult::Granted:
            return "Granted";
        case RequestResult::MayAskAgain:
            return "MayAskAgain";
    }
    return "Unknown";
}
