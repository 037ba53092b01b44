#pragma once
// "Save As Defaults" and "Recall Defaults" of the graph properties dialog:
// its sections written to and read from "GraphDefaults" through one table of
// keys, read the way ApplyGraphDefaults reads them (GraphDefaultsValues.h),
// so what one writes the other applies.
//
// Number boxes are stored with "." whatever the regional format ("0,01" is
// stored ".01" and recalled "0,01"); a text that is not a number is stored as
// typed and recalled as the number it starts with (none: 0). Nothing is
// repaired on saving.

#include "graphui/GraphPropertyValues.h"

void SaveGraphDefaults(GraphSection section, const GraphPropertyValues& values);
// Only the controls change; a stored grid style outside 0..2 keeps the
// selection, a marker name not in the lists recalls "Circle".
void RecallGraphDefaults(GraphSection section, GraphPropertyValues& values);

// The dialog's tab when it last closed ("DialogTab"): 0 to 2, else 0.
int StoredDialogTab();
void StoreDialogTab(int tab);
