#include "toolkit/Icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

namespace toolkit {

namespace {

// Hands every request to a QIcon built from the files on first use. Requests
// go to it at a device pixel ratio of 1, as QIcon hands them to an engine of
// its own: the QIcon that holds this engine has already applied the ratio.
class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(const QStringList& files) : files_(files) {}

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

    bool isNull() override { return files_.isEmpty() && (!loaded_ || icon_.isNull()); }
    QString key() const override { return QStringLiteral("tarvelin.files"); }
    QIconEngine* clone() const override { return new FileIconEngine(*this); }

private:
    QIcon& Loaded() {
        if (!loaded_) {
            for (const QString& file : files_)
                icon_.addFile(file);
            loaded_ = true;
        }
        return icon_;
    }

    QStringList files_;
    QIcon icon_;
    bool loaded_ = false;
};

} // namespace

QIcon IconFromFiles(const QStringList& files) {
    return QIcon(new FileIconEngine(files));
}

} // namespace toolkit
