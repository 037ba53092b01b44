#pragma once
// The replies about the sensor's memory: deleting a cast ("DELCAST"), erasing
// the whole memory ("CLEARLOGCOMMAND") and its directory listing ("DIR").

class WindowContext;
struct InstrumentRecord;

// A deletion: "no cast" or "deleted" ends it (state No Data), and
// DeleteReply records which of the two the sensor said; a Lumivane's "yes to
// delete" prompt is answered once with "YES". The command stays pending.
void ParseDeleteCastReply(WindowContext& window);

// Erasing: the sensor's prompt ("yes to erase"; from a Fathra/Nerio anything
// with "erase", also before its line ends) is answered with "YES", and the
// directory is asked for again.
void AnswerErasePrompt(WindowContext& window);

// The listing's lines move into the window's directory queue on every tick,
// where the download dialog reads them; it sets DirDone at the free-memory
// line, which ends the command.
void CollectDirectoryListing(InstrumentRecord& record);
