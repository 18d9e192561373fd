#pragma once
// A window's heading drawn three times a little apart, in the text colour,
// light cyan and purple, for a shadow (the formula editor and the discount
// code window head their frames so).
#include <QString>
#include <QWidget>

class ShadowHeading : public QWidget {
public:
    ShadowHeading(const QString& text, QWidget* parent);
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
};
