// Whether a test harness builds the program's services with its engine
// (app/AppServices) at once, or leaves that to the test (BuildServices), for a
// test that sets up the clock, the platform fakes or stored settings first, as
// a program finds them when it starts.
#pragma once

enum class HarnessServices { Built, NotBuilt };
