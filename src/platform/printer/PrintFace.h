#pragma once
// The faces printed pages are drawn in, named in this one place.
//
// The program carries its own copies of Noto Sans Mono CJK SC and Noto Sans
// CJK SC (Regular and Bold, in fonts/ beside the program, written by the
// build) under family names of their own. The system faces map the CJK
// radicals and the compatibility ideographs to the glyphs of the unified
// ideographs, and a PDF names each glyph by the first code point that maps to
// it: a receipt's "用户" would read back as "⽤⼾". The copies lack those code
// points, so a PDF's text is the text printed. Their own names keep the
// system faces from ever being picked in their place.
#include <QString>

namespace platform {

enum class PrintFace {
    Mono,           // documents and table printouts: Latin half an em, ideographs one em
    Proportional,   // lists
};

// The family to draw `face` in on paper, in a PDF or an image: the program's
// copy, loaded on first use (a QGuiApplication must exist), or the system face
// when the copy is missing (warned about once; a page is never refused).
QString PrintFamily(PrintFace face = PrintFace::Mono);

// The folder the program's copies are looked for in: fonts/ beside the program.
QString PrintFaceFolder();

}  // namespace platform
