#pragma once
// Connects the main windows to the commands of the other folders: installs
// the hooks of app/WindowHooks.h (and those the folders below take from the
// windows) once at start-up. Each folder whose work fills a hook adds its
// line here.

void InstallProgramWindowHooks();
