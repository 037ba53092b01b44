#pragma once
// A folder of data files as a user has it after a cruise: raw files of several
// sensor families, a raw file whose name holds a second dot, a mu-step file
// named like a raw file, a calibrated file, a text file, a hidden raw file and
// a folder whose name matches the raw-file pattern.

#include "support/SimulatedSensorLines.h"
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

// A generated a-Corvo cast: CastHeaderLines header lines, then `records`
// records whose values move from line to line; `first` tells casts apart.
inline constexpr int CastHeaderLines = 5;
inline QByteArray GeneratedCast(int first, int records)
{
    QByteArray text = "[Header]\r\nFileType=raw\r\nDeviceType=a-Corvo\r\nSerial=AV190342\r\n[EndHeader]\r\n";
    for (int i = 0; i < records; ++i) {
        const int sequence = first + i;
        const qint64 unixMs = 1'700'000'000'000 + 1010 * qint64(sequence);
        text += SensorLines::DataLine(DeviceACorvo, sequence, unixMs).toLatin1() + "\r\n";
    }
    return text;
}

// The first `lines` lines of a text whose lines end with CR LF.
inline QByteArray FirstLines(const QByteArray& text, qsizetype lines)
{
    qsizetype end = 0;
    for (qsizetype line = 0; line < lines; ++line)
        end = text.indexOf("\r\n", end) + 2;
    return text.left(end);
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
