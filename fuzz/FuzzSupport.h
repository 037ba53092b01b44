#pragma once
// Shared set-up of the fuzz harnesses.

#include <QString>
#include <cstddef>
#include <cstdint>

// Bytes as the serial link and the files deliver them: one byte, one character.
QString Latin1Text(const uint8_t* data, size_t size);

// A private settings and temporary folder for the whole fuzzing run.
void PrepareFuzzEnvironment();
