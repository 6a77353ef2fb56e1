// The shared version and server records of the client; fixed for the run.
#pragma once

#include "network/ostrivo/Server.h"
#include "network/ostrivo/Version.h"

namespace ostrivo {

class System {
  public:
    static inline const Version version{};
    static inline const Server server{};
};

}  // namespace ostrivo
