#pragma once
// What the table printing tests draw: a small keyed file with one table of
// every kind of column the printer treats apart, and a surface that records
// what is drawn on it (the texts with their places, the boxes, the lines)
// instead of pixels.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>

#include <vector>

#include "platform/dao/Dao.h"
#include "platform/printer/PrintFace.h"
#include "support/TestEnv.h"
#include "tableprint/TableTarget.h"

namespace tablefix {

// 名称 text, 数量 Integer, 金额 Currency, 单价 Single, 折扣 Double, 编号 Long.
struct Row {
    QVariant name, count, amount, price, rate, number;
};

struct Table {
    dao::Workspace ws;
    dao::DatabasePtr db;
    QString path;

    explicit Table(const std::vector<Row>& rows)
    {
        path = testenv::NewFolder(QStringLiteral("table")) + QStringLiteral("/t.Dat");
        db = dao::CreateDatabase(ws, path, QStringLiteral("k"));
        db->Execute(QStringLiteral("CREATE TABLE 明细 (名称 TEXT(40), 数量 INTEGER, 金额 CURRENCY, 单价 SINGLE, "
                                   "折扣 DOUBLE, 编号 LONG)"));
        dao::Transaction t(ws);
        for (const Row& r : rows)
            db->Execute(QStringLiteral("INSERT INTO 明细 VALUES (?, ?, ?, ?, ?, ?)"),
                        {r.name, r.count, r.amount, r.price, r.rate, r.number});
        t.Commit();
    }
    // n rows r001, r002 … with 数量 = row number, 金额 = row number.
    static std::vector<Row> Numbered(int n)
    {
        std::vector<Row> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')), i, double(i), 1.5f, 0.25, i});
        return rows;
    }
    dao::RecordsetPtr Open(dao::RecordsetType type = dao::dbOpenPaged)
    {
        return db->OpenRecordset(QStringLiteral("SELECT * FROM 明细"), type);
    }
};

// What a drawing put on the surface, in its pixels.
struct Drawn {
    struct Text {
        QString text;
        QPointF baseline;   // the start of the baseline
        double width;
        QRectF clip;        // empty when the text was not clipped
    };
    std::vector<Text> texts;
    std::vector<QRectF> boxes;                  // cell boxes (rectangles, rounded or not)
    std::vector<std::pair<QPointF, QPointF>> lines;
    std::vector<QPolygonF> polygons;            // the border

    const Text* Find(const QString& s) const
    {
        for (const Text& t : texts)
            if (t.text == s)
                return &t;
        return nullptr;
    }
    int Count(const QString& s) const
    {
        int n = 0;
        for (const Text& t : texts)
            n += t.text == s;
        return n;
    }
};

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(Drawn& out) : QPaintEngine(AllFeatures), out_(out) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
            clip_ = painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF();
        if (s.state() & DirtyTransform)
            transform_ = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        out_.texts.push_back({item.text(), transform_.map(p), item.width(), clip_});
    }
    void drawRects(const QRectF* rects, int n) override
    {
        for (int i = 0; i < n; ++i)
            out_.boxes.push_back(transform_.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int n) override
    {
        for (int i = 0; i < n; ++i)
            out_.boxes.push_back(transform_.mapRect(QRectF(rects[i])));
    }
    void drawPath(const QPainterPath& path) override { out_.boxes.push_back(transform_.map(path).boundingRect()); }
    void drawLines(const QLineF* lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            out_.lines.push_back({transform_.map(lines[i].p1()), transform_.map(lines[i].p2())});
    }
    void drawLines(const QLine* lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            out_.lines.push_back({transform_.map(QPointF(lines[i].p1())), transform_.map(QPointF(lines[i].p2()))});
    }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override
    {
        out_.polygons.push_back(transform_.map(QPolygonF(QList<QPointF>(points, points + n))));
    }

private:
    Drawn& out_;
    QRectF clip_;
    QTransform transform_;
};

// A page of `size` pixels at `dpi` that records instead of painting.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(double dpi, QSize size) : engine_(drawn), dpi_(dpi), size_(size) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    Drawn drawn;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return int(size_.width() * 25.4 / dpi_);
        case PdmHeightMM: return int(size_.height() * 25.4 / dpi_);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return int(dpi_);
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable RecordingEngine engine_;
    double dpi_;
    QSize size_;
};

// A screen canvas of 96 dpi (15 twips a pixel) drawn through `device`.
inline tableprint::TableTarget CanvasOn(RecordingDevice& device, QPainter& painter, double Bi = 1)
{
    tableprint::TableTarget t;
    t.painter = &painter;
    t.device = &device;
    t.printer = false;
    t.dpiX = t.dpiY = 96;
    t.Bi = Bi;
    t.pagePixels = QSizeF(device.width(), device.height());
    QFont f(platform::PrintFamily());
    f.setPointSizeF(9);
    t.font = QFont(f, &device);
    return t;
}

}  // namespace tablefix
