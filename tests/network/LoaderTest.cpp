/*
 * Runs a loader's list of requests against the in-process echo server and checks the order of the
 * answers and what remains afterwards. Both tests call Connect first, then build the same
 * five-request list with MakeLoader. Outcomes records each callback, while a counter in the
 * fixture tells whether the load completed.
 */
#include <gtest/gtest.h>

#include "network/WWWLoader.h"
#include "tests/network/NetworkFixture.h"

namespace {

class ProbeLoader : public WWWPopupLoader {
    QD_COMPONENT(ProbeLoader)
  public:
    void CompletedLoad() override { ++*completed; }
    // Points into the fixture because the loader is gone a frame after it completes; it must be
    // set before the load can finish.
    int* completed = nullptr;
};

class LoaderTest : public NetworkTest {
  protected:
    // Three sequential requests (the middle one of another class) and two asynchronous ones.
    ProbeLoader* MakeLoader(Outcomes& out) {
        ProbeLoader* loader = GameObject::Create("Loader")->AddComponent<ProbeLoader>();
        loader->completed = &completed;
        loader->Init();
        loader->Add(Make<WWWTestEcho>(&out));
        loader->Add(Make<WWWTestOther>(&out));
        loader->Add(Make<WWWTestEcho>(&out));
        loader->AddAsync(Make<WWWTestRouted2>(&out));
        loader->AddAsync(Make<WWWTestRouted2>(&out));
        return loader;
    }
    class WWWTestRouted2 : public WWWTestEcho {
        QD_REQUEST(WWWTestRouted2)
    };
    int completed = 0;
};

TEST_F(LoaderTest, SequentialThenAsynchronousRequestsCompleteInOrder) {
    Connect();
    ServerBehaviour slow;
    // The delay would let the third request overtake the second if the loader did not wait for
    // each answer.
    slow.delayMilliseconds = 50;
    server.SetBehaviour("TestOther", slow);
    Outcomes out;
    Handle<ProbeLoader> loader(MakeLoader(out));
    ASSERT_TRUE(Until([&] { return completed > 0; }));
    EXPECT_EQ(out.order, (std::vector<std::string>{"WWWTestEcho", "WWWTestOther", "WWWTestEcho",
                                                   "WWWTestRouted2", "WWWTestRouted2"}));
    EXPECT_EQ(out.states, (std::vector<int>(5, 1)));
    EXPECT_EQ(completed, 1);
    app.Step();
    EXPECT_FALSE(loader);
    EXPECT_TRUE(WebConnector::GetClearState());
    EXPECT_EQ(OpenBoxes(), 0);
    // The repeat filter lets a loader's requests of one class through.
    EXPECT_EQ(ServerLines("/api/TestEcho/"), 2);
}

TEST_F(LoaderTest, AFailureMidListStopsAtTheErrorBox) {
    Connect();
    ServerBehaviour refuse;
    refuse.state = 0;
    server.SetBehaviour("TestOther", refuse);
    Outcomes out;
    Handle<ProbeLoader> loader(MakeLoader(out));
    ASSERT_TRUE(Until([&] { return OpenBoxes() > 0; }));
    // Thirty more frames give a request wrongly sent after the failure time to show up. The
    // refused request still runs its callback, so it appears in the order.
    app.Step(30);
    EXPECT_EQ(out.order, (std::vector<std::string>{"WWWTestEcho", "WWWTestOther"}));
    EXPECT_EQ(TopBoxText(), "\n ErrorCode : C0000");
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(loader);  // waits; the box's way back to the title takes over
    EXPECT_TRUE(loader->_bFailed);
    EXPECT_EQ(ServerLines("/api/TestRouted2/"), 0);
}

}  // namespace
