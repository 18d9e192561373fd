#pragma once
// Checking a printed document the way a person holding the page would: the
// document is drawn into a PDF (through the renderer program or in process),
// pdftotext -bbox reads every word back, and each expected text must stand at
// its place within 1 mm; a word that no expected text claims is an error.
//
//   std::vector<doccheck::Expected> e = {{"010203", 20, 17, 10}, …};
//   doccheck::CheckPage(pdf, kLeft, kTop, e);
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/printer/PdfWords.h"
#include "platform/printer/Printer.h"
#include "printing/basPrintTv.h"

#include <memory>

namespace doccheck {

using pdfwords::kPtPerMm;
using pdfwords::Word;

// pdftotext boxes a word from its baseline − 1.16 em; the anchor of Print
// (the top of the em box) is 0.88 em above the baseline.
constexpr double kAnchorBelowBoxTop = 1.16 - 0.88;

struct Expected {
    QString text;   // blanks split it into words that follow on one line
    double x, y;    // layout mm (the anchor of Print)
    double size;    // points
};

// Width in ems on the monospaced face: Latin half an em, the rest one em.
inline double EmWidth(const QString& text)
{
    double em = 0;
    for (QChar c : text)
        em += c.unicode() < 0x80 ? 0.5 : 1.0;
    return em;
}

// x (mm) of a text centred over wMm from x0Mm in `size` points.
inline double CentredX(double x0Mm, double wMm, const QString& text, double size)
{
    return x0Mm + (wMm - EmWidth(text) * size / kPtPerMm) / 2;
}

// Finds the text's words: the first at the place (within 1 mm of the layout
// point shifted by the offsets), the others after it on the same line.
// Marks the words it used.
inline void ExpectAt(std::vector<Word>& words, std::vector<bool>& used, const Expected& e, double left, double top)
{
    SCOPED_TRACE(e.text.toStdString());
    const QStringList tokens = e.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return;   // a blank text leaves nothing on the page
    const double x = (left + e.x) * kPtPerMm, y = (top + e.y) * kPtPerMm;
    const double tolerance = 1 * kPtPerMm;
    double lineY = 0, lastX = 0;
    for (int t = 0; t < tokens.size(); ++t) {
        bool found = false;
        for (size_t i = 0; i < words.size() && !found; ++i) {
            const Word& w = words[i];
            if (used[i] || w.text != tokens[t])
                continue;
            if (t == 0 ? std::abs(w.x0 - x) <= tolerance && std::abs(w.y0 + kAnchorBelowBoxTop * e.size - y) <= tolerance
                       : std::abs(w.y0 - lineY) < 0.5 && w.x0 > lastX) {
                used[i] = found = true;
                lineY = w.y0;
                lastX = w.x0;
                if (t == tokens.size() - 1 && t > 0) {
                    EXPECT_NEAR(w.x1, x + EmWidth(e.text) * e.size, tolerance) << "ends where its width says";
                }
            }
        }
        EXPECT_TRUE(found) << "word \"" << tokens[t].toStdString() << "\" at " << e.x << ", " << e.y << " mm";
    }
}

// Every expected text on page `page` of the PDF, and nothing else.
inline void CheckPage(const QString& pdf, double left, double top, const std::vector<Expected>& expected,
                      int page = 1)
{
    auto words = pdfwords::Read(pdf, page);
    ASSERT_FALSE(words.empty()) << "pdftotext -bbox reads " << pdf.toStdString();
    std::vector<bool> used(words.size());
    for (const auto& e : expected)
        ExpectAt(words, used, e, left, top);
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_TRUE(used[i]) << "unexpected \"" << words[i].text.toStdString() << "\" at "
                             << words[i].x0 / kPtPerMm - left << ", " << words[i].y0 / kPtPerMm - top
                             << " mm from the origin";
}

// The renderer program next to the test program; empty when it is not built.
inline QString Renderer()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tunvex-docprint");
    return QFile::exists(program) ? program : QString();
}

// Runs the renderer with `args`; its exit code (−1 when it did not finish)
// and, when asked, what it wrote on stderr.
inline int RunRenderer(const QStringList& args, QString* errors = nullptr)
{
    QProcess p;
    p.start(Renderer(), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// Writes `json` to `name` in `dir`; its path.
inline QString WriteFile(const QString& dir, const QString& name, const QByteArray& json)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(json);
    return path;
}

// The layout of `mode` drawn once on the surface that only measures, with
// the mode's stored settings, `items` and the drawing scale `scale`, as the
// preview or a print binds it; the surface, whose Texts() say what was drawn.
inline std::unique_ptr<platform::Printer> RunMeasured(int mode, const QVariantList& items, float scale = 1)
{
    auto surface = platform::Printer::ForNull();
    basPrintTv::objOut = surface.get();
    basPrintTv::cItems = items;
    basPrintTv::iPrintMode = mode;
    basPrintTv::LoadPrintSettings();
    basPrintTv::sngScale = scale;
    basPrintTv::LayoutFor(mode)();
    basPrintTv::objOut = nullptr;
    basPrintTv::sngScale = 1;
    return surface;
}

// The first text drawn that reads `text`, or null.
inline const platform::Printer::Text* Find(const platform::Printer& p, const QString& text)
{
    for (const auto& t : p.Texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

// Every text drawn, in order.
inline QStringList Texts(const platform::Printer& p)
{
    QStringList all;
    for (const auto& t : p.Texts())
        all << t.text;
    return all;
}

}  // namespace doccheck
