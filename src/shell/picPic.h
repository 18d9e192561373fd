#pragma once
#include <QPixmap>
#include <QWidget>

// The background child window of the main window: a maximised child without
// a control box that shows the picture the operator chose (App\PicPath)
// behind the working windows.
class picPic : public QWidget {
    Q_OBJECT
public:
    explicit picPic(QWidget* parent = nullptr);

    // Loads the picture file; false when it is missing or not a picture, in
    // which case the window keeps the picture it had.
    bool LoadPicture(const QString& path);
    const QPixmap& Picture() const { return Picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap Picture_;
};
