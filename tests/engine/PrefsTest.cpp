/*
 * Checks the static calls that pass on to whichever store is current, and what they do when there
 * is none.
 */
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "tests/support/LogCapture.h"

TEST(Prefs, WithoutAStoreReadsDefaultsAndReportsOnce) {
    {
        // A call with a store open re-arms the one-time report.
        auto store = PrefsStore::OpenInMemory();
        PrefsStore::SetCurrent(store.get());
        Prefs::HasKey("a");
    }
    LogCapture capture;
    // Dropped for lack of a store, which is why the next read gives the default 7 and not 1.
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a", 7), 7);
    EXPECT_EQ(Prefs::GetString("a", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::Keys().empty());
    // Six calls ran without a store, yet only the first may log.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(Prefs, ForwardsToTheCurrentStore) {
    auto store = PrefsStore::OpenInMemory();
    PrefsStore::SetCurrent(store.get());
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 0.5f);
    Prefs::SetString("s", "x");
    EXPECT_EQ(store->GetInt("i"), 3);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(Prefs::Get("s"), PrefValue(std::string("x")));
    // Sorted by key, not in the order i, f, s in which they were set.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"f", "i", "s"}));
    Prefs::DeleteKey("i");
    EXPECT_FALSE(store->HasKey("i"));
    Prefs::DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    PrefsStore::SetCurrent(nullptr);
}
