#pragma once
// A host of the balloon: it writes down every answer it is given.
#include <QObject>
#include <QStringList>

class BalloonHost : public QObject {
    Q_OBJECT
public:
    QStringList calls;

    Q_INVOKABLE void MsgBack(const QString& caption) { calls << QStringLiteral("MsgBack:") + caption; }
    Q_INVOKABLE void InputBack(const QString& text) { calls << QStringLiteral("InputBack:") + text; }
};
