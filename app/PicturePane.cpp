#include "PicturePane.h"

#include "orvessa/app/ScreenScale.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QPainter>

#include <optional>

namespace {

// Larger than any picture of an edition by far; a file beyond it is not read
// into memory at all.
constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;

bool IsShownFormat(const QByteArray &format)
{
    return format == "jpeg" || format == "gif" || format == "png";
}

// The whole file, or nothing when it holds more than the limit. The size the
// file reports only sizes the buffer: some files (those of /proc) report 0 and
// read on without end.
std::optional<QByteArray> ReadWhole(QFile &file)
{
    QByteArray bytes;
    bytes.reserve(int(qBound<qint64>(0, file.size(), MaxPictureFileBytes) + 1));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, qMin<qint64>(sizeof chunk, MaxPictureFileBytes + 1 - bytes.size()));
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(chunk, n);
        if (bytes.size() > MaxPictureFileBytes)
            return std::nullopt;
    }
}

} // namespace

PicturePane::PicturePane(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PicturePane::~PicturePane() = default;

bool PicturePane::Navigate(const QString &path)
{
    const QString sharp = PictureFileForScale(path, devicePixelRatioF());
    if (sharp != path && readPicture(sharp))
        frameScale_ = 2;
    else if (readPicture(path))
        frameScale_ = 1;
    else
        return false;
    location_ = path;
    update();
    return true;
}

bool PicturePane::readPicture(const QString &path)
{
    // Only a regular file: opening a pipe or a device could block the window.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPictureFileBytes)
        return false;
    std::optional<QByteArray> read = ReadWhole(file);
    if (!read)
        return false;
    QByteArray bytes = *std::move(read);

    QBuffer probe(&bytes);
    probe.open(QIODevice::ReadOnly);
    QImageReader reader(&probe);
    if (!IsShownFormat(reader.format()))
        return false;
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    QImage first = reader.read();
    if (first.isNull())
        return false;

    if (movie_) {
        movie_.reset();
        movieDevice_.close();
    }
    still_ = first;
    movieBytes_.clear();
    if (animated) {
        movieBytes_ = std::move(bytes);
        movieDevice_.setBuffer(&movieBytes_);
        movieDevice_.open(QIODevice::ReadOnly);
        movie_ = std::make_unique<QMovie>(&movieDevice_);
        connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
        movie_->start();
    }
    return true;
}

QImage PicturePane::currentFrame() const
{
    if (movie_) {
        QImage frame = movie_->currentImage();
        if (!frame.isNull())
            return frame;
    }
    return still_;
}

QRect PicturePane::pictureRect() const
{
    const QSize own = currentFrame().size() / frameScale_;
    if (own.isEmpty())
        return {};
    const QRect area = contentsRect();
    QSize shown = own;
    if (own.width() > area.width() || own.height() > area.height())
        shown = own.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - shown.width()) / 2, area.y() + (area.height() - shown.height()) / 2,
                 shown.width(), shown.height());
}

void PicturePane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QImage frame = currentFrame();
    if (frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), frame);
}
