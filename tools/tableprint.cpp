// tunvex-tableprint: draws a table of a database file, or the result of a
// SELECT, as the table printing prints it (the layout panel's stored
// settings, the column settings of the title) into a PDF.
//
//   tunvex-tableprint --db FILE (--table NAME | --select SQL) --title TEXT
//                     [--set RecordPrint/Key=Value …] [--page N] [--all]
//                     --out FILE.pdf [--password P]
//
// The file is opened read-only and the statement must be one SELECT: the
// renderer only reads. --set answers a setting of section RecordPrint before
// the stored ones (nothing is written). --page prints that page (default 1);
// --all every page from it to the last. Exit 0 on success, 2 for bad
// arguments, 1 when the file cannot be read or the printing fails.
#include <QDate>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "CommandLine.h"
#include "core/common/Today.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "platform/Error.h"
#include "platform/dao/Dao.h"
#include "tableprint/RsPrinter.h"
#include "tableprint/TablePage.h"
#include "tableprint/TablePaper.h"
#include "tableprint/TableSettings.h"
#include "tableprint/TableWidths.h"

namespace {

constexpr const char* kUsage =
    "usage: tunvex-tableprint --db FILE (--table NAME | --select SQL) --title TEXT\n"
    "                         [--set RecordPrint/Key=Value ...] [--page N] [--all]\n"
    "                         --out FILE.pdf [--password P]\n"
    "Draws a table of a database file, or a SELECT's result, as the table printing prints it,\n"
    "into a PDF.\n";

int usage(const QString& why)
{
    return cmdline::Refuse(why.toStdString(), kUsage);
}

int failure(const QString& why)
{
    std::fprintf(stderr, "tunvex-tableprint: %s\n", qPrintable(why));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments();
    args.removeFirst();
    QString db, table, select, title, out;
    std::optional<QString> password;
    long page = 1;
    bool all = false;
    QHash<QString, QString> sets;
    const QString section = QStringLiteral("RecordPrint/");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (cmdline::IsHelp(a.toStdString()))
            return cmdline::Help(kUsage);
        if (a == QStringLiteral("--all")) {
            all = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage(QStringLiteral("missing value after %1").arg(a));
        const QString v = args[++i];
        if (a == QStringLiteral("--db"))
            db = v;
        else if (a == QStringLiteral("--table"))
            table = v;
        else if (a == QStringLiteral("--select"))
            select = v;
        else if (a == QStringLiteral("--title"))
            title = v;
        else if (a == QStringLiteral("--out"))
            out = v;
        else if (a == QStringLiteral("--password"))
            password = v;
        else if (a == QStringLiteral("--page")) {
            bool ok = false;
            page = v.toLong(&ok);
            if (!ok || page < 1)
                return usage(QStringLiteral("--page wants a page number from 1, not %1").arg(v));
        } else if (a == QStringLiteral("--set")) {
            const qsizetype eq = v.indexOf(QLatin1Char('='));
            if (!v.startsWith(section, Qt::CaseInsensitive) || eq <= section.size())
                return usage(QStringLiteral("--set wants RecordPrint/Key=Value, not %1").arg(v));
            sets.insert(v.mid(section.size(), eq - section.size()), v.mid(eq + 1));
        } else
            return usage(QStringLiteral("unknown argument %1").arg(a));
    }
    if (db.isEmpty() || out.isEmpty() || title.isEmpty())
        return usage(QStringLiteral("--db, --title and --out are required"));
    if (table.isEmpty() == select.isEmpty())
        return usage(QStringLiteral("give either --table or --select"));

    try {
        ModDatabase::RegisterSqlFunctions();
        dao::Workspace ws;
        dao::DatabasePtr file = ws.OpenDatabase(db, password ? *password : DbPassword(), false, true);
        const QString sql = select.isEmpty() ? QStringLiteral("SELECT * FROM ") + dao::QuoteIdent(table) : select;
        // One SELECT over the file's own tables, nothing that writes.
        file->CheckQuery(sql, [](const QString&) { return true; });
        dao::RecordsetPtr rs = file->OpenRecordset(sql, dao::dbOpenPaged);

        const tableprint::SettingReader stored = tableprint::StoredSettings();
        const tableprint::SettingReader read = [&](const QString& key, const QString& defaultValue) {
            const auto it = sets.constFind(key);
            return it != sets.constEnd() ? *it : stored(key, defaultValue);
        };
        tableprint::TableLayout layout;
        layout.sTitle = title;
        tableprint::ReadPanelSettings(read, layout);
        // A title without widths: measured in the table printer's one pass
        // over every record, whose totals the printing then keeps.
        tableprint::RsPrinter M;
        M.SetRowSource(rs);
        std::optional<tableprint::TableFacts> measured;
        const tableprint::ColumnSettings columns =
            tableprint::ReadColumnSettings(read, title, rs->Fields().Count(), [&] {
                measured = M.ReadFacts(true);
                return tableprint::MeasuredWidthList(*measured, layout.fontSize);
            });
        if (measured && !measured->error)
            M.HoldFacts(std::move(*measured));
        layout.printed = columns.printed;
        layout.sColWidStr = columns.sColWidStr;
        layout.sColAlignStr = columns.sColAlignStr;
        layout.s1 = QStringLiteral("打印时间:") + core::Today().toString(QStringLiteral("yyyy-MM-dd"));
        layout.s2 = QStringLiteral("制表:");
        layout.s3 = QStringLiteral("说明");
        layout.PageNumber = page;

        std::unique_ptr<tableprint::TablePaper> paper = tableprint::PdfPaper(out);
        const tableprint::PageOutcome done = tableprint::PrintPages(layout, M, *paper, !all);
        if (!done.caption.isEmpty())
            return failure(done.caption);
        if (done.pagesPrinted == 0)
            return failure(QStringLiteral("no page printed"));
    } catch (const platform::NumberedError& e) {
        return failure(QStringLiteral("error %1: %2").arg(e.Number()).arg(e.Description()));
    }
    return 0;
}
