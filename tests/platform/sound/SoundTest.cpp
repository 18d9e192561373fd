/*
 * Checks the three alert clips built into the program by reading their WAV chunks, from format and
 * channels to sample size, rate and play length. Asking for a clip the program does not hold must
 * raise SoundError with the id in its text. Playing clips and files on a machine with no audio
 * device must neither throw nor hold the caller up.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include "platform/sound/Sound.h"
#include "support/TestEnv.h"

namespace {
// riffWave stays false when the header is not RIFF/WAVE, and dataBytes stays -1 when no data chunk
// is found.
struct WavInfo {
    bool riffWave = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
    qint64 dataBytes = -1;
};

// Reads the RIFF chunks of a WAV file as a player would.
WavInfo ReadWav(const QByteArray& b)
{
    WavInfo w;
    // Input shorter than the 12-byte header, or with other tags, gives the defaults.
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE")
        return w;
    w.riffWave = true;
    qsizetype pos = 12;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        // Each chunk is a 4-byte id and a little-endian 32-bit length, followed by the body. A fmt
        // chunk needs at least 16 bytes for the fields read here.
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        const char* body = b.constData() + pos + 8;
        if (id == "fmt " && len >= 16) {
            w.format = qFromLittleEndian<quint16>(body);
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            w.blockAlign = qFromLittleEndian<quint16>(body + 12);
            w.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            // The length is capped at the bytes actually present, so a data chunk claiming more
            // than the file holds counts only what is there.
            w.dataBytes = qMin<qint64>(len, b.size() - pos - 8);
        }
        // Chunks are padded to an even length, so an odd len skips one extra byte; len 5 advances
        // pos by 14.
        pos += 8 + len + (len & 1);
    }
    return w;
}
}

TEST(Sound, TheThreeAlertClipsHaveTheirFormatsAndLengths)
{
    struct Case {
        int id;
        int channels;
        int bits;
        double seconds;
    };
    const Case cases[] = {
        {101, 1, 8, 0.44},
        {102, 2, 16, 1.35},
        {103, 1, 8, 1.40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const WavInfo w = ReadWav(platform::ResSoundData(c.id));
        ASSERT_TRUE(w.riffWave);
        EXPECT_EQ(w.format, 1); // PCM
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.bits, c.bits);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.blockAlign, c.channels * c.bits / 8);
        ASSERT_GT(w.dataBytes, 0);
        // Seconds are bytes divided by bytes per frame, then by frames per second. Clip 102 has
        // 4-byte frames, so 1.35 s at 22050 Hz is about 119070 bytes.
        const double seconds = double(w.dataBytes) / w.blockAlign / w.rate;
        EXPECT_NEAR(seconds, c.seconds, 0.02);
    }
}

TEST(Sound, AMissingResourceIsAnErrorOfTheCaller)
{
    EXPECT_TRUE(platform::ResSoundData(104).isEmpty());
    try {
        platform::PlayResSound(104);
        FAIL() << "no error for a sound the program does not hold";
    } catch (const platform::SoundError& e) {
        EXPECT_EQ(e.Number(), 326);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("104")));
    }
}

// The test machines have no sound card: every clip, one after the other and
// over one another, starts without an error and without holding the caller up.
TEST(Sound, PlayingIsSilentAndQuickWithoutAnAudioDevice)
{
    QElapsedTimer t;
    t.start();
    // Clip 101 is played again at the end, so one clip starts over another still playing.
    for (int id : {101, 102, 103, 101})
        EXPECT_NO_THROW(platform::PlayResSound(id));
    const QString dir = testenv::NewFolder();
    QFile f(dir + QStringLiteral("/响铃.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::ResSoundData(103));
    f.close();
    EXPECT_TRUE(platform::PlayWavFile(f.fileName()));
    // A missing file gives false rather than an exception.
    EXPECT_FALSE(platform::PlayWavFile(dir + QStringLiteral("/没有.wav")));
    EXPECT_LT(t.elapsed(), 3000);
}
