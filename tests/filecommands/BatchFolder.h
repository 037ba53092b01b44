#pragma once
// A folder of data files as a user has it after a cruise: raw files of several
// sensor families, a raw file whose name holds a second dot, a mu-step file
// named like a raw file, a calibrated file, a text file, a hidden raw file and
// a folder whose name matches the raw-file pattern.

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QString ConversionFixture(const QString& name)
{
    return TestDataPath(QStringLiteral("conversion/") + name);
}

class BatchFolder {
public:
    BatchFolder()
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("src/sub.raw"));
        QDir(m_dir.path()).mkpath(QStringLiteral("dst"));
        const QByteArray lumivane = ReadBytes(ConversionFixture("lumivane6.raw"));
        WriteBytes(Source("lumivane6.raw"), lumivane);
        WriteBytes(Source("run.1.raw"), lumivane);
        WriteBytes(Source("acorvo.raw"), ReadBytes(ConversionFixture("acorvo.raw")));
        WriteBytes(Source("nerio2.raw"), ReadBytes(ConversionFixture("nerio2.raw")));
        QByteArray muStep = lumivane;
        muStep.replace("FileType=raw", "FileType=rmu");
        WriteBytes(Source("cast_mu.raw"), muStep);
        WriteBytes(Source("old.dat"), ReadBytes(ConversionFixture("lumivane6.dat.expected")));
        WriteBytes(Source("notes.txt"), "cruise notes\r\n");
        WriteBytes(Source(".hidden.raw"), lumivane);
    }

    // Folders end with "/", as the browse buttons give them.
    QString SourceFolder() const { return m_dir.path() + QStringLiteral("/src/"); }
    QString DestinationFolder() const { return m_dir.path() + QStringLiteral("/dst/"); }
    QString Source(const QString& name) const { return SourceFolder() + name; }
    QString Destination(const QString& name) const { return DestinationFolder() + name; }

private:
    QTemporaryDir m_dir;
};
