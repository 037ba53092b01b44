#pragma once

// The program's version text, as files, settings and the about box carry it.
inline constexpr char ProgramVersionText[] = "2.95";
