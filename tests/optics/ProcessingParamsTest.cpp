// The processing parameters a thread works with: the ones in force, or the
// copies a worker pinned when its batch started.

#include "optics/ProcessingParams.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(ProcessingParamsTest, AWorkerKeepsItsPinnedParametersWhileTheOnesInForceChange)
{
    const bbPrefs inForce = CurrentBbPrefs;
    CurrentBbPrefs.chi = 1.0f;
    bbPrefs pinned = CurrentBbPrefs;
    pinned.chi = 2.0f;
    pinned.IncludeBetaInDatFiles = true;
    SigmaParams pinnedSigma = CurrentSigmaParams;
    pinnedSigma.aStarFile = QStringLiteral("worker.csv");

    float seenWhilePinned = 0;
    bool betaWhilePinned = false;
    QString fileWhilePinned;
    float seenAfter = 0;
    std::thread worker([&] {
        {
            const ScopedProcessingParams pin(pinnedSigma, pinned);
            // The user confirms new parameters on the user-interface thread
            // meanwhile; the worker goes on with its copies.
            std::thread([] { CurrentBbPrefs.chi = 3.0f; }).join();
            seenWhilePinned = BbPrefsInUse().chi;
            betaWhilePinned = BbPrefsInUse().IncludeBetaInDatFiles;
            fileWhilePinned = SigmaParamsInUse().aStarFile;
        }
        seenAfter = BbPrefsInUse().chi;
    });
    worker.join();

    EXPECT_EQ(seenWhilePinned, 2.0f);
    EXPECT_TRUE(betaWhilePinned);
    EXPECT_EQ(fileWhilePinned, "worker.csv");
    EXPECT_EQ(seenAfter, 3.0f);          // unpinned, the worker reads the ones in force
    EXPECT_EQ(BbPrefsInUse().chi, 3.0f); // no other thread ever sees a pin
    CurrentBbPrefs = inForce;
}

} // namespace
