// Pictures the design parts that draw shapes of their own (Parts.qml) with one Qt Quick renderer and
// holds each part's picture to its reference, taken with the same renderer from the drawing these
// parts had before they drew themselves. Exits 0 when every part is within the tolerance, 1 otherwise.
// Usage: qm_design_part_pictures software|opengl REFERENCE_FOLDER OUTPUT_FOLDER [--write]
//   --write  saves the pictures as the references instead of comparing (how they were taken).
// Needs a display (see with_xvfb.sh); opengl is Mesa's software rasteriser under Xvfb.
#include "../../WarningCount.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// A pixel differs when one of its channels (0 to 255, alpha included) lies further than
// kChannelTolerance outside the range that channel takes in the reference's 3 by 3 pixels around it,
// or the reference's pixel as far outside the picture's 3 by 3 pixels around it: so an edge smoothed
// differently (a pixel partly covered, or one pixel over) passes, while a shape (a line one pixel
// thin included), a colour, an opacity or a blur that is not the reference's fails. A part fails when more
// than kShareTolerance of the pixels it draws on differ; the pixels a part draws on are those that show
// something other than its cell's ground in the reference or in the picture (more than
// kGroundTolerance away in a channel), so a small part counts as much as a large one.
constexpr int kChannelTolerance = 24;
constexpr double kShareTolerance = 0.02;
constexpr int kGroundTolerance = 2;

struct Difference
{
    double share = 1;
    int largest = 255;
    qint64 drawn = 0;
};

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

std::array<int, 4> channels(QRgb p)
{
    return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
}

// How far (the largest channel) `pixel` lies outside the range of `image`'s 3 by 3 pixels around (x, y).
int outsideAround(QRgb pixel, const QImage& image, int x, int y)
{
    std::array<int, 4> low{255, 255, 255, 255};
    std::array<int, 4> high{0, 0, 0, 0};
    for (int v = std::max(0, y - 1); v <= std::min(image.height() - 1, y + 1); ++v) {
        for (int u = std::max(0, x - 1); u <= std::min(image.width() - 1, x + 1); ++u) {
            const auto c = channels(image.pixel(u, v));
            for (std::size_t k = 0; k < 4; ++k) {
                low[k] = std::min(low[k], c[k]);
                high[k] = std::max(high[k], c[k]);
            }
        }
    }
    const auto c = channels(pixel);
    int most = 0;
    for (std::size_t k = 0; k < 4; ++k)
        most = std::max({most, c[k] - high[k], low[k] - c[k]});
    return most;
}

Difference compare(const QImage& picture, const QImage& reference, QRgb ground)
{
    Difference d;
    if (picture.size() != reference.size())
        return d;
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    d.largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb shown = a.pixel(x, y);
            if (largestChannelDifference(shown, ground) <= kGroundTolerance &&
                largestChannelDifference(b.pixel(x, y), ground) <= kGroundTolerance)
                continue;
            ++d.drawn;
            const int most = std::max(outsideAround(shown, b, x, y), outsideAround(b.pixel(x, y), a, x, y));
            d.largest = std::max(d.largest, most);
            if (most > kChannelTolerance)
                ++differing;
        }
    }
    d.share = double(differing) / double(std::max<qint64>(1, d.drawn));
    return d;
}

// Every running animation under `root` stops, so each part rests as it does without motion; a turned
// animator's target is set back upright.
void stopAnimations(QObject* root)
{
    for (QObject* object : root->findChildren<QObject*>()) {
        if (!object->inherits("QQuickAbstractAnimation"))
            continue;
        object->setProperty("running", false);
        if (object->inherits("QQuickRotationAnimator")) {
            if (auto* target = object->property("target").value<QQuickItem*>())
                target->setRotation(0);
        }
    }
}

QList<QQuickItem*> cells(QQuickItem* root)
{
    QList<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName().startsWith(QLatin1String("part-")))
            found.append(child);
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: qm_design_part_pictures software|opengl REFERENCES OUTPUT [--write]\n");
        return 2;
    }
    const QByteArray renderer(argv[1]);
    if (renderer == "software") {
        qputenv("QT_QUICK_BACKEND", "software");
    } else if (renderer == "opengl") {
        qunsetenv("QT_QUICK_BACKEND");
        qputenv("QSG_RHI_BACKEND", "opengl");
    } else {
        std::fprintf(stderr, "unknown renderer %s\n", argv[1]);
        return 2;
    }
    qm::test::WarningCount::install();
    QGuiApplication app(argc, argv);
    const QDir references(QString::fromLocal8Bit(argv[2]));
    const QDir output(QString::fromLocal8Bit(argv[3]));
    const bool write = argc > 4 && QByteArray(argv[4]) == "--write";
    QDir().mkpath(output.path());

    QQuickView view;
    view.setColor(Qt::black);
    view.setSource(QUrl(QStringLiteral("qrc:/pictures/Parts.qml")));
    if (view.status() != QQuickView::Ready || view.rootObject() == nullptr)
        return 1;
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setTitle(QStringLiteral("Quillmere design parts"));
    view.show();

    int status = 0;
    int frames = 0;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        ++frames;
        if (frames == 2)
            stopAnimations(view.rootObject());
        if (frames < 6) {
            view.update();
            return;
        }
        if (frames > 6)
            return;
        QTimer::singleShot(300, &app, [&] {
            const auto api = view.rendererInterface()->graphicsApi();
            const bool asked = renderer == "software" ? api == QSGRendererInterface::Software
                                                      : api == QSGRendererInterface::OpenGL;
            if (!asked) {
                std::fprintf(stderr, "FAIL: Qt Quick did not draw with %s\n", renderer.constData());
                QCoreApplication::exit(1);
                return;
            }
            const QImage window = view.grabWindow();
            const QList<QQuickItem*> parts = cells(view.rootObject());
            if (window.isNull() || parts.isEmpty()) {
                std::fprintf(stderr, "FAIL: nothing was drawn\n");
                QCoreApplication::exit(1);
                return;
            }
            const qreal scale = view.effectiveDevicePixelRatio();
            for (QQuickItem* cell : parts) {
                const QString name = cell->objectName().mid(5);
                const QRectF area = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
                const QImage picture =
                    window.copy(QRectF(area.topLeft() * scale, area.size() * scale).toRect());
                const QString file = name + QStringLiteral(".png");
                picture.save(output.filePath(renderer + "-" + file));
                if (write) {
                    if (!picture.save(references.filePath(file)))
                        status = 1;
                    std::printf("WROTE %s\n", qPrintable(references.filePath(file)));
                    continue;
                }
                const QImage reference(references.filePath(file));
                const QRgb ground = cell->property("color").value<QColor>().rgba();
                const Difference d = compare(picture, reference, ground);
                const bool within = !reference.isNull() && d.share <= kShareTolerance;
                std::printf("%s: %s %s, %.2f%% of the %lld pixels drawn lie more than %d outside the "
                            "reference (largest %d)\n",
                            within ? "PASS" : "FAIL", renderer.constData(), qPrintable(name), 100 * d.share,
                            static_cast<long long>(d.drawn), kChannelTolerance, d.largest);
                if (!within)
                    status = 1;
            }
            QCoreApplication::exit(qm::test::WarningCount::seen() > 0 ? 4 : status);
        });
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    return QGuiApplication::exec();
}
