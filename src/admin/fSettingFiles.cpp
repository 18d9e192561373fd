// The settings dialog's buttons that choose a file or folder: the background
// picture (浏览), the backup folder (目录) and the database of the next start
// (重定位); and help.
#include "admin/fSetting.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>

#include "core/db/DataIni.h"
#include "core/Frame.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/settings/Settings.h"
#include "widgets/cMsg.h"

void fSetting::cmdHelp_Click()
{
    // The help window belongs to the dialog, so that it can be read and
    // used while the dialog waits.
    if (core::Frame* frame = core::TheFrame())
        frame->ShowHelp(this);
}

void fSetting::cmdPic_Click()
{
    try {
        const QString file = platform::GetOpenFileName(
            this, QString(), txtPicPath->text(), QStringLiteral("图片文件|*.jpg;*.wmf;*.bmp;*.gif;*.jpeg|所有文件|*.*"));
        // Cancelled: nothing changes.
        if (file.isEmpty())
            return;
        // A file that holds no picture ends the action quietly.
        if (!QImageReader(file).canRead())
            return;
        if (core::Frame* frame = core::TheFrame())
            if (!frame->ShowBackgroundPicture(file))
                return;
        SaveSetting(admin::kSettingsApp, QStringLiteral("App"), QStringLiteral("PicPath"), file);
        txtPicPath->setText(file);
    } catch (...) {
    }
}

void fSetting::cmdPath_Click()
{
    // A cancelled browser leaves the box empty: the program folder.
    txtPath->setText(platform::BrowseForFolder(this, QStringLiteral("请选择软件备份路径："), txtPath->text()));
}

void fSetting::cmdOpen_Click()
{
    try {
        const QString file =
            platform::GetOpenFileName(this, QString(), lblPath->text(), QStringLiteral("数据文件|Tvdata.dat|所有文件|*.*"));
        if (file.isEmpty())
            return;
        // Only a database of this program is worth a start; the one in use
        // stays open as it is.
        if (!admin::IsProgramDatabase(file))
            return;
        SaveSetting(admin::kSettingsApp, QStringLiteral("App"), QStringLiteral("DataPath"), file);
        lblPath->setText(file);
        const QString ini = QDir(platform::AppPath()).filePath(QStringLiteral("data.ini"));
        if (!modFunctions::FileExists(ini))
            return;
        WriteDataIni(ini, file);
        Notice(QStringLiteral("成功设置数据库的路径为‘") + file + QStringLiteral("'！"), sndInfo);
    } catch (...) {
        // Whatever fails ends the action quietly; what was written stays.
    }
}
