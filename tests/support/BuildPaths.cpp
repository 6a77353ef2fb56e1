/*
 * Hands out the paths the build passes as macros, falling back to the current folder for the
 * sources and "" for programs.
 */
#include "tests/support/BuildPaths.h"

#ifndef QD_SOURCE_DIR
#define QD_SOURCE_DIR "."
#endif
#ifndef QD_APP_PATH
#define QD_APP_PATH ""
#endif
#ifndef QD_SIM_PATH
#define QD_SIM_PATH ""
#endif
#ifndef QD_SERVER_PATH
#define QD_SERVER_PATH ""
#endif

const char* SourceDir() {
    return QD_SOURCE_DIR;
}
const char* AppPath() {
    return QD_APP_PATH;
}
const char* SimPath() {
    return QD_SIM_PATH;
}
const char* ServerPath() {
    return QD_SERVER_PATH;
}
