/*
 * Checks the steps that come before a batch converts anything: working out an output path,
 * checking the folders and calibration file, and counting which selected files would overwrite
 * others. The functions tested take paths and a mode and return plain values, so each test
 * compares results directly. Where real folders are needed, a BatchFolder supplies them, and the
 * count from CountBatchSelection goes on into OverwriteQuestion for the text shown to the user.
 */
#include "filecommands/BatchPlan.h"
#include "BatchFolder.h"
#include "support/FakeUserServices.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchPlanTest, OutputsReplaceOnlyTheLastExtension)
{
    // The text after the last dot alone is replaced, so run.1.raw keeps "run.1".
    EXPECT_EQ(BatchOutputPath("/data/out/", "run.1.raw", BatchMode::Calibrated), "/data/out/run.1.dat");
    // A folder given without its closing slash gets one.
    EXPECT_EQ(BatchOutputPath("/data/out", "cast.raw", BatchMode::Decimal), "/data/out/cast.dec");
    // A name without a dot has nothing to replace; the extension is appended.
    EXPECT_EQ(BatchOutputPath("/data/out/", "README", BatchMode::Decimal), "/data/out/README.dec");
}

TEST(BatchPlanTest, InputsAreCheckedInOrderWithTheirTexts)
{
    FakeUserServices user;
    const BatchFolder folder;
    const QString source = folder.SourceFolder();
    const QString destination = folder.DestinationFolder();
    const QString cal = ConversionFixture("lumivane6.cal");
    struct Case {
        QString source, destination, cal;
        BatchMode mode;
        // Empty for inputs that pass, and then message is empty too.
        std::optional<BatchField> field;
        QString message;
    };
    // The first row has a missing source, a missing destination and no calibration file, yet only
    // the source is reported; this pins the order of the checks. The decimal row passes without a
    // calibration file.
    const Case cases[] = {
        {source + "gone", "/nowhere/", "", BatchMode::Calibrated, BatchField::Source,
         "Cannot proceed, because the source directory does not exists."},
        {source, destination + "gone", "", BatchMode::Calibrated, BatchField::Destination,
         "Cannot proceed, because the desination directory does not exists."},
        {source, destination, "", BatchMode::Calibrated, BatchField::CalFile,
         "Cannot proceed, because no calibration file is specified."},
        {source, destination, source + "none.cal", BatchMode::Calibrated, BatchField::CalFile,
         "Cannot proceed, because the specified calibration file does not exist or is of an unknown type."},
        {source, destination, "", BatchMode::Decimal, std::nullopt, ""},
        {source, destination, cal, BatchMode::Calibrated, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<BatchInputProblem> problem =
            CheckBatchInputs(c.source, c.destination, c.cal, c.mode);
        ASSERT_EQ(problem.has_value(), c.field.has_value()) << c.message.toStdString();
        if (problem) {
            EXPECT_EQ(problem->field, *c.field);
            EXPECT_EQ(problem->message, c.message);
        }
    }
}

TEST(BatchPlanTest, CountsOnlyRealOutputsAsOverwriting)
{
    FakeUserServices user;
    const BatchFolder folder;
    // Of the three outputs, only acorvo.dat exists before the count.
    WriteBytes(folder.Destination("acorvo.dat"), "older output");
    const BatchSelectionCount toDestination =
        CountBatchSelection(folder.SourceFolder(), folder.DestinationFolder(),
                            {"acorvo.raw", "lumivane6.raw", "run.1.raw"}, BatchMode::Calibrated);
    EXPECT_EQ(toDestination.selected, 3);
    EXPECT_EQ(toDestination.overwriting, 1);
    EXPECT_EQ(
        OverwriteQuestion(toDestination.overwriting, toDestination.selected),
        "1 of the 3 files you selected will overwrite existing data files. Do you wish to overwrite them?");

    // Into the source folder: old.dat would become itself, lumivane6's output
    // does not exist yet.
    const BatchSelectionCount inPlace = CountBatchSelection(
        folder.SourceFolder(), folder.SourceFolder(), {"old.dat", "lumivane6.raw"}, BatchMode::Calibrated);
    // old.dat still counts as selected, but it is listed in intoThemselves instead of being
    // counted as overwriting.
    EXPECT_EQ(inPlace.selected, 2);
    EXPECT_EQ(inPlace.overwriting, 0);
    EXPECT_EQ(inPlace.intoThemselves, QStringList{"old.dat"});
    // The same folder written another way is still the same folder.
    const QString sameFolderAgain = folder.SourceFolder() + "../src";
    EXPECT_EQ(CountBatchSelection(folder.SourceFolder(), sameFolderAgain, {"old.dat"}, BatchMode::Calibrated)
                  .intoThemselves,
              QStringList{"old.dat"});
    // In decimal mode old.dat would become old.dec, a different file.
    EXPECT_TRUE(
        CountBatchSelection(folder.SourceFolder(), folder.SourceFolder(), {"old.dat"}, BatchMode::Decimal)
            .intoThemselves.isEmpty());
}

} // namespace
