// Icons whose pictures are read or drawn only when first asked for.

#include "toolkit/Icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

#include <functional>

namespace toolkit {

namespace {

// Hands every request to the QIcon that `make` builds on first use. Requests
// go to it at a device pixel ratio of 1, as QIcon hands them to an engine of
// its own: the QIcon that holds this engine has already applied the ratio.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> maker, bool empty)
        : make(std::move(maker)), null(empty) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().pixmap(size, 1.0, mode, state);
    }

    // An icon built from files scales its best picture down to fit the
    // size, which is the size of the pixmap it gives.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Loaded().availableSizes(mode, state);
    }

    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Loaded().addPixmap(pixmap, mode, state);
    }

    void addFile(const QString& file, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        Loaded().addFile(file, size, mode, state);
    }

    // Until it is built, null only if nothing would be in it.
    bool isNull() override { return null && (!loaded || icon.isNull()); }
    QString key() const override { return QStringLiteral("tarvelin.deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& Loaded() {
        if (!loaded) {
            icon = make();
            loaded = true;
        }
        return icon;
    }

    std::function<QIcon()> make;
    bool null;
    QIcon icon;
    bool loaded = false;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make), false));
}

QIcon IconFromFiles(const QStringList& files) {
    return QIcon(new DeferredIconEngine(
        [files] {
            QIcon icon;
            for (const QString& file : files)
                icon.addFile(file);
            return icon;
        },
        files.isEmpty()));
}

} // namespace toolkit
