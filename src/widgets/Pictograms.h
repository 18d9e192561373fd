#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The pictures of the main window's toolbar and menus and the splash picture,
// drawn at start-up rather than shipped as image files: they stay sharp at any
// screen scale and need no resources beside the program.
namespace pictograms {

// The toolbar's image list, in the order the picture buttons take them:
// "授权", "交接班", "备份", "设置", "区域", "小区", "空号", "电视", "宽带",
// "其它", "用户", "查询", "记录", "统计".
QStringList ToolbarPictureKeys();

// The menu icons by their key ("备份", "区域", "优惠", "权限", "设置", "退出",
// "列表3", "列表2", "开户", "缴费", "变更", "补卡", "迁移", "报停", "列表",
// "预览", "大图", "小图", "打印", "查看", "整行", "记录", "统计", "帮助"), and
// the toolbar pictures by theirs. An unknown key gives a null icon.
QIcon Pictogram(const QString& key);
bool HasPictogram(const QString& key);

// The splash picture at the given size: a calm gradient, a television and the
// program's name.
QPixmap SplashPicture(const QSize& size);
}
