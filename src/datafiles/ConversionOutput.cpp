#include "datafiles/ConversionOutput.h"

namespace {

// Large enough that the writes cost nothing next to the conversion.
constexpr qsizetype BlockSize = 1 << 18;

} // namespace

void ConversionOutput::WriteFullBlock()
{
    if (m_pending.size() >= BlockSize)
        Write();
}

void ConversionOutput::Write()
{
    if (!Failed() && !m_pending.isEmpty())
        m_file.Write(m_pending);
    m_pending.resize(0);
}

bool ConversionOutput::Commit()
{
    Write();
    return m_file.Commit();
}

void ConversionOutput::Discard()
{
    m_pending.clear();
    m_file.Discard();
}
