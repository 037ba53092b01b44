#pragma once
// The text of a run of single-precision columns worked out eight numbers at a
// time in the processor's 512-bit vector registers, where it has them. It
// writes exactly what DataLineBuffer::SingleField writes for each value; the
// numbers the vector form does not handle (zeros, the very small and large,
// the few that round up to the next power of ten, values no single holds) go
// through WriteSingle.

#include <cstddef>

// True when this processor takes the 512-bit forms (WideVectorFormsChosen in
// util/PlainForms.h).
bool VectorSingleFieldsAvailable();

// Writes each value's text followed by "," at out and returns the position
// after the last ",": in vector registers where VectorSingleFieldsAvailable(),
// one by one with WriteSingle elsewhere. Needs VectorSingleFieldsRoom(count)
// characters of room: it may write up to 64 characters past the returned
// position.
constexpr std::size_t VectorSingleFieldsRoom(std::size_t count)
{
    return 16 * count + 64;
}
char* WriteSingleFields(char* out, const double* values, std::size_t count);
