#pragma once
#include <QString>

// The password that keys the database file. Every opening, compaction and
// copy of the file uses it. It is a per-seat setting (Kestrune/App/DbPassword)
// so that an office can re-key its file; the default is the key every file of
// this program has carried so far. Never log it or put it on screen.
QString DbPassword();
