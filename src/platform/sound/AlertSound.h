#pragma once
// The sound played with a notice: the number of the WAV resource. Rules that
// say which sound an outcome deserves name it here, without the notice window.
enum AlertSound { sndError = 101, sndWarning = 102, sndInfo = 103 };
