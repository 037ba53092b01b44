/*
 * Swaps the target name for a pipe from inside the save's own first write, through file makers
 * that the scoped object installs and later puts back.
 */
#include "support/TakenWhileWritten.h"

#include "support/SpecialFiles.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

qint64 TakenWhileWritten::writeData(const char* data, qint64 length)
{
    if (!m_taken) {
        m_taken = true;
        const QString pipe = m_byLink ? fileName() + QStringLiteral(".pipe") : fileName();
        // The old entry goes first, as neither a pipe nor a link can be made over an existing
        // name.
        QFile::remove(fileName());
        if (!MakeNamedPipe(pipe) || (m_byLink && !QFile::link(pipe, fileName())))
            ADD_FAILURE() << "cannot give the name to a pipe";
    }
    return QSaveFile::writeData(data, length);
}

ScopedTakenWhileWritten::ScopedTakenWhileWritten(bool byLink)
    : m_before(InstallFileMakers(FileMakers{[byLink](const QString& path) -> std::unique_ptr<QSaveFile> {
                                                return std::make_unique<TakenWhileWritten>(path, byLink);
                                            },
                                            {}}))
{
}
