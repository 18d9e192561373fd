#include "platform/sound/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

// The clips are compiled into this library; a static library has to ask for
// its resources to be registered.
static void InitSoundResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(sounds);
        return true;
    }();
    (void)done;
}

namespace platform {
namespace {
QString ResourcePath(int id)
{
    return QStringLiteral(":/sounds/%1.wav").arg(id);
}

// One player for the whole program: starting a sound stops the one before it,
// and the player holds its clip until it is replaced, so nothing it reads is
// released under it.
QSoundEffect* Player()
{
    static QPointer<QSoundEffect> player;
    if (!player && QCoreApplication::instance())
        player = new QSoundEffect(QCoreApplication::instance());
    return player;
}

void Play(const QUrl& source)
{
    if (!HasAudioOutput())
        return;
    QSoundEffect* p = Player();
    if (!p)
        return;
    p->stop();
    p->setSource(source);
    p->play();
}
}

QByteArray ResSoundData(int id)
{
    InitSoundResources();
    QFile f(ResourcePath(id));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void PlayResSound(int id)
{
    InitSoundResources();
    if (!QFile::exists(ResourcePath(id)))
        throw SoundError(326, QStringLiteral("找不到标识为 '%1' 的声音资源").arg(id));
    Play(QUrl(QStringLiteral("qrc") + ResourcePath(id)));
}

bool PlayWavFile(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    Play(QUrl::fromLocalFile(fi.absoluteFilePath()));
    return true;
}

bool HasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}
}
