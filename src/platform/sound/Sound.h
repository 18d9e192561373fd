#pragma once
#include <QByteArray>
#include <QString>

#include "platform/Error.h"

// The program's sounds: the three alert clips built into the program and WAV
// files on disk. Sounds play in the background and never stop the program: on
// a seat without an audio device they are silent.
namespace platform {

// A sound resource the program does not hold.
class SoundError : public NumberedError {
public:
    using NumberedError::NumberedError;
};

// The complete WAV file of the sound resource `id` (101, 102, 103), or an empty
// array when the program holds no such resource.
QByteArray ResSoundData(int id);

// Starts the sound resource `id` and returns at once; a sound still playing is
// stopped first. Throws SoundError when there is no resource of that number.
void PlayResSound(int id);

// Starts the WAV file at `path` the same way. Returns false when the file does
// not exist; a file the player cannot use plays nothing.
bool PlayWavFile(const QString& path);

// True when the system offers an audio output; without one nothing is played.
bool HasAudioOutput();
}
