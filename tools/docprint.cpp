// tunvex-docprint: draws one document through the print dispatcher into a PDF
// (or a PNG of the page at 150 dpi, for looking at), with the seat's current
// settings and today's date.
//
//   tunvex-docprint --mode 8 --content items.json [--window window.json]
//                   [--line n] [--set Section/Key=Value …] [--today yyyy-MM-dd]
//                   --out detail.pdf
//
// --set changes a setting of "Kestrune" (Print8/bTaoDa=True, Print/收费单=…)
// for this drawing only; the stored value is put back afterwards. --today
// prints the document as of that day (the checks compare a known date).
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "core/common/Today.h"
#include "platform/Error.h"
#include "platform/settings/Settings.h"
#include "printing/DocRender.h"

namespace {

const QString kApp = QStringLiteral("Kestrune");

constexpr const char* kUsage =
    "usage: tunvex-docprint --mode N --content FILE.json [--window FILE.json] [--line n]\n"
    "                       [--set Section/Key=Value ...] [--today yyyy-MM-dd] --out FILE.pdf|FILE.png\n"
    "Draws one document through the print dispatcher into a PDF, or a PNG of its page.\n";

int usage(const QString& why)
{
    return cmdline::Refuse(why.toStdString(), kUsage);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::NumberedError(53, QStringLiteral("无法读取文件“%1”（%2）").arg(path, f.errorString()));
    return f.readAll();
}

struct Setting {
    QString section, key, value;
};

// Settings given on the command line, the stored ones put back on the way out.
class TemporarySettings {
public:
    // Remembers the stored value first, then writes the new one, so the destructor can undo each
    // change.
    void Set(const Setting& s)
    {
        // This marker is passed as the default so that a key with no stored value can be told
        // apart from one stored as an empty string.
        const QString absent = QStringLiteral("\x01absent\x01");
        const QString old = GetSetting(kApp, s.section, s.key, absent);
        kept_.push_back({s, old == absent ? std::nullopt : std::optional<QString>(old)});
        SaveSetting(kApp, s.section, s.key, s.value);
    }
    ~TemporarySettings()
    {
        // Undoes the changes in reverse order, so if one key is set twice, the value from before
        // the first change is written last and is what remains.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->second)
                SaveSetting(kApp, it->first.section, it->first.key, *it->second);
            else
                DeleteSetting(kApp, it->first.section, it->first.key);
        }
    }

private:
    // Each command-line setting paired with its earlier stored value, or nullopt when the key did
    // not exist and must be deleted.
    std::vector<std::pair<Setting, std::optional<QString>>> kept_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Rendering needs no display: the offscreen platform is used unless the caller has already
    // chosen one, so a set QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QStringList args = app.arguments();
    args.removeFirst();
    std::optional<int> mode;
    QString content, window, out;
    int line = 0;
    std::vector<Setting> sets;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (cmdline::IsHelp(a.toStdString()))
            return cmdline::Help(kUsage);
        // Every option takes a value. An unknown option also takes one before it is refused, so a
        // lone unknown last argument is reported as a missing value.
        auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        std::optional<QString> v = next();
        if (!v)
            return usage(QStringLiteral("missing value after %1").arg(a));
        // Only --mode and --line clear this flag, when toInt fails; for the other options it stays
        // true.
        bool ok = true;
        if (a == QStringLiteral("--mode"))
            mode = v->toInt(&ok);
        else if (a == QStringLiteral("--content"))
            content = *v;
        else if (a == QStringLiteral("--window"))
            window = *v;
        else if (a == QStringLiteral("--line"))
            line = v->toInt(&ok);
        else if (a == QStringLiteral("--today")) {
            const QDate day = QDate::fromString(*v, Qt::ISODate);
            if (!day.isValid())
                return usage(QStringLiteral("--today wants yyyy-MM-dd, not %1").arg(*v));
            // Sets the date for the whole process, so the dated fields the document prints match a
            // known day.
            core::SetTodayForTests(day);
        } else if (a == QStringLiteral("--out"))
            out = *v;
        else if (a == QStringLiteral("--set")) {
            // Only the first '/' and the first '=' count. For Print8/bTaoDa=True, slash is 6 and
            // eq is 13, giving section Print8, key bTaoDa (mid(7, 6)) and value True; a '/' after
            // the '=' stays in the value.
            const qsizetype eq = v->indexOf(QLatin1Char('=')), slash = v->indexOf(QLatin1Char('/'));
            if (eq < 0 || slash < 0 || slash > eq)
                return usage(QStringLiteral("--set wants Section/Key=Value, not %1").arg(*v));
            sets.push_back({v->left(slash), v->mid(slash + 1, eq - slash - 1), v->mid(eq + 1)});
        } else
            return usage(QStringLiteral("unknown argument %1").arg(a));
        if (!ok)
            return usage(QStringLiteral("%1 wants a whole number, not %2").arg(a, *v));
    }
    // --line defaults to 0 and --window may be left out, but mode, content and out must be given.
    if (!mode || content.isEmpty() || out.isEmpty())
        return usage(QStringLiteral("--mode, --content and --out are required"));

    try {
        // The input files are read before any setting is changed, so a missing or unreadable file
        // (error 53) leaves the stored settings untouched.
        const QVariantList items = printing::ContentFromJson(readFile(content));
        const basPrintTv::InvoiceValues values =
            window.isEmpty() ? basPrintTv::InvoiceValues() : printing::WindowFromJson(readFile(window));
        // Declared inside the try block, so the destructor restores the stored values when
        // rendering throws and when it succeeds.
        TemporarySettings settings;
        for (const Setting& s : sets)
            settings.Set(s);
        printing::RenderDocument(*mode, items, values, line, out);
    } catch (const platform::NumberedError& e) {
        // Errors from reading, parsing or rendering end here with exit code 1; argument errors
        // return earlier through usage.
        std::fprintf(stderr, "tunvex-docprint: error %d: %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
