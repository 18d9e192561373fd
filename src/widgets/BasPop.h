#pragma once

class QWidget;

// Procedures shared by the notice windows.
namespace BasPop {
// Keeps the window above every window that is not itself kept on top.
void SetTopMost(QWidget* w);
// Starts the alert sound resource `id` (an AlertSound) and returns at once.
// Throws platform::SoundError when the program holds no such sound.
void PlayResSound(int id);
}
