/*
 * Turns a show result into fixed text, with "Unknown" for a value outside the enumeration.
 */
#include "platform/PrimaryAdNetwork.h"

const char* PrimaryAdNetwork::Name(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Unknown";
}
